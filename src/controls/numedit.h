#pragma once

#include "controls/customnumedit.h"

// The numeric spin edit of the control bar and the dialogs.
class TNumEdit : public TCustomNumEdit {
    Q_OBJECT
public:
    explicit TNumEdit(QWidget* parent = nullptr) : TCustomNumEdit(parent) {}
};
