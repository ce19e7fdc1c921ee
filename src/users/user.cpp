/*
 * Holds one user's profile: settings kept as named values through TDataItem, three maps of answer
 * histories stored as the extra binary block "GBData", and the keys typed for the twelve notes.
 * Each map cell is a word with a marker bit and recent answers below it. RecordAnswer shifts
 * answers in, and CellColour turns a word into a colour. Note keys come from the keyboard layout,
 * then the keys file in the program folder, then a custom setting when that is switched on.
 * LoadDefault and SaveDefault handle the profile file, setting a damaged file aside and refusing
 * to write over one that could not be kept.
 */
#include "users/user.h"

#include "base/errorlog.h"
#include "base/filehelpers.h"
#include "base/savefailurenotice.h"
#include "base/useroptions.h"
#include "instrument/guitarmodel.h"
#include "platform/keyboardlayout.h"
#include "platform/programdir.h"
#include "platform/prompter.h"
#include "users/componentformat.h"
#include "users/damagedprofile.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <utility>

namespace {

constexpr int NoteCount = 12;
// The keys at the places of Z S X D C V G B H N J M on a US keyboard: white
// notes on the bottom letter row, black notes on the row above.
constexpr int NoteKeyScanCodes[NoteCount] = {44, 31, 45, 32, 46, 47, 34, 48, 35, 49, 36, 50};

constexpr int FlagCustom = UserOptions::bCustom;
constexpr int FlagCustomKeys = UserOptions::bCustomKeys;
constexpr int FlagCaseSensitive = UserOptions::bCaseSensitiveKeys;
constexpr int StringCustomKeys = UserOptions::sCustomKeys;
constexpr int SettingPageColour = UserOptions::iPageColour;
constexpr int SettingCustomStaff = UserOptions::iCustomStaff;

// A history word holds at most 28 answers under its marker bit.
constexpr uint32_t EmptyHistory = 128;
// EmptyHistory puts the marker at bit 7, so a first answer lands below seven blank places.
// MarkerLimit is the bit the marker may not reach, and MarkerTop is where it is held.
constexpr uint32_t MarkerLimit = 0x20000000;
constexpr uint32_t MarkerTop = 0x10000000;

constexpr uint32_t White = 0xFFFFFF;
constexpr uint32_t LightGrey = 0xD0D0D0;

const char* const KeysFileError = "Error in file KEYS.DAT\r\n\r\n1. There must be at least 12 "
                                  "characters.\r\n2. The first 12 characters will "
                                  "be considered as shortcuts for the 12 notes(no spaces)\r\n3. Only A..Z "
                                  "and 0..9 characters accepted\r\n4. "
                                  "No repeated characters\r\n5. Delete the file KEYS.DAT to remove this "
                                  "notice\r\n\r\nPlease check the file "
                                  "and try again (must restart the program)";

char upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The keys must be exactly 12 characters, each A to Z or 0 to 9, with no character repeated; the
// caller has already upper-cased them.
bool validNoteKeys(const std::string& keys)
{
    if (keys.size() != NoteCount)
        return false;
    for (size_t i = 0; i < keys.size(); ++i) {
        const char c = keys[i];
        const bool allowed = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!allowed || keys.find(c, i + 1) != std::string::npos)
            return false;
    }
    return true;
}

// For a path with no folder part, the result is the bare name, which is resolved against the
// current folder.
std::string besideFile(const std::string& path, const std::string& name)
{
    const std::filesystem::path dir = std::filesystem::path(path).parent_path();
    return dir.empty() ? name : (dir / name).string();
}

void writeWords(ByteStream& out, const uint32_t* words, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        out.writeUInt32(words[i]);
}

void readWords(ByteStream& in, uint32_t* words, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        words[i] = in.readUInt32();
}

// Gives 255 times the fraction, rounded; for example, 7 of 14 gives 128.
int roundedShare(int numerator, int denominator)
{
    return static_cast<int>(std::lround(255.0 * numerator / denominator));
}

} // namespace

TUser::TUser() : m_defaultKeys(LayoutNoteKeys()) {}

void TUser::Clear()
{
    TDataItem::Clear();
    ClearMaps();
}

int TUser::GetIntSetting(int n) const
{
    UserOptions::Bounds bounds;
    // The string bounds come from the fretboard only when one is attached; otherwise Bounds keeps
    // its own values.
    if (m_fretboard) {
        bounds.firstString = m_fretboard->FirstString();
        bounds.lastString = m_fretboard->LastString();
    }
    bounds.midiDeviceCount = m_midiDevices;
    // The stored value is clamped too, so a profile holding an out-of-range number still yields
    // one inside the bounds.
    const int stored = GetInt(UserOptions::IntOptionName(n), UserOptions::IntOptionDefault(n, bounds));
    return UserOptions::ClampIntOption(n, stored, bounds);
}

void TUser::SetIntSetting(int n, int value)
{
    SetInt(UserOptions::IntOptionName(n), value);
}

bool TUser::GetBoolSetting(int n) const
{
    return GetBool(UserOptions::BoolOptionName(n), false);
}

void TUser::SetBoolSetting(int n, bool value)
{
    SetBool(UserOptions::BoolOptionName(n), value);
}

std::string TUser::GetStringSetting(int n) const
{
    return GetString(UserOptions::StringOptionName(n), {});
}

void TUser::SetStringSetting(int n, const std::string& value)
{
    SetString(UserOptions::StringOptionName(n), value);
}

int TUser::DoubleCourseDelay() const
{
    return GetInt(UserOptions::DoubleCourseDelayName, UserOptions::DoubleCourseDelayDefault);
}

int TUser::DoubleCourseDetune() const
{
    return GetInt(UserOptions::DoubleCourseDetuneName, UserOptions::DoubleCourseDetuneDefault);
}

MapFamily TUser::FamilyOf(bool bass, bool custom)
{
    if (bass)
        return MapFamily::Bass;
    return custom ? MapFamily::Custom : MapFamily::Guitar;
}

MapFamily TUser::FamilyOf(const GuitarModel& instrument)
{
    return FamilyOf(instrument.IsBass(), instrument.IsCustom());
}

const uint32_t* TUser::wordFor(MapFamily family, int string, int fret, int spelling) const
{
    // Each string has 8 words, two spellings per fret, at place = fret * 2 + spelling. Guitar
    // strings count from 1, so string 2, fret 1, spelling 1 gives (2 - 1) * 8 + 3 = 11. Bass
    // strings run 0 to 5 and custom strings 0 to 7; any other string gives none.
    if (fret < 0 || fret > MapLastFret || spelling < 0 || spelling > 1)
        return nullptr;
    const int place = fret * 2 + spelling;
    switch (family) {
    case MapFamily::Bass:
        return string >= 0 && string <= 5 ? &m_bassMap[static_cast<size_t>(string * 8 + place)] : nullptr;
    case MapFamily::Custom:
        return string >= 0 && string <= 7 ? &m_customMap[static_cast<size_t>(string * 8 + place)] : nullptr;
    case MapFamily::Guitar:
        return string >= 1 && string <= 6 ? &m_guitarMap[static_cast<size_t>((string - 1) * 8 + place)]
                                          : nullptr;
    }
    return nullptr;
}

uint32_t* TUser::wordFor(MapFamily family, int string, int fret, int spelling)
{
    // The non-const form reuses the const lookup, so both share one set of range checks.
    return const_cast<uint32_t*>(std::as_const(*this).wordFor(family, string, fret, spelling));
}

void TUser::RecordAnswer(bool right, bool slow, MapFamily family, bool flat, int string, int fret)
{
    uint32_t* word = wordFor(family, string, fret, flat ? 1 : 0);
    if (!word)
        return;
    uint32_t history = *word ? *word : EmptyHistory;
    // The shift makes room for the new answer in bit 0. A marker at bit 28 moves to bit 29, and
    // the masking below then drops the oldest answer and puts the marker back at bit 28.
    history <<= 1;
    // The marker stops at bit 28: older answers fall off the top.
    if (history >= MarkerLimit)
        history = (history & 0x0FFFFFFF) | MarkerTop;
    // A slow right answer is recorded like a miss: a 1 bit stands for either.
    if (slow || !right)
        history |= 1;
    *word = history;
}

uint32_t TUser::MapWord(MapFamily family, int string, int fret, int spelling) const
{
    const uint32_t* word = wordFor(family, string, fret, spelling);
    return word ? *word : 0;
}

std::vector<uint32_t> TUser::MapWords(MapFamily family) const
{
    switch (family) {
    case MapFamily::Bass:
        return {m_bassMap.begin(), m_bassMap.end()};
    case MapFamily::Custom:
        return {m_customMap.begin(), m_customMap.end()};
    case MapFamily::Guitar:
        return {m_guitarMap.begin(), m_guitarMap.end()};
    }
    return {};
}

uint32_t TUser::CellColour(int string, int fret, int spelling, MapFamily family) const
{
    if (fret > MapLastFret)
        return MapLastFret > 10 ? White : LightGrey;
    const uint32_t word = MapWord(family, string, fret, spelling);
    if (word == 0)
        return White;
    const uint32_t recent = word & 0xFF;
    if (recent != 0) {
        // Misses among the last 8 answers: the more and the newer, the redder.
        const int misses = std::popcount(recent);
        const int newness = 8 - std::countr_zero(recent);
        // Green falls with each miss and with how recent the misses are. If only the last answer
        // was missed, recent is 1, misses 1, newness 8, and green = round(255 * 7 / 14) = 128,
        // giving 0x0080FF. Eight misses give 0, and a single miss eight answers back gives 255.
        const int green = roundedShare(16 - misses - newness, 14);
        return 0x0000FF | (static_cast<uint32_t>(green) << 8);
    }
    // Only right answers lately: the longer the run, the greener.
    const int run = std::min(std::countr_zero(word) - 8, 10);
    // The zeros below the lowest set bit, less the 8 already checked and capped at 10, count the
    // run of right answers. One right answer on an empty history leaves only the marker at bit 8,
    // so run 0 and red 255; ten more make run 10 and red 0.
    const int red = roundedShare(10 - run, 10);
    return 0x00FF00 | static_cast<uint32_t>(red);
}

void TUser::ClearMaps()
{
    m_bassMap.fill(0);
    m_guitarMap.fill(0);
    m_customMap.fill(0);
}

void TUser::ClearMap(MapFamily family)
{
    switch (family) {
    case MapFamily::Bass:
        m_bassMap.fill(0);
        break;
    case MapFamily::Custom:
        m_customMap.fill(0);
        break;
    case MapFamily::Guitar:
        m_guitarMap.fill(0);
        break;
    }
}

int TUser::StaffOctaveOffset() const
{
    if (GetBoolSetting(UserOptions::bMandolin))
        return 0; // the mandolin is written at sounding pitch
    const int staff = GetIntSetting(SettingCustomStaff);
    // The offset is 12 unless the mandolin is set, or a custom instrument has a staff setting of 2
    // or 3.
    return GetBoolSetting(FlagCustom) && (staff == 2 || staff == 3) ? 0 : 12;
}

std::string TUser::PageColourText() const
{
    int colour = GetIntSetting(SettingPageColour);
    // A stored 0 reads as white. Each channel is then scaled to 10/12 and truncated, so white
    // gives 212 per channel and the text "D4D4D4".
    if (colour == 0)
        colour = static_cast<int>(White);
    uint32_t darker = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t channel = (static_cast<uint32_t>(colour) >> shift) & 0xFF;
        darker |= (channel * 10 / 12) << shift;
    }
    char text[8];
    std::snprintf(text, sizeof text, "%06X", darker);
    return text;
}

void TUser::ReadKeysFile(const std::string& dir)
{
    // Without a file that passes, the keyboard's own keys are the default.
    m_defaultKeys = LayoutNoteKeys();
    const std::string path = dir + KeysFileName;
    std::string text;
    if (!FileExists(path) || !ReadFileToString(path, text))
        return;
    // Only the first line counts, and only its first 12 characters; a shorter line fails
    // validNoteKeys.
    std::string keys = text.substr(0, text.find_first_of("\r\n"));
    keys = keys.substr(0, NoteCount);
    // Upper-casing comes before the check, so "a" and "A" count as a repeat.
    std::transform(keys.begin(), keys.end(), keys.begin(), upper);
    if (!validNoteKeys(keys)) {
        // After a bad file the message is shown and the layout's keys stay the default.
        CurrentPrompter().message(KeysFileError);
        return;
    }
    m_defaultKeys = keys;
}

std::string TUser::LayoutNoteKeys()
{
    std::string keys;
    for (int scanCode : NoteKeyScanCodes) {
        const char c = KeyboardLayout::CharForScanCode(scanCode);
        // Where the layout has no character for a key, the US keyboard's character takes that
        // place, so one character is added for each of the 12 scan codes.
        keys += c ? c : KeyboardLayout::UsCharForScanCode(scanCode);
    }
    return keys;
}

std::string TUser::NoteKeys() const
{
    // The custom key string is used as stored; a length other than 12 makes KeyForPitch return a
    // space and PitchForKey return -1.
    return GetBoolSetting(FlagCustomKeys) ? GetStringSetting(StringCustomKeys) : m_defaultKeys;
}

bool TUser::caseSensitiveKeys() const
{
    return GetBoolSetting(FlagCustomKeys) && GetBoolSetting(FlagCaseSensitive);
}

char TUser::KeyForPitch(int pitchClass) const
{
    const std::string keys = NoteKeys();
    if (keys.size() != NoteCount || pitchClass < 0 || pitchClass >= NoteCount)
        return ' ';
    const char key = keys[static_cast<size_t>(pitchClass)];
    // Unless custom keys are case-sensitive, keys are shown upper-case and matched without regard
    // to case.
    return caseSensitiveKeys() ? key : upper(key);
}

int TUser::PitchForKey(char key) const
{
    const std::string keys = NoteKeys();
    if (keys.size() != NoteCount)
        return -1;
    const bool exact = caseSensitiveKeys();
    for (int i = 0; i < NoteCount; ++i) {
        const char candidate = keys[static_cast<size_t>(i)];
        if (exact ? candidate == key : upper(candidate) == upper(key))
            return i;
    }
    return -1;
}

bool TUser::LoadProfile(const std::string& path)
{
    m_damagedKeptAs.clear();
    // The marker is checked before any load, so it tells what was on disk when the profile was
    // opened.
    m_markerExisted = FileExists(besideFile(path, MarkerFileName));
    if (!FileExists(path)) {
        Clear();
        return true; // a first run: a new user
    }
    if (LoadFromFile(path))
        return true;
    // Kept aside: the next save would otherwise replace what may still be recovered.
    m_damagedKeptAs = DamagedProfile::SetAside(path);
    // When the file could be neither copied nor moved, its path is remembered so that SaveProfile
    // will not write over it.
    if (m_damagedKeptAs.empty())
        m_damagedNotKept = path;
    return false;
}

bool TUser::SaveProfile(const std::string& path)
{
    // Setting the file aside is tried again here, and only once that succeeds is the path
    // forgotten and the save allowed.
    if (path == m_damagedNotKept && FileExists(path)) {
        // A damaged profile that could not be kept aside is never written over.
        if (DamagedProfile::SetAside(path).empty()) {
            LogError(0, "TUser.SaveProfile damaged file not kept");
            return false;
        }
        m_damagedNotKept.clear();
    }
    if (!SaveToFile(path))
        return false;
    const std::string marker = besideFile(path, MarkerFileName);
    // The marker is written only when it is absent, and its write result does not change what this
    // returns.
    if (!FileExists(marker))
        WriteStringToFile(MarkerText, marker);
    m_markerExisted = true;
    return true;
}

void TUser::resetUser()
{
    Clear();
    // Clear alone leaves the page colour at its default, so a reset profile is set to white here.
    SetIntSetting(SettingPageColour, static_cast<int>(White));
}

void TUser::LoadDefault(const std::vector<std::string>& arguments)
{
    // The keys file is read even for a cleared start, so its keys apply either way.
    ReadKeysFile(ProgramDir());
    // The first argument is upper-cased before the compare, so "clear" works too; the stored
    // profile is then not loaded and stays on disk until the next save.
    if (!arguments.empty() && UpperCase(arguments.front()) == "CLEAR") {
        resetUser();
        return;
    }
    const std::string path = DefaultProfilePath();
    if (!LoadProfile(path)) {
        LogError(0, "TUser.LoadDefault");
        resetUser();
        // Told once, at the start: a user who finds their progress gone must
        // know it still exists and where.
        CurrentPrompter().message(DamagedProfile::NoticeText(path, m_damagedKeptAs));
    }
}

bool TUser::SaveDefault()
{
    const std::string path = DefaultProfilePath();
    if (SaveProfile(path))
        return true;
    LogError(0, "TUser.SaveDefault");
    TheSaveFailureNotice().Report(path);
    return false;
}

std::string TUser::DefaultProfilePath()
{
    return ProgramDir() + ProfileFileName;
}

void TUser::writeBinaryProperties(ByteStream& out, int depth) const
{
    TDataItem::writeBinaryProperties(out, depth);
    ComponentFormat::WriteBinaryProperty(out, "GBData", writeMaps());
}

bool TUser::readProperty(const std::string& name, ByteStream& in, int depth)
{
    if (name != "GBData")
        return TDataItem::readProperty(name, in, depth);
    ByteStream block(ComponentFormat::ReadBinaryValue(in));
    readMaps(block);
    return true;
}

void TUser::readMaps(ByteStream& block)
{
    // The order bass, guitar, custom must match writeMaps.
    readWords(block, m_bassMap.data(), m_bassMap.size());
    readWords(block, m_guitarMap.data(), m_guitarMap.size());
    // Profiles written before the custom instrument existed end here; the
    // block's own length tells, so a missing or stray "lcmap.dat" cannot
    // make the reader lose a stored map or run past the block.
    if (block.remaining() >= m_customMap.size() * 4)
        readWords(block, m_customMap.data(), m_customMap.size());
    else
        m_customMap.fill(0);
}

std::string TUser::writeMaps() const
{
    ByteStream block;
    writeWords(block, m_bassMap.data(), m_bassMap.size());
    writeWords(block, m_guitarMap.data(), m_guitarMap.size());
    writeWords(block, m_customMap.data(), m_customMap.size());
    return block.bytes();
}
