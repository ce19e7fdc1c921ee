// Program entry. The real main window replaces this placeholder once it lands.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillon"));

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Quillon - SOLO"));
    auto* note = new QLabel(QStringLiteral(
        "Quillon is being built.\n\nThe fretboard, the staff, the lessons and the drills "
        "arrive here piece by piece."));
    note->setAlignment(Qt::AlignCenter);
    note->setMargin(24);
    window.setCentralWidget(note);
    window.resize(889, 560);
    window.show();
    return QApplication::exec();
}
