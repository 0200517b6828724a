#include "platform/classes/names.h"

#include "platform/core/text.h"

#include <cstdint>
#include <cstring>

namespace velmora {

namespace {

constexpr std::uint64_t EveryByte = 0x0101010101010101ull;

// The eight bytes with their ASCII lower-case letters made upper case, all at once: a byte's
// top bit is set by the additions exactly when it lies in 'a'..'z'; bytes from 0x80 stay.
std::uint64_t UpperCaseWord(std::uint64_t Word) {
  const std::uint64_t Low = Word & (0x7F * EveryByte);
  const std::uint64_t FromA = Low + (0x80 - 'a') * EveryByte;
  const std::uint64_t PastZ = Low + (0x80 - 'z' - 1) * EveryByte;
  const std::uint64_t Letters = (FromA ^ PastZ) & ~Word & (0x80 * EveryByte);
  return Word ^ (Letters >> 2); // 0x80 >> 2 is the case bit 0x20
}

std::uint64_t Load(const char* At) {
  std::uint64_t Word;
  std::memcpy(&Word, At, sizeof Word);
  return Word;
}

std::uint64_t LoadByte(const char* At, std::size_t Index) {
  return std::uint64_t{static_cast<unsigned char>(At[Index])} << (8 * Index);
}

// Fewer than eight bytes as one word, upper-cased, in at most two loads that may overlap. Each
// load is upper-cased before they are combined, so the same name gives the same word whatever
// the byte order.
std::uint64_t LoadShort(const char* At, std::size_t Count) {
  if (Count >= 4) {
    std::uint32_t First, Last;
    std::memcpy(&First, At, sizeof First);
    std::memcpy(&Last, At + Count - 4, sizeof Last);
    return UpperCaseWord(First) | UpperCaseWord(Last) << (8 * (Count - 4));
  }
  if (Count == 0)
    return 0;
  return UpperCaseWord(LoadByte(At, 0) | LoadByte(At, Count / 2) | LoadByte(At, Count - 1));
}

std::uint64_t Step(std::uint64_t Hash, std::uint64_t Word) {
  Hash = (Hash ^ UpperCaseWord(Word)) * 0x9E3779B97F4A7C15ull;
  return Hash ^ (Hash >> 29);
}

std::uint64_t Finish(std::uint64_t Hash) {
  Hash ^= Hash >> 33;
  Hash *= 0xFF51AFD7ED558CCDull;
  Hash ^= Hash >> 33;
  return Hash;
}

} // namespace

bool SameName(std::string_view A, std::string_view B) noexcept {
  return A.size() == B.size() && (A == B || SameText(A, B));
}

std::size_t NameHash(std::string_view Name) noexcept {
  const std::size_t Size = Name.size();
  std::uint64_t Hash = Size;
  if (Size < sizeof(std::uint64_t))
    return static_cast<std::size_t>(Finish(Step(Hash, LoadShort(Name.data(), Size))));
  std::size_t At = 0;
  for (; At + sizeof(std::uint64_t) <= Size; At += sizeof(std::uint64_t))
    Hash = Step(Hash, Load(Name.data() + At));
  // The last bytes as the word that ends the name, overlapping the one before.
  if (At < Size)
    Hash = Step(Hash, Load(Name.data() + Size - sizeof(std::uint64_t)));
  return static_cast<std::size_t>(Finish(Hash));
}

} // namespace velmora
