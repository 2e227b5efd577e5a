#pragma once

// Heap allocations counted for the benchmarks: AllocationCount.cpp replaces the global operator
// new and delete of a benchmark program, and AllocationCounter reports the allocations made per
// iteration of the timed loop as the counter "allocs/iter".

#include <benchmark/benchmark.h>

namespace tarv::bench {

// Allocations made by this program so far.
long long AllocationsSoFar();

class AllocationCounter {
public:
    explicit AllocationCounter(benchmark::State& state)
        : State_(state), Start_(AllocationsSoFar()) {}
    ~AllocationCounter() {
        const double made = static_cast<double>(AllocationsSoFar() - Start_);
        State_.counters["allocs/iter"] =
            State_.iterations() == 0 ? 0.0 : made / static_cast<double>(State_.iterations());
    }
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

private:
    benchmark::State& State_;
    long long Start_;
};

} // namespace tarv::bench
