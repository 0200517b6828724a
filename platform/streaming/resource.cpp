/*
 * Writes and reads the header in front of a component stream. The caller keeps the offset that
 * WriteResourceHeader returns and passes it to PatchResourceSize when the data is complete.
 * ReadResourceHeader walks the same field order and leaves the source at the stream's first byte.
 */
#include "platform/streaming/resource.h"

#include "platform/core/exceptions.h"
#include "platform/core/text.h"
#include "platform/streaming/bytestream.h"
#include "platform/streaming/messages.h"

#include <string>

namespace velmora {

namespace {

constexpr std::uint8_t NumericTypeMarker = 0xFF;
constexpr std::uint16_t RcData = 10;
constexpr std::uint16_t MemoryFlags = 0x1030;
constexpr std::size_t MaxResourceName = 63;

} // namespace

std::uint64_t WriteResourceHeader(TByteSink& Sink, std::string_view RootClassName) {
  std::string Name = UpperCaseAscii(Utf8ToCp932(RootClassName));
  // The limit counts bytes after conversion to CP932, so the name and its terminator take at most
  // 64.
  if (Name.size() > MaxResourceName)
    Name.resize(MaxResourceName);
  const std::uint8_t Type[3] = {NumericTypeMarker, RcData & 0xFF, RcData >> 8};
  Sink.Write(Type, sizeof Type);
  Sink.Write(Name.data(), Name.size());
  Sink.WriteByte(0);
  const std::uint8_t Flags[2] = {MemoryFlags & 0xFF, MemoryFlags >> 8};
  Sink.Write(Flags, sizeof Flags);
  std::uint64_t SizeOffset = Sink.Position();
  const std::uint8_t Size[4] = {0, 0, 0, 0};
  Sink.Write(Size, sizeof Size);
  return SizeOffset;
}

void PatchResourceSize(TByteSink& Sink, std::uint64_t SizeOffset, std::uint32_t DataSize) {
  // Low byte first: a size of 0x1234 is stored as 34 12 00 00.
  const std::uint8_t Size[4] = {
      static_cast<std::uint8_t>(DataSize), static_cast<std::uint8_t>(DataSize >> 8),
      static_cast<std::uint8_t>(DataSize >> 16), static_cast<std::uint8_t>(DataSize >> 24)};
  Sink.Patch(SizeOffset, Size, sizeof Size);
}

void ReadResourceHeader(TByteSource& Source) {
  if (Source.ReadByte() != NumericTypeMarker)
    throw EReadError(streaming_messages::SInvalidStreamFormat);
  std::uint8_t Type[2];
  Source.Read(Type, sizeof Type);
  if ((Type[0] | Type[1] << 8) != RcData)
    throw EReadError(streaming_messages::SInvalidStreamFormat);
  // The name has no length field, so its zero byte is the only way to find the flags.
  while (Source.ReadByte() != 0) {
  }
  std::uint8_t FlagsAndSize[6];
  Source.Read(FlagsAndSize, sizeof FlagsAndSize);
}

} // namespace velmora
