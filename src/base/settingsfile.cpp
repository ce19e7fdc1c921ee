/*
 * Keeps a name=value settings file in memory as a list of lines. The file is loaded from disk on
 * the first read or write, and Save writes the whole list back only after a write has changed it.
 * Every read and write goes through findLine, which picks the first line whose name matches
 * ignoring ASCII case. Values pass through Escape on the way in and Unescape on the way out. The
 * free functions send the Ini calls to one program-wide instance created on first use, and the
 * last-page pair scrambles its text before it reaches that instance.
 */
#include "base/settingsfile.h"

#include "base/filehelpers.h"
#include "base/savefailurenotice.h"
#include "platform/programdir.h"

#include <charconv>
#include <memory>
#include <optional>
#include <set>

namespace {

// Every last-page read and write goes through this one key, so renaming it leaves pages saved
// earlier unread.
const char* const LastPageKey = "Alignment";
// XOR mask applied by ScrambleLastPage; applying it twice gives back the original byte.
constexpr char PageScrambleMask = 0x2A;

// Only A to Z are folded; every other byte, including those above 127, compares exactly.
char asciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// True when line is name in any ASCII case followed at once by "=". The size test comes first so
// that line[name.size()] is in range. For example, "Vol" matches "vol=3" and "VOL=", but not
// "Volume=3" (its fourth character is "u") or a bare "Vol".
bool startsWithKey(const std::string& line, const std::string& name)
{
    if (line.size() <= name.size() || line[name.size()] != '=')
        return false;
    for (size_t i = 0; i < name.size(); ++i) {
        if (asciiLower(line[i]) != asciiLower(name[i]))
            return false;
    }
    return true;
}

// The value of one hexadecimal digit in either case, or -1, which Unescape treats as damage.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool isBlank(const std::string& line)
{
    // A line of only whitespace counts as blank, and Text leaves it out.
    return line.find_first_not_of(" \t\r\n\f\v") == std::string::npos;
}

// The name of a "name=value" line in lower case; nothing for a line without
// "=", which no key can ever read.
std::optional<std::string> lineKey(const std::string& line)
{
    const size_t equals = line.find('=');
    if (equals == std::string::npos)
        return std::nullopt;
    // Everything before the first "=", so an "=" inside the value does not change the key.
    std::string key = line.substr(0, equals);
    for (char& c : key)
        c = asciiLower(c);
    return key;
}

// Holds the program-wide instance: ProgramSettings creates it lazily and ResetProgramSettings
// replaces or empties it.
std::unique_ptr<SettingsFile>& programSettings()
{
    static std::unique_ptr<SettingsFile> settings;
    return settings;
}

} // namespace

SettingsFile::SettingsFile(std::string path) : m_path(std::move(path)) {}

std::string SettingsFile::Escape(const std::string& value)
{
    static const char* const digits = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    for (const char c : value) {
        // The cast to unsigned char keeps bytes above 127 from comparing as negative, so they are
        // copied rather than escaped.
        const auto code = static_cast<unsigned char>(c);
        if (code <= 31 || c == '%') {
            out += '%';
            out += digits[code >> 4];
            out += digits[code & 0x0F];
        } else {
            out += c;
        }
    }
    return out;
}

std::string SettingsFile::Unescape(const std::string& stored)
{
    std::string out;
    out.reserve(stored.size());
    for (size_t i = 0; i < stored.size(); ++i) {
        if (stored[i] != '%') {
            out += stored[i];
            continue;
        }
        // Needs two characters after the "%": for "ab%4" at i = 2, 2 + 2 >= 4, so the loop stops
        // with "ab".
        if (i + 2 >= stored.size())
            break; // a cut-off escape at the end is dropped
        const int high = hexValue(stored[i + 1]);
        const int low = hexValue(stored[i + 2]);
        if (high < 0 || low < 0)
            return {};
        // For example, "%1F" gives 1 * 16 + 15 = 31.
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

void SettingsFile::LoadText(const std::string& text)
{
    m_lines.clear();
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        m_lines.push_back(std::move(line));
        start = end + 1;
    }
    m_loaded = true;
    m_changed = false;
}

void SettingsFile::loadOnce()
{
    if (m_loaded)
        return;
    std::string text;
    ReadFileToString(m_path, text); // a missing file reads as empty
    LoadText(text);
}

int SettingsFile::findLine(const std::string& name) const
{
    for (size_t i = 0; i < m_lines.size(); ++i) {
        if (startsWithKey(m_lines[i], name))
            return static_cast<int>(i);
    }
    return -1;
}

std::string SettingsFile::ReadString(const std::string& name, const std::string& fallback)
{
    loadOnce();
    const int at = findLine(name);
    if (at < 0)
        return fallback;
    // The value is everything after "name=", unescaped. The matching line may spell the name in
    // another case, but it has the same length.
    return Unescape(m_lines[static_cast<size_t>(at)].substr(name.size() + 1));
}

int SettingsFile::ReadInt(const std::string& name, int fallback)
{
    // A missing name reads as empty text, which the empty test turns into fallback. from_chars
    // takes no leading "+" or blanks, so " 5" and "+5" give fallback. So do "5x", where end stops
    // short of last, and a number too big for int, which sets an error code.
    const std::string text = ReadString(name, {});
    int value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(first, last, value);
    if (text.empty() || error != std::errc() || end != last)
        return fallback;
    return value;
}

bool SettingsFile::ReadBool(const std::string& name, bool fallback)
{
    // A missing name reads as "", so it gives fallback.
    const std::string text = ReadString(name, {});
    if (text == "1")
        return true;
    if (text == "0")
        return false;
    return fallback;
}

void SettingsFile::WriteString(const std::string& name, const std::string& value)
{
    loadOnce();
    // The line uses name as this caller spells it, so a matching line found in another case is
    // replaced whole and takes on this spelling.
    const std::string line = name + "=" + Escape(value);
    const int at = findLine(name);
    if (at < 0)
        m_lines.push_back(line);
    else
        m_lines[static_cast<size_t>(at)] = line;
    // Set even when the new value equals the old one, so Save will rewrite the file.
    m_changed = true;
}

void SettingsFile::WriteInt(const std::string& name, int value)
{
    WriteString(name, std::to_string(value));
}

void SettingsFile::WriteBool(const std::string& name, bool value)
{
    WriteString(name, value ? "1" : "0");
}

std::string SettingsFile::Text() const
{
    // Only the first line of a name is ever read or rewritten: a later one
    // (a damaged copy, an old hand edit) would stay in the file for good.
    std::set<std::string> written;
    std::string text;
    for (const std::string& line : m_lines) {
        if (isBlank(line))
            continue;
        const std::optional<std::string> key = lineKey(line);
        // Skips lines without "=" and every repeat of a lower-case name after the first. The first
        // is the line findLine matches, so the saved file reads back the same.
        if (!key || !written.insert(*key).second)
            continue;
        text += line;
        // Lines are always written with "\r\n", whatever line ends the file had when loaded.
        text += "\r\n";
    }
    return text;
}

bool SettingsFile::Save()
{
    // With no change since loading or since the last good save, this returns true without touching
    // the disk.
    if (!m_changed)
        return true;
    if (!WriteStringToFile(Text(), m_path)) {
        // m_changed stays set after a failed write, so a later Save tries again.
        TheSaveFailureNotice().Report(m_path);
        return false;
    }
    m_changed = false;
    return true;
}

SettingsFile& ProgramSettings()
{
    std::unique_ptr<SettingsFile>& settings = programSettings();
    if (!settings)
        settings = std::make_unique<SettingsFile>(ProgramPath() + ".init");
    return *settings;
}

bool SaveProgramSettings()
{
    return ProgramSettings().Save();
}

void ResetProgramSettings(const std::string& path)
{
    // Dropping to nullptr rather than building the default here puts off the ProgramPath call
    // until the next ProgramSettings.
    programSettings() = path.empty() ? nullptr : std::make_unique<SettingsFile>(path);
}

std::string ReadIniString(const std::string& name, const std::string& fallback)
{
    return ProgramSettings().ReadString(name, fallback);
}

int ReadIniInt(const std::string& name, int fallback)
{
    return ProgramSettings().ReadInt(name, fallback);
}

bool ReadIniBool(const std::string& name, bool fallback)
{
    return ProgramSettings().ReadBool(name, fallback);
}

void WriteIniString(const std::string& name, const std::string& value)
{
    ProgramSettings().WriteString(name, value);
}

void WriteIniInt(const std::string& name, int value)
{
    ProgramSettings().WriteInt(name, value);
}

void WriteIniBool(const std::string& name, bool value)
{
    ProgramSettings().WriteBool(name, value);
}

std::string ScrambleLastPage(const std::string& page)
{
    std::string out = page;
    for (char& c : out) {
        if (c != '*')
            c = static_cast<char>(c ^ PageScrambleMask);
    }
    return out;
}

std::string ReadLastPage()
{
    // A missing key reads as "", and scrambling leaves it empty.
    return ScrambleLastPage(ReadIniString(LastPageKey, {}));
}

void WriteLastPage(const std::string& page)
{
    WriteIniString(LastPageKey, ScrambleLastPage(page));
}
