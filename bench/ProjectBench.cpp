// The project file and the compiler on a full project: eight banks of designed waveforms. Opening
// a project and exporting it (read, then compile) is what tarvc compile and the Designer's Open
// followed by an export do.
#include "DesignDoc.h"
#include "SampleDesign.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

// Counts heap allocations, so that each benchmark can report how many one iteration makes.
namespace {
std::atomic<long long> Allocations{0};
}

void* operator new(std::size_t size) {
    Allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace tarv {
namespace {

class AllocationCounter {
public:
    explicit AllocationCounter(benchmark::State& state) : State_(state), Start_(Allocations) {}
    ~AllocationCounter() {
        const double made = static_cast<double>(Allocations - Start_);
        State_.counters["allocs/iter"] =
            State_.iterations() == 0 ? 0.0 : made / static_cast<double>(State_.iterations());
    }

private:
    benchmark::State& State_;
    long long Start_;
};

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
