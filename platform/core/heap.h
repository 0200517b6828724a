#pragma once

namespace velmora {

// Sets the C heap up for the program's data, before the first library is built: trees of very
// many small blocks that are built together and freed together. Each program calls it first.
void ConfigureHeap();

} // namespace velmora
