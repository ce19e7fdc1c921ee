/*
 * Maps set-1 scan codes to the upper-case character a key types on the keyboard layout in use. On
 * Linux the first lookup reads the layout through xkbcommon, loaded at run time, and falls back to
 * a built-in US table; elsewhere the US table is used. The active table is read once and cached
 * until ReadActiveLayout marks it stale, and UseBuiltInLayout makes every lookup use the US table.
 * A key the active table leaves empty gets its US character, and characters are single bytes.
 */
#include "platform/keyboardlayout.h"

#include <QLibrary>

#include <array>
#include <atomic>
#include <cstdint>

namespace {

// Covers scan codes 0 to 0x5F; any other code maps to 0.
constexpr int ScanCodeCount = 0x60;
using LayoutTable = std::array<char, ScanCodeCount>;

// The US layout's characters for the keys that type one, unshifted.
LayoutTable usTable()
{
    LayoutTable table{};
    const auto row = [&table](int first, const char* keys) {
        for (int i = 0; keys[i]; ++i)
            table[static_cast<size_t>(first + i)] = keys[i];
    };
    // Each row starts at the scan code of its first key: 2 is the 1 key, 16 is Q, 30 is A, 43 is
    // the backslash, 57 the space bar.
    row(2, "1234567890-=");
    row(16, "QWERTYUIOP[]");
    row(30, "ASDFGHJKL;'`");
    row(43, "\\ZXCVBNM,./");
    row(57, " ");
    return table;
}

char upperLetter(uint32_t code)
{
    if (code >= 'a' && code <= 'z')
        return static_cast<char>(code - 'a' + 'A');
    // Latin-1 small letters have their capitals 0x20 below, except the division sign.
    if (code >= 0xE0 && code <= 0xFE && code != 0xF7)
        return static_cast<char>(code - 0x20);
    // Other characters from 0x20 to 0xFF pass through unchanged; codes below 0x20, DEL and
    // anything above one byte give 0.
    if (code >= 0x20 && code <= 0xFF && code != 0x7F)
        return static_cast<char>(code);
    return 0;
}

#if defined(__linux__)
// The layout that xkbcommon gives for the session's settings (the XKB_DEFAULT_*
// variables, else the system default), read through the library when it is
// installed; the program does not link it.
bool readXkbTable(LayoutTable& table)
{
    using ContextNew = void* (*)(int);
    using KeymapNewFromNames = void* (*)(void*, const void*, int);
    using StateNew = void* (*)(void*);
    using KeyGetOneSym = uint32_t (*)(void*, uint32_t);
    using KeysymToUtf32 = uint32_t (*)(uint32_t);
    using Unref = void (*)(void*);

    QLibrary library(QStringLiteral("xkbcommon"), 0);
    if (!library.load())
        return false;
    auto contextNew = reinterpret_cast<ContextNew>(library.resolve("xkb_context_new"));
    auto keymapNew = reinterpret_cast<KeymapNewFromNames>(library.resolve("xkb_keymap_new_from_names"));
    auto stateNew = reinterpret_cast<StateNew>(library.resolve("xkb_state_new"));
    auto getOneSym = reinterpret_cast<KeyGetOneSym>(library.resolve("xkb_state_key_get_one_sym"));
    auto toUtf32 = reinterpret_cast<KeysymToUtf32>(library.resolve("xkb_keysym_to_utf32"));
    auto stateUnref = reinterpret_cast<Unref>(library.resolve("xkb_state_unref"));
    auto keymapUnref = reinterpret_cast<Unref>(library.resolve("xkb_keymap_unref"));
    auto contextUnref = reinterpret_cast<Unref>(library.resolve("xkb_context_unref"));
    if (!contextNew || !keymapNew || !stateNew || !getOneSym || !toUtf32 || !stateUnref || !keymapUnref ||
        !contextUnref)
        return false;

    // From here on every object that was created is released, in reverse order, on every path.
    void* context = contextNew(0);
    if (!context)
        return false;
    void* keymap = keymapNew(context, nullptr, 0);
    void* state = keymap ? stateNew(keymap) : nullptr;
    bool found = false;
    if (state) {
        // xkb key codes are the kernel's key codes (= set 1 scan codes for these keys) plus 8.
        for (int scan = 1; scan < ScanCodeCount; ++scan) {
            const char c = upperLetter(toUtf32(getOneSym(state, static_cast<uint32_t>(scan + 8))));
            table[static_cast<size_t>(scan)] = c;
            // The read succeeds if any key yields a character; a table left all empty sends the
            // caller to the US table.
            found = found || c != 0;
        }
        stateUnref(state);
    }
    if (keymap)
        keymapUnref(keymap);
    contextUnref(context);
    return found;
}
#endif

struct ActiveLayout {
    LayoutTable table{};
    bool read = false;
};

ActiveLayout& activeLayout()
{
    // One instance shared by every lookup and by ReadActiveLayout.
    static ActiveLayout layout;
    return layout;
}

const LayoutTable& activeTable()
{
    ActiveLayout& layout = activeLayout();
    if (!layout.read) {
        // Cleared first, so a re-read starts from an empty table.
        layout.table = {};
#if defined(__linux__)
        if (!readXkbTable(layout.table))
            layout.table = usTable();
#else
        layout.table = usTable();
#endif
        layout.read = true;
    }
    return layout.table;
}

std::atomic<bool>& builtInForced()
{
    static std::atomic<bool> forced{false};
    return forced;
}

char lookUp(const LayoutTable& table, int scanCode)
{
    if (scanCode < 0 || scanCode >= ScanCodeCount)
        return 0;
    return table[static_cast<size_t>(scanCode)];
}

} // namespace

char KeyboardLayout::CharForScanCode(int scanCode)
{
    if (builtInForced())
        return UsCharForScanCode(scanCode);
    // A key the machine's layout leaves empty keeps its US character.
    const char c = lookUp(activeTable(), scanCode);
    return c ? c : UsCharForScanCode(scanCode);
}

char KeyboardLayout::UsCharForScanCode(int scanCode)
{
    // Built once on the first call and never read again.
    static const LayoutTable table = usTable();
    return lookUp(table, scanCode);
}

void KeyboardLayout::UseBuiltInLayout(bool on)
{
    builtInForced() = on;
}

void KeyboardLayout::ReadActiveLayout()
{
    // Only marks the table stale; the next CharForScanCode that uses it reads it afresh.
    activeLayout().read = false;
}

bool KeyboardLayout::UsingBuiltInLayout()
{
    return builtInForced();
}
