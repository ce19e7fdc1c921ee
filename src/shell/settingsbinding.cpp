/*
 * Keeps one static table of rows, each pairing a user option with a named child control, and uses
 * it both to push option values into the controls and to read them back into the user. Apply and
 * ApplyUnsavedDefaults go through SetControlValue, and Save goes through ControlValue. Both look
 * the control up by name under the root widget on every call and pick the conversion by the
 * control's class: check box, TSlider, TNumEdit or combo box. A row's scale and inverted flag are
 * undone on the way in and applied again on the way out, so a restored value saves back unchanged.
 */
#include "shell/settingsbinding.h"

#include "base/errorlog.h"
#include "base/useroptions.h"
#include "controls/numedit.h"
#include "controls/slider.h"
#include "users/user.h"

#include <QCheckBox>
#include <QComboBox>
#include <QWidget>

#include <algorithm>

using namespace UserOptions;

namespace {

// `inverted` rows show a checked box for a false option: an "...Off" option of 1 leaves the box
// unchecked.
SettingRow flag(int option, const char* control, bool inverted = false)
{
    return {SettingRow::Flag, option, control, inverted};
}

// A saved-only flag that also carries the control's value for a run whose settings were never
// saved.
SettingRow savedFlag(int option, const char* control, int unsavedDefault)
{
    return {SettingRow::Flag, option, control, false, 1, true, unsavedDefault};
}

// `scale` divides the option value when it is shown, for example 1500 with scale 100 puts the
// slider at 15.
SettingRow number(int option, const char* control, int scale = 1)
{
    return {SettingRow::Number, option, control, false, scale};
}

SettingRow savedNumber(int option, const char* control)
{
    return {SettingRow::Number, option, control, false, 1, true};
}

} // namespace

// Only the root is kept, and controls are searched for again on each call, so the root must
// outlive the binding.
TSettingsBinding::TSettingsBinding(QWidget& root) : m_root(root) {}

const std::vector<SettingRow>& TSettingsBinding::Rows()
{
    // Restored in this order: the areas come after the fret count is set.
    static const std::vector<SettingRow> rows = {
        number(iAnswerTime, "slTime", 100),
        flag(bPlayChord, "cb_Chord"),
        flag(bTimed, "cb_Timed"),
        flag(bTickOff, "cb_Tick", true),
        flag(bAreaOff, "cb_Area", true),
        flag(bPlayNoteOff, "cb_Note", true),
        flag(bHintsOff, "cb_Hints", true),
        flag(bStaffNoteOff, "cb_StaffNote", true),
        flag(bFretNumbersOff, "cb_FbdNumbers", true),
        flag(bHoverStaff, "cbHoverStaff"),
        flag(bFretless, "cbFretless"),
        flag(bFretsFiled, "cbFretsFiled"),
        flag(bDotsOff, "cbShowDots", true),
        flag(bShowNotes, "cbShowNotes"),
        flag(bPlayQuestion, "cb_PlayQ"),
        number(iMetronome, "slMM"),
        number(iVolume, "slVol"),
        savedNumber(iAreaFromString, "ne_FromString"),
        savedNumber(iAreaToString, "ne_ToString"),
        savedNumber(iAreaFromFret, "ne_FromFret"),
        savedNumber(iAreaToFret, "NEToFret"),
        savedNumber(iDrillType, "cbDrill"),
        savedFlag(bKbdNotes, "KbdNotes", 1),
        savedFlag(bKbdHigh, "KbdHigh", 1),
        savedFlag(bKbdDouble, "KbdDouble", 0),
        savedFlag(bKbdClickNames, "KbdClickNames", 0),
    };
    return rows;
}

QWidget* TSettingsBinding::Control(const SettingRow& row) const
{
    return m_root.findChild<QWidget*>(QLatin1String(row.control));
}

// A missing or unknown control reads as 0, so Save then writes 0 (or false) for that option.
int TSettingsBinding::ControlValue(const SettingRow& row) const
{
    QWidget* control = Control(row);
    int value = 0;
    if (const auto* box = qobject_cast<QCheckBox*>(control))
        value = box->isChecked() != row.inverted ? 1 : 0;
    else if (const auto* slider = qobject_cast<TSlider*>(control))
        value = slider->Position();
    else if (const auto* edit = qobject_cast<TNumEdit*>(control))
        value = edit->Value();
    else if (const auto* list = qobject_cast<QComboBox*>(control))
        value = list->currentIndex();
    return value * row.scale;
}

void TSettingsBinding::SetControlValue(const SettingRow& row, int optionValue) const
{
    QWidget* control = Control(row);
    // Integer division: with scale 100, an option of 1550 shows as 15 and is saved back as 1500.
    const int value = optionValue / row.scale;
    if (auto* box = qobject_cast<QCheckBox*>(control))
        box->setChecked((value != 0) != row.inverted);
    else if (auto* slider = qobject_cast<TSlider*>(control))
        slider->SetByIndex(TSlider::ixPosition, value);
    else if (auto* edit = qobject_cast<TNumEdit*>(control))
        edit->SetValue(value);
    else if (auto* list = qobject_cast<QComboBox*>(control))
        list->setCurrentIndex(std::clamp(value, 0, list->count() - 1));
    else
        LogError(0, "Settings control");
}

void TSettingsBinding::Apply(const TUser& user, bool savedRows) const
{
    for (const SettingRow& row : Rows()) {
        // `savedRows` false restores the ordinary rows, and true restores only the saved-only
        // rows.
        if (row.onlyWhenSaved != savedRows)
            continue;
        if (row.kind == SettingRow::Flag) {
            SetControlValue(row, user.GetBoolSetting(row.option) ? 1 : 0);
        } else {
            int value = user.GetIntSetting(row.option);
            // The drill type is passed through IntOptionForUse before it is shown; the other
            // numbers go to the control as stored.
            if (row.option == iDrillType)
                value = IntOptionForUse(iDrillType, value);
            SetControlValue(row, value);
        }
    }
}

void TSettingsBinding::ApplyUnsavedDefaults() const
{
    // In this table only the four keyboard rows have a default of 0 or more; every other row keeps
    // its control as it is.
    for (const SettingRow& row : Rows())
        if (row.unsavedDefault >= 0)
            SetControlValue(row, row.unsavedDefault);
}

void TSettingsBinding::Save(TUser& user) const
{
    // Unlike Apply, every row is written here, the saved-only rows included.
    for (const SettingRow& row : Rows()) {
        if (row.kind == SettingRow::Flag)
            user.SetBoolSetting(row.option, ControlValue(row) != 0);
        else
            user.SetIntSetting(row.option, ControlValue(row));
    }
}
