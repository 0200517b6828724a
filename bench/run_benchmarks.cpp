/*
 * Runs Google Benchmark after setting up the heap; an argument the library does not recognise ends
 * the run with status 1.
 */
#include "bench/run_benchmarks.h"

#include "platform/core/heap.h"

#include <benchmark/benchmark.h>

namespace velmora {

int RunBenchmarks(int argc, char** argv) {
  ConfigureHeap();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

} // namespace velmora
