#pragma once

#include <functional>

class QDialog;

// The program's own dialogs are shown modally through here. Tests install a
// runner that works the dialog and returns its result, so no test waits on
// a dialog nobody can close.
using ModalRunner = std::function<int(QDialog& dialog)>;

// The dialog's result (QDialog::Accepted or Rejected).
int ShowModal(QDialog& dialog);
// An empty runner restores the real modal loop.
void SetModalRunner(ModalRunner runner);
