#include "platform/streaming/bytestream.h"

#include "platform/core/exceptions.h"
#include "platform/streaming/messages.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace velmora {

using namespace streaming_messages;

void TByteSource::Read(void* Buffer, std::size_t Count) {
  auto* Out = static_cast<std::uint8_t*>(Buffer);
  while (Count > 0) {
    std::size_t Got = ReadSome(Out, Count);
    if (Got == 0)
      throw EReadError(SReadError);
    Out += Got;
    Count -= Got;
  }
}

std::uint8_t TByteSource::ReadByte() {
  std::uint8_t Byte;
  Read(&Byte, 1);
  return Byte;
}

std::string TByteSource::ReadBytes(std::size_t Count) {
  constexpr std::size_t Piece = 64 * 1024;
  std::string Bytes;
  while (Bytes.size() < Count) {
    std::size_t Old = Bytes.size();
    std::size_t Step = std::min(Piece, Count - Old);
    Bytes.resize(Old + Step);
    Read(Bytes.data() + Old, Step);
  }
  return Bytes;
}

std::size_t TMemorySource::ReadSome(void* Buffer, std::size_t Count) {
  std::size_t Step = std::min(Count, FBytes.size() - FPosition);
  std::memcpy(Buffer, FBytes.data() + FPosition, Step);
  FPosition += Step;
  return Step;
}

std::size_t TFileSource::ReadSome(void* Buffer, std::size_t Count) {
  if (FStart == FEnd) {
    ssize_t Got;
    do
      Got = ::read(FDescriptor, FBuffer.data(), FBuffer.size());
    while (Got < 0 && errno == EINTR);
    if (Got < 0)
      throw EReadError(SReadError);
    FStart = 0;
    FEnd = static_cast<std::size_t>(Got);
  }
  std::size_t Step = std::min(Count, FEnd - FStart);
  std::memcpy(Buffer, FBuffer.data() + FStart, Step);
  FStart += Step;
  return Step;
}

void TStringSink::Write(const void* Data, std::size_t Count) {
  FBytes.append(static_cast<const char*>(Data), Count);
}

void TStringSink::Patch(std::uint64_t Offset, const void* Data, std::size_t Count) {
  std::memcpy(FBytes.data() + Offset, Data, Count);
}

namespace {

void WriteAll(int Descriptor, const std::uint8_t* Data, std::size_t Count) {
  while (Count > 0) {
    ssize_t Done = ::write(Descriptor, Data, Count);
    if (Done < 0 && errno == EINTR)
      continue;
    if (Done <= 0)
      throw EWriteError(SWriteError);
    Data += Done;
    Count -= static_cast<std::size_t>(Done);
  }
}

} // namespace

void TFileSink::Write(const void* Data, std::size_t Count) {
  const auto* In = static_cast<const std::uint8_t*>(Data);
  while (Count > 0) {
    if (FUsed == FBuffer.size())
      Flush();
    std::size_t Step = std::min(Count, FBuffer.size() - FUsed);
    std::memcpy(FBuffer.data() + FUsed, In, Step);
    FUsed += Step;
    In += Step;
    Count -= Step;
  }
}

void TFileSink::Flush() {
  WriteAll(FDescriptor, FBuffer.data(), FUsed);
  FWritten += FUsed;
  FUsed = 0;
}

void TFileSink::Patch(std::uint64_t Offset, const void* Data, std::size_t Count) {
  Flush();
  const auto* In = static_cast<const std::uint8_t*>(Data);
  while (Count > 0) {
    ssize_t Done = ::pwrite(FDescriptor, In, Count, static_cast<off_t>(Offset));
    if (Done < 0 && errno == EINTR)
      continue;
    if (Done <= 0)
      throw EWriteError(SWriteError);
    In += Done;
    Offset += static_cast<std::uint64_t>(Done);
    Count -= static_cast<std::size_t>(Done);
  }
}

} // namespace velmora
