// The message pump called back to back, as the reduction calls it once per pixel.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "Forms.h"

namespace {

void BM_ProcessMessagesBackToBack(benchmark::State& State) {
    Application->ProcessMessages();
    for (auto _ : State) Application->ProcessMessages();
}
BENCHMARK(BM_ProcessMessagesBackToBack);

// The floor: one read of the steady clock.
void BM_SteadyClockRead(benchmark::State& State) {
    for (auto _ : State) benchmark::DoNotOptimize(std::chrono::steady_clock::now());
}
BENCHMARK(BM_SteadyClockRead);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // A direct measure over ten million calls, for the ratio line.
    const int calls = 10000000;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; ++i) Application->ProcessMessages();
    const double ns =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / calls;
    std::printf("RATIO ProcessMessages back to back: %.2f ns per call (budget 1000 ns): %.4f of the budget\n",
                ns, ns / 1000.0);
    benchmark::Shutdown();
    return 0;
}
