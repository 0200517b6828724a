#pragma once

// The readable text of a data file, for people: "object Name: TClass" ... "end", nested
// records indented two spaces more, one "Name = value" line per property entry. It reads the
// stream without creating objects, so it shows files whose classes are unknown here too.
// Names show as stored, but for characters no name of the text form holds (a blank, a quote),
// which show as #n.

#include <iosfwd>
#include <string>
#include <string_view>

namespace velmora {

// The text form of a data file's bytes (resource header and stream). Raises the stream's
// read errors ("不正なｽﾄﾘｰﾑ ﾌｫｰﾏｯﾄ", "ｽﾄﾘｰﾑからの読み込みｴﾗｰ", "不正なﾌﾟﾛﾊﾟﾃｨの値です").
std::string DataFileToText(std::string_view Bytes);
// The same text written to Out as the stream is read, so that the memory it takes stays a
// small multiple of the file whatever the values hold. The stream is checked whole first: a
// damaged file raises its read error before anything is written.
void WriteDataFileText(std::string_view Bytes, std::ostream& Out);

} // namespace velmora
