// The drill in the running window, on the real timer and event loop: a pacing
// drill (position to note) at MM 120, whose metronome ticks (percussion
// channel, note 76) are timed as the MIDI output receives them against the
// ideal grid (first tick + k x 500 ms), and a click on the fretboard in a
// note-to-position drill until the verdict page is painted.
//
// Counters of BM_PacingTicks: lateness p50 / p99 / worst and earliest in ms,
// drift as the slope of lateness over the ticks (ms per 1000 ticks), ticks
// seen and ticks dropped. Goals: p99 <= 2 ms, worst <= 10 ms, no drift, none
// dropped. It runs 1000 ticks (about 8.5 minutes); QUILLON_BENCH_TICKS sets
// another count. Run it idle and with the other cores busy.
//
// Counters of BM_ClickToVerdict: median and p99 in ms; goal under 30 ms.
#include "base/errorlog.h"
#include "base/settingsfile.h"
#include "controls/slider.h"
#include "drill/drill.h"
#include "drill/drillrunner.h"
#include "instrument/fretboard.h"
#include "platform/programdir.h"
#include "platform/prompter.h"
#include "shell/controlbar.h"
#include "shell/mainwindow.h"
#include "sound/midichannels.h"
#include "sound/mididevice.h"
#include "sound/midisystem.h"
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
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int MM = 120;
constexpr double TickPeriodMs = 60000.0 / MM;
constexpr int TickChannel = MidiChannel::Metronome;
constexpr int TickNote = TDrillRunner::ExerciseTickNote;

QApplication& application()
{
    static int argc = 1;
    static char name[] = "bench_pacing";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The window keeps its profile and settings in a directory of its own.
    static QTemporaryDir home;
    if (qEnvironmentVariableIsEmpty("QUILLON_HOME"))
        qputenv("QUILLON_HOME", home.path().toLocal8Bit());
    static QApplication app(argc, argv);
    return app;
}

int tickCount()
{
    if (const char* wanted = std::getenv("QUILLON_BENCH_TICKS")) {
        const int ticks = std::atoi(wanted);
        if (ticks > 1)
            return ticks;
    }
    return 1000;
}

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t at = std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5));
    return values[at];
}

// An output that stamps the time of every metronome tick it receives.
class TickClockOutput : public MidiOutput {
public:
    MidiDeviceRecord caps() const override
    {
        MidiDeviceRecord record;
        record.setName("Bench capture");
        record.technology = modSoftwareSynth;
        return record;
    }
    bool open() override { return true; }
    void close() override {}
    bool send(std::uint32_t word) override
    {
        const Clock::time_point now = Clock::now();
        const int status = int(word & 0xFF);
        const int note = int((word >> 8) & 0xFF);
        const int velocity = int((word >> 16) & 0xFF);
        if (status == (0x90 | TickChannel) && note == TickNote && velocity > 0)
            ticks.push_back(now);
        return true;
    }

    std::vector<Clock::time_point> ticks;
};

class TickClockSystem : public MidiSystem {
public:
    int outputCount() override { return 1; }
    bool outputCaps(int id, MidiDeviceRecord& record) override
    {
        if (id != 0)
            return false;
        record = capture.caps();
        return true;
    }
    MidiOutput* output(int id) override { return id == 0 ? &capture : nullptr; }

    TickClockOutput capture;
};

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
    BenchWindow() : m_prompter(false)
    {
        application();
        SetCurrentPrompter(&m_prompter);
        auto system = std::make_unique<TickClockSystem>();
        capture = &system->capture;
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
    TickClockOutput* capture = nullptr;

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

void BM_PacingTicks(benchmark::State& state)
{
    BenchWindow bench;
    TControlBar& bar = *bench.bar;
    TVtrDrill& drill = bench.window->Drill();
    const int wanted = tickCount();
    std::vector<Clock::time_point> ticks;
    for (auto _ : state) {
        bench.capture->ticks.clear();
        bench.capture->ticks.reserve(size_t(wanted) + 16);
        bar.cbDrill->setCurrentIndex(dtPosToNotePacing - 1);
        bar.cb_Tick->setChecked(true);
        bar.slMM->SetByIndex(TSlider::ixPosition, MM);
        bar.BtnStart->click();
        if (!bench.window->DrillRunning() || drill.DrillType != dtPosToNotePacing ||
            drill.TickNote != TickNote) {
            state.SkipWithError("the pacing drill did not start as set up");
            break;
        }
        const int timeoutMs = int(wanted * TickPeriodMs) + 10000;
        runUntil([&] { return int(bench.capture->ticks.size()) >= wanted; }, timeoutMs);
        bar.BtnStop->click();
        ticks = bench.capture->ticks;
    }
    if (ticks.size() < 2) {
        state.SkipWithError("fewer than two ticks were heard");
        return;
    }

    // Each tick against the grid of the first: its slot k and its lateness.
    std::vector<double> lateness;
    std::set<long long> slotsHeard;
    double sumK = 0, sumL = 0, sumKK = 0, sumKL = 0;
    for (const Clock::time_point& tick : ticks) {
        const double at = std::chrono::duration<double, std::milli>(tick - ticks.front()).count();
        const long long k = std::llround(at / TickPeriodMs);
        const double late = at - double(k) * TickPeriodMs;
        slotsHeard.insert(k);
        lateness.push_back(late);
        sumK += double(k);
        sumL += late;
        sumKK += double(k) * double(k);
        sumKL += double(k) * late;
    }
    const double n = double(lateness.size());
    const double spread = n * sumKK - sumK * sumK;
    const double slope = spread > 0 ? (n * sumKL - sumK * sumL) / spread : 0;
    const long long lastSlot = *slotsHeard.rbegin();

    state.counters["ticks"] = n;
    state.counters["dropped"] = double(lastSlot + 1 - static_cast<long long>(slotsHeard.size()));
    state.counters["late_p50_ms"] = percentile(lateness, 0.50);
    state.counters["late_p99_ms"] = percentile(lateness, 0.99);
    state.counters["late_worst_ms"] = *std::max_element(lateness.begin(), lateness.end());
    state.counters["earliest_ms"] = *std::min_element(lateness.begin(), lateness.end());
    state.counters["drift_ms_per_1000"] = slope * 1000.0;
}
BENCHMARK(BM_PacingTicks)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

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

void BM_ClickToVerdict(benchmark::State& state)
{
    BenchWindow bench;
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
