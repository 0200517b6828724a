/*
 * Turns readable pieces into raw bytes that tests join by plain concatenation; DataFile then wraps
 * the joined records in a header.
 */
#include "stream_bytes.h"

#include <string>

namespace velmora::streaming_test {

std::string Hex(std::string_view Pairs) {
  std::string Bytes;
  for (std::size_t I = 0; I < Pairs.size();) {
    if (Pairs[I] == ' ') {
      ++I;
      continue;
    }
    Bytes += static_cast<char>(std::stoi(std::string(Pairs.substr(I, 2)), nullptr, 16));
    I += 2;
  }
  return Bytes;
}

std::string Short(std::string_view Text) {
  // The length must fit in one byte, so Text may have at most 255 bytes. Shelf.B1 starts with 08.
  return static_cast<char>(Text.size()) + std::string(Text);
}

std::string DataFile(std::string_view ResourceName, std::string_view Records) {
  std::string Stream = "TPF0" + std::string(Records);
  std::string Bytes = Hex("FF 0A 00") + std::string(ResourceName) + '\0' + Hex("30 10");
  // The size, which includes the four bytes of TPF0, goes out lowest byte first: 300 becomes 2C 01
  // 00 00.
  for (int Shift = 0; Shift < 32; Shift += 8)
    Bytes += static_cast<char>((Stream.size() >> Shift) & 0xFF);
  return Bytes + Stream;
}

} // namespace velmora::streaming_test
