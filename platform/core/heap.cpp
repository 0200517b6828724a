#include "platform/core/heap.h"

#include <malloc.h>

namespace velmora {

void ConfigureHeap() {
  // glibc's fast bins keep freed small blocks apart and coalesce them later, in passes that
  // visit them in no useful order; freeing a library of a hundred thousand books then spends
  // most of its time on cache misses. Without them a block is coalesced as it is freed, next to
  // the blocks freed just before it: a library is freed in the order it was built.
  mallopt(M_MXFAST, 0);
}

} // namespace velmora
