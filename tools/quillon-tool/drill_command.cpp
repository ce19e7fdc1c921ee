// quillon-tool drill soak: a question-and-answer drill run for many questions
// at once, the way a user answers it, on a clock that moves without waiting.
// Afterwards it checks what a long practice session must leave behind: no
// note still sounding, little memory gained, and a progress map that holds
// exactly the answers that were recorded.
#include "pace_command.h"
#include "page_tool_setup.h"
#include "simulate_command.h"
#include "toolcommand.h"

#include "base/filehelpers.h"
#include "base/textutil.h"
#include "base/useroptions.h"
#include "drill/drill.h"
#include "drill/drillhost.h"
#include "drill/drillrunner.h"
#include "instrument/fretchoice.h"
#include "instrument/guitarmodel.h"
#include "instrument/markcodes.h"
#include "journal/journalstore.h"
#include "journal/journalwriter.h"
#include "shell/journalrecorder.h"
#include "sound/midi.h"
#include "sound/midichannels.h"
#include "sound/mididevice.h"
#include "sound/midisystem.h"
#include "users/profileinstrument.h"
#include "users/user.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
// This is declared only in AddressSanitizer builds, where the sanitizer runtime provides it;
// residentKb calls it before each reading.
extern "C" void __sanitizer_purge_allocator();
#define QUILLON_SOAK_UNDER_ASAN 1
#endif

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// The "drill" command's help is this text joined with PaceUsage at the end of the file.
const char* const Usage =
    "drill soak --type 1|2|3|4 [--questions N] [--answers right|wrong|mixed] [--seed S]\n"
    "           [--instrument guitar|bass4|bass5|bass6|custom|mandolin] [--profile USER.DAT]\n"
    "           [--journal FILE] [--json]\n"
    "                                             run a drill for N questions (default 1000) on a\n"
    "                                             stepped clock: 1 and 2 are the pacing drills (position\n"
    "                                             to note, note to position) at the metronome's pace, 3\n"
    "                                             and 4 the question-and-answer drills, answered as a\n"
    "                                             user would; then check that no note is left sounding,\n"
    "                                             no tick was lost, memory stayed put and the progress\n"
    "                                             map holds exactly the recorded answers. --profile takes\n"
    "                                             the instrument, frets, answer time, pace and progress\n"
    "                                             of a user file (which is only read); --seed varies the\n"
    "                                             questions and answers (default 13); --journal writes\n"
    "                                             every judged answer to a practice journal, as the window\n"
    "                                             does, and checks that it holds exactly them; --json prints one\n"
    "                                             JSON line for scripts (exit code 1 when a check fails)";

// This is the largest --questions value parseArguments accepts: ten million.
constexpr int MaxQuestions = 10000000;
// The drill area: frets 0 to 7 of every string, so that about half the
// answers land in the progress map (frets 0 to 3) and half outside it.
constexpr int AreaLastFret = 7;
// These defaults hold only without --profile; setUpSoak replaces both with the profile's answer
// time and metronome setting.
constexpr int AnswerTimeMs = 3000;
constexpr int PacingMM = 60;
// Growth of the resident memory over the whole run that is still fine.
constexpr long MemoryLimitKb = 2048;
// Answers and drill questions both draw from seeds: the same seed, the same run.
constexpr uint32_t DefaultSeed = 13;
// The answers, and the pacing lateness, draw from seed + 1300 while the drill's questions use the
// seed itself. The two streams therefore differ even when both come from one seed.
constexpr uint32_t AnswerSeedOffset = 1300;
// The answers a history word of the map holds: 28 bits under its marker,
// the first 7 of which are filler below the first answer.
constexpr int WordBits = 28;
// heldAnswers and checkMap therefore count at most 28 - 7 = 21 answers in one word.
constexpr int WordFiller = 7;
// Where the drill's clock starts.
constexpr std::int64_t ClockStart = 1000000;

// Bad arguments exit with 2, apart from the 1 a failed check gives.
int usageError(const std::string& message)
{
    std::fprintf(stderr, "quillon-tool drill: %s\nusage:\n%s\n", message.c_str(), Usage);
    return 2;
}

enum class AnswerMix { Right, Wrong, Mixed };

// The default type is never used on its own, since parseArguments requires --type.
struct SoakArguments {
    TDrillType type = dtPosToNote;
    int questions = 1000;
    AnswerMix answers = AnswerMix::Mixed;
    std::string answersName = "mixed";
    std::string instrument; // empty: the profile's, or the guitar
    uint32_t seed = DefaultSeed;
    std::string profile;
    std::string journal;
    bool json = false;
};

bool isPacing(TDrillType type)
{
    return type == dtPosToNotePacing || type == dtNoteToPosPacing;
}

// Empty when the arguments are good, else what is wrong with them.
std::string parseArguments(const std::vector<std::string>& args, SoakArguments& out)
{
    // The first argument must be "soak"; drillCommand routes "pace" and "simulate" away before
    // this runs.
    if (args.empty())
        return "the subcommand is missing";
    if (args[0] != "soak")
        return "unknown subcommand \"" + args[0] + "\"";
    bool typeGiven = false;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& option = args[i];
        if (option == "--json") {
            out.json = true;
            continue;
        }
        // Every option that takes a value is listed here, so an unknown one is reported before a
        // value is consumed.
        if (option != "--type" && option != "--questions" && option != "--answers" &&
            option != "--instrument" && option != "--seed" && option != "--profile" && option != "--journal")
            return StartsWith(option, "--") ? "unknown option " + option
                                            : "unexpected argument \"" + option + "\"";
        if (i + 1 >= args.size())
            return option + " needs a value";
        // The index moves past the value, so a value that starts with "--" is still taken as a
        // value.
        const std::string& value = args[++i];
        if (option == "--type") {
            const std::optional<int> type = ParseInt(value);
            // Accepted types run from dtPosToNotePacing to dtNoteToPos, which the usage text
            // numbers 1 to 4.
            if (!type || *type < dtPosToNotePacing || *type > dtNoteToPos)
                return "--type is 1 or 2 (pacing: position to note, note to position) or 3 or 4 "
                       "(question and answer), not \"" +
                       value + "\"";
            out.type = static_cast<TDrillType>(*type);
            typeGiven = true;
        } else if (option == "--questions") {
            const std::optional<int> questions = ParseInt(value);
            if (!questions || *questions < 1 || *questions > MaxQuestions)
                return "--questions is a number from 1 to " + std::to_string(MaxQuestions) + ", not \"" +
                       value + "\"";
            out.questions = *questions;
        } else if (option == "--answers") {
            if (value == "right")
                out.answers = AnswerMix::Right;
            else if (value == "wrong")
                out.answers = AnswerMix::Wrong;
            else if (value == "mixed")
                out.answers = AnswerMix::Mixed;
            else
                return "--answers is right, wrong or mixed, not \"" + value + "\"";
            out.answersName = value;
        } else if (option == "--seed") {
            const std::optional<int> seed = ParseInt(value);
            // ParseInt yields an int, so the largest seed is 2147483647, as the message says.
            if (!seed || *seed < 0)
                return "--seed is a number from 0 to 2147483647, not \"" + value + "\"";
            out.seed = static_cast<uint32_t>(*seed);
        } else if (option == "--profile") {
            out.profile = value;
        } else if (option == "--journal") {
            out.journal = value;
        } else {
            // Only --instrument reaches this branch; its value must be a kind pagetool knows.
            if (!pagetool::knownKind(value))
                return "unknown instrument \"" + value + "\"";
            out.instrument = value;
        }
    }
    if (!typeGiven)
        return "--type is missing";
    return {};
}

// An output device that only keeps count: the notes it was told to start
// and have not been told to stop (with the time each started), the
// metronome ticks it sounded and the messages it got.
class CountingOutput : public MidiOutput {
public:
    // The device reports itself as a software synth named "Counting output"; CountingSystem offers
    // it as output 0.
    MidiDeviceRecord caps() const override
    {
        MidiDeviceRecord record;
        record.setName("Counting output");
        record.technology = modSoftwareSynth;
        return record;
    }
    bool open() override { return true; }
    void close() override {}
    bool send(std::uint32_t word) override
    {
        // Every message is counted, whatever its kind. send always returns true, so no send ever
        // fails.
        ++messages;
        const ShortMessage message = SplitShortMessage(word);
        // The status byte's high nibble is the message kind and its low nibble the channel.
        const int status = message.status & 0xF0;
        const int channel = message.status & 0x0F;
        // A note-on with velocity 0 falls to the next branch and counts as a note-off. Restarting
        // a sounding note overwrites its start time. Only note-ons on the metronome channel count
        // as ticks.
        if (status == 0x90 && message.data2 > 0) {
            sounding[{channel, message.data1}] = clock ? clock() : 0;
            if (channel == MidiChannel::Metronome)
                ++ticksSounded;
        } else if (status == 0x80 || status == 0x90) {
            sounding.erase({channel, message.data1});
        } else if (status == 0xB0 && (message.data1 == 120 || message.data1 == 123)) {
            std::erase_if(sounding, [channel](const auto& note) { return note.first.first == channel; });
        }
        return true;
    }

    // The notes still sounding that were started before `time`.
    long long soundingSince(std::int64_t time) const
    {
        // Only notes started strictly earlier than time count. A note started at time itself is
        // left out, so notes of a new question started at its post time are not blamed on the old
        // one.
        return std::count_if(sounding.begin(), sounding.end(),
                             [time](const auto& note) { return note.second < time; });
    }

    // The key pairs channel and note, so the same note on two channels is tracked separately.
    std::map<std::pair<int, int>, std::int64_t> sounding; // (channel, note) -> started
    long long messages = 0;
    long long ticksSounded = 0;
    std::function<std::int64_t()> clock;
};

class CountingSystem : public MidiSystem {
public:
    int outputCount() override { return 1; }
    // Only id 0 exists; any other id fails here and gets null from output.
    bool outputCaps(int id, MidiDeviceRecord& record) override
    {
        if (id != 0)
            return false;
        record = counting.caps();
        return true;
    }
    MidiOutput* output(int id) override { return id == 0 ? &counting : nullptr; }

    CountingOutput counting;
};

// What the drill sees of a window: sound goes to the real MIDI code, the
// clock moves only when the soak moves it, and the rest is kept just far
// enough to read the verdicts.
class SoakHost : public DrillHost {
public:
    explicit SoakHost(TMidi& midi) : m_midi(midi) {}

    void SetMark(int, int, int code) override
    {
        // Only note-dot codes, from mkNoteDotFlat to mkNoteDotSharp + 11, are counted.
        // deliverPosted uses this count to see whether showing an answer marked a note.
        if (MarkWithin(code, mkNoteDotFlat, mkNoteDotSharp + 11))
            ++noteMarks;
    }
    void ClearMarks() override {}
    void SetClickedPlace(int, int) override {}
    void ShowArea(int, int, int, int, bool) override {}
    void HideArea() override {}
    int AreaCentreX() const override { return 300; }
    // runQuestionsAndAnswers reads this count: a question that arrives without a clear counts as
    // asked again.
    void ClearStaff() override { ++staffClears; }
    void AddStaffNote(int, bool) override {}
    void ShowPage(const std::string&) override {}
    // Only the drill page's text is kept, and the note-to-position verdict check searches it.
    void ShowDrillPage(const std::string&, const std::string& text) override { pageText = text; }
    int PageWidth() const override { return 600; }
    void ShowKeyboardPanel() override {}
    void SetResult(const std::string& text, uint32_t) override { result = text; }
    void ShowRunning(bool) override {}
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    bool PlayQuestionNote() const override { return true; }
    bool StaffAndNote() const override { return true; }
    bool ClickableKeyboard() const override { return false; }
    void PlayNote(int note, int channel, int durationMs) override
    {
        m_midi.PlayNote(note, channel, durationMs);
    }
    void PlayChord(const std::string& chordText, int channel, int durationMs) override
    {
        m_midi.PlayChord(chordText, channel, durationMs);
    }
    void Silence() override { m_midi.AllNotesOff(); }
    void Beep() override { ++beeps; }
    // Stopping sends a note-on with velocity 0, which CountingOutput treats as a note-off.
    void StopNote(int note, int channel) override { m_midi.NoteOn(note, channel, 0); }
    bool StaffShown() const override { return true; }
    void SetMetronome(bool enabled, unsigned intervalMs) override
    {
        metronomeOn = enabled;
        metronomeMs = intervalMs;
    }
    void Post(int message, std::intptr_t wParam, std::int64_t lParam) override
    {
        // Posted messages wait here until deliverPosted hands them to the runner. The soak reads
        // lParam as the time of posting.
        posted.push_back({message, wParam, lParam});
    }
    std::int64_t Now() const override { return now; }
    void After(int ms, std::function<void()> step) override
    {
        // Steps are keyed by due time, then by a running counter, so steps due in the same
        // millisecond run in the order they were scheduled.
        m_waiting.emplace(std::make_pair(now + ms, m_order++), std::move(step));
    }

    // Moves the clock to the next step that falls due, at most to `until`,
    // and runs it; false when nothing fell due.
    bool stepTo(std::int64_t until)
    {
        // The clock never runs backwards: an overdue step runs at the current time.
        if (m_waiting.empty() || m_waiting.begin()->first.first > until)
            return false;
        auto next = m_waiting.begin();
        now = std::max(now, next->first.first);
        // The step is moved out and erased before it runs. That lets it schedule new steps, even
        // for the same time, without touching a live iterator, and the next call picks them up.
        std::function<void()> run = std::move(next->second);
        m_waiting.erase(next);
        run();
        return true;
    }
    // Moves the clock by `ms`, running every step that falls due on the way.
    void advance(std::int64_t ms)
    {
        // Steps scheduled on the way also run if they fall due by until. Afterwards the clock sits
        // exactly at until: from 1000000, advance(500) runs everything due by 1000500 and leaves
        // now at 1000500.
        const std::int64_t until = now + ms;
        while (stepTo(until)) {
        }
        now = until;
    }
    bool idle() const { return m_waiting.empty(); }

    struct Message {
        int message;
        std::intptr_t wParam;
        std::int64_t lParam;
    };
    std::vector<Message> posted;
    std::string pageText;
    std::string result;
    std::vector<std::string> messages;
    int staffClears = 0;
    long long beeps = 0;
    long long noteMarks = 0;
    bool metronomeOn = false;
    unsigned metronomeMs = 0;
    // Clock hours in the reports are measured from ClockStart.
    std::int64_t now = ClockStart;

private:
    TMidi& m_midi;
    std::map<std::pair<std::int64_t, std::uint64_t>, std::function<void()>> m_waiting;
    std::uint64_t m_order = 0;
};

long residentKb()
{
#ifdef QUILLON_SOAK_UNDER_ASAN
    // Freed memory waits in the sanitizer's quarantine: hand it back first,
    // or the growth measured is the quarantine's.
    __sanitizer_purge_allocator();
#endif
    // The second field of /proc/self/statm is the resident page count. With 4096-byte pages, 1000
    // pages give 4000 kB.
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    // An unreadable file gives -1, and judge then fails the memory check whenever memory is
    // checked.
    if (!(statm >> size >> resident))
        return -1;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// How a user answers one question.
struct Answer {
    bool right;
    int delayMs;
};

class AnswerSource {
public:
    AnswerSource(AnswerMix mix, uint32_t seed, int answerTimeMs)
        : m_mix(mix), m_answerTimeMs(answerTimeMs), m_random(seed)
    {
    }

    Answer next()
    {
        if (m_mix == AnswerMix::Right)
            return {true, quick()};
        if (m_mix == AnswerMix::Wrong)
            return {false, quick()};
        // Mixed answers split a draw of 0 to 99 as follows: 55% right in time, 15% wrong in time,
        // 12% right but slow, 5% wrong and slow, 8% right but away and 5% wrong and away.
        const int draw = upTo(99);
        if (draw < 55)
            return {true, quick()};
        if (draw < 70)
            return {false, quick()};
        if (draw < 82)
            return {true, slow()};
        if (draw < 87)
            return {false, slow()};
        if (draw < 95)
            return {true, away()};
        return {false, away()};
    }

    // Both ends are included, so upTo(99) gives 0 to 99. runQuestionsAndAnswers also draws wrong
    // pitches and answer places from this stream, so one seed fixes them too.
    int upTo(int n) { return std::uniform_int_distribution<int>(0, n)(m_random); }

private:
    // Both ends are included, like upTo: between(300, 3000) can return 300 or 3000.
    int between(int low, int high) { return low + upTo(high - low); }
    // Within the answer time, its last millisecond included.
    int quick() { return upTo(9) == 0 ? m_answerTimeMs : between(300, m_answerTimeMs); }
    // Over the answer time but still recorded, 14999 ms included.
    int slow()
    {
        // One slow answer in ten takes exactly one millisecond under the record limit, the last
        // delay still recorded.
        return upTo(9) == 0 ? static_cast<int>(TDrillRunner::RecordLimitMs) - 1
                            : between(m_answerTimeMs + 1, static_cast<int>(TDrillRunner::RecordLimitMs) - 1);
    }
    // Away from the instrument: 15 s or more, 15000 ms itself included.
    int away()
    {
        const int limit = static_cast<int>(TDrillRunner::RecordLimitMs);
        // One away answer in four lands exactly on the limit. The rest fall between limit + 1 and
        // four times the limit, 15001 to 60000 ms with the 15000 ms limit.
        return upTo(3) == 0 ? limit : between(limit + 1, 4 * limit);
    }

    AnswerMix m_mix;
    int m_answerTimeMs;
    std::mt19937 m_random;
};

struct Place {
    int string;
    int fret;
};

struct MapCell {
    MapFamily family;
    int string;
    int fret;
    int spelling;
    // The ordering by family, string, fret and spelling lets cells key the std::maps. Spelling 1
    // is a flat question, as runQuestionsAndAnswers sets it.
    bool operator<(const MapCell& other) const
    {
        return std::tie(family, string, fret, spelling) <
               std::tie(other.family, other.string, other.fret, other.spelling);
    }
};

// The history word of a place that held `start` after `answers` (true: a
// miss), oldest first: a marker bit over the filler and the answers, at most
// 28 bits of them.
uint32_t expectedWord(uint32_t start, const std::vector<bool>& answers)
{
    // No answers leave the word as it was, including 0. From start 0 with answers {miss, hit}, the
    // nine bits are seven zero fillers, then 1 and 0, giving 1<<9 | 2 = 514.
    if (answers.empty())
        return start;
    std::vector<bool> bits;
    if (start == 0) {
        bits.assign(WordFiller, false);
    } else {
        // A non-zero start keeps its bits below the marker, so the new answers continue the
        // history it already holds.
        const int marker = static_cast<int>(std::bit_width(start)) - 1;
        for (int bit = marker - 1; bit >= 0; --bit)
            bits.push_back(((start >> bit) & 1u) != 0);
    }
    bits.insert(bits.end(), answers.begin(), answers.end());
    // Over 28 bits, the oldest are dropped and the marker stays at bit 28. The loop starts at
    // bits.size() - kept.
    const size_t kept = std::min(bits.size(), static_cast<size_t>(WordBits));
    uint32_t word = 1u << kept;
    for (size_t i = bits.size() - kept; i < bits.size(); ++i)
        word |= (bits[i] ? 1u : 0u) << (bits.size() - 1 - i);
    return word;
}

// The answers a history word holds, and how many of them are misses.
std::pair<int, int> heldAnswers(uint32_t word)
{
    if (word == 0)
        return {0, 0};
    // For word 514 the marker is bit 9, so two answers are held. Their bits, 2, contain one miss,
    // giving {2, 1}. A marker at or below the filler holds none.
    const int marker = static_cast<int>(std::bit_width(word)) - 1;
    const int held = std::max(0, marker - WordFiller);
    const uint32_t low = held > 0 ? word & ((1u << held) - 1) : 0;
    return {held, std::popcount(low)};
}

std::string typeName(TDrillType type)
{
    switch (type) {
    case dtPosToNotePacing:
        return "pacing, position to note";
    case dtNoteToPosPacing:
        return "pacing, note to position";
    case dtPosToNote:
        return "position to note";
    default:
        return "note to position";
    }
}

std::string kindName(GuitarModel::Kind kind)
{
    static const char* const names[] = {"guitar", "bass4", "bass5", "bass6", "custom", "mandolin"};
    // The table is indexed by the Kind's value, so its order must follow the enumeration.
    return names[static_cast<int>(kind)];
}

std::unique_ptr<MidiSystem> countingSystem(CountingOutput*& output)
{
    auto system = std::make_unique<CountingSystem>();
    // The pointer is taken before the system is handed to TMidiDevice. Moving the unique_ptr
    // leaves the object in place, so the pointer stays valid.
    output = &system->counting;
    return system;
}

// Everything one soak works with: the program's own MIDI code over a
// counting output, the user, the instrument, the drill and its runner.
struct SoakRig {
    // Members are built in declaration order. output is declared before device, so its nullptr
    // default is set first and countingSystem then fills it in. instrument precedes drill and midi
    // precedes host, so each receives a built object.
    SoakRig()
        : device(countingSystem(output)), midi(device), drill(instrument), host(midi),
          runner(drill, host, instrument, user)
    {
        // The output stamps note starts with the stepped clock through this pointer.
        output->clock = [this] { return host.now; };
    }

    CountingOutput* output = nullptr;
    TMidiDevice device;
    TMidi midi;
    TUser user;
    GuitarModel instrument;
    TVtrDrill drill;
    SoakHost host;
    TDrillRunner runner;

    std::string instrumentName;
    MapFamily family = MapFamily::Guitar;
    // setUpSoak fills this with every (string, fret) of the drill area; note-to-position answers
    // are picked from it.
    std::vector<Place> area;
    // The progress as the run found it, every word of every map.
    std::map<MapCell, uint32_t> mapBefore;
};

// The check covers every family, not only the instrument's, so a change to another family's words
// is caught.
constexpr MapFamily Families[] = {MapFamily::Bass, MapFamily::Custom, MapFamily::Guitar};
// Strings 0 to 7 cover the places of every map (the guitar's from 1, the bass's to 5).
constexpr int MapStrings = 8;

// The profile is read from a copy: a damaged file is set aside by the loader,
// and the soak never moves or writes the user's own.
bool loadProfileCopy(const std::string& path, TUser& user, std::string& error)
{
    if (!FileExists(path)) {
        error = "there is no profile " + path;
        return false;
    }
    // The temporary directory and its copies are removed when copyDir goes out of scope, after
    // LoadProfile has read the copy. The marker file next to the profile is copied too when it
    // exists.
    QTemporaryDir copyDir;
    const QString copy = copyDir.filePath(QString::fromLatin1(TUser::ProfileFileName));
    const QString original = QString::fromStdString(path);
    const QString marker = QFileInfo(original).dir().filePath(QString::fromLatin1(TUser::MarkerFileName));
    if (!copyDir.isValid() || !QFile::copy(original, copy) ||
        (QFile::exists(marker) &&
         !QFile::copy(marker, copyDir.filePath(QString::fromLatin1(TUser::MarkerFileName))))) {
        error = "cannot read the profile " + path;
        return false;
    }
    if (!user.LoadProfile(copy.toStdString())) {
        error = "the profile " + path + " is damaged";
        return false;
    }
    return true;
}

// Empty when the rig is ready to run, else what stopped it.
std::string setUpSoak(const SoakArguments& arguments, SoakRig& rig)
{
    // The order matters: profile, fret count, the --instrument override, the user tied to the
    // instrument, the map snapshot, then MIDI and the drill settings. The snapshot therefore holds
    // exactly the progress the profile loaded.
    GuitarModel& instrument = rig.instrument;
    TVtrDrill& drill = rig.drill;
    int answerTimeMs = AnswerTimeMs;
    int mm = PacingMM;
    if (!arguments.profile.empty()) {
        std::string error;
        if (!loadProfileCopy(arguments.profile, rig.user, error))
            return error;
        ApplyProfileInstrument(rig.user, instrument);
        instrument.SetValue(GuitarModel::viFretMax,
                            FretCountOfChoice(rig.user.GetIntSetting(UserOptions::iFretChoice)));
        answerTimeMs = rig.user.GetIntSetting(UserOptions::iAnswerTime);
        mm = rig.user.GetIntSetting(UserOptions::iMetronome);
    } else {
        // Without a profile the instrument gets 19 frets.
        instrument.SetValue(GuitarModel::viFretMax, 19);
    }
    if (!arguments.instrument.empty())
        pagetool::setKind(instrument, arguments.instrument);
    rig.user.SetFretboard(&instrument);
    rig.instrumentName = kindName(instrument.CurrentKind());
    rig.family = TUser::FamilyOf(instrument);
    // The snapshot covers 3 families × 8 strings × (MapLastFret + 1) frets × 2 spellings.
    for (MapFamily family : Families)
        for (int string = 0; string < MapStrings; ++string)
            for (int fret = 0; fret <= TUser::MapLastFret; ++fret)
                for (int spelling = 0; spelling <= 1; ++spelling)
                    rig.mapBefore[{family, string, fret, spelling}] =
                        rig.user.MapWord(family, string, fret, spelling);

    if (!rig.midi.OpenAny())
        return "the counting MIDI output did not open";
    // The drill seeds its questions from --seed, so one seed repeats the same run.
    rig.runner.SeedSource = [seed = arguments.seed] { return seed; };

    drill.DrillType = arguments.type;
    drill.FromString = instrument.FirstString();
    drill.ToString = instrument.LastString();
    drill.FromFret = 0;
    // The area ends at fret 7, or at the instrument's last fret when that is lower.
    drill.ToFret = std::min(AreaLastFret, instrument.GetValue(GuitarModel::viFretMax));
    drill.Timed = true;
    drill.AnswerTimeMs = answerTimeMs;
    drill.FbdPlayNote = true;
    drill.FbdPlayChord = true;
    // Note-to-position questions name their note in either spelling.
    drill.RandomSpelling = arguments.type == dtNoteToPos || arguments.type == dtNoteToPosPacing;
    drill.Pacing = isPacing(arguments.type);
    drill.TickOn = true;
    drill.PacerQ = 1;
    drill.PacerA = 1;
    drill.BeatsPerStep = 1;
    drill.PacerMM = mm;
    // Six strings with frets 0 to 7 give 48 places.
    for (int string = drill.FromString; string <= drill.ToString; ++string)
        for (int fret = drill.FromFret; fret <= drill.ToFret; ++fret)
            rig.area.push_back({string, fret});
    return {};
}

struct Tally {
    long long asked = 0;
    long long askedAgain = 0;
    long long right = 0;
    long long wrong = 0;
    long long slow = 0;
    long long notRecorded = 0;
    // This counts answers whose state, response time, shown text and beep count all matched the
    // answer given.
    long long verdictsAsGiven = 0;
    // Pacing drills.
    long long steps = 0;
    long long ticksPosted = 0;
    long long ticksDue = 0;
    long long answersShown = 0;
    long long notesLeftAtQuestion = 0;
    std::string failure;
    // The practice journal (when asked for): answers judged, and how many of
    // them it holds in the order and with the content they were given.
    long long journalGiven = -1;
    // -1 in these journal fields means no journal was asked for; SoakJournal::Check sets them.
    long long journalHeld = -1;
    long long journalMatching = -1;
    // The answers recorded, place by place, oldest first (true: a miss).
    std::map<MapCell, std::vector<bool>> recorded;
};

// A question-and-answer drill answered as a user would, question by question.
void runQuestionsAndAnswers(const SoakArguments& arguments, SoakRig& rig, Tally& tally)
{
    TVtrDrill& drill = rig.drill;
    SoakHost& host = rig.host;
    AnswerSource answers(arguments.answers, arguments.seed + AnswerSeedOffset, drill.AnswerTimeMs);
    if (!rig.runner.StartDrill()) {
        tally.failure = "the drill did not start";
        return;
    }
    uint32_t lastQuestionTick = 0;
    int staffClears = host.staffClears;
    // Each wait for a question gives up after 60 s of drill time.
    const std::int64_t askLimitMs = 60000;
    while (tally.asked < arguments.questions) {
        // Wait for the next question: the ready page or the pause after an answer.
        const std::int64_t giveUp = host.now + askLimitMs;
        // Steps run until the drill awaits an answer or nothing more falls due by giveUp.
        while (drill.State != TVtrDrill::stAwaitingAnswer && host.stepTo(giveUp)) {
        }
        if (drill.State != TVtrDrill::stAwaitingAnswer || !drill.Running) {
            tally.failure = "no question was asked within " + std::to_string(askLimitMs / 1000) + " s";
            return;
        }
        // Every question must carry a new QuestionTick; the same tick means the old question is
        // still being counted.
        if (tally.asked > 0 && drill.QuestionTick == lastQuestionTick) {
            tally.failure = "a question was taken for a new one";
            return;
        }
        lastQuestionTick = drill.QuestionTick;
        ++tally.asked;
        // Only a new question clears the staff; a wrong answer asks again.
        if (host.staffClears == staffClears)
            ++tally.askedAgain;

        const Answer answer = answers.next();
        // Advancing by the delay first lets every step the drill scheduled within that time run
        // before the answer arrives.
        host.advance(answer.delayMs);
        // A delay equal to the answer time is in time, and one equal to RecordLimitMs is not
        // recorded.
        const bool slow = answer.delayMs > drill.AnswerTimeMs;
        const bool kept = static_cast<uint32_t>(answer.delayMs) < TDrillRunner::RecordLimitMs;
        // The cell is read before the answer is sent, while the question fields still describe
        // this question.
        const MapCell cell{rig.family, drill.QStringNumber, drill.QFret, drill.QFlat ? 1 : 0};
        const long long beeps = host.beeps;
        host.result.clear();
        staffClears = host.staffClears;

        if (arguments.type == dtPosToNote) {
            // For a right answer, (p + 1 + 11) % 12 equals p. A wrong answer adds 1 to 11, so it
            // never hits the right pitch. With QNote 64, p is 4; a right answer sends key 4, and a
            // wrong one with a draw of 0 sends key 5.
            const int pitch = ((drill.QNote % 12) + 1 + (answer.right ? 11 : answers.upTo(10))) % 12;
            rig.runner.PageCommand("^Key." + std::to_string(pitch));
        } else {
            // Right: any place of the area that sounds the note; wrong: any other.
            std::vector<Place> choices;
            for (const Place& place : rig.area)
                if ((rig.instrument.NoteAt(place.string, place.fret) == drill.QNote) == answer.right)
                    choices.push_back(place);
            if (choices.empty()) {
                tally.failure = "the area holds no place to answer with";
                return;
            }
            const Place& place =
                choices[static_cast<size_t>(answers.upTo(static_cast<int>(choices.size()) - 1))];
            rig.runner.FretboardClick(place.string, place.fret,
                                      rig.instrument.NoteAt(place.string, place.fret));
        }

        // The verdict the drill gave, as the window shows it.
        bool asGiven = drill.State == TVtrDrill::stNextPending &&
                       drill.ResponseMs == static_cast<uint32_t>(answer.delayMs);
        if (arguments.type == dtPosToNote) {
            asGiven = asGiven && host.result == (!answer.right ? "NO" : slow ? "SLOW" : "YES");
        } else {
            const std::string& page = host.pageText;
            // A wrong answer must show red, a slow right one ">SLOW<", and an in-time right one
            // the blue ok mark.
            const bool shown = !answer.right ? page.find("color=red") != std::string::npos
                               : slow        ? page.find(">SLOW<") != std::string::npos
                                             : page.find("<font color=blue><ok>") != std::string::npos;
            asGiven = asGiven && shown;
        }
        // A wrong answer must beep exactly once and a right one not at all.
        asGiven = asGiven && host.beeps == beeps + (answer.right ? 0 : 1);
        if (asGiven)
            ++tally.verdictsAsGiven;

        // Not being recorded takes precedence over everything else. A wrong answer counts as wrong
        // even when it is also slow; only right answers count as slow.
        if (!kept)
            ++tally.notRecorded;
        else if (!answer.right)
            ++tally.wrong;
        else if (slow)
            ++tally.slow;
        else
            ++tally.right;
        if (kept)
            tally.recorded[cell].push_back(!answer.right || slow);
    }
}

// Hands the messages a metronome step posted back to the runner, as the
// window does, each a little late but within its age limit.
void deliverPosted(SoakRig& rig, std::mt19937& lateness, Tally& tally)
{
    SoakHost& host = rig.host;
    std::vector<SoakHost::Message> posted;
    // Swapping empties host.posted first, so messages posted while these are handled wait for the
    // next step.
    posted.swap(host.posted);
    for (const SoakHost::Message& message : posted) {
        const int limit = message.message == TDrillRunner::TickMessage ? TDrillRunner::TickAgeLimitMs
                                                                       : TDrillRunner::StepAgeLimitMs;
        // Each message is delivered at its post time plus 0 to limit - 1 ms; the clock only ever
        // moves forward.
        const std::int64_t due = message.lParam + std::uniform_int_distribution<int>(0, limit - 1)(lateness);
        if (due > host.now)
            host.advance(due - host.now);
        const uint32_t questionTick = rig.drill.QuestionTick;
        const long long marks = host.noteMarks;
        if (message.message == TDrillRunner::TickMessage) {
            ++tally.ticksPosted;
            // Ticks posted with wParam 0 are counted as due, and judge compares that count with
            // the metronome notes the output sounded.
            tally.ticksDue += message.wParam == 0 ? 1 : 0;
        }
        rig.runner.HandleMessage(message.message, message.wParam, message.lParam);
        // A question counts only when the message actually changed QuestionTick.
        if (message.message == TDrillRunner::NextQuestionMessage && rig.drill.QuestionTick != questionTick) {
            ++tally.asked;
            // A new question starts from silence: nothing of the one before may still sound.
            tally.notesLeftAtQuestion += rig.output->soundingSince(message.lParam);
        }
        if (message.message == TDrillRunner::ShowAnswerMessage && host.noteMarks > marks)
            ++tally.answersShown;
    }
}

// A pacing drill at the metronome's pace until every question's answer was shown.
void runPacing(const SoakArguments& arguments, SoakRig& rig, Tally& tally)
{
    SoakHost& host = rig.host;
    std::mt19937 lateness(arguments.seed + AnswerSeedOffset);
    if (!rig.runner.StartDrill()) {
        tally.failure = "the drill did not start";
        return;
    }
    if (!host.metronomeOn || host.metronomeMs == 0) {
        tally.failure = "the metronome did not start";
        return;
    }
    // The first step falls one metronome interval after the start.
    std::int64_t nextStep = host.now + host.metronomeMs;
    // Two steps make a question and its answer; more than four per question is a stall.
    const long long stepLimit = 4LL * arguments.questions + 8;
    while (tally.answersShown < arguments.questions) {
        if (tally.steps >= stepLimit) {
            tally.failure = "the drill stopped asking after " + std::to_string(tally.asked) + " questions";
            return;
        }
        host.advance(nextStep - host.now);
        // On the timer's thread the step only counts and posts.
        rig.runner.MetronomeStep();
        ++tally.steps;
        deliverPosted(rig, lateness, tally);
        nextStep += host.metronomeMs;
    }
}

struct MapCheck {
    long long recordedInMap = 0;
    long long held = 0;
    long long missesHeld = 0;
    long long heldExpected = 0;
    int places = 0;
    int placesMatching = 0;
    int otherWordsChanged = 0;
    // missesHeld is only reported; it takes no part in the verdict.
    bool holds() const { return placesMatching == places && held == heldExpected && otherWordsChanged == 0; }
};

// Every word of every map against the progress the run found and the
// answers it recorded: the instrument's places hold exactly those, and
// nothing else changed.
MapCheck checkMap(const SoakRig& rig, const Tally& tally)
{
    MapCheck check;
    const std::vector<bool> none;
    // Every cell must equal its snapshot extended by its recorded answers. Cells outside the
    // instrument's family and strings have no recorded answers, so they must be unchanged.
    for (const auto& [cell, before] : rig.mapBefore) {
        const auto found = tally.recorded.find(cell);
        const std::vector<bool>& history = found != tally.recorded.end() ? found->second : none;
        const uint32_t word = rig.user.MapWord(cell.family, cell.string, cell.fret, cell.spelling);
        const bool instrumentPlace = cell.family == rig.family &&
                                     cell.string >= rig.instrument.FirstString() &&
                                     cell.string <= rig.instrument.LastString();
        if (!instrumentPlace) {
            check.otherWordsChanged += word != expectedWord(before, history) ? 1 : 0;
            continue;
        }
        ++check.places;
        check.placesMatching += word == expectedWord(before, history) ? 1 : 0;
        check.recordedInMap += static_cast<long long>(history.size());
        const auto [held, misses] = heldAnswers(word);
        check.held += held;
        check.missesHeld += misses;
        // The expected count is the answers held before plus those recorded, capped at 21: a place
        // holding 20 with 3 more recorded expects 21.
        check.heldExpected += std::min<long long>(
            heldAnswers(before).first + static_cast<long long>(history.size()), WordBits - WordFiller);
    }
    return check;
}

struct RunEnd {
    long long messagesAtStop = 0;
    long long messagesAfterStop = 0;
    bool quietAfterStop = false;
    long memoryBefore = -1;
    long memoryAfter = -1;
    double seconds = 0;
};

struct Verdict {
    std::vector<std::string> failed;
    bool memoryChecked = true;
};

Verdict judge(const SoakArguments& arguments, const SoakRig& rig, const Tally& tally, const MapCheck& map,
              const RunEnd& end)
{
    // The verdict lists the names of the checks that failed; an empty list means the run passed.
    Verdict verdict;
#ifdef QUILLON_SOAK_UNDER_ASAN
    // The sanitizer's shadow memory and allocator grow with the run: the
    // figure is shown, the limit holds for builds without it.
    verdict.memoryChecked = false;
#endif
    const long growth = end.memoryAfter - end.memoryBefore;
    // Memory holds when it is not checked, or when both readings succeeded and growth stayed under
    // 2048 kB.
    const bool memoryHolds =
        !verdict.memoryChecked || (end.memoryBefore >= 0 && end.memoryAfter >= 0 && growth < MemoryLimitKb);
    std::vector<std::string>& failed = verdict.failed;
    if (!tally.failure.empty())
        failed.push_back(tally.failure);
    if (tally.asked != arguments.questions)
        failed.push_back("questions asked");
    // Pacing drills must show an answer for each question asked, post and sound every due tick,
    // and leave nothing sounding at a new question. The other drills must give every verdict as
    // deserved.
    if (isPacing(arguments.type)) {
        if (tally.answersShown != tally.asked)
            failed.push_back("answers shown");
        if (tally.ticksPosted != tally.steps || rig.output->ticksSounded != tally.ticksDue)
            failed.push_back("ticks lost");
        if (tally.notesLeftAtQuestion != 0)
            failed.push_back("notes left sounding");
    } else if (tally.verdictsAsGiven != tally.asked) {
        failed.push_back("verdicts");
    }
    // A note still sounding at the end fails any drill type.
    if (!rig.output->sounding.empty())
        failed.push_back("notes still sounding");
    if (!end.quietAfterStop)
        failed.push_back("activity after the stop");
    if (!memoryHolds)
        failed.push_back("memory growth");
    if (!map.holds())
        failed.push_back("progress map");
    // Any message the drill showed counts as a failure.
    if (!rig.host.messages.empty())
        failed.push_back("messages shown");
    // The journal check applies only when one was asked for: every judged answer must be written
    // and match.
    if (tally.journalGiven >= 0 &&
        (tally.journalHeld != tally.journalGiven || tally.journalMatching != tally.journalGiven))
        failed.push_back("journal");
    return verdict;
}

std::string jsonText(const std::string& text)
{
    std::string out = "\"";
    for (const char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        // Only quotes, backslashes and control bytes below 0x20 are escaped; bytes from 0x80
        // upward pass through unchanged, so UTF-8 text stays as it is.
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string jsonList(const std::vector<std::string>& texts)
{
    std::string out = "[";
    // A size over 1 means an item is already there and needs a comma.
    for (const std::string& text : texts)
        out += (out.size() > 1 ? "," : "") + jsonText(text);
    return out + "]";
}

void printJson(const SoakArguments& arguments, const SoakRig& rig, const Tally& tally, const MapCheck& map,
               const RunEnd& end, const Verdict& verdict)
{
    const TVtrDrill& drill = rig.drill;
    const CountingOutput& output = *rig.output;
    // The profile is null when none was given, and answers is null for the pacing drills. The
    // c_str pointers of temporaries last until printf returns.
    std::printf("{\"command\":\"drill soak\",\"type\":%d,\"type_name\":%s,\"instrument\":%s,\"profile\":%s,"
                "\"seed\":%u,\"answers\":%s,\"strings\":[%d,%d],\"frets\":[%d,%d],",
                static_cast<int>(arguments.type), jsonText(typeName(arguments.type)).c_str(),
                jsonText(rig.instrumentName).c_str(),
                arguments.profile.empty() ? "null" : jsonText(arguments.profile).c_str(), arguments.seed,
                isPacing(arguments.type) ? "null" : jsonText(arguments.answersName).c_str(), drill.FromString,
                drill.ToString, drill.FromFret, drill.ToFret);
    std::string openNotes;
    for (int string = rig.instrument.FirstString(); string <= rig.instrument.LastString(); ++string)
        openNotes += (openNotes.empty() ? "" : ",") + std::to_string(rig.instrument.OpenNote(string));
    std::printf("\"open_notes\":[%s],\"last_fret\":%d,", openNotes.c_str(),
                rig.instrument.GetValue(GuitarModel::viFretMax));
    std::printf("\"questions\":%lld,\"asked_again\":%lld,\"right\":%lld,\"wrong\":%lld,\"slow\":%lld,"
                "\"not_recorded\":%lld,\"verdicts_as_given\":%lld,",
                tally.asked, tally.askedAgain, tally.right, tally.wrong, tally.slow, tally.notRecorded,
                tally.verdictsAsGiven);
    std::printf("\"steps\":%lld,\"ticks_posted\":%lld,\"ticks_due\":%lld,\"ticks_sounded\":%lld,"
                "\"answers_shown\":%lld,\"notes_left_at_question\":%lld,",
                tally.steps, tally.ticksPosted, tally.ticksDue, output.ticksSounded, tally.answersShown,
                tally.notesLeftAtQuestion);
    std::printf("\"notes_sounding\":%zu,\"midi_messages\":%lld,\"messages_after_stop\":%lld,"
                "\"memory_growth_kb\":%ld,\"memory_checked\":%s,",
                output.sounding.size(), output.messages, end.messagesAfterStop,
                end.memoryAfter - end.memoryBefore, verdict.memoryChecked ? "true" : "false");
    if (tally.journalGiven >= 0)
        std::printf("\"journal\":{\"judged\":%lld,\"written\":%lld,\"as_given\":%lld},", tally.journalGiven,
                    tally.journalHeld, tally.journalMatching);
    std::printf(
        "\"map\":{\"last_fret\":%d,\"recorded\":%lld,\"places\":%d,\"places_matching\":%d,\"held\":%lld,"
        "\"misses_held\":%lld,\"expected_held\":%lld,\"other_words_changed\":%d},",
        TUser::MapLastFret, map.recordedInMap, map.places, map.placesMatching, map.held, map.missesHeld,
        map.heldExpected, map.otherWordsChanged);
    // Clock hours are drill time since ClockStart: 7200000 ms prints as 2.000.
    std::printf("\"messages_shown\":%s,\"clock_hours\":%.3f,\"seconds\":%.2f,\"failed\":%s,\"ok\":%s}\n",
                jsonList(rig.host.messages).c_str(),
                static_cast<double>(rig.host.now - ClockStart) / 3600000.0, end.seconds,
                jsonList(verdict.failed).c_str(), verdict.failed.empty() ? "true" : "false");
}

void printText(const SoakArguments& arguments, const SoakRig& rig, const Tally& tally, const MapCheck& map,
               const RunEnd& end, const Verdict& verdict)
{
    const TVtrDrill& drill = rig.drill;
    const CountingOutput& output = *rig.output;
    const bool pacing = isPacing(arguments.type);
    std::printf(
        "drill soak: type %d (%s), %s, strings %d to %d, frets %d to %d, %s%s, seed %u\n",
        static_cast<int>(arguments.type), typeName(arguments.type).c_str(), rig.instrumentName.c_str(),
        drill.FromString, drill.ToString, drill.FromFret, drill.ToFret, pacing ? "MM " : "answers ",
        pacing ? std::to_string(drill.PacerMM).c_str() : arguments.answersName.c_str(), arguments.seed);
    if (!arguments.profile.empty())
        std::printf("profile: %s (read only)\n", arguments.profile.c_str());
    std::printf("questions asked: %lld (%lld asked again after a wrong answer)\n", tally.asked,
                tally.askedAgain);
    if (pacing) {
        std::printf("answers shown: %lld of %lld\n", tally.answersShown, tally.asked);
        std::printf("metronome steps: %lld; ticks posted %lld, due %lld, sounded %lld\n", tally.steps,
                    tally.ticksPosted, tally.ticksDue, output.ticksSounded);
        std::printf("notes left sounding at a new question: %lld\n", tally.notesLeftAtQuestion);
    } else {
        std::printf("answers given: %lld (right %lld / wrong %lld / slow %lld / not recorded %lld)\n",
                    tally.right + tally.wrong + tally.slow + tally.notRecorded, tally.right, tally.wrong,
                    tally.slow, tally.notRecorded);
        std::printf("verdicts as the answers deserve: %lld of %lld\n", tally.verdictsAsGiven, tally.asked);
    }
    std::printf("notes still sounding: %zu (MIDI messages %lld, after the stop %lld)\n",
                output.sounding.size(), output.messages, end.messagesAfterStop);
    std::printf("resident memory growth: %ld kB (limit %ld kB%s)\n", end.memoryAfter - end.memoryBefore,
                MemoryLimitKb, verdict.memoryChecked ? "" : "; not checked in an AddressSanitizer build");
    std::printf("progress map, frets 0 to %d: %lld recorded answers; %d of %d places hold them "
                "(%lld answers held, %lld of them misses; expected %lld held)\n",
                TUser::MapLastFret, map.recordedInMap, map.placesMatching, map.places, map.held,
                map.missesHeld, map.heldExpected);
    if (map.otherWordsChanged != 0)
        std::printf("progress map words changed outside the drill's places: %d\n", map.otherWordsChanged);
    if (tally.journalGiven >= 0)
        std::printf("journal %s: %lld answers judged, %lld written, %lld of them as given\n",
                    arguments.journal.c_str(), tally.journalGiven, tally.journalHeld, tally.journalMatching);
    for (const std::string& message : rig.host.messages)
        std::printf("message shown: %s\n", message.c_str());
    std::printf("practice time: %.1f h on the drill's clock, %.2f s here\n",
                static_cast<double>(rig.host.now - ClockStart) / 3600000.0, end.seconds);
    if (verdict.failed.empty()) {
        std::printf("result: every check holds\n");
        return;
    }
    std::string list;
    for (const std::string& name : verdict.failed)
        list += (list.empty() ? "" : ", ") + name;
    std::printf("result: FAILED: %s\n", list.c_str());
}

// Stops during the pause after the last answer, as a user would, then lets
// the clock run on: nothing may sound or be asked after the stop.
RunEnd stopAndListen(SoakRig& rig)
{
    RunEnd end;
    // The message count is taken at the stop, then 10 s of drill time run.
    rig.runner.StopDrill();
    end.messagesAtStop = rig.output->messages;
    rig.host.advance(10000);
    end.messagesAfterStop = rig.output->messages - end.messagesAtStop;
    // The run counts as quiet only when no MIDI message followed, the drill is idle and stopped,
    // no step is waiting, the metronome is off and nothing was posted.
    end.quietAfterStop = end.messagesAfterStop == 0 && !rig.drill.Running &&
                         rig.drill.State == TVtrDrill::stIdle && rig.host.idle() && !rig.host.metronomeOn &&
                         rig.host.posted.empty();
    return end;
}

// The practice journal beside a soak: every judged answer goes the window's
// way (the recorder, the batched writer) into the file; afterwards the file
// is read back and compared with the answers, one by one.
class SoakJournal {
public:
    SoakJournal(const std::string& path, SoakRig& rig)
        : m_writer(path, [](JournalWriter::Notice, const std::string& text) {
              std::fprintf(stderr, "quillon-tool drill: %s\n", text.c_str());
          }),
          m_recorder(m_writer, rig.instrument,
                     {[] { return std::string(SoakUser); }, [] { return 0; },
                      [this, &rig] { return m_startUtcMs + (rig.host.now - ClockStart); }})
    {
        m_startUtcMs = startAfterEveryRow(path);
        // This hook replaces any earlier AnswerJudged. soakCommand creates the journal before the
        // run, so every judged answer passes through it.
        rig.runner.AnswerJudged = [this, &rig](const JudgedAnswer& answer) {
            // The recorder names the run after its first answer's second.
            if (m_given.empty())
                m_session = (m_startUtcMs + (rig.host.now - ClockStart)) / 1000;
            m_given.push_back(answer);
            m_recorder.Record(answer);
        };
    }

    void Check(Tally& tally)
    {
        tally.journalGiven = static_cast<long long>(m_given.size());
        tally.journalHeld = 0;
        tally.journalMatching = 0;
        // If flushing or opening fails, written and matching stay at 0, so judge reports the
        // journal unless no answers were judged.
        if (!m_writer.Flush())
            return;
        JournalStore store;
        if (store.OpenReadOnly(m_writer.Path()) != JournalStore::OpenResult::Ok)
            return;
        size_t at = 0;
        store.ForEach(m_startUtcMs, [&](const JournalAnswer& row) {
            // Only rows with the soak's user name and this run's session count. They are matched
            // in order against the answers given.
            if (row.setup.user != SoakUser || row.session != m_session)
                return true;
            ++tally.journalHeld;
            if (at < m_given.size() && sameAnswer(row, m_given[at]))
                ++tally.journalMatching;
            ++at;
            return true;
        });
    }

private:
    static constexpr const char* SoakUser = "quillon-tool soak";

    // The stepped clock runs hours ahead of the wall clock: a soak starts a
    // second after the journal's last answer, so that its answers (and its
    // run, named after its first second) are its own.
    static std::int64_t startAfterEveryRow(const std::string& path)
    {
        std::int64_t start = std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
        JournalStore store;
        if (!FileExists(path) || store.OpenReadOnly(path) != JournalStore::OpenResult::Ok)
            return start;
        std::int64_t last = 0;
        store.ForEach(start, [&last](const JournalAnswer& row) {
            last = std::max(last, row.timeMs);
            return true;
        });
        // The soak starts one second after the latest row, or at the wall clock when that is later
        // or the journal is absent.
        return std::max(start, last + 1000);
    }

    static bool sameAnswer(const JournalAnswer& row, const JudgedAnswer& given)
    {
        // The verdict is compared after TJournalRecorder::VerdictOf converts it into the journal's
        // form.
        return row.string == given.string && row.fret == given.fret && row.askedNote == given.askedNote &&
               row.answeredNote == given.answeredNote &&
               row.verdict == TJournalRecorder::VerdictOf(given.verdict) && row.drillType == given.drillType;
    }

    JournalWriter m_writer;
    TJournalRecorder m_recorder;
    std::int64_t m_startUtcMs = 0;
    std::int64_t m_session = 0;
    std::vector<JudgedAnswer> m_given;
};

int soakCommand(const std::vector<std::string>& args)
{
    SoakArguments arguments;
    const std::string problem = parseArguments(args, arguments);
    if (!problem.empty())
        return usageError(problem);
    const auto started = std::chrono::steady_clock::now();

    SoakRig rig;
    const std::string setUpProblem = setUpSoak(arguments, rig);
    if (!setUpProblem.empty()) {
        std::fprintf(stderr, "quillon-tool drill: %s\n", setUpProblem.c_str());
        return 1;
    }
    std::unique_ptr<SoakJournal> journal;
    if (!arguments.journal.empty())
        journal = std::make_unique<SoakJournal>(arguments.journal, rig);
    // Memory is read after the rig and journal are built, so their setup is not counted as growth.
    const long memoryBefore = residentKb();
    Tally tally;
    if (isPacing(arguments.type))
        runPacing(arguments, rig, tally);
    else
        runQuestionsAndAnswers(arguments, rig, tally);
    // The journal is checked only after the stop, once the drill can judge no more answers.
    RunEnd end = stopAndListen(rig);
    if (journal)
        journal->Check(tally);
    end.memoryBefore = memoryBefore;
    end.memoryAfter = residentKb();
    const MapCheck map = checkMap(rig, tally);
    end.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const Verdict verdict = judge(arguments, rig, tally, map, end);
    if (arguments.json)
        printJson(arguments, rig, tally, map, end, verdict);
    else
        printText(arguments, rig, tally, map, end, verdict);
    // The exit code is 1 when any check fails; a passing run exits with 0.
    return verdict.failed.empty() ? 0 : 1;
}

// "drill pace" lives in pace_command.cpp, "drill simulate" in simulate_command.cpp.
int drillCommand(const std::vector<std::string>& args)
{
    // "pace" gets the full arguments, its own word included, while "simulate" gets them without
    // it.
    if (!args.empty() && args[0] == "pace")
        return PaceCommand(args);
    if (!args.empty() && args[0] == "simulate")
        return SimulateCommand(std::vector<std::string>(args.begin() + 1, args.end()));
    return soakCommand(args);
}

// The "drill" command's help is Usage followed by PaceUsage, and drillCommand is its entry point.
const ToolCommand command("drill", std::string(Usage) + "\n" + PaceUsage, drillCommand);

} // namespace
