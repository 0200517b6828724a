#pragma once

// Reading and writing single UTF-8 sequences, the one place that knows their bit layout. Inline,
// because the text conversions of the load run them for every character.

#include <cstddef>
#include <string>
#include <string_view>

namespace velmora {

// A code point read from UTF-8 and the number of bytes it took; Length 0 when the bytes there
// are no well-formed sequence.
struct TUtf8Char {
  char32_t CodePoint = 0;
  std::size_t Length = 0;
};

// Whether Byte continues a sequence rather than starting a character.
inline bool IsUtf8Continuation(char Byte) {
  return (static_cast<unsigned char>(Byte) & 0xC0) == 0x80;
}

// The sequence starting at Text[At]: one to four bytes, no overlong form, nothing beyond
// U+10FFFF. Surrogates are let through (the text codec's escapes are lone surrogates); At at or
// past the end reads as malformed.
inline TUtf8Char ReadUtf8(std::string_view Text, std::size_t At) {
  if (At >= Text.size())
    return {};
  const auto* Bytes = reinterpret_cast<const unsigned char*>(Text.data()) + At;
  const std::size_t Left = Text.size() - At;
  const unsigned char Lead = Bytes[0];
  if (Lead < 0x80)
    return {Lead, 1};
  std::size_t Length;
  char32_t CodePoint, Minimum;
  if (Lead >= 0xC2 && Lead <= 0xDF) {
    Length = 2, CodePoint = Lead & 0x1F, Minimum = 0x80;
  } else if (Lead >= 0xE0 && Lead <= 0xEF) {
    Length = 3, CodePoint = Lead & 0x0F, Minimum = 0x800;
  } else if (Lead >= 0xF0 && Lead <= 0xF4) {
    Length = 4, CodePoint = Lead & 0x07, Minimum = 0x10000;
  } else {
    return {};
  }
  if (Left < Length)
    return {};
  for (std::size_t I = 1; I < Length; ++I) {
    if ((Bytes[I] & 0xC0) != 0x80)
      return {};
    CodePoint = CodePoint << 6 | (Bytes[I] & 0x3F);
  }
  if (CodePoint < Minimum || CodePoint > 0x10FFFF)
    return {};
  return {CodePoint, Length};
}

// The number of bytes WriteUtf8 writes for CodePoint.
inline std::size_t Utf8Length(char32_t CodePoint) {
  return CodePoint < 0x80 ? 1 : CodePoint < 0x800 ? 2 : CodePoint < 0x10000 ? 3 : 4;
}

// Writes CodePoint (at most U+10FFFF; lone surrogates included) as UTF-8 at Dest, which has room
// for Utf8Length(CodePoint) bytes, and returns the end.
inline char* WriteUtf8(char* Dest, char32_t CodePoint) {
  if (CodePoint < 0x80) {
    *Dest++ = static_cast<char>(CodePoint);
  } else if (CodePoint < 0x800) {
    *Dest++ = static_cast<char>(0xC0 | (CodePoint >> 6));
    *Dest++ = static_cast<char>(0x80 | (CodePoint & 0x3F));
  } else if (CodePoint < 0x10000) {
    *Dest++ = static_cast<char>(0xE0 | (CodePoint >> 12));
    *Dest++ = static_cast<char>(0x80 | ((CodePoint >> 6) & 0x3F));
    *Dest++ = static_cast<char>(0x80 | (CodePoint & 0x3F));
  } else {
    *Dest++ = static_cast<char>(0xF0 | (CodePoint >> 18));
    *Dest++ = static_cast<char>(0x80 | ((CodePoint >> 12) & 0x3F));
    *Dest++ = static_cast<char>(0x80 | ((CodePoint >> 6) & 0x3F));
    *Dest++ = static_cast<char>(0x80 | (CodePoint & 0x3F));
  }
  return Dest;
}

// CodePoint as UTF-8 appended to Out.
inline void AppendUtf8(std::string& Out, char32_t CodePoint) {
  char Bytes[4];
  Out.append(Bytes, WriteUtf8(Bytes, CodePoint));
}

} // namespace velmora
