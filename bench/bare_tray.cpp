// A bare Qt 6 tray program, for bench/run --bare: the least a Qt tray utility
// takes (the application object, a plain icon with a tooltip in the system
// tray, the event loop), to set Tembrel's own figures against.
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSystemTrayIcon>

int main(int argc, char** argv) {
    QApplication Application(argc, argv);
    QImage Picture(22, 22, QImage::Format_ARGB32);
    Picture.fill(0xFF2F6FD6);
    // A white centre: the benchmark tells an icon painted by its colours.
    for (int Y = 8; Y < 14; ++Y)
        for (int X = 8; X < 14; ++X)
            Picture.setPixel(X, Y, 0xFFFFFFFF);
    QSystemTrayIcon Icon(QIcon(QPixmap::fromImage(Picture)));
    Icon.setToolTip("bare");
    Icon.show();
    return Application.exec();
}
