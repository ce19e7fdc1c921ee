/*
 * Sends each modal dialog through one function-local runner: ShowModal uses the installed runner
 * when one is set, and QDialog::exec otherwise.
 */
#include "shell/modaldialog.h"

#include <QDialog>

namespace {

ModalRunner& installedRunner()
{
    static ModalRunner runner;
    return runner;
}

} // namespace

int ShowModal(QDialog& dialog)
{
    const ModalRunner& runner = installedRunner();
    return runner ? runner(dialog) : dialog.exec();
}

void SetModalRunner(ModalRunner runner)
{
    installedRunner() = std::move(runner);
}
