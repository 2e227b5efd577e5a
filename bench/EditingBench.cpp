// The editing session on the editor's hot path: a drag step (one mouse move) and a release (the
// derivation that follows), on a full waveform.
#include "WformEditSession.h"

#include "AllocationCount.h"
#include "ModelTestUtil.h"

#include <benchmark/benchmark.h>

namespace tarv {
namespace {

using bench::AllocationCounter;
using test::PopulateBusy;

constexpr int X(int column) {
    return ApLeft(column) + StateLeftOffset;
}

// One mouse move of a drag: the point follows to the next column and the read-outs follow it.
void BM_EditSession_DragStep(benchmark::State& state) {
    TWform wf;
    TActPt* moving = PopulateBusy(wf);
    TWformEditSession session;
    session.Bind(&wf);
    session.PressPoint(*moving);
    int step = 0;
    AllocationCounter allocations(state);
    for (auto _ : state) {
        TEditOutcome out = session.Move(X((step++ & 1) != 0 ? 12 : 14));
        benchmark::DoNotOptimize(out.Readout.DeltaTCycles);
    }
}
BENCHMARK(BM_EditSession_DragStep);

// A whole drag to a free column and back: press, move, release (derivation and IDLE rules).
void BM_EditSession_DragRelease(benchmark::State& state) {
    TWform wf;
    TActPt* moving = PopulateBusy(wf);
    TWformEditSession session;
    session.Bind(&wf);
    int step = 0;
    AllocationCounter allocations(state);
    for (auto _ : state) {
        const int column = (step++ & 1) != 0 ? 12 : 14;
        session.PressPoint(*moving);
        session.Move(X(column));
        TEditOutcome out = session.Release(X(column));
        benchmark::DoNotOptimize(out.StatesChanged);
    }
}
BENCHMARK(BM_EditSession_DragRelease);

// Placing a point in a used column (no new state: the waveform is full) and deleting it again.
void BM_EditSession_PlaceAndDelete(benchmark::State& state) {
    TWform wf;
    PopulateBusy(wf);
    TWformEditSession session;
    session.Bind(&wf);
    const TWformBand& band = wf.Band(FirstCtrlBand + 3);
    AllocationCounter allocations(state);
    for (auto _ : state) {
        session.PressBand(band.Index(), X(9));
        session.Move(X(9));
        session.Release(X(9));
        TActPt* placed = band.RightMost();
        if (placed->Column() != 9) {
            state.SkipWithError("the point was not placed");
            return;
        }
        TEditOutcome out = session.DeleteActPt(*placed, true);
        benchmark::DoNotOptimize(out.StatesChanged);
    }
}
BENCHMARK(BM_EditSession_PlaceAndDelete);

} // namespace
} // namespace tarv

BENCHMARK_MAIN();
