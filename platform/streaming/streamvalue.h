#pragma once

// The grammar of the binary component stream: value tags, and a parser that takes whole
// values, property entries and record heads from a byte source without creating objects.
// The reader, the text form and the stored-root helper share it.

#include "platform/core/exceptions.h"
#include "platform/core/numbers.h"
#include "platform/core/scope.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class TByteSource;
class TDecodedTexts;

enum class TValueType : std::uint8_t {
  vaNull = 0,
  vaList = 1,
  vaInt8 = 2,
  vaInt16 = 3,
  vaInt32 = 4,
  vaExtended = 5,
  vaString = 6,
  vaIdent = 7,
  vaFalse = 8,
  vaTrue = 9,
  vaBinary = 10,
  vaSet = 11,
  vaLString = 12,
  vaNil = 13,
  vaCollection = 14,
};

// The flags of a record's prefix byte.
constexpr std::uint8_t ffInherited = 0x01; // an existing component of the root, not created
constexpr std::uint8_t ffChildPos = 0x02;  // a tagged integer, the child's position, follows

struct TStreamEntry;
struct TStreamItem;

// A value that holds no list, set or collection, seen where its bytes lie.
struct TPlainValue {
  TValueType Type = TValueType::vaNull;
  std::int32_t Integer = 0; // vaInt8, vaInt16, vaInt32
  Extended80 Float;         // vaExtended
  std::string_view Bytes;   // vaString, vaLString, vaIdent, vaBinary
  // A string's text in UTF-8 when it was decoded ahead.
  std::optional<std::string_view> Decoded;

  bool IsInteger() const {
    return Type == TValueType::vaInt8 || Type == TValueType::vaInt16 || Type == TValueType::vaInt32;
  }
  bool IsString() const { return Type == TValueType::vaString || Type == TValueType::vaLString; }
  // A string's text in UTF-8: the one decoded ahead, or the stored bytes decoded now.
  std::string Utf8Text() const;
  // vaIdent's text, and "False", "True" and "nil" for their tags; none for other tags.
  std::optional<std::string_view> IdentText() const;
};

// One value as stored. Texts keep their stored bytes (code page 932).
struct TStreamValue {
  TValueType Type = TValueType::vaNull;
  std::int32_t Integer = 0;          // vaInt8, vaInt16, vaInt32
  Extended80 Float;                  // vaExtended
  std::string Bytes;                 // vaString, vaLString, vaIdent, vaBinary
  std::vector<std::string> Elements; // vaSet
  std::vector<TStreamValue> List;    // vaList
  std::vector<TStreamItem> Items;    // vaCollection
  // A string's text in UTF-8 when the parser had it decoded ahead; it lasts as long as the
  // decoded texts.
  std::optional<std::string_view> Decoded;

  // What the value holds when it is plain; a list's, set's or collection's content left out.
  TPlainValue Plain() const { return {Type, Integer, Float, Bytes, Decoded}; }
  // Becomes the plain value, as the parser would leave it.
  void Assign(const TPlainValue& Value);
  bool IsInteger() const { return Plain().IsInteger(); }
  bool IsString() const { return Plain().IsString(); }
  std::string Utf8Text() const { return Plain().Utf8Text(); }
  std::optional<std::string_view> IdentText() const { return Plain().IdentText(); }
};

// A record's property entry parsed ahead of its read.
struct TReadyEntry {
  std::string_view Name; // as stored
  bool NameIsAscii = false;
  TPlainValue Value;
  std::size_t Size = 0; // of the whole entry in the file
};

struct TStreamEntry {
  std::string Name; // the property path as stored
  TStreamValue Value;
};

struct TStreamItem {
  std::optional<std::int32_t> Index; // the integer that may precede an item; not used
  std::vector<TStreamEntry> Entries;
};

struct TRecordHead {
  std::uint8_t Flags = 0;
  std::optional<std::int32_t> Position;
  std::string ClassName; // as stored
  std::string Name;      // as stored
};

// A record head whose texts are views into the data or into the parser; valid until the next
// read of a record head.
struct TRecordHeadView {
  std::uint8_t Flags = 0;
  std::optional<std::int32_t> Position;
  std::string_view ClassName; // as stored
  std::string_view Name;      // as stored
};

// A value whose end cannot be found: an unknown tag, or a list or item not opened by its tag.
// Raised with "不正なﾌﾟﾛﾊﾟﾃｨの値です".
class EMalformedValue : public EReadError {
public:
  EMalformedValue();
};

class TValueParser {
public:
  // Records and values nested deeper than this are refused as "不正なｽﾄﾘｰﾑ ﾌｫｰﾏｯﾄ"; a data
  // file of this system nests four records deep and no value deeper than one list.
  static constexpr int MaxNesting = 256;

  // With Texts, the string values decoded ahead of Source, a memory source over their file,
  // are taken from there.
  explicit TValueParser(TByteSource& Source, TDecodedTexts* Texts = nullptr)
      : FSource(Source), FTexts(Texts) {}

  std::uint8_t ReadByte();
  // The next byte, left to be read.
  std::uint8_t PeekByte();
  std::string ReadShortString();
  // A short string as a view into the data or into the parser, valid until the next read.
  std::string_view ReadShortView();
  // The whole value that the tag begins.
  TStreamValue ReadValue(std::uint8_t Tag);
  TStreamValue ReadValue() { return ReadValue(ReadByte()); }
  // The same into Value, whose storage is used again: a reader reading value after value
  // allocates only for texts longer than any before.
  void ReadValue(std::uint8_t Tag, TStreamValue& Value);
  // Property entries up to and including the empty name that ends them.
  std::vector<TStreamEntry> ReadEntries();
  // A record's property entry at the cursor, when it was parsed ahead: Entry becomes it (its
  // views last as long as the decoded texts) and the cursor moves past it. False when there is
  // none: the caller reads the entry.
  bool TakeReadyEntry(TReadyEntry& Entry);
  // Passes over a value, or entries up to their end, building nothing of them: a crafted file
  // cannot make a skipped value cost more memory than a byte window.
  void SkipValue(std::uint8_t Tag);
  // The start of a collection item whose first byte is Tag: the index that may come first,
  // then the list tag of its entries. Gives the index when there is one.
  std::optional<std::int32_t> ReadItemStart(std::uint8_t Tag);
  void SkipEntries();
  // A record head whose first byte has been read already.
  TRecordHead ReadRecordHead(std::uint8_t First);
  TRecordHeadView ReadRecordHeadView(std::uint8_t First);
  // The property entries and child records of a record whose head has been read.
  void SkipRecordRest();

  // Counts one level of nesting for its lifetime (a record or a list being read).
  class TNesting {
  public:
    explicit TNesting(TValueParser& Parser);

  private:
    TRestore<int> FDepth;
  };

private:
  std::int32_t ReadInteger(std::uint8_t Tag);
  TStreamItem ReadItem(std::uint8_t Tag);

  TByteSource& FSource;
  TDecodedTexts* FTexts;
  int FDepth = 0;
  // Where the views take texts that do not lie whole in the data at hand.
  std::string FScratch, FClassNameScratch, FNameScratch;
};

// Fails with "不正なｽﾄﾘｰﾑ ﾌｫｰﾏｯﾄ" unless the next 4 bytes are "TPF0".
void ReadSignature(TByteSource& Source);

} // namespace velmora
