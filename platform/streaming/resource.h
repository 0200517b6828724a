#pragma once

// The header of one entry of a 16-bit resource file, of type RCDATA, that comes before the
// component stream in every data file.

#include <cstdint>
#include <string_view>

namespace velmora {

class TByteSink;
class TByteSource;

// Writes the header for a root of that class with a data size of 0 and returns the offset of
// the data size, to be patched once the stream is written.
std::uint64_t WriteResourceHeader(TByteSink& Sink, std::string_view RootClassName);
// Patches the data size written at SizeOffset.
void PatchResourceSize(TByteSink& Sink, std::uint64_t SizeOffset, std::uint32_t DataSize);

// Checks the type marker and the type and passes over the name, the flags and the data size
// without checking them; fails with "不正なｽﾄﾘｰﾑ ﾌｫｰﾏｯﾄ".
void ReadResourceHeader(TByteSource& Source);

} // namespace velmora
