#include "platform/core/text.h"

#include "platform/core/exceptions.h"
#include "platform/core/utf8.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <iconv.h>
#include <optional>
#include <span>

namespace velmora {

namespace {

// Code points U+DC80..U+DCFF stand for the bytes 0x80..0xFF that are not code page 932.
constexpr char32_t EscapeBase = 0xDC00;
constexpr char32_t FirstEscape = 0xDC80, LastEscape = 0xDCFF;
constexpr char32_t FirstSurrogate = 0xD800, LastSurrogate = 0xDFFF;

// Whether any of the eight bytes from Bytes on is not ASCII.
bool HasNonAsciiWord(const char* Bytes) {
  std::uint64_t Word;
  std::memcpy(&Word, Bytes, sizeof Word);
  return (Word & 0x8080808080808080ull) != 0;
}

// The length of a leading run of ASCII bytes, tested eight at a time: the whole length when the
// text is all ASCII, otherwise a point at or before its first other byte.
std::size_t AsciiRunLength(std::string_view Text) {
  constexpr std::size_t WordSize = sizeof(std::uint64_t);
  const char* Bytes = Text.data();
  if (Text.size() < WordSize) {
    // Most property and class names: four to seven bytes, tested as two overlapping halves.
    constexpr std::size_t HalfSize = sizeof(std::uint32_t);
    if (Text.size() >= HalfSize) {
      std::uint32_t Head, Tail;
      std::memcpy(&Head, Bytes, HalfSize);
      std::memcpy(&Tail, Bytes + Text.size() - HalfSize, HalfSize);
      return ((Head | Tail) & 0x80808080u) == 0 ? Text.size() : 0;
    }
    std::size_t At = 0;
    while (At < Text.size() && static_cast<unsigned char>(Bytes[At]) < 0x80)
      ++At;
    return At;
  }
  std::size_t At = 0;
  for (; At + WordSize <= Text.size(); At += WordSize)
    if (HasNonAsciiWord(Bytes + At))
      return At;
  // The bytes after the last whole word, tested as the last eight bytes of the text.
  if (At < Text.size() && HasNonAsciiWord(Bytes + Text.size() - WordSize))
    return At;
  return Text.size();
}

// An iconv descriptor, opened on first use and closed with the object.
class Converter {
public:
  Converter(const char* To, const char* From) : FTo(To), FFrom(From) {}
  ~Converter() {
    if (FHandle != reinterpret_cast<iconv_t>(-1))
      iconv_close(FHandle);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // In converted as one whole into Buffer; nothing when iconv refuses any of it or Buffer is
  // too small.
  std::optional<std::string_view> Convert(std::string_view In, std::span<char> Buffer) {
    iconv_t Handle = this->Handle();
    char* Source = const_cast<char*>(In.data());
    std::size_t SourceLeft = In.size();
    char* Dest = Buffer.data();
    std::size_t DestLeft = Buffer.size();
    if (iconv(Handle, &Source, &SourceLeft, &Dest, &DestLeft) == static_cast<std::size_t>(-1) ||
        iconv(Handle, nullptr, nullptr, &Dest, &DestLeft) == static_cast<std::size_t>(-1))
      return std::nullopt;
    return std::string_view(Buffer.data(), Dest - Buffer.data());
  }

private:
  iconv_t Handle() {
    if (FHandle == reinterpret_cast<iconv_t>(-1)) {
      FHandle = iconv_open(FTo, FFrom);
      if (FHandle == reinterpret_cast<iconv_t>(-1))
        throw EEncodingError(std::string("文字コード変換 ") + FFrom + " → " + FTo +
                             " を利用できません");
    }
    iconv(FHandle, nullptr, nullptr, nullptr, nullptr); // back to the initial state
    return FHandle;
  }

  const char* FTo;
  const char* FFrom;
  iconv_t FHandle = reinterpret_cast<iconv_t>(-1);
};

// Code page 932 holds characters of the BMP only, surrogates aside.
bool IsEncodableCodePoint(char32_t CodePoint) {
  return CodePoint < 0x10000 && (CodePoint < FirstSurrogate || CodePoint > LastSurrogate);
}

// The code page 932 decoder of the C library, taken as tables: every byte from 0x80 alone and
// with every trail byte, asked once. Code page 932 has no shift states, so a character never
// depends on what precedes it and the tables decode exactly as iconv would.
class DecodeTable {
public:
  DecodeTable() {
    Converter Decoder("UTF-8", "CP932");
    for (unsigned Byte = 0x80; Byte <= 0xFF; ++Byte) {
      const char Single[] = {static_cast<char>(Byte)};
      FSingle[Byte - 0x80] = Decode(Decoder, std::string_view(Single, 1));
      if (FSingle[Byte - 0x80] != 0)
        continue;
      for (unsigned Trail = 0; Trail <= 0xFF; ++Trail) {
        const char Pair[] = {static_cast<char>(Byte), static_cast<char>(Trail)};
        FPairs[Byte - 0x80][Trail] = Decode(Decoder, std::string_view(Pair, 2));
      }
    }
  }

  // The code point at Cp932[At..], a non-ASCII byte; advances At past the character. A byte
  // that starts no character becomes its escape code point.
  char32_t Next(std::string_view Cp932, std::size_t& At) const {
    unsigned char Byte = Cp932[At++];
    if (char16_t Single = FSingle[Byte - 0x80])
      return Single;
    if (At < Cp932.size())
      if (char16_t Pair = FPairs[Byte - 0x80][static_cast<unsigned char>(Cp932[At])]) {
        ++At;
        return Pair;
      }
    return EscapeBase + Byte;
  }

private:
  // The one code point Bytes decode to as a whole; 0 when they are not exactly one character.
  static char16_t Decode(Converter& Decoder, std::string_view Bytes) {
    char Buffer[4];
    std::optional<std::string_view> Utf8 = Decoder.Convert(Bytes, Buffer);
    if (!Utf8 || Utf8->empty())
      return 0;
    const TUtf8Char Char = ReadUtf8(*Utf8, 0);
    return Char.Length == Utf8->size() && Char.CodePoint < 0x10000
               ? static_cast<char16_t>(Char.CodePoint)
               : 0;
  }

  // Indexed by the first byte less 0x80; 0 where the bytes are no character.
  std::array<char16_t, 128> FSingle{};
  std::array<std::array<char16_t, 256>, 128> FPairs{};
};

const DecodeTable& Decoding() {
  static const DecodeTable Instance;
  return Instance;
}

// The code page 932 encoder of the C library, asked about a code point of the BMP on the first
// use of that code point and remembered: asking about all of them up front would take some
// 63,000 iconv calls (about 10 ms) for characters a library never holds. The program converts
// text on one thread only.
class EncodeTable {
public:
  EncodeTable() { FBytes.fill(NotAsked); }

  // Writes the code page 932 bytes of a code point of the BMP (no surrogate) at Dest and returns
  // the end; nullptr when code page 932 cannot hold it.
  char* Encode(char32_t CodePoint, char* Dest) {
    std::uint16_t& Bytes = FBytes[CodePoint];
    if (Bytes == NotAsked)
      Bytes = Ask(CodePoint);
    if (Bytes == Unencodable)
      return nullptr;
    if (Bytes > 0xFF)
      *Dest++ = static_cast<char>(Bytes >> 8);
    *Dest++ = static_cast<char>(Bytes & 0xFF);
    return Dest;
  }

private:
  // Neither can be a character: no lead byte of code page 932 is 0xFF.
  static constexpr std::uint16_t NotAsked = 0xFFFF, Unencodable = 0xFFFE;

  std::uint16_t Ask(char32_t CodePoint) {
    char Utf8[4];
    std::string_view In(Utf8, WriteUtf8(Utf8, CodePoint) - Utf8);
    char Buffer[2];
    std::optional<std::string_view> Out = FEncoder.Convert(In, Buffer);
    if (!Out || Out->empty())
      return Unencodable;
    if (Out->size() == 1) {
      // The yen sign and the overline have no place of their own: the C library writes them as
      // the bytes of the backslash and the tilde, which is what they would come back as.
      const auto Byte = static_cast<unsigned char>((*Out)[0]);
      return Byte < 0x80 && Byte != CodePoint ? Unencodable : Byte;
    }
    return static_cast<std::uint16_t>(static_cast<unsigned char>((*Out)[0]) << 8 |
                                      static_cast<unsigned char>((*Out)[1]));
  }

  Converter FEncoder{"CP932", "UTF-8"};
  std::array<std::uint16_t, 0x10000> FBytes;
};

EncodeTable& Encoding() {
  static EncodeTable Instance;
  return Instance;
}

[[noreturn]] void RaiseUnencodable(std::string_view Utf8) {
  throw EEncodingError("文字列 '" + std::string(Utf8) + "' はシフトJISに変換できません");
}

// The conversions of text that is not all ASCII, from the end of its leading ASCII run on. They
// are kept out of line so that the all-ASCII path, which nearly every string takes, runs
// without their stack frame.
[[gnu::noinline]] void DecodeAfterAscii(std::string_view Cp932, std::size_t AsciiPrefix,
                                        std::string& Out) {
  const DecodeTable& Table = Decoding();
  // Two passes over the text, the first for the length, so that the result is allocated once
  // and holds no spare capacity (decoded strings are kept in the components).
  auto ForEachCodePoint = [&](auto&& Visit) {
    for (std::size_t At = AsciiPrefix; At < Cp932.size();) {
      unsigned char Byte = Cp932[At];
      if (Byte < 0x80) {
        ++At;
        Visit(Byte);
      } else {
        Visit(Table.Next(Cp932, At));
      }
    }
  };
  std::size_t Length = AsciiPrefix;
  ForEachCodePoint([&](char32_t CodePoint) { Length += Utf8Length(CodePoint); });
  const std::size_t Start = Out.size();
  Out.resize(Start + Length);
  std::memcpy(Out.data() + Start, Cp932.data(), AsciiPrefix);
  char* Dest = Out.data() + Start + AsciiPrefix;
  ForEachCodePoint([&](char32_t CodePoint) { Dest = WriteUtf8(Dest, CodePoint); });
}

// Encodes into Buffer, whose capacity is reused; code page 932 is never longer than UTF-8.
[[gnu::noinline]] std::string_view EncodeAfterAscii(std::string_view Utf8, std::size_t AsciiPrefix,
                                                    std::string& Buffer) {
  EncodeTable& Table = Encoding();
  Buffer.resize(Utf8.size());
  std::memcpy(Buffer.data(), Utf8.data(), AsciiPrefix);
  char* Dest = Buffer.data() + AsciiPrefix;
  for (std::size_t At = AsciiPrefix; At < Utf8.size();) {
    const auto [CodePoint, Length] = ReadUtf8(Utf8, At);
    if (Length == 0)
      RaiseUnencodable(Utf8);
    At += Length;
    if (CodePoint < 0x80) // ASCII is itself in code page 932, as the fast path takes it
      *Dest++ = static_cast<char>(CodePoint);
    else if (CodePoint >= FirstEscape && CodePoint <= LastEscape)
      *Dest++ = static_cast<char>(CodePoint - EscapeBase);
    else if (!IsEncodableCodePoint(CodePoint) || !(Dest = Table.Encode(CodePoint, Dest)))
      RaiseUnencodable(Utf8);
  }
  return std::string_view(Buffer.data(), static_cast<std::size_t>(Dest - Buffer.data()));
}

} // namespace

bool IsAscii(std::string_view Text) {
  return AsciiRunLength(Text) == Text.size();
}

std::string Cp932ToUtf8(std::string_view Cp932) {
  const std::size_t AsciiPrefix = AsciiRunLength(Cp932);
  if (AsciiPrefix == Cp932.size())
    return std::string(Cp932);
  std::string Result;
  DecodeAfterAscii(Cp932, AsciiPrefix, Result);
  return Result;
}

void AppendCp932AsUtf8(std::string_view Cp932, std::string& Out) {
  const std::size_t AsciiPrefix = AsciiRunLength(Cp932);
  if (AsciiPrefix == Cp932.size())
    Out.append(Cp932);
  else
    DecodeAfterAscii(Cp932, AsciiPrefix, Out);
}

int EscapedByteAt(std::string_view Text, std::size_t At) {
  const auto [CodePoint, Length] = ReadUtf8(Text, At);
  return Length && CodePoint >= FirstEscape && CodePoint <= LastEscape
             ? static_cast<int>(CodePoint - EscapeBase)
             : -1;
}

std::string Utf8ToCp932(std::string_view Utf8) {
  const std::size_t AsciiPrefix = AsciiRunLength(Utf8);
  if (AsciiPrefix == Utf8.size())
    return std::string(Utf8);
  // The encoded text is written out and dropped, so the spare capacity does not stay.
  std::string Result;
  Result.resize(EncodeAfterAscii(Utf8, AsciiPrefix, Result).size());
  return Result;
}

std::string_view Utf8ToCp932(std::string_view Utf8, std::string& Buffer) {
  const std::size_t AsciiPrefix = AsciiRunLength(Utf8);
  if (AsciiPrefix == Utf8.size())
    return Utf8;
  return EncodeAfterAscii(Utf8, AsciiPrefix, Buffer);
}

std::string Cp932ReadBackForm(std::string_view Utf8) {
  const std::size_t AsciiPrefix = AsciiRunLength(Utf8);
  if (AsciiPrefix == Utf8.size())
    return std::string(Utf8);
  EncodeTable& Encoder = Encoding();
  const DecodeTable& Decoder = Decoding();
  std::string Result(Utf8.substr(0, AsciiPrefix));
  Result.reserve(Utf8.size());
  for (std::size_t At = AsciiPrefix; At < Utf8.size();) {
    const std::size_t Start = At;
    const auto [CodePoint, Length] = ReadUtf8(Utf8, At);
    At += Length ? Length : 1; // a malformed byte stays, for the write to refuse
    char Bytes[2];
    const char* BytesEnd = nullptr;
    if (Length && CodePoint >= 0x80 && IsEncodableCodePoint(CodePoint))
      BytesEnd = Encoder.Encode(CodePoint, Bytes);
    if (!BytesEnd) {
      // ASCII, the escapes and what code page 932 cannot hold are their own read-back form.
      Result.append(Utf8.substr(Start, At - Start));
      continue;
    }
    const std::string_view Encoded(Bytes, static_cast<std::size_t>(BytesEnd - Bytes));
    std::size_t DecodedAt = 0;
    AppendUtf8(Result, Decoder.Next(Encoded, DecodedAt));
  }
  return Result;
}

namespace {

char UpperAscii(char C) {
  return (C >= 'a' && C <= 'z') ? static_cast<char>(C - 'a' + 'A') : C;
}

// What each byte may be in an identifier: a letter or '_' may start it, digits follow.
constexpr std::uint8_t IdentStart = 1, IdentPart = 2;
constexpr std::array<std::uint8_t, 256> IdentCharKinds = [] {
  std::array<std::uint8_t, 256> Kinds{};
  for (int C = 0; C < 256; ++C) {
    const bool Letter = (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || C == '_';
    const bool Digit = C >= '0' && C <= '9';
    Kinds[C] = (Letter ? IdentStart | IdentPart : 0) | (Digit ? IdentPart : 0);
  }
  return Kinds;
}();

std::uint8_t IdentCharKind(char C) {
  return IdentCharKinds[static_cast<unsigned char>(C)];
}

} // namespace

std::string UpperCaseAscii(std::string_view Text) {
  std::string Result(Text);
  for (char& C : Result)
    C = UpperAscii(C);
  return Result;
}

namespace {

// Case-insensitive hashing a word at a time.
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

bool SameText(std::string_view A, std::string_view B) {
  if (A.size() != B.size())
    return false;
  if (A == B)
    return true;
  for (std::size_t I = 0; I < A.size(); ++I)
    if (UpperAscii(A[I]) != UpperAscii(B[I]))
      return false;
  return true;
}

std::size_t CaseInsensitiveHash::operator()(std::string_view Name) const noexcept {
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

int CompareText(std::string_view A, std::string_view B) {
  std::size_t Common = A.size() < B.size() ? A.size() : B.size();
  for (std::size_t I = 0; I < Common; ++I) {
    unsigned char X = UpperAscii(A[I]), Y = UpperAscii(B[I]);
    if (X != Y)
      return X < Y ? -1 : 1;
  }
  if (A.size() == B.size())
    return 0;
  return A.size() < B.size() ? -1 : 1;
}

bool IsValidIdent(std::string_view Text) {
  if (Text.empty() || !(IdentCharKind(Text[0]) & IdentStart))
    return false;
  // No branch per byte: names are long (generated ones have 33 bytes) and nearly always valid.
  std::uint8_t All = IdentPart;
  for (char C : Text.substr(1))
    All &= IdentCharKind(C);
  return All != 0;
}

namespace {

constexpr char PrintableHexDigits[] = "0123456789abcdef";

void AppendHex(std::string& Out, unsigned char Byte) {
  Out += PrintableHexDigits[Byte >> 4];
  Out += PrintableHexDigits[Byte & 0xF];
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
      Out += "\\\\";
    } else if (const TUtf8Char Char = ReadUtf8(Text, I);
               Char.CodePoint >= 0x80 && Char.CodePoint <= 0x9F) {
      // U+0080 to U+009F, the C1 controls.
      Out += "\\u00";
      AppendHex(Out, static_cast<unsigned char>(Char.CodePoint));
      I += Char.Length - 1;
    } else {
      Out += Text[I];
    }
  }
  return Out;
}

} // namespace velmora
