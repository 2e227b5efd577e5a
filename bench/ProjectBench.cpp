// The project file and the compiler on a full project: eight banks of designed waveforms. Opening
// a project and exporting it (read, then compile) is what tarvc compile and the Designer's Open
// followed by an export do.
#include "DesignDoc.h"
#include "SampleDesign.h"

#include "AllocationCount.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace tarv {
namespace {

using bench::AllocationCounter;

// The project file of the full sample design, made once.
const std::vector<std::uint8_t>& FullProject() {
    static const std::vector<std::uint8_t> bytes = [] {
        TDesignDoc doc;
        BuildSampleDesign(doc, {.Banks = 8});
        return doc.ProjectBytes();
    }();
    return bytes;
}

// A document started as the program starts, with the full project read.
void OpenFullProject(TDesignDoc& doc) {
    doc.FirstShow();
    doc.ReadProjectBytes(FullProject());
}

void SetProjectCounters(benchmark::State& state) {
    state.counters["project_bytes"] = static_cast<double>(FullProject().size());
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(FullProject().size()));
}

void BM_ReadProject(benchmark::State& state) {
    TDesignDoc doc;
    OpenFullProject(doc);
    AllocationCounter allocations(state);
    for (auto _ : state) {
        doc.ReadProjectBytes(FullProject());
        benchmark::DoNotOptimize(doc.BankMgr().GetCurrentBank());
    }
    SetProjectCounters(state);
}
BENCHMARK(BM_ReadProject);

void BM_CompileProject(benchmark::State& state) {
    TDesignDoc doc;
    OpenFullProject(doc);
    if (!doc.CompileImage().Ok()) {
        state.SkipWithError("the sample project must compile");
        return;
    }
    AllocationCounter allocations(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(doc.CompileImage().Ok());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CompileProject);

// The target: opening the project and compiling it within 100 microseconds.
void BM_ReadAndCompileProject(benchmark::State& state) {
    TDesignDoc doc;
    OpenFullProject(doc);
    AllocationCounter allocations(state);
    for (auto _ : state) {
        doc.ReadProjectBytes(FullProject());
        benchmark::DoNotOptimize(doc.CompileImage().Ok());
        benchmark::ClobberMemory();
    }
    SetProjectCounters(state);
}
BENCHMARK(BM_ReadAndCompileProject);

void BM_WriteProject(benchmark::State& state) {
    TDesignDoc doc;
    OpenFullProject(doc);
    AllocationCounter allocations(state);
    for (auto _ : state) {
        std::vector<std::uint8_t> bytes = doc.ProjectBytes();
        benchmark::DoNotOptimize(bytes.data());
    }
    SetProjectCounters(state);
}
BENCHMARK(BM_WriteProject);

} // namespace
} // namespace tarv

BENCHMARK_MAIN();
