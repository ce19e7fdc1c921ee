/*
 * Checks how keyboard scan codes become characters. A fixed US table can always be used, or forced
 * over the layout read from the machine. The second test reads a German layout through xkbcommon,
 * loaded at run time, and is skipped when that library or its layout files are missing. Both tests
 * switch the forced table and the environment back at the end, so later tests see the machine's
 * layout.
 */
#include "platform/keyboardlayout.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QLibrary>

#include <cstdlib>

namespace {

TEST(KeyboardLayout, BuiltInUsTable)
{
    struct Case {
        int scanCode;
        char expected;
    };
    // Codes with no character, including negative codes and codes past the table, map to 0.
    const Case cases[] = {{44, 'Z'}, {31, 'S'}, {50, 'M'}, {2, '1'}, {11, '0'}, {16, 'Q'}, {38, 'L'},
                          {51, ','}, {57, ' '}, {1, 0},    {0, 0},   {-1, 0},   {200, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(KeyboardLayout::UsCharForScanCode(c.scanCode), c.expected) << c.scanCode;

    // Once the built-in table is forced, CharForScanCode must give exactly what UsCharForScanCode
    // gives.
    KeyboardLayout::UseBuiltInLayout(true);
    for (const Case& c : cases)
        EXPECT_EQ(KeyboardLayout::CharForScanCode(c.scanCode), c.expected) << c.scanCode;
    KeyboardLayout::UseBuiltInLayout(false);
}

TEST(KeyboardLayout, ReadsTheSessionLayoutThroughXkbcommon)
{
    // Loaded only to learn whether the library is present; major version 0 selects the library's
    // versioned file name.
    QLibrary xkb(QStringLiteral("xkbcommon"), 0);
    if (!xkb.load() || !QFileInfo::exists(QStringLiteral("/usr/share/X11/xkb/symbols/de")))
        GTEST_SKIP() << "xkbcommon or its layouts are not installed";

    // A German keyboard has Y where the US one has Z.
    setenv("XKB_DEFAULT_LAYOUT", "de", 1);
    // xkbcommon takes its default layout from this variable, so the layout is reread after setting
    // it.
    KeyboardLayout::ReadActiveLayout();
    EXPECT_EQ(KeyboardLayout::CharForScanCode(44), 'Y');
    EXPECT_EQ(KeyboardLayout::CharForScanCode(21), 'Z');
    EXPECT_EQ(KeyboardLayout::CharForScanCode(31), 'S');

    // Forcing the built-in table wins over the machine's layout.
    KeyboardLayout::UseBuiltInLayout(true);
    EXPECT_EQ(KeyboardLayout::CharForScanCode(44), 'Z');
    KeyboardLayout::UseBuiltInLayout(false);

    unsetenv("XKB_DEFAULT_LAYOUT");
    // The variable is cleared and the layout reread so the machine's layout is back in force for
    // later tests.
    KeyboardLayout::ReadActiveLayout();
}

} // namespace
