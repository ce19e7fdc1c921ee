// The drill in the running window, on the real timer and event loop.
//
// BM_RenderedTicks: a pacing drill (position to note) at MM 120 whose ticks
// are heard the way a player hears them: the window's sound device is the
// built-in synthesizer, pulled in real time by a recorder in the sound card's
// place, and every tick's onset is found in the recording and measured
// against the steady beat that fits the run best (p50, p99, worst distance,
// drift per 1000 ticks, missing ticks). "port:1" reaches the same synthesizer
// as an external MIDI port (no time stamps: the sending thread sends each tick
// at its time). "load": 0 idle, 1 the other cores busy, 2 the window's thread
// blocked 50 ms every 2 s. In the same run and the same way, the floor: a bare
// thread sending note-ons at sleep_until times to a second synthesizer that is
// recorded alike (floor_* counters). 300 ticks (2.5 minutes) per run;
// QUILLON_BENCH_TICKS sets another count. Goals: built-in p99 <= 0.1 ms, no
// missing tick, drift 0; port p99 <= the floor's p99 + 0.5 ms.
//
// Counters of BM_ClickToVerdict: median and p99 in ms; goal under 30 ms.
#include "base/errorlog.h"
#include "base/settingsfile.h"
#include "controls/slider.h"
#include "drill/drill.h"
#include "drill/drillrunner.h"
#include "instrument/fretboard.h"
#include "platform/busycores.h"
#include "platform/programdir.h"
#include "platform/prompter.h"
#include "platform/threadpriority.h"
#include "shell/controlbar.h"
#include "shell/mainwindow.h"
#include "sound/midichannels.h"
#include "sound/mididevice.h"
#include "sound/midisystem.h"
#include "sound/realtimerecorder.h"
#include "sound/recordedsynthsystem.h"
#include "sound/soundfontpath.h"
#include "sound/tickonsets.h"
#include "users/user.h"
#include "viewer/framepage.h"
#include "viewer/frameviewer.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int MM = 120;
constexpr double TickPeriodMs = 60000.0 / MM;
constexpr int TickNote = TDrillRunner::ExerciseTickNote;

int tickCount()
{
    if (const char* wanted = std::getenv("QUILLON_BENCH_TICKS")) {
        const int ticks = std::atoi(wanted);
        if (ticks > 1)
            return ticks;
    }
    return 300;
}

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t at = std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5));
    return values[at];
}


OnsetFigures measureRecording(const TRealTimeRecorder& recorder, int ticks)
{
    const std::vector<float> left = recorder.LeftChannel();
    float peak = 0;
    for (float sample : left)
        peak = std::max(peak, std::fabs(sample));
    const int rate = FluidSynthOutput::SampleRate;
    std::vector<std::int64_t> onsets = FindOnsets(left, 0.2f * peak, int(rate * 0.6 * 60.0 / MM));
    if (int(onsets.size()) > ticks)
        onsets.resize(size_t(ticks));
    return MeasureOnsets(onsets, rate * TickPeriodMs / 1000.0, rate, ticks);
}

void report(benchmark::State& state, const std::string& prefix, const OnsetFigures& figures)
{
    state.counters[prefix + "ticks"] = figures.ticks;
    state.counters[prefix + "missing"] = figures.missing;
    state.counters[prefix + "p50_ms"] = figures.p50Ms;
    state.counters[prefix + "p99_ms"] = figures.p99Ms;
    state.counters[prefix + "worst_ms"] = figures.worstMs;
    state.counters[prefix + "drift_ms_per_1000"] = figures.driftMsPer1000;
}

void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// Runs the event loop, sleeping while it has nothing to do (a busy loop here
// would take a core from the timer), until `done` or `timeoutMs` has passed;
// true when done.
template <class Done> bool runUntil(Done done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    QTimer wake;
    wake.start(20);
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// The main window as a second run opens it (the first run made the profile),
// over the capture device, with a prompter that answers nothing.
class BenchWindow {
public:
    explicit BenchWindow(std::unique_ptr<MidiSystem> system) : m_prompter(false)
    {
        SetCurrentPrompter(&m_prompter);
        m_device = std::make_unique<TMidiDevice>(std::move(system));
        for (const char* name : {"USER.DAT", "lcmap.dat", "quillon.init", "Keys.dat", "quillon.elg"})
            std::filesystem::remove(ProgramDir() + name);
        ResetProgramSettings();
        ResetErrorLog();
        open();
        window->close();
        window.reset();
        ResetProgramSettings();
        std::filesystem::remove(ProgramDir() + "quillon.init");
        open();
        bar = window->findChild<TControlBar*>(QStringLiteral("pnlControls"));
    }
    ~BenchWindow()
    {
        window->DoStop();
        window->close();
        window.reset();
        SetCurrentPrompter(nullptr);
    }
    BenchWindow(const BenchWindow&) = delete;
    BenchWindow& operator=(const BenchWindow&) = delete;

    std::unique_ptr<TfmVtrMain> window;
    TControlBar* bar = nullptr;

private:
    void open()
    {
        MainWindowSetup setup;
        setup.midiDevice = m_device.get();
        setup.screen = {1280, 800};
        setup.settleMs = 0;
        window = std::make_unique<TfmVtrMain>(setup);
        window->show();
        settle();
    }

    ScriptedPrompter m_prompter;
    std::unique_ptr<TMidiDevice> m_device;
};

void BM_RenderedTicks(benchmark::State& state)
{
    const bool asPort = state.range(0) == 1;
    const int load = int(state.range(1));
    const std::string soundFont = SoundFontPath();
    if (soundFont.empty()) {
        state.SkipWithError("no General MIDI SoundFont installed");
        return;
    }
    const int wanted = tickCount();
    auto owned = std::make_unique<RecordedSynthSystem>(soundFont, asPort);
    RecordedSynthSystem* system = owned.get();
    BenchWindow bench(std::move(owned));
    TControlBar& bar = *bench.bar;
    TRealTimeRecorder recorder(system->synth);
    FluidSynthOutput floorSynth(soundFont, FluidSynthOutput::Audio::Offline);
    if (!system->synth.waitUntilLoaded() || !floorSynth.open()) {
        state.SkipWithError("the SoundFont could not be read");
        return;
    }
    TRealTimeRecorder floorRecorder(floorSynth);
    for (auto _ : state) {
        recorder.Start();
        floorRecorder.Start();
        bar.cbDrill->setCurrentIndex(dtPosToNotePacing - 1);
        // Only the ticks sound, so that each onset in the recording is a tick.
        bar.cb_Tick->setChecked(true);
        bar.cb_PlayQ->setChecked(false);
        bar.cb_Note->setChecked(false);
        bar.cb_Chord->setChecked(false);
        bar.cbHalfTime->setChecked(false);
        bar.slMM->SetByIndex(TSlider::ixPosition, MM);
        QTimer blocker;
        if (load == 2) {
            QObject::connect(&blocker, &QTimer::timeout,
                             [] { std::this_thread::sleep_for(std::chrono::milliseconds(50)); });
            blocker.start(2000);
        }
        BusyCores busy(load == 1);
        bar.BtnStart->click();
        if (!bench.window->DrillRunning() || bench.window->Drill().DrillType != dtPosToNotePacing) {
            state.SkipWithError("the pacing drill did not start as set up");
            break;
        }
        // The floor: note-ons sent "now" by a bare thread at sleep_until times.
        std::atomic<bool> floorStop{false};
        std::thread floor([&] {
            const auto period = std::chrono::duration_cast<Clock::duration>(
                std::chrono::duration<double, std::milli>(TickPeriodMs));
            const Clock::time_point start = Clock::now() + period;
            for (int k = 0; k < wanted && !floorStop; ++k) {
                std::this_thread::sleep_until(start + k * period);
                floorSynth.send(0x99u | (unsigned(TickNote) << 8));
                floorSynth.send(0x99u | (unsigned(TickNote) << 8) | (78u << 16));
            }
        });
        // The floor asks for the priority the program's sending thread asks for.
        AskRealTimePriority(floor);
        const int runMs = int(TickPeriodMs * (wanted + 1.5));
        runUntil([] { return false; }, runMs);
        bar.BtnStop->click();
        blocker.stop();
        floorStop = true;
        floor.join();
        recorder.Stop();
        floorRecorder.Stop();
    }
    report(state, "", measureRecording(recorder, wanted));
    report(state, "floor_", measureRecording(floorRecorder, wanted));
    state.counters["late_periods"] = recorder.LatePeriods() + floorRecorder.LatePeriods();
}
BENCHMARK(BM_RenderedTicks)
    ->ArgsProduct({{0, 1}, {0, 1, 2}})
    ->ArgNames({"port", "load"})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

// Notes when a widget inside the page viewer is painted.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget* viewer) : m_viewer(viewer) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget == m_viewer || m_viewer->isAncestorOf(widget))
                lastPaint = Clock::now();
        }
        return false;
    }

    Clock::time_point lastPaint{};

private:
    QWidget* m_viewer;
};

// Clicks go to a device that plays nothing.
class SilentSystem : public MidiSystem {
    class Silent : public MidiOutput {
    public:
        MidiDeviceRecord caps() const override
        {
            MidiDeviceRecord record;
            record.setName("Bench silence");
            record.technology = modSoftwareSynth;
            return record;
        }
        bool open() override { return true; }
        void close() override {}
        bool send(std::uint32_t) override { return true; }
    };

public:
    int outputCount() override { return 1; }
    bool outputCaps(int id, MidiDeviceRecord& record) override
    {
        if (id != 0)
            return false;
        record = m_silent.caps();
        return true;
    }
    MidiOutput* output(int id) override { return id == 0 ? &m_silent : nullptr; }

private:
    Silent m_silent;
};

void BM_ClickToVerdict(benchmark::State& state)
{
    BenchWindow bench(std::make_unique<SilentSystem>());
    TControlBar& bar = *bench.bar;
    TVtrDrill& drill = bench.window->Drill();
    auto* board = bench.window->findChild<TVGuitar*>(QStringLiteral("VGuitar"));
    auto* viewer = bench.window->findChild<TFrameViewer*>(QStringLiteral("FV"));
    PaintWatch watch(viewer);
    qApp->installEventFilter(&watch);

    bar.cbDrill->setCurrentIndex(dtNoteToPos - 1);
    bar.BtnStart->click();
    std::vector<double> latencies;
    int missed = 0;
    for (auto _ : state) {
        if (!runUntil([&] { return drill.State == TVtrDrill::stAwaitingAnswer; }, 5000)) {
            state.SkipWithError("no question was asked");
            break;
        }
        settle();
        // The place asked, clicked in the middle of its hit area.
        int index = -1;
        for (int i = 0; i < PositionCount && index < 0; ++i) {
            const PositionRecord& place = board->Position(i);
            if (place.note > 0 && place.string == drill.QStringNumber && place.fret == drill.QFret)
                index = i;
        }
        if (index < 0) {
            state.SkipWithError("the place asked is not on the board");
            break;
        }
        const TRect& hit = board->Position(index).hit;
        const QPointF point((hit.Left + hit.Right) / 2.0, (hit.Top + hit.Bottom) / 2.0);
        const QPointF global = board->mapToGlobal(point);

        const Clock::time_point clicked = Clock::now();
        QMouseEvent press(QEvent::MouseButtonPress, point, global, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(board, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, point, global, Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(board, &release);
        if (drill.State != TVtrDrill::stNextPending) {
            ++missed;
            continue;
        }
        runUntil([&] { return watch.lastPaint > clicked; }, 2000);
        const double ms = std::chrono::duration<double, std::milli>(watch.lastPaint - clicked).count();
        if (watch.lastPaint > clicked) {
            latencies.push_back(ms);
            state.SetIterationTime(ms / 1000.0);
        } else {
            ++missed;
        }
    }
    qApp->removeEventFilter(&watch);
    state.counters["clicks"] = double(latencies.size());
    state.counters["not_answered"] = missed;
    state.counters["median_ms"] = percentile(latencies, 0.50);
    state.counters["p99_ms"] = percentile(latencies, 0.99);
    state.counters["worst_ms"] =
        latencies.empty() ? 0 : *std::max_element(latencies.begin(), latencies.end());
}
BENCHMARK(BM_ClickToVerdict)->Iterations(200)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

// The application lives in main, so that everything Qt made for it (the
// pointing device of the synthetic clicks among them) goes before it does,
// and the bench ends cleanly.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The window keeps its profile and settings in a directory of its own.
    QTemporaryDir home;
    if (qEnvironmentVariableIsEmpty("QUILLON_HOME"))
        qputenv("QUILLON_HOME", home.path().toLocal8Bit());
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QApplication app(qtArgc, qtArgv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
