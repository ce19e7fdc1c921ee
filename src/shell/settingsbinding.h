#pragma once

#include <vector>

class QWidget;
class TUser;

// One control of the window whose state is a user option.
struct SettingRow {
    enum Kind { Flag, Number };
    Kind kind;
    int option;                 // the UserOptions flag or integer number
    const char* control;        // the control's object name
    bool inverted = false;      // a check box that shows the opposite of an "...Off" flag
    int scale = 1;              // option value = control value × scale
    bool onlyWhenSaved = false; // restored only once the settings have been saved
    int unsavedDefault = -1;    // the control's value before the first save; -1 keeps it
};

// The one table between the window's controls and the user options: the
// settings are restored and saved through it, so a control that is
// restored is also saved, the same way round.
class TSettingsBinding {
public:
    // Finds every control of the table among `root`'s children by object name.
    explicit TSettingsBinding(QWidget& root);

    static const std::vector<SettingRow>& Rows();

    // Restores the rows that are not `onlyWhenSaved`, or only those.
    void Apply(const TUser& user, bool savedRows) const;
    // The controls of the saved-only rows as a first run shows them.
    void ApplyUnsavedDefaults() const;
    void Save(TUser& user) const;

    // The control of a row, nullptr when the window has none by that name.
    QWidget* Control(const SettingRow& row) const;
    // The row's value as the control shows it, in option units.
    int ControlValue(const SettingRow& row) const;
    void SetControlValue(const SettingRow& row, int optionValue) const;

private:
    QWidget& m_root;
};
