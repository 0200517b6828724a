/*
 * Builds random GUIDs from 16 bytes of kernel randomness and prints them. CreateGUID takes all its
 * bytes from ReadSystemRandom or returns none, then overwrites the six bits that mark version and
 * variant, leaving 122 random.
 */
#include "platform/core/guid.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

namespace velmora {

namespace {

// Fills the buffer from the kernel's random source; false when it cannot.
bool ReadSystemRandom(std::uint8_t* Buffer, std::size_t Size) {
  // Counts the bytes filled so far by either source, so short reads continue where they stopped
  // and the device only supplies the rest.
  std::size_t Done = 0;
  while (Done < Size) {
    ssize_t Got = getrandom(Buffer + Done, Size - Done, 0);
    if (Got > 0) {
      Done += static_cast<std::size_t>(Got);
    } else if (Got < 0 && errno == EINTR) {
      continue;
    } else if (Got < 0 && errno == ENOSYS) {
      break; // an old kernel: fall back to the device
    } else {
      return false;
    }
  }
  if (Done == Size)
    return true;
  int Device = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
  if (Device < 0)
    return false;
  while (Done < Size) {
    ssize_t Got = read(Device, Buffer + Done, Size - Done);
    if (Got > 0)
      Done += static_cast<std::size_t>(Got);
    else if (!(Got < 0 && errno == EINTR))
      break;
  }
  close(Device);
  // The device loop also ends on an error or end of file, so a partly filled buffer has to count
  // as failure.
  return Done == Size;
}

} // namespace

std::optional<TGUID> CreateGUID() {
  std::uint8_t Bytes[16];
  if (!ReadSystemRandom(Bytes, sizeof Bytes))
    return std::nullopt;
  TGUID Guid;
  // The first byte is widened before the shift; as a plain int, 0x80 or more moved up by 24 would
  // reach the sign bit.
  Guid.D1 = static_cast<std::uint32_t>(Bytes[0]) << 24 | Bytes[1] << 16 | Bytes[2] << 8 | Bytes[3];
  Guid.D2 = static_cast<std::uint16_t>(Bytes[4] << 8 | Bytes[5]);
  // The top four bits are replaced: 0xABCD becomes 0x4BCD.
  Guid.D3 = static_cast<std::uint16_t>((Bytes[6] << 8 | Bytes[7]) & 0x0FFF) | 0x4000; // version 4
  for (int I = 0; I < 8; ++I)
    Guid.D4[I] = Bytes[8 + I];
  // The top two bits become 10, so 0xFF turns into 0xBF and the fourth group starts with 8, 9, A
  // or B.
  Guid.D4[0] = static_cast<std::uint8_t>((Guid.D4[0] & 0x3F) | 0x80); // the standard variant
  return Guid;
}

std::string GUIDToString(const TGUID& Guid) {
  // 32 digits, 4 hyphens, 2 braces and the terminating null.
  char Text[39];
  std::snprintf(Text, sizeof Text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                static_cast<unsigned>(Guid.D1), Guid.D2, Guid.D3, Guid.D4[0], Guid.D4[1],
                Guid.D4[2], Guid.D4[3], Guid.D4[4], Guid.D4[5], Guid.D4[6], Guid.D4[7]);
  return Text;
}

} // namespace velmora
