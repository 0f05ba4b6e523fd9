// The yardstick for pelto's start-up: the least a Qt window with a plain
// text editor costs on this machine, with Qt's own defaults throughout.
#include <QApplication>
#include <QMainWindow>
#include <QPlainTextEdit>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setCentralWidget(new QPlainTextEdit(&window));
    window.resize(700, 500);
    window.show();
    return app.exec();
}
