#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace velmora {

struct TGUID {
  std::uint32_t D1 = 0;
  std::uint16_t D2 = 0;
  std::uint16_t D3 = 0;
  std::array<std::uint8_t, 8> D4{};
};

// A new random (version 4) GUID from the operating system's random source; none when the
// source fails, so the caller reports it.
std::optional<TGUID> CreateGUID();

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" with upper-case hexadecimal digits.
std::string GUIDToString(const TGUID& Guid);

} // namespace velmora
