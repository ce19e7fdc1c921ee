/*
 * Shows the program's prompts with Qt dialogs. Each method converts its text with qtText, parents
 * the dialog on the active window and titles it with the application title. It then turns the
 * button pressed or the colour picked into the Prompter's result.
 */
#include "shell/messageprompter.h"

#include "shell/startupsteps.h"

#include <QApplication>
#include <QColorDialog>
#include <QMessageBox>

namespace {

QString qtText(const std::string& text)
{
    // The program's texts are single-byte; line ends come as "\r\n".
    return QString::fromLatin1(text.c_str()).replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

} // namespace

void MessageBoxPrompter::message(const std::string& text)
{
    QMessageBox::information(QApplication::activeWindow(), QLatin1String(ApplicationTitle), qtText(text));
}

bool MessageBoxPrompter::askYesNo(const std::string& question)
{
    // Any answer but Yes, including closing the box, gives false.
    return QMessageBox::question(QApplication::activeWindow(), QLatin1String(ApplicationTitle),
                                 qtText(question), QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

bool MessageBoxPrompter::askYesNoFocusNo(const std::string& question)
{
    // The box opens with No as its default button, so Enter keeps everything.
    return QMessageBox::question(QApplication::activeWindow(), QLatin1String(ApplicationTitle),
                                 qtText(question), QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

bool MessageBoxPrompter::chooseColour(int& colour)
{
    const QColor chosen = QColorDialog::getColor(ColourFromBgr(colour), QApplication::activeWindow(),
                                                 QLatin1String(ApplicationTitle));
    // Cancelling the dialog gives an invalid colour, so `colour` is left unchanged.
    if (!chosen.isValid())
        return false;
    // Packs red into the low byte, green above it and blue above that; for example red 255, green
    // 0, blue 16 gives 0x1000FF.
    colour = chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16);
    return true;
}
