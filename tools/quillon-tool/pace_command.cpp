// quillon-tool drill pace: what a player hears of the metronome. The main
// window runs a pacing drill (offscreen) with its real timer and its real
// start-up; its sound device is the built-in synthesizer, pulled in real time
// by a recorder that plays the sound card's part. The recording is written as
// a WAV file, and the ticks found in it are measured against a steady beat.
#include "pace_command.h"

#include "controls/slider.h"
#include "drill/drill.h"
#include "drill/drillrunner.h"
#include "platform/busycores.h"
#include "platform/prompter.h"
#include "shell/controlbar.h"
#include "shell/mainwindow.h"
#include "sound/mididevice.h"
#include "sound/midisystem.h"
#include "sound/realtimerecorder.h"
#include "sound/recordedsynthsystem.h"
#include "sound/soundfontpath.h"
#include "sound/tickonsets.h"
#include "sound/wavfile.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

// Has external linkage through pace_command.h, so code elsewhere can show it.
const char* const PaceUsage =
    "drill pace --mm N --ticks K --wav OUT.wav [--busy] [--block-ui MS] [--port]\n"
    "                                             run a pacing drill at MM N (30..240) in the window, on\n"
    "                                             the real metronome, until K ticks have sounded, with the\n"
    "                                             built-in synthesizer rendered in real time into OUT.wav;\n"
    "                                             print the ticks' distance from a steady beat. --busy "
    "keeps\n"
    "                                             the other cores busy, --block-ui MS blocks the window's\n"
    "                                             thread MS ms every 2 s, --port reaches the synthesizer as\n"
    "                                             an external MIDI port (no time stamps)";

namespace {

// --block-ui accepts at most 1900 ms, so each block ends before the blocker's next 2000 ms
// timeout.
constexpr int BlockEveryMs = 2000;

int usageError(const std::string& message)
{
    std::fprintf(stderr, "quillon-tool drill pace: %s\nusage:\n%s\n", message.c_str(), PaceUsage);
    return 2;
}

// mm and ticks have defaults; wav has none, and PaceCommand refuses to run without it.
struct PaceArguments {
    int mm = 120;
    int ticks = 300;
    std::string wav;
    bool busy = false;
    int blockUiMs = 0;
    bool port = false;
};

// The whole text must be a base-10 integer in [low, high]; "" or "12x" fail and leave value
// unchanged.
bool readNumber(const std::string& text, int low, int high, int& value)
{
    char* end = nullptr;
    const long number = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || number < low || number > high)
        return false;
    value = int(number);
    return true;
}

// Keeps the drill from waiting on a person: messages go to stderr and every question is answered
// No.
class QuietPrompter : public Prompter {
public:
    void message(const std::string& text) override
    {
        std::fprintf(stderr, "quillon-tool: %s\n", text.c_str());
    }
    bool askYesNo(const std::string&) override { return false; }
};

void printFigures(const OnsetFigures& f, int ticks, int latePeriods)
{
    std::printf("ticks %d of %d, missing %d, extra %d\n", f.ticks, ticks, f.missing, f.extra);
    std::printf(
        "distance from the beat: p50 %.3f ms, p99 %.3f ms, worst %.3f ms, drift %.3f ms per 1000 ticks\n",
        f.p50Ms, f.p99Ms, f.worstMs, f.driftMsPer1000);
    // Late pulls are mentioned only when there were some.
    if (latePeriods > 0)
        std::printf("the recorder pulled %d periods late (a sound card would have played gaps)\n",
                    latePeriods);
}

int runPace(const PaceArguments& a)
{
    const std::string soundFont = SoundFontPath();
    if (soundFont.empty()) {
        std::fprintf(stderr, "quillon-tool drill pace: no General MIDI SoundFont found\n");
        return 1;
    }
    // The window keeps its profile in a directory of its own, not the user's.
    QTemporaryDir home;
    qputenv("QUILLON_HOME", home.path().toLocal8Bit());
    QuietPrompter prompter;
    SetCurrentPrompter(&prompter);

    // The device owns the system for the whole function, so the raw pointer stays valid; a.port
    // chooses the port route.
    auto owned = std::make_unique<RecordedSynthSystem>(soundFont, a.port);
    RecordedSynthSystem* system = owned.get();
    TMidiDevice device(std::move(owned));
    // Declared after device, so it is destroyed before the synthesizer's owner.
    TRealTimeRecorder recorder(system->synth);
    int result = 0;
    {
        MainWindowSetup setup;
        setup.midiDevice = &device;
        setup.screen = {1280, 800};
        setup.settleMs = 0;
        TfmVtrMain window(setup);
        window.show();
        // One event pass for the shown window before blocking on the SoundFont load.
        QCoreApplication::processEvents();
        if (!system->synth.waitUntilLoaded()) {
            std::fprintf(stderr, "quillon-tool drill pace: the SoundFont could not be read\n");
            // The prompter is a local about to be destroyed, so this early return must unset it
            // too.
            SetCurrentPrompter(nullptr);
            return 1;
        }
        recorder.Start();
        TControlBar* bar = window.findChild<TControlBar*>(QStringLiteral("pnlControls"));
        // The combo's index is the drill type minus one, which selects the pacing drill.
        bar->cbDrill->setCurrentIndex(dtPosToNotePacing - 1);
        // Only the ticks sound, so that each onset in the recording is a tick.
        bar->cb_Tick->setChecked(true);
        bar->cb_PlayQ->setChecked(false);
        bar->cb_Note->setChecked(false);
        bar->cb_Chord->setChecked(false);
        bar->cbHalfTime->setChecked(false);
        bar->slMM->SetByIndex(TSlider::ixPosition, a.mm);
        QTimer blocker;
        if (a.blockUiMs > 0) {
            // The lambda sleeps on the window's thread, stalling its event loop for ms at each
            // timeout.
            QObject::connect(&blocker, &QTimer::timeout, [ms = a.blockUiMs] {
                std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            });
            blocker.start(BlockEveryMs);
        }
        BusyCores busy(a.busy);
        bar->BtnStart->click();
        // A failed start sets result, which skips the wait loop while the stop, recorder and close
        // steps still run.
        if (!window.DrillRunning() || window.Drill().DrillType != dtPosToNotePacing) {
            std::fprintf(stderr, "quillon-tool drill pace: the pacing drill did not start\n");
            result = 1;
        }
        // The drill runs until K ticks have had their time, plus the last one's sound.
        const double periodMs = 60000.0 / a.mm;
        QElapsedTimer clock;
        clock.start();
        QTimer wake;
        // The 20 ms timer makes WaitForMoreEvents return often enough for the elapsed time to be
        // checked.
        wake.start(20);
        while (result == 0 && clock.elapsed() < qint64(periodMs * (a.ticks + 1.5)))
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        bar->BtnStop->click();
        blocker.stop();
        // Lets the stop click take effect before recording ends.
        QCoreApplication::processEvents();
        // The recording ends before the window closes the synthesizer.
        recorder.Stop();
        window.close();
    }
    SetCurrentPrompter(nullptr);
    if (result != 0)
        return result;

    const std::vector<float> left = recorder.LeftChannel();
    // The threshold is 20% of the left channel's largest absolute sample.
    float peak = 0;
    for (float s : left)
        peak = std::max(peak, std::fabs(s));
    const int rate = FluidSynthOutput::SampleRate;
    // The third argument is 60% of one beat in samples: at MM 120, 0.3 s of samples.
    std::vector<std::int64_t> onsets = FindOnsets(left, 0.2f * peak, int(rate * 0.6 * 60.0 / a.mm));
    // Only the first K onsets are measured.
    if (int(onsets.size()) > a.ticks)
        onsets.resize(size_t(a.ticks));
    // The expected spacing is one beat in samples, rate × 60 / mm.
    const OnsetFigures figures = MeasureOnsets(onsets, rate * 60.0 / a.mm, rate, a.ticks);
    // The WAV is written only after measuring; a failed write returns 1 and prints no figures.
    if (!WriteWavFile(a.wav, recorder.Sound16(), 2, rate)) {
        std::fprintf(stderr, "quillon-tool drill pace: cannot write %s\n", a.wav.c_str());
        return 1;
    }
    std::printf(
        "drill pace: MM %d, %s%s%s, %s\n", a.mm, a.port ? "synthesizer as a port" : "built-in synthesizer",
        a.busy ? ", other cores busy" : "",
        a.blockUiMs > 0 ? (", window blocked " + std::to_string(a.blockUiMs) + " ms every 2 s").c_str() : "",
        a.wav.c_str());
    printFigures(figures, a.ticks, recorder.LatePeriods());
    return 0;
}

} // namespace

// args[0] is the subcommand word and is skipped; options may come in any order.
int PaceCommand(const std::vector<std::string>& args)
{
    PaceArguments a;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "--busy") {
            a.busy = true;
        } else if (arg == "--port") {
            a.port = true;
        } else if (arg == "--mm" && hasValue) {
            if (!readNumber(args[++i], 30, 240, a.mm))
                return usageError("--mm takes 30 to 240");
        } else if (arg == "--ticks" && hasValue) {
            if (!readNumber(args[++i], 2, 100000, a.ticks))
                return usageError("--ticks takes 2 to 100000");
        } else if (arg == "--block-ui" && hasValue) {
            if (!readNumber(args[++i], 0, 1900, a.blockUiMs))
                return usageError("--block-ui takes 0 to 1900 ms");
        } else if (arg == "--wav" && hasValue) {
            a.wav = args[++i];
        } else {
            // A value-taking option at the end without its value also lands here.
            return usageError("unknown argument \"" + arg + "\"");
        }
    }
    if (a.wav.empty())
        return usageError("--wav OUT.wav is needed");
    return runPace(a);
}
