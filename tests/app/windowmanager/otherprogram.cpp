// A small window of a program other than the atlas, for the tests that
// check the atlas leaves the keyboard where the person put it: it comes up
// on the display, asks for the keyboard, and writes its X window's number
// on its standard output once it has it. The test ends it.

#include <QtGui/QGuiApplication>
#include <QtGui/QRasterWindow>

#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    QRasterWindow window;
    window.setTitle(QStringLiteral("other program"));
    window.resize(200, 100);
    QObject::connect(&application, &QGuiApplication::focusWindowChanged, [&](const QWindow* focus) {
        if (focus != &window)
            return;
        std::printf("%llu\n", static_cast<unsigned long long>(window.winId()));
        std::fflush(stdout);
    });
    window.show();
    window.requestActivate();
    return application.exec();
}
