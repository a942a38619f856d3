// Starting at login through the desktop's autostart entries: a file named
// after the application id in $XDG_CONFIG_HOME/autostart, which the session
// starts at login unless it says Hidden=true. A same-named entry of the
// system (in $XDG_CONFIG_DIRS) is overridden by the user's, so turning it off
// writes Hidden=true where such an entry exists and removes the file where
// none does.
#include "platform/linux/linux_platform.h"

#include "platform/linux/qt_canvas.h"
#include "platform/posix/settings_location.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>
#include <QStringList>
#include <QTextStream>

namespace {

const QString EntryName = QStringLiteral(TEMBREL_APP_ID ".desktop");

QString UserAutostartFolder() {
    QString Config = ToQString(UserConfigFolder());
    if (Config.isEmpty()) Config = QDir::homePath() + QStringLiteral("/.config");
    return Config + QStringLiteral("/autostart");
}

QString SystemEntry() {
    QString Dirs = qEnvironmentVariable("XDG_CONFIG_DIRS");
    if (Dirs.isEmpty()) Dirs = QStringLiteral("/etc/xdg");
    for (const QString& Dir : Dirs.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        if (!QDir::isAbsolutePath(Dir)) continue;
        const QString Path = Dir + QStringLiteral("/autostart/") + EntryName;
        if (QFileInfo(Path).isFile()) return Path;
    }
    return QString();
}

// Whether an entry the session would start: it is not hidden and not turned
// off in the way GNOME turns entries off.
bool EntryStarts(const QString& Path) {
    QFile File(Path);
    if (!File.open(QIODevice::ReadOnly)) return false;
    bool InMainGroup = false;
    while (!File.atEnd()) {
        const QByteArray Line = File.readLine().trimmed();
        if (Line.startsWith('[')) {
            InMainGroup = Line == "[Desktop Entry]";
            continue;
        }
        if (!InMainGroup) continue;
        const int Equals = Line.indexOf('=');
        if (Equals < 0) continue;
        const QByteArray Key = Line.left(Equals).trimmed(), Value = Line.mid(Equals + 1).trimmed();
        if ((Key == "Hidden" && Value == "true") || (Key == "X-GNOME-Autostart-enabled" && Value == "false"))
            return false;
    }
    return true;
}

// The program's path as one argument of Exec: in double quotes with ", `, $
// and \ escaped, then escaped again as a string value; % doubled for the
// field codes.
QString QuotedExec(const QString& Program) {
    QString Quoted = QStringLiteral("\"");
    for (const QChar C : Program) {
        if (C == QLatin1Char('"') || C == QLatin1Char('`') || C == QLatin1Char('$') || C == QLatin1Char('\\'))
            Quoted += QLatin1Char('\\');
        Quoted += C;
    }
    Quoted += QLatin1Char('"');
    Quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    Quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
    Quoted.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    return Quoted;
}

bool WriteEntry(const QString& Path, const QString& Text, std::string& Error) {
    QSaveFile File(Path);
    if (File.open(QIODevice::WriteOnly)) {
        File.write(Text.toUtf8());
        if (File.commit()) return true;
    }
    Error = ("无法写入 " + Path + ": " + File.errorString()).toStdString();
    return false;
}

} // namespace

bool TLinuxPlatform::StartsAtLogin() {
    const QString User = UserAutostartFolder() + QLatin1Char('/') + EntryName;
    if (QFileInfo(User).isFile()) return EntryStarts(User);
    const QString System = SystemEntry();
    return !System.isEmpty() && EntryStarts(System);
}

bool TLinuxPlatform::SetStartAtLogin(bool On, std::string& Error) {
    const QString Folder = UserAutostartFolder();
    const QString Path = Folder + QLatin1Char('/') + EntryName;
    if (!On && SystemEntry().isEmpty()) {
        if (!QFileInfo::exists(Path) || QFile::remove(Path)) return true;
        Error = ("无法删除 " + Path).toStdString();
        return false;
    }
    if (!QDir().mkpath(Folder)) {
        Error = ("无法建立文件夹 " + Folder).toStdString();
        return false;
    }
    QString Text;
    QTextStream Out(&Text);
    Out << "[Desktop Entry]\n"
        << "Type=Application\n"
        << "Name=Tembrel\n"
        << "Exec=" << QuotedExec(QCoreApplication::applicationFilePath()) << '\n'
        << "Icon=" << TEMBREL_APP_ID << '\n'
        << "Terminal=false\n";
    if (!On) Out << "Hidden=true\n";
    Out.flush();
    return WriteEntry(Path, Text, Error);
}
