#include "platform/core/text.h"

#include "platform/core/exceptions.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>

namespace velmora {

namespace {

// Code points U+DC80..U+DCFF stand for the bytes 0x80..0xFF that are not code page 932; in
// UTF-8 they are ED B2 80 .. ED B3 BF.
constexpr unsigned char EscapeLead = 0xED;

bool IsAscii(std::string_view Text) {
  for (unsigned char C : Text)
    if (C >= 0x80)
      return false;
  return true;
}

// An iconv descriptor opened on first use and kept for the life of the program.
class Converter {
public:
  Converter(const char* To, const char* From) : FTo(To), FFrom(From) {}
  ~Converter() {
    if (FHandle != reinterpret_cast<iconv_t>(-1))
      iconv_close(FHandle);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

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

private:
  const char* FTo;
  const char* FFrom;
  iconv_t FHandle = reinterpret_cast<iconv_t>(-1);
};

Converter& Decoder() {
  static Converter Instance("UTF-8", "CP932");
  return Instance;
}

Converter& Encoder() {
  static Converter Instance("CP932", "UTF-8");
  return Instance;
}

// Writes the escape code point of a byte that is no code page 932; returns its length.
std::size_t WriteEscape(char* Dest, unsigned char Byte) {
  if (Byte < 0x80) { // every ASCII byte is valid; kept as itself should iconv ever say otherwise
    Dest[0] = static_cast<char>(Byte);
    return 1;
  }
  unsigned CodePoint = 0xDC00u + Byte;
  Dest[0] = static_cast<char>(0xE0 | (CodePoint >> 12));
  Dest[1] = static_cast<char>(0x80 | ((CodePoint >> 6) & 0x3F));
  Dest[2] = static_cast<char>(0x80 | (CodePoint & 0x3F));
  return 3;
}

// The conversions' working buffer, kept between calls so that a string costs no allocation
// beyond its result (the program is single-threaded).
std::string& ScratchBuffer() {
  static std::string Buffer;
  return Buffer;
}

// The escaped byte when Text[At..] starts with an escape code point; -1 otherwise.
int EscapedByteAt(std::string_view Text, std::size_t At) {
  if (At + 3 > Text.size() || static_cast<unsigned char>(Text[At]) != EscapeLead)
    return -1;
  unsigned char B1 = Text[At + 1], B2 = Text[At + 2];
  if ((B1 != 0xB2 && B1 != 0xB3) || (B2 & 0xC0) != 0x80)
    return -1;
  return 0x80 | ((B1 & 0x01) << 6) | (B2 & 0x3F);
}

[[noreturn]] void RaiseUnencodable(std::string_view Utf8) {
  throw EEncodingError("文字列 '" + std::string(Utf8) + "' はシフトJISに変換できません");
}

// Encodes a run of UTF-8 that holds no escape code points, appending to Out.
void EncodeRun(std::string_view Run, std::string_view Whole, std::string& Out) {
  if (Run.empty())
    return;
  iconv_t Handle = Encoder().Handle();
  std::size_t Start = Out.size();
  Out.resize(Start + Run.size() + 4); // code page 932 is never longer than UTF-8
  char* In = const_cast<char*>(Run.data());
  std::size_t InLeft = Run.size();
  char* Dest = Out.data() + Start;
  std::size_t DestLeft = Out.size() - Start;
  if (iconv(Handle, &In, &InLeft, &Dest, &DestLeft) == static_cast<std::size_t>(-1) ||
      iconv(Handle, nullptr, nullptr, &Dest, &DestLeft) == static_cast<std::size_t>(-1))
    RaiseUnencodable(Whole);
  Out.resize(Dest - Out.data());
}

} // namespace

std::string Cp932ToUtf8(std::string_view Cp932) {
  if (IsAscii(Cp932))
    return std::string(Cp932);
  iconv_t Handle = Decoder().Handle();
  std::string& Buffer = ScratchBuffer();
  Buffer.resize(std::max(Buffer.size(), Cp932.size() * 3 + 4)); // no byte grows beyond three
  std::size_t Used = 0;
  char* In = const_cast<char*>(Cp932.data());
  std::size_t InLeft = Cp932.size();
  while (InLeft > 0) {
    char* Dest = Buffer.data() + Used;
    std::size_t DestLeft = Buffer.size() - Used;
    std::size_t Converted = iconv(Handle, &In, &InLeft, &Dest, &DestLeft);
    Used = Dest - Buffer.data();
    if (Converted != static_cast<std::size_t>(-1))
      break;
    if (errno == E2BIG || Buffer.size() - Used < 3) {
      Buffer.resize(Buffer.size() * 2);
      continue;
    }
    // An invalid or truncated sequence: keep its first byte as an escape and go on after it.
    Used += WriteEscape(Buffer.data() + Used, static_cast<unsigned char>(*In));
    ++In;
    --InLeft;
    iconv(Handle, nullptr, nullptr, nullptr, nullptr);
  }
  return std::string(Buffer.data(), Used);
}

std::string Utf8ToCp932(std::string_view Utf8) {
  if (IsAscii(Utf8))
    return std::string(Utf8);
  std::string& Buffer = ScratchBuffer();
  Buffer.clear();
  std::size_t RunStart = 0;
  for (std::size_t I = 0; I < Utf8.size(); ++I) {
    int Escaped = EscapedByteAt(Utf8, I);
    if (Escaped < 0)
      continue;
    EncodeRun(Utf8.substr(RunStart, I - RunStart), Utf8, Buffer);
    Buffer += static_cast<char>(Escaped);
    I += 2;
    RunStart = I + 1;
  }
  EncodeRun(Utf8.substr(RunStart), Utf8, Buffer);
  return Buffer;
}

namespace {

char UpperAscii(char C) {
  return (C >= 'a' && C <= 'z') ? static_cast<char>(C - 'a' + 'A') : C;
}

bool IsIdentLetter(char C) {
  return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || C == '_';
}

} // namespace

std::string UpperCaseAscii(std::string_view Text) {
  std::string Result(Text);
  for (char& C : Result)
    C = UpperAscii(C);
  return Result;
}

bool SameText(std::string_view A, std::string_view B) {
  if (A.size() != B.size())
    return false;
  for (std::size_t I = 0; I < A.size(); ++I)
    if (UpperAscii(A[I]) != UpperAscii(B[I]))
      return false;
  return true;
}

std::size_t CaseInsensitiveHash::operator()(std::string_view Text) const noexcept {
  // FNV-1a over the upper-cased bytes.
  std::uint64_t Hash = 14695981039346656037ull;
  for (char C : Text) {
    Hash ^= static_cast<unsigned char>(UpperAscii(C));
    Hash *= 1099511628211ull;
  }
  return static_cast<std::size_t>(Hash);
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
  if (Text.empty() || !IsIdentLetter(Text[0]))
    return false;
  for (char C : Text.substr(1))
    if (!IsIdentLetter(C) && !(C >= '0' && C <= '9'))
      return false;
  return true;
}

} // namespace velmora
