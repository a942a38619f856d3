// Message boxes, the colour and file choosers, the About box and the
// desktop's handlers for files and links.
#include "platform/linux/linux_platform.h"

#include "base/text.h"
#include "platform/linux/qt_canvas.h"
#include "resources/pictures.h"

#include <QClipboard>
#include <QColorDialog>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPixmap>
#include <QProcess>
#include <QPushButton>
#include <QShortcut>
#include <QUrl>
#include <QWidget>

#include <algorithm>

namespace {

const char* const BoxCaption = "lumora声道控制";

// A box in the program's language, whatever the desktop's.
// Without a visible owner a box is modal for the whole program unless
// Modeless is asked for.
TBoxAnswer RunBox(QWidget* Owner, QMessageBox::Icon Icon, const std::string& Caption, const std::string& Text,
                  bool WithCancel, bool Modeless = false) {
    QMessageBox Box(Icon, ToQString(Caption), ToQString(Text), QMessageBox::NoButton, Owner);
    QPushButton* Ok = Box.addButton(QString::fromUtf8("确定"), QMessageBox::AcceptRole);
    QPushButton* Cancel =
        WithCancel ? Box.addButton(QString::fromUtf8("取消"), QMessageBox::RejectRole) : nullptr;
    Box.setDefaultButton(Ok);
    Box.setEscapeButton(Cancel ? Cancel : Ok);
    // Ctrl+C copies the caption, the text and the buttons, as the system's
    // own boxes on Windows do: a user can paste what a box said.
    QObject::connect(new QShortcut(QKeySequence::Copy, &Box), &QShortcut::activated, &Box, [&Box] {
        const QString Rule = QStringLiteral("---------------------------\n");
        QString Buttons;
        for (QAbstractButton* Button : Box.buttons())
            Buttons += Button->text() + QStringLiteral("   ");
        QString Body = Box.text();
        Body.replace('\r', '\n');
        QGuiApplication::clipboard()->setText(Rule + Box.windowTitle() + '\n' + Rule + Body + '\n' + Rule +
                                              Buttons + '\n' + Rule);
    });
    if (Modeless) {
        // exec() would make it modal: wait for it in a loop of our own.
        Box.setWindowModality(Qt::NonModal);
        QEventLoop Wait;
        QObject::connect(&Box, &QDialog::finished, &Wait, &QEventLoop::quit);
        Box.show();
        Wait.exec();
    } else {
        Box.setWindowModality(Owner ? Qt::WindowModal : Qt::ApplicationModal);
        Box.exec();
    }
    // Only the OK button says yes: a box closed any other way (its close
    // button, Escape, the program's end closing every box) is a no where
    // there is a choice.
    if (!Cancel || Box.clickedButton() == Ok) return TBoxAnswer::Ok;
    return TBoxAnswer::Cancel;
}

// "name|patterns|name|patterns" as Qt's "name (patterns);;name (patterns)".
bool IsWindowsProgramPattern(const QString& Pattern) {
    static const QStringList Patterns{"*.exe", "*.bat", "*.cmd", "*.com", "*.scr"};
    return Patterns.contains(Pattern, Qt::CaseInsensitive);
}

// A file chooser's filter ("Name|*.a;*.b|...") in Qt's form. An entry that
// meant the system's programs lists every file: programs here have names of
// any form (and a second such entry, for screen savers, would list the same).
QString QtFilter(const std::string& Filter) {
    const QStringList Parts = ToQString(Filter).split('|');
    QStringList Result;
    bool HavePrograms = false;
    for (int I = 0; I + 1 < Parts.size(); I += 2) {
        QStringList Patterns = Parts[I + 1].split(';', Qt::SkipEmptyParts);
        QString Name = Parts[I];
        if (!Patterns.isEmpty() && std::all_of(Patterns.begin(), Patterns.end(), IsWindowsProgramPattern)) {
            if (HavePrograms) continue;
            HavePrograms = true;
            Patterns = QStringList{"*"};
            // The Windows patterns in the name mean nothing here.
            Name = Name.left(Name.indexOf('(')).trimmed();
        }
        // "*.*" means every file, also those without a dot.
        for (QString& Pattern : Patterns)
            if (Pattern == "*.*") Pattern = "*";
        Result << Name + " (" + Patterns.join(' ') + ")";
    }
    return Result.join(";;");
}

} // namespace

QWidget* TLinuxPlatform::BoxOwner(TBoxOwner Owner) const {
    if (Owner == TBoxOwner::None) return nullptr;
    return FMainWindow && FMainWindow->isVisible() ? FMainWindow.get() : nullptr;
}

void TLinuxPlatform::ShowException(const std::string& Text) {
    UseQtTranslations();
    RunBox(BoxOwner(TBoxOwner::Application), QMessageBox::Critical, BoxCaption, Text, false);
}

void TLinuxPlatform::ShowPlainMessage(const std::string& Text) {
    UseQtTranslations();
    RunBox(BoxOwner(TBoxOwner::Application), QMessageBox::NoIcon, BoxCaption, Text, false);
}

TBoxAnswer TLinuxPlatform::AskMessage(const std::string& Text, const std::string& Caption, TBoxKind Kind,
                                      TBoxOwner Owner) {
    UseQtTranslations();
    QWidget* OwnerWindow = BoxOwner(Owner);
    const bool Question = Kind == TBoxKind::Question;
    // Ownerless: the program's windows stay usable while it is open.
    return RunBox(OwnerWindow, Question ? QMessageBox::Question : QMessageBox::Information, Caption, Text,
                  Question, Owner == TBoxOwner::None);
}

bool TLinuxPlatform::ChooseColorDialog(TColor& Color) {
    UseQtTranslations();
    const QColor Chosen = QColorDialog::getColor(ToQColor(Color), FMainWindow.get());
    if (!Chosen.isValid()) return false;
    Color = RGBColor(Chosen.red(), Chosen.green(), Chosen.blue());
    return true;
}

bool TLinuxPlatform::ChooseOpenFile(const std::string& Filter, std::string& FileName) {
    UseQtTranslations();
    const QString Chosen =
        QFileDialog::getOpenFileName(FMainWindow.get(), QString(), QString(), QtFilter(Filter));
    if (Chosen.isEmpty()) return false;
    FileName = FromQString(Chosen);
    return true;
}

void TLinuxPlatform::ShellOpen(const std::string& File) {
    if (File.empty()) return;
    const QString Target = ToQString(File);
    if (HasUrlScheme(File)) {
        const QUrl Url(Target, QUrl::StrictMode);
        if (Url.isValid()) QDesktopServices::openUrl(Url);
        return;
    }
    // Any other text is a path, made absolute (relative to the working
    // folder) so that nothing it is handed to can read it as an option, as a
    // name beginning with "-" would be.
    const QFileInfo Info(Target);
    // A program is started on its own, detached, with no shell between.
    if (Info.isFile() && Info.isExecutable()) {
        QProcess::startDetached(Info.absoluteFilePath(), {}, Info.absolutePath());
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(Info.absoluteFilePath()));
}

void TLinuxPlatform::ShowAboutBox(const std::string& Title, const std::string& Text) {
    UseQtTranslations();
    QString Body = ToQString(Text);
    Body.replace('\r', '\n');
    // Titled as the system's own About box is: "关于" and the name.
    QMessageBox Box(QMessageBox::NoIcon, QString::fromUtf8("关于 ") + ToQString(Title),
                    ToQString(Title) + "\n\n" + Body, QMessageBox::NoButton,
                    FMainWindow && FMainWindow->isVisible() ? FMainWindow.get() : nullptr);
    Box.setIconPixmap(QPixmap::fromImage(ToQImage(ProgramPicture(PictureProgramIcon32))));
    Box.addButton(QString::fromUtf8("确定"), QMessageBox::AcceptRole);
    Box.exec();
}
