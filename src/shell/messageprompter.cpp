#include "shell/messageprompter.h"

#include "shell/startupsteps.h"

#include <QApplication>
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
    return QMessageBox::question(QApplication::activeWindow(), QLatin1String(ApplicationTitle),
                                 qtText(question), QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}
