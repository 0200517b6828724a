#pragma once

#include <cstddef>
#include <string_view>

namespace velmora {

// Names as the lookup tables compare them: ignoring the case of ASCII letters only, as SameText
// does, but hashed a word at a time and with the usual exact match tried first.
bool SameName(std::string_view A, std::string_view B) noexcept;
// Agrees with SameName: names that are the same get the same hash. All bits are mixed, so a
// table may take its slot from the low bits.
std::size_t NameHash(std::string_view Name) noexcept;

// The two as the hash and the equality of a standard container keyed by names.
struct TNameHasher {
  using is_transparent = void; // lookups by string_view need no temporary string
  std::size_t operator()(std::string_view Name) const noexcept { return NameHash(Name); }
};
struct TNameEqual {
  using is_transparent = void;
  bool operator()(std::string_view A, std::string_view B) const noexcept { return SameName(A, B); }
};

} // namespace velmora
