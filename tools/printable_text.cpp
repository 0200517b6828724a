/*
 * Escapes bytes in one left-to-right pass over the text; whatever is neither a control nor a
 * backslash, other UTF-8 sequences included, is copied as it stands.
 */
#include "tools/printable_text.h"

namespace velmora {

namespace {

constexpr char HexDigits[] = "0123456789abcdef";

// High half first, always two digits: 0x1B gives "1b" and 0x07 gives "07".
void AppendHex(std::string& Out, unsigned char Byte) {
  Out += HexDigits[Byte >> 4];
  Out += HexDigits[Byte & 0xF];
}

} // namespace

std::string Printable(std::string_view Text) {
  std::string Out;
  Out.reserve(Text.size());
  for (std::size_t I = 0; I < Text.size(); ++I) {
    const auto Byte = static_cast<unsigned char>(Text[I]);
    if (Byte < 0x20 || Byte == 0x7F) {
      Out += "\\x";
      AppendHex(Out, Byte);
    } else if (Byte == '\\') {
      // Doubled, so that a backslash stored in the text cannot be mistaken for the start of an
      // escape.
      Out += "\\\\";
    } else if (Byte == 0xC2 && I + 1 < Text.size() &&
               static_cast<unsigned char>(Text[I + 1]) >= 0x80 &&
               static_cast<unsigned char>(Text[I + 1]) <= 0x9F) {
      // U+0080 to U+009F, the C1 controls, in UTF-8.
      Out += "\\u00";
      AppendHex(Out, static_cast<unsigned char>(Text[++I]));
    } else {
      Out += Text[I];
    }
  }
  return Out;
}

} // namespace velmora
