/*
 * Turns the readable text of a data file into the binary component stream. A recursive-descent
 * parser moves one cursor (offset, line, column) over the text and appends bytes to a sink as it
 * goes: Root reads one Record, Body takes the entries and child records inside it, and Value picks
 * the routine for a literal by its first character. Malformed text is reported as ETextFormError
 * with its place. TextToDataFile needs the root's class name for the header, so it parses first
 * and copies the finished stream behind that header.
 */
#include "platform/streaming/textform_parser.h"

#include "platform/core/scope.h"
#include "platform/core/text.h"
#include "platform/core/utf8.h"
#include "platform/streaming/bytestream.h"
#include "platform/streaming/float_text.h"
#include "platform/streaming/resource.h"
#include "platform/streaming/streamvalue.h"

#include <charconv>
#include <cstdint>
#include <limits>

namespace velmora {

ETextFormError::ETextFormError(int Line, int Column, const std::string& Problem)
    : Exception("line " + std::to_string(Line) + ", column " + std::to_string(Column) + ": " +
                Problem),
      FProblem(Problem), FLine(Line), FColumn(Column) {}

namespace {

bool IsWordChar(char C) {
  // The cast matters because char may be signed, and a UTF-8 byte such as 0xE3 would then compare
  // as negative. Taking all bytes from 0x80 up keeps multi-byte characters whole inside a name.
  auto Byte = static_cast<std::uint8_t>(C);
  return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || (C >= '0' && C <= '9') || C == '_' ||
         C == '.' || Byte >= 0x80;
}

bool IsDigit(char C) {
  return C >= '0' && C <= '9';
}

// Gives -1 for anything else, including the '\0' that Peek returns at the end of the text, so
// digit loops stop there without a separate end check.
int HexDigit(char C) {
  if (C >= '0' && C <= '9')
    return C - '0';
  if (C >= 'A' && C <= 'F')
    return C - 'A' + 10;
  if (C >= 'a' && C <= 'f')
    return C - 'a' + 10;
  return -1;
}

void Tag(TByteSink& Sink, TValueType Type) {
  Sink.WriteByte(static_cast<std::uint8_t>(Type));
}

void LittleEndian(TByteSink& Sink, std::uint32_t Value, int Size) {
  for (int I = 0; I < Size; ++I)
    Sink.WriteByte(static_cast<std::uint8_t>(Value >> (8 * I)));
}

// The smallest tag that holds Value, as the writer chooses.
void TaggedInteger(TByteSink& Sink, std::int32_t Value) {
  // Going to unsigned keeps the two's complement pattern, so the low bytes are the value in the
  // smaller width: -2 becomes FFFFFFFE and is stored as the single byte FE. 200 does not fit a
  // signed byte and takes vaInt16 with C8 00.
  const auto Bits = static_cast<std::uint32_t>(Value);
  if (Value >= -128 && Value <= 127) {
    Tag(Sink, TValueType::vaInt8);
    LittleEndian(Sink, Bits, 1);
  } else if (Value >= -32768 && Value <= 32767) {
    Tag(Sink, TValueType::vaInt16);
    LittleEndian(Sink, Bits, 2);
  } else {
    Tag(Sink, TValueType::vaInt32);
    LittleEndian(Sink, Bits, 4);
  }
}

class TTextFormParser {
public:
  TTextFormParser(std::string_view Text, TByteSink& Sink) : FText(Text), FSink(Sink) {}

  // The root record and nothing but blanks after it; returns the root's class name.
  std::string Root() {
    // The byte order mark some editors put in front of UTF-8 text is no character of it.
    if (FText.starts_with("\xEF\xBB\xBF"))
      FAt = 3;
    SkipBlanks();
    std::string ClassName = Record();
    SkipBlanks();
    if (!AtEnd())
      Fail("end of text expected after the root record's 'end'");
    return ClassName;
  }

private:
  // The place of a character, for messages.
  struct TPlace {
    std::size_t At;
    int Line;
    int Column;
  };

  bool AtEnd() const { return FAt >= FText.size(); }
  char Peek() const { return AtEnd() ? '\0' : FText[FAt]; }
  TPlace Here() const { return {FAt, FLine, FColumn}; }
  // Restores line and column together with the offset, because Advance can only count forward.
  // Body, ItemEntries and Number use it to read a word again after looking ahead.
  void GoBack(const TPlace& Place) {
    FAt = Place.At;
    FLine = Place.Line;
    FColumn = Place.Column;
  }

  // Callers check for the end first, since FText[FAt] is read directly. Moving FAt any other way
  // would leave line and column behind.
  void Advance() {
    const char C = FText[FAt++];
    if (C == '\n') {
      ++FLine;
      FColumn = 1;
    } else if (!IsUtf8Continuation(C)) {
      ++FColumn; // continuation bytes of UTF-8 belong to the character before
    }
  }

  [[noreturn]] void Fail(const std::string& Problem) const { FailAt(Here(), Problem); }
  [[noreturn]] static void FailAt(const TPlace& Place, const std::string& Problem) {
    throw ETextFormError(Place.Line, Place.Column, Problem);
  }

  // Stays on the line, unlike SkipBlanks. That difference makes a line break after '=' mean an
  // empty value.
  void SkipSpaces() {
    while (Peek() == ' ' || Peek() == '\t')
      Advance();
  }
  bool AtBlank() const {
    return Peek() == ' ' || Peek() == '\t' || Peek() == '\r' || Peek() == '\n';
  }
  void SkipBlanks() {
    while (AtBlank())
      Advance();
  }
  bool AtLineEnd() const { return AtEnd() || Peek() == '\r' || Peek() == '\n'; }

  void Expect(char C) {
    SkipBlanks();
    if (Peek() != C)
      Fail(std::string("'") + C + "' expected");
    Advance();
  }

  // A run of name characters (letters, digits, '_', '.', anything not ASCII), or none.
  std::string_view Word() {
    const std::size_t Start = FAt;
    while (!AtEnd() && IsWordChar(Peek()))
      Advance();
    return FText.substr(Start, FAt - Start);
  }

  std::string_view RequiredWord(const char* What) {
    SkipBlanks();
    const std::string_view Text = Word();
    if (Text.empty())
      Fail(std::string(What) + " expected");
    return Text;
  }

  // Text of the source in code page 932; a character the code page lacks fails at Place.
  static std::string Encoded(std::string_view Utf8, const TPlace& Place) {
    try {
      return Utf8ToCp932(Utf8);
    } catch (const EEncodingError& E) {
      FailAt(Place, E.Message());
    }
  }

  // 255 is the most the one-byte length can say. The limit counts code page 932 bytes, so 128
  // two-byte characters (256 bytes) already fail.
  void ShortString(std::string_view Cp932, const TPlace& Place) {
    if (Cp932.size() > 255)
      FailAt(Place, "a name holds at most 255 bytes");
    FSink.WriteByte(static_cast<std::uint8_t>(Cp932.size()));
    FSink.Write(Cp932.data(), Cp932.size());
  }

  void Name(std::string_view Utf8, const TPlace& Place) {
    ShortString(Encoded(Utf8, Place), Place);
  }

  // One level of records and values deeper while the result lives; the binary reader refuses
  // deeper streams, so the text does too.
  [[nodiscard]] TRestore<int> Nested() {
    // The count rises with each record, list and collection entered, which also bounds the
    // recursion on the call stack. The caller must keep the result in a variable, or the level
    // would end at once.
    if (FDepth >= TValueParser::MaxNesting)
      Fail("nested too deeply");
    return TRestore<int>(FDepth, FDepth + 1);
  }

  // "object Name: TClass [2]" or "inherited ..." with its entries, children and "end"; at the
  // keyword. Returns the class name.
  std::string Record() {
    const auto Nesting = Nested();
    const TPlace KeywordPlace = Here();
    const std::string_view Keyword = Word();
    if (Keyword != "object" && Keyword != "inherited")
      FailAt(KeywordPlace, "'object' or 'inherited' expected");
    SkipBlanks();
    const TPlace FirstPlace = Here();
    // The first word is the object's name only if ':' follows; otherwise it is the class name, so
    // "object TForm1" stores an empty object name.
    const std::string_view First = RequiredWord("a class name");
    SkipSpaces();
    std::string_view ObjectName, ClassName = First;
    TPlace ClassPlace = FirstPlace;
    if (Peek() == ':') {
      Advance();
      SkipBlanks();
      ObjectName = First;
      ClassPlace = Here();
      ClassName = RequiredWord("a class name");
      SkipSpaces();
    }
    std::uint8_t Flags = Keyword == "inherited" ? ffInherited : 0;
    std::int32_t Position = 0;
    if (Peek() == '[') {
      Advance();
      SkipBlanks();
      Position = Integer();
      Expect(']');
      Flags |= ffChildPos;
    }
    if (Flags != 0) {
      // The flag byte comes before the names, and the position follows it only when ffChildPos is
      // set. A record with no flags has no such byte and starts with the class name's length.
      FSink.WriteByte(0xF0 | Flags);
      if (Flags & ffChildPos)
        TaggedInteger(FSink, Position);
    }
    // A record's first byte from 0xF0 up announces flags, so no class name's length is one.
    const std::string ClassBytes = Encoded(ClassName, ClassPlace);
    if (ClassBytes.size() >= 0xF0)
      FailAt(ClassPlace, "a class name holds at most 239 bytes");
    // The stream has the class name first and the object name second, the reverse of the text.
    ShortString(ClassBytes, ClassPlace);
    Name(ObjectName, FirstPlace);
    Body();
    return std::string(ClassName);
  }

  // Entries, then child records, then "end".
  void Body() {
    bool InChildren = false;
    for (;;) {
      SkipBlanks();
      if (AtEnd())
        Fail("'end' expected");
      const TPlace Start = Here();
      const std::string_view Text = Word();
      if (Text.empty())
        Fail("a property name, 'object' or 'end' expected");
      SkipSpaces();
      // A word followed by '=' is an entry whatever the word is, so a property named end or object
      // still reads as one. SkipSpaces keeps this look ahead on the same line.
      const bool IsEntry = Peek() == '=';
      GoBack(Start);
      if (IsEntry) {
        if (InChildren)
          Fail("properties come before the first child record");
        Entry();
      } else if (Text == "end") {
        Word();
        // The stream needs a zero after the properties and another after the children. With
        // children, the first was written ahead of the first child, so it is added here only for a
        // record without them, which ends in 00 00.
        if (!InChildren)
          FSink.WriteByte(0); // end of the properties
        FSink.WriteByte(0);   // end of the children
        return;
      } else {
        if (!InChildren)
          FSink.WriteByte(0);
        InChildren = true;
        Record();
      }
    }
  }

  // "Name = value"; at the name.
  void Entry() {
    const TPlace Place = Here();
    Name(Word(), Place);
    SkipSpaces();
    Advance(); // '='
    SkipSpaces();
    if (AtLineEnd())
      Tag(FSink, TValueType::vaNull); // what the dump shows for a stored end tag
    else
      Value();
  }

  // Collection items up to and including "end"; at the first entry.
  void ItemEntries() {
    for (;;) {
      SkipBlanks();
      const TPlace Start = Here();
      const std::string_view Text = Word();
      if (Text.empty())
        Fail("a property name or 'end' expected");
      SkipSpaces();
      const bool IsEntry = Peek() == '=';
      GoBack(Start);
      if (!IsEntry && Text == "end") {
        Word();
        FSink.WriteByte(0);
        return;
      }
      if (!IsEntry)
        Fail("'=' expected after the property name");
      Entry();
    }
  }

  // One character is enough to choose, and the chosen routine starts with that character unread.
  // Identifiers come last because IsWordChar also accepts digits, which belong to Number.
  void Value() {
    SkipBlanks();
    const char C = Peek();
    if (C == '\'' || C == '#')
      return String();
    if (C == '-' || IsDigit(C))
      return Number();
    if (C == '[')
      return Set();
    if (C == '(')
      return List();
    if (C == '<')
      return Collection();
    if (C == '{')
      return Binary();
    if (!AtEnd() && IsWordChar(C))
      return Identifier();
    Fail("a value expected");
  }

  void Identifier() {
    const TPlace Place = Here();
    const std::string_view Text = Word();
    if (Text == "INF" || Text == "NAN")
      return Float(Text, Place);
    if (SameText(Text, "False"))
      return Tag(FSink, TValueType::vaFalse);
    if (SameText(Text, "True"))
      return Tag(FSink, TValueType::vaTrue);
    if (SameText(Text, "nil"))
      return Tag(FSink, TValueType::vaNil);
    Tag(FSink, TValueType::vaIdent);
    Name(Text, Place);
  }

  // An integer or a floating-point number, told apart by its text: digits alone are an
  // integer.
  void Number() {
    const TPlace Place = Here();
    const std::size_t Start = FAt;
    if (Peek() == '-')
      Advance();
    if (Peek() == 'I') {
      Word();
      return Float(FText.substr(Start, FAt - Start), Place);
    }
    bool Digits = true;
    // '+' and '-' are taken for the sake of exponents, so 1.5E-3 is one text. A single character
    // that is no digit makes it a float: 12 is stored as an integer, 12.0 as vaExtended.
    while (!AtEnd() && (IsWordChar(Peek()) || Peek() == '+' || Peek() == '-')) {
      Digits = Digits && IsDigit(Peek());
      Advance();
    }
    const std::string_view Text = FText.substr(Start, FAt - Start);
    if (!Digits)
      return Float(Text, Place);
    GoBack(Place);
    TaggedInteger(FSink, Integer());
  }

  // A decimal integer of 32 bits; at its first character.
  std::int32_t Integer() {
    const TPlace Place = Here();
    std::int32_t Value = 0;
    const char* Begin = FText.data() + FAt;
    const auto [End, Error] = std::from_chars(Begin, FText.data() + FText.size(), Value);
    if (Error == std::errc::result_out_of_range)
      FailAt(Place, "integer out of range");
    if (Error != std::errc{} || (End < FText.data() + FText.size() && IsWordChar(*End)))
      FailAt(Place, "an integer expected");
    while (FText.data() + FAt < End)
      Advance();
    return Value;
  }

  void Float(std::string_view Text, const TPlace& Place) {
    const std::optional<Extended80> Value = ParseFloatText(Text);
    if (!Value)
      FailAt(Place, "'" + std::string(Text) + "' is not a number");
    Tag(FSink, TValueType::vaExtended);
    const auto Bytes = Value->ToBytes();
    FSink.Write(Bytes.data(), Bytes.size());
  }

  // Quoted pieces ('' for a quote) and #n or #$hh for single bytes, joined.
  void String() {
    std::string Bytes;
    while (Peek() == '\'' || Peek() == '#') {
      const TPlace Place = Here();
      Advance();
      // Pieces are joined only when they touch: 'A'#13#10'B' gives the bytes 41 0D 0A 42, while a
      // blank ends the string. Bytes given with # skip the encoding and go in as they are.
      if (FText[Place.At] == '#') {
        Bytes += static_cast<char>(Byte(Place));
        continue;
      }
      std::string Piece;
      for (;;) {
        if (AtLineEnd())
          FailAt(Place, "unterminated string");
        const char C = Peek();
        Advance();
        if (C == '\'') {
          // A quote followed by another quote stands for one quote and the piece goes on, so
          // 'it''s' gives it's; a single one closes the piece.
          if (Peek() != '\'')
            break;
          Advance();
        }
        Piece += C;
      }
      Bytes += Encoded(Piece, Place);
    }
    if (Bytes.size() <= 255) {
      Tag(FSink, TValueType::vaString);
      FSink.WriteByte(static_cast<std::uint8_t>(Bytes.size()));
    } else {
      Tag(FSink, TValueType::vaLString);
      LittleEndian(FSink, static_cast<std::uint32_t>(Bytes.size()), 4);
    }
    FSink.Write(Bytes.data(), Bytes.size());
  }

  // The byte of "#n" or "#$hh", after the '#'.
  std::uint8_t Byte(const TPlace& Place) {
    unsigned Value = 0;
    int Count = 0;
    if (Peek() == '$') {
      Advance();
      for (; HexDigit(Peek()) >= 0; ++Count, Advance())
        Value = Value * 16 + static_cast<unsigned>(HexDigit(Peek()));
    } else {
      for (; IsDigit(Peek()); ++Count, Advance())
        Value = Value * 10 + static_cast<unsigned>(Peek() - '0');
    }
    // Counting digits also rules out long runs whose value would wrap around in unsigned. #65 and
    // #$41 both give 65, a bare # has no digit, and #0065 is one digit too long.
    if (Count == 0 || Count > 3 || Value > 255)
      FailAt(Place, "a character code of 0 to 255 expected");
    return static_cast<std::uint8_t>(Value);
  }

  void Set() {
    Advance(); // '['
    Tag(FSink, TValueType::vaSet);
    SkipBlanks();
    // Empty brackets skip the loop, leaving just the tag and the closing zero. A comma must be
    // followed by another element, so [a,] fails.
    if (Peek() != ']') {
      for (;;) {
        SkipBlanks();
        const TPlace Place = Here();
        Name(RequiredWord("a set element"), Place);
        SkipBlanks();
        if (Peek() != ',')
          break;
        Advance();
      }
    }
    Expect(']');
    // An empty name ends the set, which is why an element must have at least one byte;
    // RequiredWord sees to that.
    FSink.WriteByte(0);
  }

  void List() {
    const auto Nesting = Nested();
    Advance(); // '('
    Tag(FSink, TValueType::vaList);
    for (SkipBlanks(); Peek() != ')'; SkipBlanks()) {
      if (AtEnd())
        Fail("')' expected");
      Value();
      // Elements stand apart, so that a name shown with #n for what no name holds fails here
      // instead of reading back as a name, a string and more names.
      if (Peek() != ')' && !AtBlank())
        Fail("a blank or ')' expected after a list element");
    }
    Advance();
    FSink.WriteByte(0);
  }

  void Collection() {
    const auto Nesting = Nested();
    Advance(); // '<'
    Tag(FSink, TValueType::vaCollection);
    for (SkipBlanks(); Peek() != '>'; SkipBlanks()) {
      const TPlace Place = Here();
      if (Word() != "item")
        FailAt(Place, "'item' or '>' expected");
      SkipSpaces();
      if (Peek() == '[') {
        Advance();
        SkipBlanks();
        // The index in "item [3]" goes in front of the item's vaList tag; an item without one
        // starts with vaList directly.
        TaggedInteger(FSink, Integer());
        Expect(']');
      }
      Tag(FSink, TValueType::vaList);
      ItemEntries();
    }
    Advance();
    FSink.WriteByte(0);
  }

  void Binary() {
    Advance(); // '{'
    std::string Bytes;
    int High = -1;
    for (SkipBlanks(); Peek() != '}'; SkipBlanks()) {
      const int Digit = HexDigit(Peek());
      if (Digit < 0)
        Fail("a hexadecimal digit or '}' expected");
      Advance();
      // High is the pending first digit of a pair, or -1. Blanks are skipped between digits too,
      // so "4 1" and "41" both give the byte 41.
      if (High < 0) {
        High = Digit;
      } else {
        Bytes += static_cast<char>(High << 4 | Digit);
        High = -1;
      }
    }
    if (High >= 0)
      Fail("binary data holds whole bytes: a hexadecimal digit expected");
    Advance();
    Tag(FSink, TValueType::vaBinary);
    LittleEndian(FSink, static_cast<std::uint32_t>(Bytes.size()), 4);
    FSink.Write(Bytes.data(), Bytes.size());
  }

  std::string_view FText;
  TByteSink& FSink;
  std::size_t FAt = 0;
  int FLine = 1;
  int FColumn = 1;
  int FDepth = 0;
};

} // namespace

TParsedTextForm ParseTextForm(std::string_view Text) {
  TStringSink Sink;
  Sink.Write("TPF0", 4);
  TTextFormParser Parser(Text, Sink);
  std::string ClassName = Parser.Root();
  return {Sink.Bytes(), std::move(ClassName)};
}

std::string TextToDataFile(std::string_view Text) {
  const TParsedTextForm Form = ParseTextForm(Text);
  TStringSink Sink;
  // The header goes out before the size is filled in, and the offset it returns tells
  // PatchResourceSize where to put the stream's length.
  const std::uint64_t SizeOffset = WriteResourceHeader(Sink, Form.RootClassName);
  Sink.Write(Form.Stream.data(), Form.Stream.size());
  PatchResourceSize(Sink, SizeOffset, static_cast<std::uint32_t>(Form.Stream.size()));
  return Sink.Bytes();
}

} // namespace velmora
