#pragma once

#include <string>
#include <string_view>

namespace velmora {

// Conversion between the in-memory UTF-8 and code page 932 of the data files.
//
// Decoding never fails: a byte that does not start a valid code page 932 character becomes a
// private escape code point (U+DC80 + byte, as a lone surrogate in UTF-8) that encodes back to
// that same byte, so a file from elsewhere survives a round trip.
std::string Cp932ToUtf8(std::string_view Cp932);
// The same appended to Out.
void AppendCp932AsUtf8(std::string_view Cp932, std::string& Out);
// The byte that the escape code point at Text[At] stands for; -1 when no escape starts there.
int EscapedByteAt(std::string_view Text, std::size_t At = 0);

// Whether every byte of Text is ASCII, which both encodings hold alike.
bool IsAscii(std::string_view Text);

// Encoding raises EEncodingError naming the text when code page 932 cannot hold a character
// of it (or the UTF-8 itself is malformed).
std::string Utf8ToCp932(std::string_view Utf8);
// The same without an allocation of its own: ASCII text is its own code page 932 and comes back
// as Utf8 itself; other text is encoded into Buffer, whose capacity is reused. The view lasts
// until Utf8 or Buffer changes.
std::string_view Utf8ToCp932(std::string_view Utf8, std::string& Buffer);

// Text as a write to code page 932 and a read back give it: each character the code page holds
// under another code point takes that one (the wave dash U+301C comes back as the fullwidth
// tilde U+FF5E, the minus sign U+2212 as the fullwidth hyphen-minus U+FF0D, the em dash U+2014
// as the horizontal bar U+2015, and so on). Characters the code page cannot hold, the yen sign
// among them, stay as they are for the write to refuse.
std::string Cp932ReadBackForm(std::string_view Utf8);

// ASCII letters a-z turned to A-Z; other bytes unchanged.
std::string UpperCaseAscii(std::string_view Text);

// Comparison ignoring the case of the ASCII letters only, as names are compared.
bool SameText(std::string_view A, std::string_view B);

// A hash that agrees with SameText, for name indexes.
struct CaseInsensitiveHash {
  using is_transparent = void; // lookups by string_view need no temporary string
  std::size_t operator()(std::string_view Text) const noexcept;
};
struct CaseInsensitiveEqual {
  using is_transparent = void;
  bool operator()(std::string_view A, std::string_view B) const noexcept { return SameText(A, B); }
};

// Ordering ignoring ASCII letter case (for file listings); -1, 0 or 1.
int CompareText(std::string_view A, std::string_view B);

// A valid identifier: a letter or an underscore first, then letters, digits and underscores.
bool IsValidIdent(std::string_view Text);

// Text from a file as a report or listing may show it: control characters (C0, DEL and C1) and
// the backslash written as escapes ("\x1b", "\u009b", "\\"), so that stored bytes can neither
// start a line of their own nor reach the terminal as a command.
std::string Printable(std::string_view Text);

} // namespace velmora
