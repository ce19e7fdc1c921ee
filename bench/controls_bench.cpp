// Drawing costs of the staff and the piano keyboard, painted offscreen.
// Each benchmark repeats and reports the median of its runs.
#include "controls/pianokeyboard.h"
#include "notation/singlestaff.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

void ensureApplication()
{
    static int argc = 1;
    static char name[] = "bench_controls";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static QApplication app(argc, argv);
    }
}

void BM_StaffFullRepaint(benchmark::State& state)
{
    ensureApplication();
    TSingleStaff staff;
    staff.resize(130, 185);
    staff.SetBgColor(QColor(255, 255, 245));
    for (int note : {52, 61, 70})
        staff.AddNote(note, note == 70);
    QImage image;
    for (auto _ : state) {
        staff.RenderTo(image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_StaffFullRepaint)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

void BM_StaffQuestionCycle(benchmark::State& state)
{
    // What the drill does at every question: clear, then add one note.
    ensureApplication();
    TSingleStaff staff;
    staff.resize(130, 185);
    staff.Picture();
    int note = 48;
    for (auto _ : state) {
        staff.ClearNotes();
        staff.AddNoteUnique(note, false);
        note = note == 84 ? 48 : note + 1;
    }
}
BENCHMARK(BM_StaffQuestionCycle)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

void BM_KeyboardHoverChange(benchmark::State& state)
{
    ensureApplication();
    TVKeyboard keyboard;
    keyboard.SetKeyLow(48);
    keyboard.SetKeyHigh(71);
    keyboard.resize(353, 99);
    keyboard.SetShowNoteName(state.range(0) != 0);
    keyboard.Picture();
    bool left = false;
    for (auto _ : state) {
        // Alternate a white and a black key so both repaint paths run.
        keyboard.PointerAt(left ? 20 : 40, left ? 80 : 20);
        left = !left;
    }
}
BENCHMARK(BM_KeyboardHoverChange)
    ->Arg(0)
    ->Arg(1)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

void BM_KeyboardFullPaint(benchmark::State& state)
{
    ensureApplication();
    TVKeyboard keyboard;
    keyboard.SetKeyLow(48);
    keyboard.SetKeyHigh(71);
    keyboard.SetShowNoteName(true);
    int width = 353;
    for (auto _ : state) {
        width = width == 353 ? 354 : 353; // a resize forces the full paint
        keyboard.resize(width, 99);
        benchmark::DoNotOptimize(keyboard.Picture().constBits());
    }
}
BENCHMARK(BM_KeyboardFullPaint)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

} // namespace
