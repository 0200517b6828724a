#include "platform/streaming/textform.h"

#include "platform/core/exceptions.h"
#include "platform/core/text.h"
#include "platform/streaming/bytestream.h"
#include "platform/streaming/resource.h"
#include "platform/streaming/streamvalue.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace velmora {

namespace {

// The exact decimal expansion of Significand * 2^Exponent, digits only, with the point
// placed; trailing zeros of the fraction dropped.
std::string ExactDecimal(std::uint64_t Significand, int Exponent) {
  // Little-endian limbs of 10^9.
  constexpr std::uint32_t Base = 1000000000;
  std::vector<std::uint32_t> Limbs;
  for (std::uint64_t Rest = Significand; Rest > 0; Rest /= Base)
    Limbs.push_back(static_cast<std::uint32_t>(Rest % Base));
  auto Multiply = [&](std::uint32_t Factor) {
    std::uint64_t Carry = 0;
    for (std::uint32_t& Limb : Limbs) {
      std::uint64_t Product = std::uint64_t(Limb) * Factor + Carry;
      Limb = static_cast<std::uint32_t>(Product % Base);
      Carry = Product / Base;
    }
    for (; Carry > 0; Carry /= Base)
      Limbs.push_back(static_cast<std::uint32_t>(Carry % Base));
  };
  // m * 2^e for e >= 0; m * 5^-e / 10^-e otherwise.
  int FractionDigits = 0;
  if (Exponent >= 0) {
    for (int Left = Exponent; Left > 0; Left -= 29)
      Multiply(1u << std::min(Left, 29));
  } else {
    FractionDigits = -Exponent;
    for (int Left = -Exponent; Left > 0; Left -= 12) {
      std::uint32_t Power = 1;
      for (int I = 0; I < std::min(Left, 12); ++I)
        Power *= 5;
      Multiply(Power);
    }
  }
  if (Limbs.empty())
    Limbs.push_back(0);
  std::string Digits = std::to_string(Limbs.back());
  for (std::size_t I = Limbs.size() - 1; I > 0; --I) {
    std::string Part = std::to_string(Limbs[I - 1]);
    Digits += std::string(9 - Part.size(), '0') + Part;
  }
  if (FractionDigits == 0)
    return Digits;
  if (Digits.size() <= static_cast<std::size_t>(FractionDigits))
    Digits.insert(0, FractionDigits + 1 - Digits.size(), '0');
  std::string Whole = Digits.substr(0, Digits.size() - FractionDigits);
  std::string Fraction = Digits.substr(Digits.size() - FractionDigits);
  while (!Fraction.empty() && Fraction.back() == '0')
    Fraction.pop_back();
  return Fraction.empty() ? Whole : Whole + "." + Fraction;
}

std::string CurrencyText(Currency Amount) {
  std::int64_t Count = Amount.Count;
  bool Negative = Count < 0;
  std::uint64_t Magnitude = Negative ? 0 - static_cast<std::uint64_t>(Count) : Count;
  std::string Text = (Negative ? "-" : "") + std::to_string(Magnitude / 10000);
  std::string Fraction = std::to_string(Magnitude % 10000);
  Fraction.insert(0, 4 - Fraction.size(), '0');
  while (!Fraction.empty() && Fraction.back() == '0')
    Fraction.pop_back();
  return Fraction.empty() ? Text : Text + "." + Fraction;
}

// A decimal number that reads back as exactly this value: the shortest form of a double when
// the value is one, the amount when it is a Currency amount, the exact expansion otherwise.
std::string FloatText(const Extended80& Value) {
  const bool Negative = Value.SignExponent & 0x8000;
  const int Biased = Value.SignExponent & 0x7FFF;
  if (Biased == 0x7FFF) {
    if ((Value.Significand << 1) != 0)
      return "NAN";
    return Negative ? "-INF" : "INF";
  }
  double Number = Value.ToDouble();
  if (Extended80::FromDouble(Number) == Value) {
    char Buffer[64];
    auto Result = std::to_chars(Buffer, Buffer + sizeof Buffer, Number);
    return std::string(Buffer, Result.ptr);
  }
  try {
    Currency Amount = Value.ToCurrency();
    if (Extended80::FromCurrency(Amount) == Value)
      return CurrencyText(Amount);
  } catch (const EConvertError&) {
    // Outside the range of Currency: the exact expansion below.
  }
  int Exponent = (Biased == 0 ? 1 : Biased) - 16383 - 63;
  return (Negative ? "-" : "") + ExactDecimal(Value.Significand, Exponent);
}

// A code point of an undecodable byte (U+DC80..U+DCFF) starts at Text[At]; its byte or -1.
int EscapedByte(std::string_view Text, std::size_t At) {
  if (At + 2 >= Text.size() || static_cast<std::uint8_t>(Text[At]) != 0xED)
    return -1;
  auto Second = static_cast<std::uint8_t>(Text[At + 1]);
  auto Third = static_cast<std::uint8_t>(Text[At + 2]);
  if (Second != 0xB2 && Second != 0xB3)
    return -1;
  return 0x80 + ((Second & 1) << 6 | (Third & 0x3F));
}

// Single quotes with a quote doubled; control characters as #n and undecodable bytes as #$hh
// outside the quotes, so that every line stays one line of valid UTF-8.
std::string QuotedText(std::string_view Cp932) {
  const std::string Text = Cp932ToUtf8(Cp932);
  std::string Out;
  bool Quoted = false;
  auto Quote = [&](bool Open) {
    if (Quoted != Open) {
      Out += '\'';
      Quoted = Open;
    }
  };
  for (std::size_t I = 0; I < Text.size(); ++I) {
    auto Byte = static_cast<std::uint8_t>(Text[I]);
    if (int Escaped = EscapedByte(Text, I); Escaped >= 0) {
      Quote(false);
      static const char Hex[] = "0123456789ABCDEF";
      Out += "#$";
      Out += Hex[Escaped >> 4];
      Out += Hex[Escaped & 15];
      I += 2;
    } else if (Byte < 0x20 || Byte == 0x7F) {
      Quote(false);
      Out += "#" + std::to_string(Byte);
    } else {
      Quote(true);
      Out += Text[I];
      if (Text[I] == '\'')
        Out += '\'';
    }
  }
  if (Out.empty())
    return "''";
  Quote(false);
  return Out;
}

class TTextForm {
public:
  explicit TTextForm(TValueParser& Parser) : FParser(Parser) {}
  std::string Text() && { return std::move(FOut); }

  void Record(std::uint8_t First, int Indent) {
    TValueParser::TNesting Nesting(FParser);
    const TRecordHead Head = FParser.ReadRecordHead(First);
    Line(Indent);
    FOut += (Head.Flags & ffInherited) ? "inherited " : "object ";
    if (!Head.Name.empty())
      FOut += Printable(Cp932ToUtf8(Head.Name)) + ": ";
    FOut += Printable(Cp932ToUtf8(Head.ClassName));
    if (Head.Position)
      FOut += " [" + std::to_string(*Head.Position) + "]";
    FOut += '\n';
    Entries(FParser.ReadEntries(), Indent + 2);
    for (std::uint8_t Next = FParser.ReadByte(); Next != 0; Next = FParser.ReadByte())
      Record(Next, Indent + 2);
    Line(Indent);
    FOut += "end\n";
  }

private:
  void Line(int Indent) { FOut.append(static_cast<std::size_t>(Indent), ' '); }

  void Entries(const std::vector<TStreamEntry>& Stored, int Indent) {
    for (const TStreamEntry& Entry : Stored) {
      Line(Indent);
      FOut += Printable(Cp932ToUtf8(Entry.Name)) + " = ";
      Value(Entry.Value, Indent);
      FOut += '\n';
    }
  }

  // The value after "Name = "; lines it needs beyond the first are indented under Indent.
  void Value(const TStreamValue& Stored, int Indent) {
    switch (Stored.Type) {
    case TValueType::vaInt8:
    case TValueType::vaInt16:
    case TValueType::vaInt32:
      FOut += std::to_string(Stored.Integer);
      return;
    case TValueType::vaExtended:
      FOut += FloatText(Stored.Float);
      return;
    case TValueType::vaString:
    case TValueType::vaLString:
      FOut += QuotedText(Stored.Bytes);
      return;
    case TValueType::vaIdent:
      FOut += Printable(Cp932ToUtf8(Stored.Bytes));
      return;
    case TValueType::vaFalse:
    case TValueType::vaTrue:
    case TValueType::vaNil:
      FOut += *Stored.IdentText();
      return;
    case TValueType::vaNull:
      return;
    case TValueType::vaSet: {
      FOut += '[';
      for (std::size_t I = 0; I < Stored.Elements.size(); ++I)
        FOut += (I ? ", " : "") + Printable(Cp932ToUtf8(Stored.Elements[I]));
      FOut += ']';
      return;
    }
    case TValueType::vaBinary:
      Binary(Stored.Bytes, Indent);
      return;
    case TValueType::vaList:
      FOut += '(';
      for (const TStreamValue& Element : Stored.List) {
        FOut += '\n';
        Line(Indent + 2);
        Value(Element, Indent + 2);
      }
      FOut += ')';
      return;
    case TValueType::vaCollection:
      FOut += '<';
      for (const TStreamItem& Item : Stored.Items) {
        FOut += '\n';
        Line(Indent + 2);
        FOut += "item";
        if (Item.Index)
          FOut += " [" + std::to_string(*Item.Index) + "]";
        FOut += '\n';
        Entries(Item.Entries, Indent + 4);
        Line(Indent + 2);
        FOut += "end";
      }
      FOut += '>';
      return;
    }
  }

  void Binary(const std::string& Bytes, int Indent) {
    static const char Hex[] = "0123456789ABCDEF";
    constexpr std::size_t BytesPerLine = 32;
    FOut += '{';
    for (std::size_t I = 0; I < Bytes.size(); ++I) {
      if (I % BytesPerLine == 0) {
        FOut += '\n';
        Line(Indent + 2);
      }
      auto Byte = static_cast<std::uint8_t>(Bytes[I]);
      FOut += Hex[Byte >> 4];
      FOut += Hex[Byte & 15];
    }
    FOut += '}';
  }

  TValueParser& FParser;
  std::string FOut;
};

} // namespace

std::string DataFileToText(std::string_view Bytes) {
  TMemorySource Source(Bytes);
  ReadResourceHeader(Source);
  ReadSignature(Source);
  TValueParser Parser(Source);
  TTextForm Form(Parser);
  Form.Record(Parser.ReadByte(), 0);
  return std::move(Form).Text();
}

} // namespace velmora
