/*
 * Moves bytes through a window, a pair of pointers that the inline reads and writes advance; the
 * loops here take over when a request does not fit in it. On the reading side they drain the
 * window, then NextWindow has the virtual Refill supply another, and one still empty afterwards
 * means the data has ended. On the writing side TStringSink appends at once, while TFileSink fills
 * its buffer and Flush empties it into the descriptor.
 */
#include "platform/streaming/bytestream.h"

#include "platform/core/exceptions.h"
#include "platform/core/file_calls.h"
#include "platform/streaming/messages.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace velmora {

using namespace streaming_messages;

void TByteSource::NextWindow() {
  Refill();
  if (FNext == FEnd)
    throw EReadError(SReadError);
}

void TByteSource::ReadAcross(std::uint8_t* Out, std::size_t Count) {
  // A Count of 0 comes here too and needs no refill, so it succeeds even at the end of the data.
  while (Count > 0) {
    if (FNext == FEnd)
      NextWindow();
    std::size_t Step = std::min(Count, Available());
    std::memcpy(Out, FNext, Step);
    FNext += Step;
    Out += Step;
    Count -= Step;
  }
}

std::string TByteSource::ReadBytes(std::size_t Count) {
  constexpr std::size_t Piece = 64 * 1024;
  std::string Bytes;
  while (Bytes.size() < Count) {
    std::size_t Old = Bytes.size();
    // A Count of 150000 is taken as 65536, 65536 and 18928; with only 70000 bytes present, the
    // second Read raises.
    std::size_t Step = std::min(Piece, Count - Old);
    Bytes.resize(Old + Step);
    Read(Bytes.data() + Old, Step);
  }
  return Bytes;
}

void TByteSource::SkipAcross(std::size_t Count) {
  while (Count > 0) {
    if (FNext == FEnd)
      NextWindow();
    std::size_t Step = std::min(Count, Available());
    FNext += Step;
    Count -= Step;
  }
}

std::string_view TByteSource::ReadView(std::size_t Count, std::string& Scratch) {
  if (Count <= Available()) {
    std::string_view View(reinterpret_cast<const char*>(FNext), Count);
    FNext += Count;
    return View;
  }
  // Refilling a file source overwrites its block, so bytes that span two windows must be copied
  // out.
  Scratch = ReadBytes(Count);
  return Scratch;
}

TMemorySource::TMemorySource(std::string_view Bytes) {
  const auto* Begin = reinterpret_cast<const std::uint8_t*>(Bytes.data());
  SetWindow(Begin, Begin + Bytes.size());
}

void TMemorySource::Refill() {}

TFileSource::TFileSource(int Descriptor)
    : FDescriptor(Descriptor), FBlock(std::make_unique_for_overwrite<std::uint8_t[]>(BlockSize)) {}

void TFileSource::Refill() {
  ssize_t Got;
  do
    Got = ::read(FDescriptor, FBlock.get(), BlockSize);
  while (Got < 0 && errno == EINTR);
  if (Got < 0)
    throw EReadError(SReadError);
  // At the end of the file Got is 0, which leaves the window empty for NextWindow to raise on.
  SetWindow(FBlock.get(), FBlock.get() + Got);
}

void TStringSink::WriteAcross(const void* Data, std::size_t Count) {
  FBytes.append(static_cast<const char*>(Data), Count);
}

void TStringSink::Patch(std::uint64_t Offset, const void* Data, std::size_t Count) {
  std::memcpy(FBytes.data() + Offset, Data, Count);
}

namespace {

void WriteAll(int Descriptor, const std::uint8_t* Data, std::size_t Count) {
  while (Count > 0) {
    ssize_t Done = SysWrite(Descriptor, Data, Count);
    if (Done < 0 && errno == EINTR)
      continue;
    // A write of 0 bytes counts as a failure, since retrying it could loop forever.
    if (Done <= 0)
      throw EWriteError(SWriteError);
    Data += Done;
    Count -= static_cast<std::size_t>(Done);
  }
}

} // namespace

TFileSink::TFileSink(int Descriptor) : FDescriptor(Descriptor) {
  SetWindow(FBuffer.data(), FBuffer.data() + FBuffer.size());
}

void TFileSink::WriteAcross(const void* Data, std::size_t Count) {
  const auto* In = static_cast<const std::uint8_t*>(Data);
  while (Count > 0) {
    if (Used() == FBuffer.size())
      Flush();
    std::size_t Step = std::min(Count, FBuffer.size() - Used());
    std::memcpy(WindowNext(), In, Step);
    // Used is measured from the window's start, so moving that start is what counts these bytes.
    SetWindow(WindowNext() + Step, FBuffer.data() + FBuffer.size());
    In += Step;
    Count -= Step;
  }
}

void TFileSink::Flush() {
  const std::size_t Count = Used();
  WriteAll(FDescriptor, FBuffer.data(), Count);
  // Counted only once WriteAll has succeeded, and before the window is reset, so Position stays
  // the same across a flush.
  FWritten += Count;
  SetWindow(FBuffer.data(), FBuffer.data() + FBuffer.size());
  StartWriteback();
}

void TFileSink::StartWriteback() {
  if (FWritten == FWritebackStarted)
    return; // a length of 0 would mean "to the end of the file"
  // Only a hint: a system that cannot take it writes the bytes at the flush instead.
  SysSyncFileRange(FDescriptor, static_cast<off_t>(FWritebackStarted),
                   static_cast<off_t>(FWritten - FWritebackStarted), SYNC_FILE_RANGE_WRITE);
  FWritebackStarted = FWritten;
}

void TFileSink::Patch(std::uint64_t Offset, const void* Data, std::size_t Count) {
  // The bytes to patch may still be in the buffer; flushed later, they would overwrite the patch
  // with their old values.
  Flush();
  const auto* In = static_cast<const std::uint8_t*>(Data);
  while (Count > 0) {
    ssize_t Done = SysPwrite(FDescriptor, In, Count, static_cast<off_t>(Offset));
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
