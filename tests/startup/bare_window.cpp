// The yardstick for pelto's start-up: the least a Qt window with a plain
// text editor costs on this machine, with Qt's own defaults throughout.
// Given a file, it reads it whole, decodes it as Shift_JIS and shows it.
#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QStringDecoder>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    auto* editor = new QPlainTextEdit(&window);
    window.setCentralWidget(editor);
    if (argc > 1) {
        QFile file(QFile::decodeName(argv[1]));
        if (file.open(QIODevice::ReadOnly)) {
            QStringDecoder decoder("Shift_JIS");
            editor->setPlainText(decoder(file.readAll()));
        }
    }
    window.resize(700, 500);
    window.show();
    return app.exec();
}
