// State derivation on the editor's hot path: DeriveStates runs on every mouse move of a drag.
#include "WformBankMgr.h"

#include "AllocationCount.h"
#include "ModelTestUtil.h"

#include <benchmark/benchmark.h>

namespace tarv {
namespace {

using bench::AllocationCounter;
using test::PopulateBusy;

void BM_DeriveStates_EightPositions(benchmark::State& state) {
    TWform wf;
    PopulateBusy(wf);
    if (wf.CountPositions() != 8) {
        state.SkipWithError("fixture must have eight positions");
        return;
    }
    AllocationCounter allocations(state);
    for (auto _ : state) {
        wf.DeriveStates();
        benchmark::DoNotOptimize(wf.States().back()->Left);
    }
}
BENCHMARK(BM_DeriveStates_EightPositions);

// A drag: the last point moves between two free columns on each step; the number of positions
// stays at eight.
void BM_DeriveStates_DragBetweenFreeColumns(benchmark::State& state) {
    TWform wf;
    TActPt* moving = PopulateBusy(wf);
    int step = 0;
    AllocationCounter allocations(state);
    for (auto _ : state) {
        wf.MoveActPt(*moving, ApLeft((step++ & 1) != 0 ? 12 : 14));
        wf.DeriveStates();
        benchmark::DoNotOptimize(wf.States().back()->Left);
    }
}
BENCHMARK(BM_DeriveStates_DragBetweenFreeColumns);

// A drag that merges the point into another position and splits it out again: a state panel is
// destroyed and created on every step.
void BM_DeriveStates_DragMergeSplit(benchmark::State& state) {
    TWform wf;
    TActPt* moving = PopulateBusy(wf);
    int step = 0;
    AllocationCounter allocations(state);
    for (auto _ : state) {
        wf.MoveActPt(*moving, ApLeft((step++ & 1) != 0 ? 12 : 9));
        wf.DeriveStates();
        benchmark::DoNotOptimize(wf.States().back()->Left);
    }
}
BENCHMARK(BM_DeriveStates_DragMergeSplit);

// Every waveform of every bank populated and derived, as after reading a full project.
void BM_DeriveStates_AllWaveforms(benchmark::State& state) {
    TWformBankMgr mgr;
    for (int b = 0; b < BankCount; ++b) {
        for (int w = 0; w < WformsPerBank; ++w) {
            PopulateBusy(mgr.Wform(b, w));
        }
    }
    AllocationCounter allocations(state);
    for (auto _ : state) {
        for (int b = 0; b < BankCount; ++b) {
            for (int w = 0; w < WformsPerBank; ++w) {
                mgr.Wform(b, w).DeriveStates();
            }
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * BankCount * WformsPerBank);
}
BENCHMARK(BM_DeriveStates_AllWaveforms);

} // namespace
} // namespace tarv

BENCHMARK_MAIN();
