#include "platform/streaming/textform.h"

#include "platform/core/exceptions.h"
#include "platform/core/text.h"
#include "platform/streaming/bytestream.h"
#include "platform/streaming/float_text.h"
#include "platform/streaming/resource.h"
#include "platform/streaming/streamvalue.h"

#include <cstdint>
#include <optional>
#include <ostream>

namespace velmora {

namespace {

// Whether Text, what the bytes decode to, encodes back to the very same bytes. A character that
// code page 932 holds twice, or an undecodable lead byte that the next character's first byte
// would complete, does not.
bool EncodesBackTo(const std::string& Text, std::string_view Cp932) {
  try {
    return Utf8ToCp932(Text) == Cp932;
  } catch (const Exception&) {
    return false;
  }
}

// Single quotes with a quote doubled; control characters as #n and undecodable bytes as #$hh
// outside the quotes, so that every line stays one line of valid UTF-8. A text that would not
// read back as the same bytes shows every byte of 0x80 and up as #$hh.
std::string QuotedText(std::string_view Cp932) {
  const std::string Decoded = Cp932ToUtf8(Cp932);
  const bool ByCharacter = EncodesBackTo(Decoded, Cp932);
  const std::string_view Text = ByCharacter ? std::string_view(Decoded) : Cp932;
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
    const int Escaped = ByCharacter ? EscapedByteAt(Text, I) : (Byte >= 0x80 ? Byte : -1);
    if (Escaped >= 0) {
      Quote(false);
      static const char Hex[] = "0123456789ABCDEF";
      Out += "#$";
      Out += Hex[Escaped >> 4];
      Out += Hex[Escaped & 15];
      if (ByCharacter)
        I += 2; // the escape code point's other two bytes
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

// A name as the text form writes it: letters, digits, '_', '.' and what is not ASCII stand as
// they are; any other character (a blank, a quote) as #n, which no name of the text form holds,
// so that such a name, found in a file from elsewhere, shows and yet cannot be read back as
// another name. One that would begin with #n starts with '?' instead, as "#n" alone reads back
// as a string, and an empty one shows as '?', as nothing would read back as no value at all.
std::string NameText(std::string_view Cp932) {
  if (Cp932.empty())
    return "?";
  std::string Out;
  for (char C : Cp932ToUtf8(Cp932)) {
    const auto Byte = static_cast<std::uint8_t>(C);
    if (Byte >= 0x80 || (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') ||
        (C >= '0' && C <= '9') || C == '_' || C == '.')
      Out += C;
    else
      Out += (Out.empty() ? "?#" : "#") + std::to_string(Byte);
  }
  return Out;
}

// Writes the text as it reads the stream: what it holds at a time is a line or a value, never the
// file's values whole, however many a list or a collection holds. With a sink the text goes
// there in pieces; without one it gathers in Text().
class TTextForm {
public:
  TTextForm(TValueParser& Parser, std::ostream* Sink) : FParser(Parser), FSink(Sink) {}
  std::string Text() && { return std::move(FOut); }

  void Record(std::uint8_t First, int Indent) {
    TValueParser::TNesting Nesting(FParser);
    const TRecordHead Head = FParser.ReadRecordHead(First);
    Line(Indent);
    FOut += (Head.Flags & ffInherited) ? "inherited " : "object ";
    if (!Head.Name.empty())
      FOut += NameText(Head.Name) + ": ";
    FOut += NameText(Head.ClassName);
    if (Head.Position)
      FOut += " [" + std::to_string(*Head.Position) + "]";
    FOut += '\n';
    Entries(Indent + 2);
    for (std::uint8_t Next = FParser.ReadByte(); Next != 0; Next = FParser.ReadByte())
      Record(Next, Indent + 2);
    Line(Indent);
    FOut += "end\n";
    Spill();
  }

  // Hands what is gathered to the sink.
  void Flush() {
    if (FSink && !FOut.empty()) {
      FSink->write(FOut.data(), static_cast<std::streamsize>(FOut.size()));
      FOut.clear();
    }
  }

private:
  void Line(int Indent) { FOut.append(static_cast<std::size_t>(Indent), ' '); }

  // The text goes to the sink in pieces of about this size.
  static constexpr std::size_t SpillSize = 64 * 1024;
  void Spill() {
    if (FOut.size() >= SpillSize)
      Flush();
  }

  // Property entries up to the empty name that ends them.
  void Entries(int Indent) {
    for (std::string Name = FParser.ReadShortString(); !Name.empty();
         Name = FParser.ReadShortString()) {
      Line(Indent);
      FOut += NameText(Name) + " = ";
      Value(FParser.ReadByte(), Indent);
      FOut += '\n';
      Spill();
    }
  }

  // The value that Tag begins, after "Name = "; lines it needs beyond the first are indented
  // under Indent.
  void Value(std::uint8_t Tag, int Indent) {
    switch (static_cast<TValueType>(Tag)) {
    case TValueType::vaList: {
      TValueParser::TNesting Nesting(FParser);
      FOut += '(';
      for (std::uint8_t Next = FParser.ReadByte(); Next != 0; Next = FParser.ReadByte()) {
        FOut += '\n';
        Line(Indent + 2);
        Value(Next, Indent + 2);
        Spill();
      }
      FOut += ')';
      return;
    }
    case TValueType::vaCollection: {
      TValueParser::TNesting Nesting(FParser);
      FOut += '<';
      for (std::uint8_t Next = FParser.ReadByte(); Next != 0; Next = FParser.ReadByte()) {
        const std::optional<std::int32_t> Index = FParser.ReadItemStart(Next);
        FOut += '\n';
        Line(Indent + 2);
        FOut += "item";
        if (Index)
          FOut += " [" + std::to_string(*Index) + "]";
        FOut += '\n';
        Entries(Indent + 4);
        Line(Indent + 2);
        FOut += "end";
        Spill();
      }
      FOut += '>';
      return;
    }
    case TValueType::vaSet: {
      FOut += '[';
      bool First = true;
      for (std::string_view Element = FParser.ReadShortView(); !Element.empty();
           Element = FParser.ReadShortView()) {
        FOut += (First ? "" : ", ") + NameText(Element);
        First = false;
        Spill();
      }
      FOut += ']';
      return;
    }
    default:
      FParser.ReadValue(Tag, FPlain);
      PlainValue(FPlain, Indent);
      return;
    }
  }

  void PlainValue(const TStreamValue& Stored, int Indent) {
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
      FOut += NameText(Stored.Bytes);
      return;
    case TValueType::vaFalse:
    case TValueType::vaTrue:
    case TValueType::vaNil:
      FOut += *Stored.IdentText();
      return;
    case TValueType::vaBinary:
      Binary(Stored.Bytes, Indent);
      return;
    default: // vaNull; lists, sets and collections are read by Value
      return;
    }
  }

  void Binary(const std::string& Bytes, int Indent) {
    static const char Hex[] = "0123456789ABCDEF";
    constexpr std::size_t BytesPerLine = 32;
    FOut += '{';
    for (std::size_t I = 0; I < Bytes.size(); ++I) {
      if (I % BytesPerLine == 0) {
        Spill();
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
  std::ostream* FSink;
  std::string FOut;
  // The plain value being shown; its storage serves value after value.
  TStreamValue FPlain;
};

// The record that begins the stream after the header and the signature, and where it begins.
std::uint8_t StartOfRoot(TByteSource& Source, TValueParser& Parser) {
  ReadResourceHeader(Source);
  ReadSignature(Source);
  return Parser.ReadByte();
}

// Raises what reading the stream would raise, building nothing of it, so that the text of a
// damaged file is not begun.
void CheckStream(std::string_view Bytes) {
  TMemorySource Source(Bytes);
  TValueParser Parser(Source);
  Parser.ReadRecordHeadView(StartOfRoot(Source, Parser));
  Parser.SkipRecordRest();
}

std::string TextOf(std::string_view Bytes, std::ostream* Sink) {
  TMemorySource Source(Bytes);
  TValueParser Parser(Source);
  TTextForm Form(Parser, Sink);
  Form.Record(StartOfRoot(Source, Parser), 0);
  Form.Flush();
  return std::move(Form).Text();
}

} // namespace

std::string DataFileToText(std::string_view Bytes) {
  return TextOf(Bytes, nullptr);
}

void WriteDataFileText(std::string_view Bytes, std::ostream& Out) {
  CheckStream(Bytes);
  TextOf(Bytes, &Out);
}

} // namespace velmora
