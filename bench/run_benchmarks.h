#pragma once

namespace velmora {

// Sets the heap up as the programs do, then runs the benchmarks the command line selects; the
// exit status of a benchmark program.
int RunBenchmarks(int argc, char** argv);

} // namespace velmora
