#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// How an answer was judged. The numbers are stored in the journal: never renumber.
enum class JournalVerdict : int { Right = 0, Wrong = 1, WrongOctave = 2, Slow = 3, OtherPlace = 4 };
// Where an answer came from. Stored in the journal: never renumber.
enum class JournalSource : int { Fretboard = 0, Piano = 1, Keys = 2, Midi = 3, Microphone = 4 };

constexpr int JournalVerdictCount = 5;
constexpr int JournalSourceCount = 5;
// Frets 0..24 of every instrument are kept.
constexpr int JournalLastFret = 24;

// Who practised on what: the user, the instrument kind (the fretboard's kind
// number) and its open notes, highest-sounding string first, as MIDI notes.
struct JournalSetup {
    std::string user;
    int instrument = 0;
    std::vector<int> openNotes;

    // "64 59 55 50 45 40".
    std::string TuningText() const;
    bool operator==(const JournalSetup&) const = default;
};

// One judged answer, as the journal keeps it.
struct JournalAnswer {
    std::int64_t timeMs = 0;  // when it was given, UTC ms since 1970
    JournalSetup setup;
    int string = 1;
    int fret = 0;
    int askedNote = 0;     // MIDI note
    int answeredNote = 0;  // MIDI note; 0 when the answer named no note
    JournalVerdict verdict = JournalVerdict::Right;
    int responseMs = 0;    // from the question shown to the answer
    int drillType = 0;
    int keyItem = 0;
    JournalSource source = JournalSource::Fretboard;
    std::int64_t session = 0;  // the drill run's start, UTC seconds

    bool operator==(const JournalAnswer&) const = default;
};

// Words used in exports: "right", "wrong", "wrong octave", "slow", "other place".
std::string_view VerdictName(JournalVerdict verdict);
std::optional<JournalVerdict> VerdictFromName(std::string_view name);
// "fretboard", "piano", "keys", "midi", "microphone".
std::string_view SourceName(JournalSource source);
std::optional<JournalSource> SourceFromName(std::string_view name);
// Open notes from "64 59 55"; nullopt when a word is not a note 0..127.
std::optional<std::vector<int>> OpenNotesFromText(std::string_view text);
