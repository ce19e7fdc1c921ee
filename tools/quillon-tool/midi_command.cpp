// quillon-tool midi: the MIDI output devices as the program sees them, and
// one note played through the program's own MIDI code (or rendered offline
// by the built-in synthesizer into a WAV file).
#include "toolcommand.h"

#include "base/textutil.h"
#include "platform/tickclock.h"
#include "sound/midi.h"
#include "sound/soundfontpath.h"
#include "sound/systemmidi.h"
#include "sound/wavfile.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

namespace {

const char* const Usage =
    "midi list                                    the MIDI output devices, preferred first\n"
    "midi play NOTE [--program P] [--channel C] [--ms N] [--wav OUT.wav]\n"
    "                                             play one note (0..127); --wav renders the built-in\n"
    "                                             synthesizer into a WAV file instead of the sound card";
const char* const AbsentWarning = "Warning: MIDI absent or MIDI device failure.";

// The sound a released note still makes, kept after its end.
constexpr int ReleaseTailMs = 1000;
// The granularity of both paths: the sound-card path checks the note's deadline every 10 ms, and
// the WAV path renders 10 ms blocks.
constexpr int StepMs = 10;

// Runtime failures exit with 1, while usageError uses 2 for a bad command line.
int fail(const std::string& message)
{
    std::fprintf(stderr, "quillon-tool midi: %s\n", message.c_str());
    return 1;
}

int usageError(const std::string& message)
{
    std::fprintf(stderr, "quillon-tool midi: %s\nusage:\n%s\n", message.c_str(), Usage);
    return 2;
}

// Empty unless the text parses and lies in [low, high], both ends included, so parseNumber("128",
// 0, 127) is rejected.
std::optional<int> parseNumber(const std::string& text, int low, int high)
{
    const std::optional<int> value = ParseInt(text);
    if (!value || *value < low || *value > high)
        return std::nullopt;
    return value;
}

// A SoundFont the user named but the program cannot use is passed over
// quietly by the program (it logs it); here the user is told.
void warnAboutUnusableSoundFont()
{
    // Only a set, non-empty variable that fails the SoundFont check warns; the message names the
    // path SoundFontPath() resolved instead, or "none".
    const char* named = std::getenv("QUILLON_SOUNDFONT");
    if (named && *named && !LooksLikeSoundFont(named))
        std::fprintf(stderr,
                     "quillon-tool midi: QUILLON_SOUNDFONT \"%s\" is not a usable SoundFont; using %s\n",
                     named, SoundFontPath().empty() ? "none" : SoundFontPath().c_str());
}

const char* technologyName(int technology)
{
    switch (technology) {
    case modSoftwareSynth:
        return "software synthesizer";
    case modWavetable:
        return "wavetable synthesizer";
    case modMapper:
        return "mapper";
    case modMidiPort:
        return "MIDI port";
    // Any technology code other than the four above is reported generically.
    default:
        return "synthesizer";
    }
}

int listDevices()
{
    TMidiDevice& device = TheMidiDevice();
    // A missing MIDI system is not a failure for listing: it prints a notice, warns on stderr and
    // still exits 0.
    if (device.MidiAbsent()) {
        std::printf("No MIDI devices detected on this computer.\n");
        std::fprintf(stderr, "%s\n", AbsentWarning);
        return 0;
    }
    // The first column is the position in the device list; the device id printed beside it is a
    // separate value.
    for (int i = 0; i < device.Count(); ++i)
        std::printf("%2d  %-31s  %s, device id %d\n", i, device.DeviceName(i).c_str(),
                    technologyName(device.Caps(i)->technology), device.DeviceId(i));
    return 0;
}

// program -1 keeps the channel's current patch, and ms is the note length (1..60000 once parsed);
// an empty wavPath selects the sound card.
struct PlayRequest {
    int note = 0;
    int program = -1;
    int channel = 0;
    int ms = 1000;
    std::string wavPath;
};

void startNote(TMidi& midi, const PlayRequest& request)
{
    // Silences anything still sounding before the patch change and the new note.
    midi.AllNotesOff();
    if (request.program >= 0)
        midi.SetChannelPatch(request.channel, request.program);
    // The length goes to PlayNote, whose deadline the callers' loops clear through CheckAutoOff.
    midi.PlayNote(request.note, request.channel, request.ms);
}

int playToSoundCard(const PlayRequest& request)
{
    TMidiDevice& device = TheMidiDevice();
    if (device.MidiAbsent())
        return fail(AbsentWarning);
    TMidi midi(device);
    if (!midi.OpenAny())
        return fail("no MIDI device could be opened");
    // The synthesizer is reachable only when the system is a SystemMidi; otherwise synth stays
    // null, and both the silence warning and the release wait are skipped.
    const auto* system = dynamic_cast<SystemMidi*>(&device.System());
    const FluidSynthOutput* synth = system ? system->synth() : nullptr;
    if (synth && device.CurrentDeviceId() == 0 && !synth->hasAudioOutput())
        std::fprintf(stderr, "quillon-tool midi: no audio output; the built-in synthesizer plays silently\n");
    std::printf("%s: note %d on channel %d for %d ms\n", device.DeviceName(device.CurrentIndex()).c_str(),
                request.note, request.channel, request.ms);
    startNote(midi, request);
    // The program's own housekeeping: the deadline stops the note.
    while (midi.AutoOffDeadline() != 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(StepMs));
        midi.CheckAutoOff();
    }
    // Lets the released note's tail be heard before Close.
    if (synth && synth->hasAudioOutput())
        std::this_thread::sleep_for(std::chrono::milliseconds(ReleaseTailMs));
    midi.Close();
    return 0;
}

int renderToWav(const PlayRequest& request)
{
    const std::string soundFont = SoundFontPath();
    if (soundFont.empty())
        return fail("no SoundFont: install timgm6mb-soundfont or name a .sf2 in QUILLON_SOUNDFONT");
    auto system =
        std::make_unique<SystemMidi>(SystemMidi::Options{soundFont, FluidSynthOutput::Audio::Offline, false});
    FluidSynthOutput* synth = system->synth();
    // The device takes ownership of the system; synth stays a raw pointer into it, usable while
    // device lives.
    TMidiDevice device(std::move(system));
    TMidi midi(device);
    if (!midi.OpenAny())
        return fail("the built-in synthesizer could not load " + soundFont);

    // The tick clock follows the rendered sound, so the note's deadline falls
    // where it would while playing.
    ManualTickClock clock;
    // Installed before startNote so the note's deadline is measured on this clock.
    SetTickClock(&clock);
    startNote(midi, request);
    std::vector<std::int16_t> all;
    std::vector<std::int16_t> step;
    // Frames per 10 ms block; at a rate of 44100 this would be 441.
    const int stepFrames = FluidSynthOutput::SampleRate * StepMs / 1000;
    // Renders the note plus the release tail: with --ms 1000, 200 blocks covering 2000 ms.
    for (int ms = 0; ms < request.ms + ReleaseTailMs; ms += StepMs) {
        synth->render16(step, stepFrames);
        all.insert(all.end(), step.begin(), step.end());
        // The clock moves by exactly the block just rendered, so CheckAutoOff releases the note
        // when rendered time reaches its deadline.
        clock.advance(StepMs);
        midi.CheckAutoOff();
    }
    // Removes the local clock before it goes out of scope.
    SetTickClock(nullptr);
    if (!WriteWavFile(request.wavPath, all, 2, FluidSynthOutput::SampleRate))
        return fail("cannot write " + request.wavPath);
    std::printf("wrote %s: note %d, %.2f s\n", request.wavPath.c_str(), request.note,
                double(all.size() / 2) / FluidSynthOutput::SampleRate);
    return 0;
}

int play(const std::vector<std::string>& args)
{
    if (args.size() < 2)
        return usageError("play needs a NOTE");
    PlayRequest request;
    const std::optional<int> note = parseNumber(args[1], 0, 127);
    if (!note)
        return usageError("NOTE must be a number 0..127");
    request.note = *note;
    // Options come in pairs after NOTE; an option left without a value is a usage error.
    for (size_t i = 2; i < args.size(); i += 2) {
        const std::string& option = args[i];
        if (i + 1 >= args.size())
            return usageError(option + " needs a value");
        const std::string& value = args[i + 1];
        std::optional<int> number;
        // A known option with an out-of-range value falls to the last branch and is reported with
        // its value; a repeated option keeps its last value.
        if (option == "--program" && (number = parseNumber(value, 0, 127)))
            request.program = *number;
        else if (option == "--channel" && (number = parseNumber(value, 0, 15)))
            request.channel = *number;
        else if (option == "--ms" && (number = parseNumber(value, 1, 60000)))
            request.ms = *number;
        else if (option == "--wav" && !value.empty())
            request.wavPath = value;
        else
            return usageError("bad option " + option + " " + value);
    }
    return request.wavPath.empty() ? playToSoundCard(request) : renderToWav(request);
}

int midiCommand(const std::vector<std::string>& args)
{
    if (args.empty())
        return usageError("missing subcommand");
    // Runs before dispatch, so every subcommand, list included, gets the warning.
    warnAboutUnusableSoundFont();
    // "list" takes nothing more; "list x" ends as an unknown subcommand.
    if (args[0] == "list" && args.size() == 1)
        return listDevices();
    if (args[0] == "play")
        return play(args);
    return usageError("unknown subcommand \"" + args[0] + "\"");
}

// Registers "midi" with main's registry during static initialization.
ToolCommand command("midi", Usage, midiCommand);

} // namespace
