#pragma once

// Builders for the bytes of hand-made streams, so that a test reads like the format's tables.

#include <cstdint>
#include <string>
#include <string_view>

namespace velmora::streaming_test {

// Bytes from hexadecimal pairs separated by blanks: "FF 0A 00".
std::string Hex(std::string_view Pairs);
// A short string: its length byte, then the text.
std::string Short(std::string_view Text);
// A data file: the resource header for that resource name, then "TPF0" and the record bytes.
std::string DataFile(std::string_view ResourceName, std::string_view Records);

} // namespace velmora::streaming_test
