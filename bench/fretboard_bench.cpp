// Fretboard drawing costs: a full board paint at the form's size and at a
// wide screen's, one mark drawn and erased, and the hit test of a click.
#include "instrument/fretboard.h"

#include <QApplication>
#include <QColor>
#include <QImage>

#include <benchmark/benchmark.h>

namespace {

// Builds the one QApplication on the first call and returns it on every later call;
// QT_QPA_PLATFORM is set to offscreen before the static is constructed, unless the environment
// already names a platform, because Qt reads it when the application is made.
QApplication& application()
{
    static int argc = 1;
    static char name[] = "bench_fretboard";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

// Produces a patterned 800 by 200 picture for the board, for example pixel (0,0) is qRgb(90,50,30)
// and pixel (13,1) is qRgb(106,51,30).
QImage wood()
{
    QImage picture(800, 200, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(90 + (x + 3 * y) % 40, 50 + y % 20, 30));
    return picture;
}

// Gives every fretboard benchmark the same board: wood, shadows, area frets 3 to 9, and five marks
// from f = 0, 3, 6, 9, 12, landing on strings 1, 4, 1, 4, 1 with codes 28, 31, 34, 37, 28.
void setUpBoard(TVGuitar& guitar, int width, int height)
{
    guitar.resize(width, height);
    guitar.SetWoodPicture(wood());
    guitar.SetFlag(GuitarModel::flStringShadows, true);
    guitar.SetFlag(GuitarModel::flShowArea, true);
    guitar.SetOption(GuitarModel::opFromFret, 3);
    guitar.SetOption(GuitarModel::opToFret, 9);
    for (int f = 0; f <= 12; f += 3)
        guitar.SetMarkAt(1 + f % 6, f, 28 + f % 12);
}

void BM_FullPaint(benchmark::State& state)
{
    application();
    TVGuitar guitar;
    // The two arguments are the width and the height, taken from the Args pairs below.
    setUpBoard(guitar, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        guitar.Paint();
        benchmark::DoNotOptimize(guitar.Screen().constBits());
    }
}
BENCHMARK(BM_FullPaint)
    ->Args({889, 157})
    ->Args({1920, 300})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true); // mean, median, spread

void BM_MarkDrawnAndErased(benchmark::State& state)
{
    application();
    TVGuitar guitar;
    setUpBoard(guitar, 889, 157);
    // Render runs once before the loop, so its cost stays outside the timed part.
    guitar.Render();
    const int code = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // Each iteration sets the mark at string 3, fret 5 to the argument's code and then back to
        // 0, so every iteration starts from the same place value.
        guitar.SetMarkAt(3, 5, code);
        guitar.SetMarkAt(3, 5, 0);
    }
}
BENCHMARK(BM_MarkDrawnAndErased)
    ->Arg(13)
    ->Arg(40)
    ->Arg(22)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_HitTest(benchmark::State& state)
{
    application();
    TVGuitar guitar;
    setUpBoard(guitar, 889, 157);
    guitar.Render();
    // The worst case: a point past the last fret, after every place was tried.
    const QPoint point(static_cast<int>(state.range(0)), 70);
    for (auto _ : state)
        benchmark::DoNotOptimize(guitar.HitTest(point));
}
BENCHMARK(BM_HitTest)
    ->Arg(20)
    ->Arg(880)
    ->Unit(benchmark::kNanosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace
