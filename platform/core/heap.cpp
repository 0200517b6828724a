#include "platform/core/heap.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

namespace velmora {

namespace {

// The heap the program reserves at once: the reference library needs about 80 MiB at its
// peak, four times that library about 320 MiB. Only what is used is ever given memory.
constexpr std::size_t HeapReserve = std::size_t{512} << 20;
constexpr std::uintptr_t HugePage = std::uintptr_t{2} << 20;
// Blocks from this size up are mapped on their own. glibc would raise its threshold to this
// by itself as mapped blocks are freed, but not once the heap has been configured.
constexpr std::size_t MmapThreshold = std::size_t{32} << 20;

// glibc's own settings, which the plain heap keeps.
constexpr int PlainTopPad = 128 * 1024;
constexpr int PlainTrimThreshold = 128 * 1024;

// Whether the process may take the reserve's address space at all: under a limit (ulimit -v)
// below it, a heap that asks for the reserve at every growth fails every growth.
bool ReserveFits() {
  void* Probe =
      mmap(nullptr, HeapReserve, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (Probe == MAP_FAILED)
    return false;
  munmap(Probe, HeapReserve);
  return true;
}

void KeepPlainHeap() {
  mallopt(M_TOP_PAD, PlainTopPad);
  mallopt(M_TRIM_THRESHOLD, PlainTrimThreshold);
}

// Grows the heap by its reserve in one step and asks the system to back it with huge pages:
// a library is hundreds of thousands of small blocks spread over all of it, and with 4 KiB
// pages building it costs tens of thousands of page faults and walking it misses the
// address-translation caches. Does nothing where the heap is not glibc's, and keeps
// the plain heap where the reserve cannot be had.
void ReserveHugePageHeap() {
  if (!ReserveFits())
    return;
  // The reserve comes with the next growth of the heap; nothing is handed back to the system
  // later, so the heap stays one region of huge pages.
  if (mallopt(M_TOP_PAD, static_cast<int>(HeapReserve)) == 0 ||
      mallopt(M_TRIM_THRESHOLD, static_cast<int>(HeapReserve)) == 0) {
    KeepPlainHeap();
    return;
  }
  // A block larger than the free top of the heap makes it grow now.
  const auto Before = reinterpret_cast<std::uintptr_t>(sbrk(0));
  const std::size_t Grow = mallinfo2().keepcost + 4096;
  void* Block = std::malloc(Grow);
  const auto After = reinterpret_cast<std::uintptr_t>(sbrk(0));
  if (!Block || After - Before < HeapReserve) {
    // The heap could not grow by the reserve in place (its block came from elsewhere).
    std::free(Block);
    KeepPlainHeap();
    return;
  }
  mallopt(M_MMAP_THRESHOLD, static_cast<int>(MmapThreshold));
  const auto Start = (reinterpret_cast<std::uintptr_t>(Block) + HugePage - 1) & ~(HugePage - 1);
  const auto End = After & ~(HugePage - 1);
  std::free(Block);
  if (End > Start)
    madvise(reinterpret_cast<void*>(Start), End - Start, MADV_HUGEPAGE);
}

} // namespace

void ConfigureHeap() {
  // glibc's fast bins keep freed small blocks apart and coalesce them later, in passes that
  // visit them in no useful order; freeing a library of a hundred thousand books then spends
  // most of its time on cache misses. Without them a block is coalesced as it is freed, next to
  // the blocks freed just before it: a library is freed in the order it was built.
  mallopt(M_MXFAST, 0);
  ReserveHugePageHeap();
}

} // namespace velmora
