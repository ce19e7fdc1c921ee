// Question choice and the instrument's note layout: both run on every
// question, so they must stay far below a millisecond.
#include "drill/drill.h"
#include "instrument/guitarmodel.h"

#include <benchmark/benchmark.h>

namespace {

void chooseQuestion(benchmark::State& state, TDrillType type, int keyItem)
{
    GuitarModel guitar;
    TVtrDrill drill(guitar);
    drill.Seed(1);
    drill.DrillType = type;
    drill.SetKeyMode(keyItem, false);
    drill.FromString = 1;
    drill.ToString = 6;
    drill.FromFret = 0;
    drill.ToFret = 12;
    for (auto _ : state) {
        drill.ChooseQuestion();
        benchmark::DoNotOptimize(drill.QNote);
    }
}

void BM_ChooseQuestionChromatic(benchmark::State& state)
{
    chooseQuestion(state, dtPosToNote, 0);
}
BENCHMARK(BM_ChooseQuestionChromatic);

void BM_ChooseQuestionInKey(benchmark::State& state)
{
    chooseQuestion(state, dtNoteToPos, 2);
}
BENCHMARK(BM_ChooseQuestionInKey);

void BM_LayoutNotes(benchmark::State& state)
{
    GuitarModel guitar;
    for (auto _ : state) {
        guitar.LayoutNotes();
        benchmark::DoNotOptimize(guitar.NoteAt(6, 0));
    }
}
BENCHMARK(BM_LayoutNotes);

}  // namespace
