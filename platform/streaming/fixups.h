#pragma once

#include <cstddef>
#include <string_view>

namespace velmora {

class TComponent;

// The process-wide list of pending global references (owner name "." name) read from streams.
// Drops the entries whose reading root is Root; with a name, only those that refer to a
// component owned by a root of that name.
void RemoveFixupReferences(TComponent* Root, std::string_view Name = {});

// The number of global references waiting for their root.
std::size_t PendingReferenceCount();

} // namespace velmora
