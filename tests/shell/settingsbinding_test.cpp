/*
 * Tests the table that binds stored user options to controls of the main window, in both
 * directions. The helpers read each row's control by type: slider, number edit, combo box, or
 * otherwise 0 and 1. They pick a value one scale step away from what the control shows, and store
 * or read the option as a flag or an integer according to the row's kind. The first test stores
 * that other value, restores it into the control, then puts the control back and saves, so the
 * option must follow the control. The second test checks that the table names each option and each
 * control once, with a scale of at least 1.
 */
#include "shell/settingsbinding.h"

#include "base/useroptions.h"
#include "controls/numedit.h"
#include "controls/slider.h"
#include "shell/windowfixture.h"
#include "users/user.h"

#include <QCheckBox>
#include <QComboBox>

#include <set>
#include <string>

using quillon::test::MainWindowTest;

namespace {

// The lowest and highest value the row's control can show, in option units.
std::pair<int, int> controlRange(const TSettingsBinding& binding, const SettingRow& row)
{
    // Slider positions are multiplied by the row's scale. For example, positions 1 to 20 with
    // scale 5 give 5 to 100. Number edits already hold option values, and a combo box spans its
    // item indexes.
    QWidget* control = binding.Control(row);
    if (const auto* slider = qobject_cast<TSlider*>(control))
        return {slider->GetByIndex(TSlider::ixPosBottom) * row.scale,
                slider->GetByIndex(TSlider::ixPosTop) * row.scale};
    if (const auto* edit = qobject_cast<TNumEdit*>(control))
        return {edit->ValueMin(), edit->ValueMax()};
    if (const auto* list = qobject_cast<QComboBox*>(control))
        return {0, list->count() - 1};
    // Any other control, such as a check box, is taken to show 0 or 1.
    return {0, 1};
}

// A value the control can show that differs from what it shows now.
int anotherValue(const TSettingsBinding& binding, const SettingRow& row)
{
    const int now = binding.ControlValue(row);
    const auto [low, high] = controlRange(binding, row);
    // Steps up by one scale unit unless that passes the top, then steps down. A check box showing
    // 1 with scale 1 gives 0, because 2 is past 1.
    return now + row.scale <= high ? now + row.scale : now - row.scale;
}

void storeOption(TUser& user, const SettingRow& row, int value)
{
    // Any non-zero value stores a flag as true.
    if (row.kind == SettingRow::Flag)
        user.SetBoolSetting(row.option, value != 0);
    else
        user.SetIntSetting(row.option, value);
}

int storedOption(const TUser& user, const SettingRow& row)
{
    // Flags are read back as 0 or 1, so they compare directly with the control's value.
    return row.kind == SettingRow::Flag ? (user.GetBoolSetting(row.option) ? 1 : 0)
                                        : user.GetIntSetting(row.option);
}

TEST_F(MainWindowTest, EverySettingsRowRestoresAndSavesItsControl)
{
    auto window = open();
    const TSettingsBinding& binding = window->Settings();
    TUser& user = window->Profile();
    for (const SettingRow& row : TSettingsBinding::Rows()) {
        SCOPED_TRACE(row.control);
        ASSERT_NE(binding.Control(row), nullptr) << "the window has a control of that name";

        // GIVEN a stored value the control does not show
        const int shown = binding.ControlValue(row);
        const int stored = anotherValue(binding, row);
        ASSERT_NE(stored, shown);
        storeOption(user, row, stored);
        // WHEN the settings are restored THEN the control shows it
        binding.Apply(user, row.onlyWhenSaved);
        EXPECT_EQ(binding.ControlValue(row), stored);
        if (row.kind == SettingRow::Flag) {
            const auto* box = qobject_cast<QCheckBox*>(binding.Control(row));
            ASSERT_NE(box, nullptr);
            // For an inverted row a stored 1 leaves the box unchecked, and a stored 0 checks it.
            EXPECT_EQ(box->isChecked(), (stored != 0) != row.inverted) << "an \"Off\" flag shows inverted";
        }
        // WHEN the control changes and the settings are saved THEN the option follows
        binding.SetControlValue(row, shown);
        binding.Save(user);
        EXPECT_EQ(storedOption(user, row), shown);
    }
}

TEST(SettingsTable, EachOptionAndEachControlHasOneRow)
{
    std::set<std::pair<int, int>> options;
    std::set<std::string> controls;
    for (const SettingRow& row : TSettingsBinding::Rows()) {
        // Options are keyed by kind and number together, so a flag and an integer option may share
        // a number.
        EXPECT_TRUE(options.insert({row.kind, row.option}).second) << row.control;
        EXPECT_TRUE(controls.insert(row.control).second) << row.control;
        // A scale of 0 would make anotherValue return the value already shown.
        EXPECT_GE(row.scale, 1) << row.control;
    }
}

} // namespace
