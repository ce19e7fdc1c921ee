#pragma once

#include "users/dataitem.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class GuitarModel;

// Which progress map an answer belongs to.
enum class MapFamily { Bass, Custom, Guitar };

// One user's settings (named values "~i"/"~b"/"~s" + number) and progress:
// three maps of answer histories, stored after the values as "GBData". The
// root user of the user file holds the further users as its children.
class TUser : public TDataItem {
public:
    static constexpr int MapLastFret = 3;
    static constexpr int BassWords = 48;
    static constexpr int GuitarWords = 48;
    static constexpr int CustomWords = 64;
    static constexpr const char* ProfileFileName = "USER.DAT";
    static constexpr const char* MarkerFileName = "lcmap.dat";
    static constexpr const char* MarkerText = "0211";
    static constexpr const char* KeysFileName = "Keys.dat";

    TUser();
    std::string ClassName() const override { return "TUser"; }
    // Drops the values and children and zeroes the maps.
    void Clear() override;

    // Settings by number. Integers read through the option table's clamp:
    // a missing or out-of-range value reads as the option's default.
    int GetIntSetting(int n) const;
    void SetIntSetting(int n, int value);
    bool GetBoolSetting(int n) const;
    void SetBoolSetting(int n, bool value);
    std::string GetStringSetting(int n) const;
    void SetStringSetting(int n, const std::string& value);
    int DoubleCourseDelay() const;
    int DoubleCourseDetune() const;

    // The fretboard whose string range bounds the drill area's last string (not owned; may be none).
    void SetFretboard(const GuitarModel* fretboard) { m_fretboard = fretboard; }
    // The number of MIDI output devices bounds the device index; -1 while unknown.
    void SetMidiDeviceCount(int count) { m_midiDevices = count; }

    // Progress maps.
    static MapFamily FamilyOf(bool bass, bool custom);
    static MapFamily FamilyOf(const GuitarModel& instrument);
    // Answers that took too long count as wrong. Places outside the map record nothing.
    void RecordAnswer(bool right, bool slow, MapFamily family, bool flat, int string, int fret);
    // The history word of a place (spelling 0 sharp, 1 flat); 0 outside the map.
    uint32_t MapWord(MapFamily family, int string, int fret, int spelling) const;
    std::vector<uint32_t> MapWords(MapFamily family) const;
    // 0xBBGGRR: white never asked, red recent misses, through yellow to green.
    uint32_t CellColour(int string, int fret, int spelling, MapFamily family) const;
    void ClearMaps();
    void ClearMap(MapFamily family);

    // 0 for the mandolin and when a custom instrument's staff is written at
    // sounding pitch, else 12.
    int StaffOctaveOffset() const;
    // The page background, a little darker, as 6 hex digits for text macros.
    std::string PageColourText() const;

    // Note keys: 12 characters, C to B.
    // Reads "Keys.dat" from `dir`; a file that breaks the rules is reported and ignored.
    void ReadKeysFile(const std::string& dir);
    const std::string& DefaultNoteKeys() const { return m_defaultKeys; }
    static std::string LayoutNoteKeys();
    // The custom keys (string 7) when flag 18 is set, else the default keys.
    std::string NoteKeys() const;
    // A blank when the keys are not 12 characters.
    char KeyForPitch(int pitchClass) const;
    // -1 when the character answers no note.
    int PitchForKey(char key) const;

    // The profile on disk: `path` with "lcmap.dat" beside it. A file that
    // cannot be read is kept aside under a new name (DamagedProfile) and
    // false returned; when it could not be kept, saving never writes over it.
    bool LoadProfile(const std::string& path);
    bool SaveProfile(const std::string& path);
    // Where the last damaged profile loaded was kept; empty when none was (or it could not be).
    const std::string& DamagedKeptAs() const { return m_damagedKeptAs; }
    // Start-up: "CLEAR" as the first argument resets the user, else USER.DAT
    // in the program's directory is loaded. Failures are logged and leave a
    // reset user; a damaged profile is reported once through the prompter.
    // A failed save is logged and reported by the save-failure notice.
    void LoadDefault(const std::vector<std::string>& arguments);
    bool SaveDefault();
    static std::string DefaultProfilePath();
    // Whether "lcmap.dat" was beside the last profile loaded.
    bool MarkerExistedAtLoad() const { return m_markerExisted; }

protected:
    void writeBinaryProperties(ByteStream& out, int depth) const override;
    bool readProperty(const std::string& name, ByteStream& in, int depth) override;

private:
    uint32_t* wordFor(MapFamily family, int string, int fret, int spelling);
    const uint32_t* wordFor(MapFamily family, int string, int fret, int spelling) const;
    bool caseSensitiveKeys() const;
    void resetUser();
    void readMaps(ByteStream& block);
    std::string writeMaps() const;

    std::array<uint32_t, BassWords> m_bassMap{};
    std::array<uint32_t, GuitarWords> m_guitarMap{};
    std::array<uint32_t, CustomWords> m_customMap{};
    const GuitarModel* m_fretboard = nullptr;
    int m_midiDevices = -1;
    std::string m_defaultKeys;
    bool m_markerExisted = true;
    std::string m_damagedKeptAs;
    // A damaged profile that could be kept nowhere; saving leaves it alone.
    std::string m_damagedNotKept;
};
