// quillon-tool drill soak: a question-and-answer drill run for many questions
// at once, the way a user answers it, on a clock that moves without waiting.
// Afterwards it checks what a long practice session must leave behind: no
// note still sounding, little memory gained, and a progress map that holds
// exactly the answers that were recorded.
#include "page_tool_setup.h"
#include "simulate_command.h"
#include "toolcommand.h"

#include "base/textutil.h"
#include "drill/drill.h"
#include "drill/drillhost.h"
#include "drill/drillrunner.h"
#include "instrument/guitarmodel.h"
#include "sound/midi.h"
#include "sound/mididevice.h"
#include "sound/midisystem.h"
#include "users/user.h"

#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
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

const char* const Usage =
    "drill soak --type 3|4 [--questions N] [--answers right|wrong|mixed]\n"
    "           [--instrument guitar|bass4|bass5|bass6|custom|mandolin]\n"
    "                                             run a question-and-answer drill (3 position to note,\n"
    "                                             4 note to position) for N questions (default 1000) on\n"
    "                                             a stepped clock, answering as a user would; then check\n"
    "                                             that no note still sounds, memory stayed put and the\n"
    "                                             progress map holds the recorded answers (exit code 1\n"
    "                                             when a check fails)";

constexpr int MaxQuestions = 10000000;
// The drill area: frets 0 to 7 of every string, so that about half the
// answers land in the progress map (frets 0 to 3) and half outside it.
constexpr int AreaLastFret = 7;
constexpr int AnswerTimeMs = 3000;
// Growth of the resident memory over the whole run that is still fine.
constexpr long MemoryLimitKb = 2048;
// Answers and drill questions both draw from fixed seeds: every run is the same.
constexpr uint32_t DrillSeed = 13;
constexpr uint32_t AnswerSeed = 1313;
// The answers a history word of the map holds: 28 bits under its marker,
// the first 7 of which are filler below the first answer.
constexpr int WordBits = 28;
constexpr int WordFiller = 7;

int usageError(const std::string& message)
{
    std::fprintf(stderr, "quillon-tool drill: %s\nusage:\n%s\n", message.c_str(), Usage);
    return 2;
}

enum class AnswerMix { Right, Wrong, Mixed };

struct SoakArguments {
    TDrillType type = dtPosToNote;
    int questions = 1000;
    AnswerMix answers = AnswerMix::Mixed;
    std::string answersName = "mixed";
    std::string instrument = "guitar";
};

// Empty when the arguments are good, else what is wrong with them.
std::string parseArguments(const std::vector<std::string>& args, SoakArguments& out)
{
    if (args.empty())
        return "the subcommand is missing";
    if (args[0] != "soak")
        return "unknown subcommand \"" + args[0] + "\"";
    bool typeGiven = false;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& option = args[i];
        if (option != "--type" && option != "--questions" && option != "--answers" &&
            option != "--instrument")
            return StartsWith(option, "--") ? "unknown option " + option
                                            : "unexpected argument \"" + option + "\"";
        if (i + 1 >= args.size())
            return option + " needs a value";
        const std::string& value = args[++i];
        if (option == "--type") {
            const std::optional<int> type = ParseInt(value);
            if (!type || (*type != dtPosToNote && *type != dtNoteToPos))
                return "--type is 3 (position to note) or 4 (note to position), not \"" + value + "\"";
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
        } else {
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
// and have not been told to stop, and the messages it got.
class CountingOutput : public MidiOutput {
public:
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
        ++messages;
        const ShortMessage message = SplitShortMessage(word);
        const int status = message.status & 0xF0;
        const int channel = message.status & 0x0F;
        if (status == 0x90 && message.data2 > 0) {
            sounding.insert({channel, message.data1});
        } else if (status == 0x80 || status == 0x90) {
            sounding.erase({channel, message.data1});
        } else if (status == 0xB0 && (message.data1 == 120 || message.data1 == 123)) {
            std::erase_if(sounding, [channel](const auto& note) { return note.first == channel; });
        }
        return true;
    }

    std::set<std::pair<int, int>> sounding; // (channel, note)
    long long messages = 0;
};

class CountingSystem : public MidiSystem {
public:
    int outputCount() override { return 1; }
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

    void SetMark(int, int, int) override {}
    void ClearMarks() override {}
    void SetClickedPlace(int, int) override {}
    void ShowArea(int, int, int, int, bool) override {}
    void HideArea() override {}
    int AreaCentreX() const override { return 300; }
    void ClearStaff() override { ++staffClears; }
    void AddStaffNote(int, bool) override {}
    void ShowPage(const std::string&) override {}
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
    void StopNote(int note, int channel) override { m_midi.NoteOn(note, channel, 0); }
    bool StaffShown() const override { return true; }
    void SetMetronome(bool enabled, unsigned) override { metronomeOn = enabled; }
    void Post(int message, std::intptr_t wParam, std::int64_t lParam) override
    {
        posted.push_back({message, wParam, lParam});
    }
    std::int64_t Now() const override { return now; }
    void After(int ms, std::function<void()> step) override
    {
        m_waiting.emplace(std::make_pair(now + ms, m_order++), std::move(step));
    }

    // Moves the clock to the next step that falls due, at most to `until`,
    // and runs it; false when nothing fell due.
    bool stepTo(std::int64_t until)
    {
        if (m_waiting.empty() || m_waiting.begin()->first.first > until)
            return false;
        auto next = m_waiting.begin();
        now = std::max(now, next->first.first);
        std::function<void()> run = std::move(next->second);
        m_waiting.erase(next);
        run();
        return true;
    }
    // Moves the clock by `ms`, running every step that falls due on the way.
    void advance(std::int64_t ms)
    {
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
    bool metronomeOn = false;
    std::int64_t now = 1000000;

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
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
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
    explicit AnswerSource(AnswerMix mix) : m_mix(mix) {}

    Answer next()
    {
        if (m_mix == AnswerMix::Right)
            return {true, quick()};
        if (m_mix == AnswerMix::Wrong)
            return {false, quick()};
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

    int upTo(int n) { return std::uniform_int_distribution<int>(0, n)(m_random); }

private:
    int between(int low, int high) { return low + upTo(high - low); }
    // Within the answer time, its last millisecond included.
    int quick() { return upTo(9) == 0 ? AnswerTimeMs : between(300, AnswerTimeMs); }
    // Over the answer time but still recorded, 14999 ms included.
    int slow()
    {
        return upTo(9) == 0 ? static_cast<int>(TDrillRunner::RecordLimitMs) - 1
                            : between(AnswerTimeMs + 1, static_cast<int>(TDrillRunner::RecordLimitMs) - 1);
    }
    // Away from the instrument: 15 s or more, 15000 ms itself included.
    int away()
    {
        const int limit = static_cast<int>(TDrillRunner::RecordLimitMs);
        return upTo(3) == 0 ? limit : between(limit + 1, 4 * limit);
    }

    AnswerMix m_mix;
    std::mt19937 m_random{AnswerSeed};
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
    bool operator<(const MapCell& other) const
    {
        return std::tie(family, string, fret, spelling) <
               std::tie(other.family, other.string, other.fret, other.spelling);
    }
};

// The history word of a place after `answers` (true: a miss), oldest first:
// a marker bit over the filler and the answers, at most 28 bits of them.
uint32_t expectedWord(const std::vector<bool>& answers)
{
    if (answers.empty())
        return 0;
    std::vector<bool> bits(WordFiller, false);
    bits.insert(bits.end(), answers.begin(), answers.end());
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
    int marker = 31;
    while (!(word & (1u << marker)))
        --marker;
    const int held = std::max(0, marker - WordFiller);
    const uint32_t low = held > 0 ? word & ((1u << held) - 1) : 0;
    return {held, std::popcount(low)};
}

struct Tally {
    long long asked = 0;
    long long askedAgain = 0;
    long long right = 0;
    long long wrong = 0;
    long long slow = 0;
    long long notRecorded = 0;
    long long verdictsAsGiven = 0;
    long long beepsExpected = 0;
};

std::string typeName(TDrillType type)
{
    return type == dtPosToNote ? "position to note" : "note to position";
}

int soakCommand(const std::vector<std::string>& args)
{
    if (!args.empty() && args[0] == "simulate")
        return SimulateCommand(std::vector<std::string>(args.begin() + 1, args.end()));
    SoakArguments arguments;
    const std::string problem = parseArguments(args, arguments);
    if (!problem.empty())
        return usageError(problem);
    const auto started = std::chrono::steady_clock::now();

    GuitarModel instrument;
    pagetool::setKind(instrument, arguments.instrument);
    instrument.SetValue(GuitarModel::viFretMax, 19);
    const MapFamily family = TUser::FamilyOf(instrument);

    auto system = std::make_unique<CountingSystem>();
    CountingOutput& output = system->counting;
    TMidiDevice device(std::move(system));
    TMidi midi(device);
    if (!midi.OpenAny()) {
        std::fprintf(stderr, "quillon-tool drill: the counting MIDI output did not open\n");
        return 1;
    }
    TUser user;
    TVtrDrill drill(instrument);
    SoakHost host(midi);
    TDrillRunner runner(drill, host, instrument, user);
    runner.SeedSource = [] { return DrillSeed; };

    drill.DrillType = arguments.type;
    drill.FromString = instrument.FirstString();
    drill.ToString = instrument.LastString();
    drill.FromFret = 0;
    drill.ToFret = AreaLastFret;
    drill.Timed = true;
    drill.AnswerTimeMs = AnswerTimeMs;
    drill.FbdPlayNote = true;
    drill.FbdPlayChord = true;
    // Note-to-position questions name their note in either spelling.
    drill.RandomSpelling = arguments.type == dtNoteToPos;

    std::vector<Place> area;
    for (int string = drill.FromString; string <= drill.ToString; ++string)
        for (int fret = drill.FromFret; fret <= drill.ToFret; ++fret)
            area.push_back({string, fret});

    const long memoryBefore = residentKb();
    AnswerSource answers(arguments.answers);
    Tally tally;
    std::map<MapCell, std::vector<bool>> recorded;
    std::string failure;

    if (!runner.StartDrill())
        failure = "the drill did not start";
    uint32_t lastQuestionTick = 0;
    int staffClears = host.staffClears;
    const std::int64_t askLimitMs = 60000;
    while (failure.empty() && tally.asked < arguments.questions) {
        // Wait for the next question: the ready page or the pause after an answer.
        const std::int64_t giveUp = host.now + askLimitMs;
        while (drill.State != TVtrDrill::stAwaitingAnswer && host.stepTo(giveUp)) {
        }
        if (drill.State != TVtrDrill::stAwaitingAnswer || !drill.Running) {
            failure = "no question was asked within " + std::to_string(askLimitMs / 1000) + " s";
            break;
        }
        if (tally.asked > 0 && drill.QuestionTick == lastQuestionTick) {
            failure = "a question was taken for a new one";
            break;
        }
        lastQuestionTick = drill.QuestionTick;
        ++tally.asked;
        // Only a new question clears the staff; a wrong answer asks again.
        if (host.staffClears == staffClears)
            ++tally.askedAgain;

        const Answer answer = answers.next();
        host.advance(answer.delayMs);
        const bool slow = answer.delayMs > AnswerTimeMs;
        const bool kept = static_cast<uint32_t>(answer.delayMs) < TDrillRunner::RecordLimitMs;
        const MapCell cell{family, drill.QStringNumber, drill.QFret, drill.QFlat ? 1 : 0};
        const long long beeps = host.beeps;
        host.result.clear();
        staffClears = host.staffClears;

        if (arguments.type == dtPosToNote) {
            const int pitch = ((drill.QNote % 12) + 1 + (answer.right ? 11 : answers.upTo(10))) % 12;
            runner.PageCommand("^Key." + std::to_string(pitch));
        } else {
            // Right: any place of the area that sounds the note; wrong: any other.
            std::vector<Place> choices;
            for (const Place& place : area)
                if ((instrument.NoteAt(place.string, place.fret) == drill.QNote) == answer.right)
                    choices.push_back(place);
            if (choices.empty()) {
                failure = "the area holds no place to answer with";
                break;
            }
            const Place& place =
                choices[static_cast<size_t>(answers.upTo(static_cast<int>(choices.size()) - 1))];
            runner.FretboardClick(place.string, place.fret, instrument.NoteAt(place.string, place.fret));
        }

        // The verdict the drill gave, as the window shows it.
        bool asGiven = drill.State == TVtrDrill::stNextPending &&
                       drill.ResponseMs == static_cast<uint32_t>(answer.delayMs);
        if (arguments.type == dtPosToNote) {
            asGiven = asGiven && host.result == (!answer.right ? "NO" : slow ? "SLOW" : "YES");
        } else {
            const std::string& page = host.pageText;
            const bool shown = !answer.right ? page.find("color=red") != std::string::npos
                               : slow        ? page.find(">SLOW<") != std::string::npos
                                             : page.find("<font color=blue><ok>") != std::string::npos;
            asGiven = asGiven && shown;
        }
        asGiven = asGiven && host.beeps == beeps + (answer.right ? 0 : 1);
        if (asGiven)
            ++tally.verdictsAsGiven;

        if (!kept)
            ++tally.notRecorded;
        else if (!answer.right)
            ++tally.wrong;
        else if (slow)
            ++tally.slow;
        else
            ++tally.right;
        if (kept)
            recorded[cell].push_back(!answer.right || slow);
    }

    // Stop during the pause after the last answer, as a user would, then let
    // the clock run on: nothing may sound or be asked after the stop.
    runner.StopDrill();
    const long long messagesAtStop = output.messages;
    host.advance(10000);
    const bool quietAfterStop = output.messages == messagesAtStop && !drill.Running &&
                                drill.State == TVtrDrill::stIdle && host.idle() && !host.metronomeOn;
    const long memoryAfter = residentKb();
    const long memoryGrowth = memoryAfter - memoryBefore;

    // The progress map against the answers recorded, place by place.
    long long inMap = 0;
    long long heldExpected = 0;
    long long missesHeld = 0;
    int places = 0;
    int placesMatching = 0;
    for (int string = instrument.FirstString(); string <= instrument.LastString(); ++string) {
        for (int fret = 0; fret <= TUser::MapLastFret; ++fret) {
            for (int spelling = 0; spelling <= 1; ++spelling) {
                const auto found = recorded.find({family, string, fret, spelling});
                const std::vector<bool> none;
                const std::vector<bool>& history = found != recorded.end() ? found->second : none;
                const uint32_t word = user.MapWord(family, string, fret, spelling);
                ++places;
                if (word == expectedWord(history))
                    ++placesMatching;
                inMap += static_cast<long long>(history.size());
                heldExpected +=
                    std::min<long long>(static_cast<long long>(history.size()), WordBits - WordFiller);
                missesHeld += heldAnswers(word).second;
            }
        }
    }
    long long heldInMap = 0;
    int wordsInMap = 0;
    for (MapFamily each : {MapFamily::Bass, MapFamily::Custom, MapFamily::Guitar}) {
        for (uint32_t word : user.MapWords(each)) {
            heldInMap += heldAnswers(word).first;
            wordsInMap += word != 0 ? 1 : 0;
        }
    }
    int wordsExpected = 0;
    for (const auto& [cell, history] : recorded)
        wordsExpected += cell.fret <= TUser::MapLastFret && !history.empty() ? 1 : 0;

    const bool mapMatches =
        placesMatching == places && heldInMap == heldExpected && wordsInMap == wordsExpected;
    const bool allAnswered = tally.asked == arguments.questions;
    const bool verdictsHold = tally.verdictsAsGiven == tally.asked;
    const bool silent = output.sounding.empty();
#ifdef QUILLON_SOAK_UNDER_ASAN
    // The sanitizer's shadow memory and allocator grow with the run: the
    // figure is shown, the limit holds for builds without it.
    const bool memoryChecked = false;
#else
    const bool memoryChecked = true;
#endif
    const bool memoryHolds =
        !memoryChecked || (memoryBefore >= 0 && memoryAfter >= 0 && memoryGrowth < MemoryLimitKb);
    const bool noMessages = host.messages.empty();

    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("drill soak: type %d (%s), %s, strings %d to %d, frets %d to %d, answers %s\n",
                static_cast<int>(arguments.type), typeName(arguments.type).c_str(),
                arguments.instrument.c_str(), drill.FromString, drill.ToString, drill.FromFret, drill.ToFret,
                arguments.answersName.c_str());
    std::printf("questions asked: %lld (%lld asked again after a wrong answer)\n", tally.asked,
                tally.askedAgain);
    std::printf("answers given: %lld (right %lld / wrong %lld / slow %lld / not recorded %lld)\n",
                tally.right + tally.wrong + tally.slow + tally.notRecorded, tally.right, tally.wrong,
                tally.slow, tally.notRecorded);
    std::printf("verdicts as the answers deserve: %lld of %lld\n", tally.verdictsAsGiven, tally.asked);
    std::printf("notes still sounding: %zu (MIDI messages %lld, after the stop %lld)\n",
                output.sounding.size(), output.messages, output.messages - messagesAtStop);
    std::printf("resident memory growth: %ld kB (limit %ld kB%s)\n", memoryGrowth, MemoryLimitKb,
                memoryChecked ? "" : "; not checked in an AddressSanitizer build");
    std::printf("progress map, frets 0 to %d: %lld recorded answers; %d of %d places hold them "
                "(%lld answers held, %lld of them misses; expected %lld held)\n",
                TUser::MapLastFret, inMap, placesMatching, places, heldInMap, missesHeld, heldExpected);
    for (const std::string& message : host.messages)
        std::printf("message shown: %s\n", message.c_str());
    std::printf("practice time: %.1f h on the drill's clock, %.2f s here\n",
                static_cast<double>(host.now - 1000000) / 3600000.0, seconds);

    std::vector<std::string> failed;
    if (!failure.empty())
        failed.push_back(failure);
    if (!allAnswered)
        failed.push_back("questions asked");
    if (!verdictsHold)
        failed.push_back("verdicts");
    if (!silent)
        failed.push_back("notes still sounding");
    if (!quietAfterStop)
        failed.push_back("activity after the stop");
    if (!memoryHolds)
        failed.push_back("memory growth");
    if (!mapMatches)
        failed.push_back("progress map");
    if (!noMessages)
        failed.push_back("messages shown");
    if (failed.empty()) {
        std::printf("result: every check holds\n");
        return 0;
    }
    std::string list;
    for (const std::string& name : failed)
        list += (list.empty() ? "" : ", ") + name;
    std::printf("result: FAILED: %s\n", list.c_str());
    return 1;
}

const ToolCommand command("drill", Usage, soakCommand);

} // namespace
