#pragma once

#include <atomic>
#include <cstddef>
#include <thread>

namespace velmora {

// Sets the C heap up for the program's data, before the first library is built: trees of very
// many small blocks that are built together and freed together. Each program calls it first.
void ConfigureHeap();

// Gives memory to the next Bytes of the configured heap on a helper thread for its lifetime, so
// that the pages a load is about to fill are cleared beside it instead of when the load first
// touches them. The heap's content is not touched. Does nothing without a configured heap or
// where the system cannot do it; the destructor waits for the helper.
class THeapPrefault {
public:
  explicit THeapPrefault(std::size_t Bytes);
  ~THeapPrefault();
  THeapPrefault(const THeapPrefault&) = delete;
  THeapPrefault& operator=(const THeapPrefault&) = delete;

private:
  std::atomic<bool> FStopping = false;
  std::thread FHelper;
};

} // namespace velmora
