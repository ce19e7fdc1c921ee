#pragma once

#include <string>
#include <vector>

// The installation's small key-value file ("quillon.init" beside the
// program): the last page shown and window placements. Lines are
// name=value; names match without regard to case and the first match wins;
// values escape every character of code 31 or less and "%" as "%XX".
// The file is read on first access and written back whole when it changed.
class SettingsFile {
public:
    explicit SettingsFile(std::string path);

    const std::string& path() const { return m_path; }

    std::string ReadString(const std::string& name, const std::string& fallback);
    // A value that is not a whole decimal integer reads as `fallback`.
    int ReadInt(const std::string& name, int fallback);
    // "1" true, "0" false, anything else `fallback`.
    bool ReadBool(const std::string& name, bool fallback);
    void WriteString(const std::string& name, const std::string& value);
    void WriteInt(const std::string& name, int value);
    void WriteBool(const std::string& name, bool value);

    bool changed() const { return m_changed; }
    // Writes the file when it changed, dropping blank lines, lines without
    // "=" and every line of a name after its first: lines no key can read. False when it cannot be
    // written (the save-failure notice tells the user); the old file stays.
    bool Save();

    // The file's lines as they would be saved, joined with "\r\n".
    std::string Text() const;
    // Replaces the lines with those of `text` (any line ends), as read from disk.
    void LoadText(const std::string& text);

    static std::string Escape(const std::string& value);
    // "%XX" gives the character XX; a "%" with fewer than two characters
    // after it is dropped with them; a "%" before non-hexadecimal digits
    // makes the whole value empty.
    static std::string Unescape(const std::string& stored);

private:
    void loadOnce();
    // Index of the first line "name=..." (any case), or -1.
    int findLine(const std::string& name) const;

    std::string m_path;
    std::vector<std::string> m_lines;
    bool m_loaded = false;
    bool m_changed = false;
};

// The program's settings file: ProgramPath() + ".init", fixed on first use.
SettingsFile& ProgramSettings();
// Writes the program's settings file when it changed (at program end).
bool SaveProgramSettings();
// Tests: forget the program's settings (unsaved changes are lost) and use
// `path`, or ProgramPath() + ".init" again when empty.
void ResetProgramSettings(const std::string& path = {});

std::string ReadIniString(const std::string& name, const std::string& fallback);
int ReadIniInt(const std::string& name, int fallback);
bool ReadIniBool(const std::string& name, bool fallback);
void WriteIniString(const std::string& name, const std::string& value);
void WriteIniInt(const std::string& name, int value);
void WriteIniBool(const std::string& name, bool value);

// The last page shown, kept under "Alignment" with every character other
// than "*" XORed with 0x2A, so the file does not show it in plain text.
std::string ScrambleLastPage(const std::string& page);
std::string ReadLastPage();
void WriteLastPage(const std::string& page);
