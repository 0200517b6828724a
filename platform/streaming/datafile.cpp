#include "platform/streaming/datafile.h"

#include "platform/core/exceptions.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/streaming/bytestream.h"
#include "platform/streaming/messages.h"
#include "platform/streaming/reader.h"
#include "platform/streaming/resource.h"
#include "platform/streaming/streamvalue.h"
#include "platform/streaming/writer.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace velmora {

using namespace streaming_messages;

namespace {

// An open descriptor, closed with the object.
class TDescriptor {
public:
  explicit TDescriptor(int Descriptor) : FDescriptor(Descriptor) {}
  ~TDescriptor() {
    if (FDescriptor >= 0)
      ::close(FDescriptor);
  }
  TDescriptor(const TDescriptor&) = delete;
  TDescriptor& operator=(const TDescriptor&) = delete;
  int Get() const { return FDescriptor; }
  // Closes now, so that a failing close is seen.
  bool Close() {
    int Descriptor = FDescriptor;
    FDescriptor = -1;
    return ::close(Descriptor) == 0;
  }

private:
  int FDescriptor;
};

// Opens an existing regular file for reading only.
int OpenForReading(const std::string& FileName) {
  int Descriptor;
  do
    Descriptor = ::open(FileName.c_str(), O_RDONLY | O_CLOEXEC);
  while (Descriptor < 0 && errno == EINTR);
  if (Descriptor < 0)
    throw EFOpenError(Format(SFOpenError, {FileName}));
  struct stat Status;
  if (::fstat(Descriptor, &Status) != 0 || S_ISDIR(Status.st_mode)) {
    ::close(Descriptor);
    throw EFOpenError(Format(SFOpenError, {FileName}));
  }
  return Descriptor;
}

// The permissions a new file would get, or those of the file being replaced.
mode_t ModeFor(const std::string& FileName) {
  struct stat Status;
  if (::stat(FileName.c_str(), &Status) == 0 && S_ISREG(Status.st_mode))
    return Status.st_mode & 07777;
  mode_t Mask = ::umask(0);
  ::umask(Mask);
  return 0666 & ~Mask;
}

TStoredRoot ReadStoredRootFrom(TByteSource& Source) {
  ReadResourceHeader(Source);
  ReadSignature(Source);
  TValueParser Parser(Source);
  TRecordHead Head = Parser.ReadRecordHead(Parser.ReadByte());
  return {Cp932ToUtf8(Head.ClassName), Cp932ToUtf8(Head.Name)};
}

} // namespace

void WriteDataFile(const std::string& FileName, TComponent* Root) {
  TPendingDataFile(FileName, Root).Commit();
}

TPendingDataFile::TPendingDataFile(const std::string& FileName, TComponent* Root)
    : FFileName(FileName), FTempName(FileName + ".tmp-XXXXXX") {
  FDescriptor = ::mkstemp(FTempName.data());
  if (FDescriptor < 0)
    throw EFCreateError(Format(SFCreateError, {FileName}));
  try {
    TFileSink Sink(FDescriptor);
    TStreamWriter Writer(Sink);
    Writer.WriteResource(Root);
    Sink.Flush();
    if (::fchmod(FDescriptor, ModeFor(FileName)) != 0)
      throw EWriteError(SWriteError);
    // The wait for the disk runs beside the caller, which meanwhile writes its next file; where
    // no thread can be had, Commit waits itself.
    FFlushed = std::async(std::launch::async | std::launch::deferred,
                          [Descriptor = FDescriptor] { return ::fdatasync(Descriptor) == 0; });
  } catch (...) {
    Discard();
    throw;
  }
}

TPendingDataFile::TPendingDataFile(TPendingDataFile&& Other) noexcept
    : FFileName(std::move(Other.FFileName)), FTempName(std::exchange(Other.FTempName, {})),
      FDescriptor(std::exchange(Other.FDescriptor, -1)), FFlushed(std::move(Other.FFlushed)) {}

TPendingDataFile::~TPendingDataFile() {
  Discard();
}

void TPendingDataFile::Commit() {
  try {
    const int Descriptor = std::exchange(FDescriptor, -1);
    const bool Flushed = FFlushed.get();
    if (::close(Descriptor) != 0 || !Flushed)
      throw EWriteError(SWriteError);
    if (std::rename(FTempName.c_str(), FFileName.c_str()) != 0)
      throw EFCreateError(Format(SFCreateError, {FFileName}));
    FTempName.clear();
  } catch (...) {
    Discard();
    throw;
  }
}

void TPendingDataFile::Discard() noexcept {
  if (FFlushed.valid())
    FFlushed.wait();
  if (FDescriptor >= 0)
    ::close(std::exchange(FDescriptor, -1));
  if (!FTempName.empty())
    ::unlink(FTempName.c_str());
  FTempName.clear();
}

void ReadDataFile(const std::string& FileName, TComponent* Root) {
  TDescriptor File(OpenForReading(FileName));
  TFileSource Source(File.Get());
  TStreamReader Reader(Source);
  Reader.ReadResource(Root);
}

std::string WriteDataBytes(TComponent* Root) {
  TStringSink Sink;
  TStreamWriter Writer(Sink);
  Writer.WriteResource(Root);
  return Sink.Bytes();
}

void ReadDataBytes(std::string_view Bytes, TComponent* Root) {
  TMemorySource Source(Bytes);
  TStreamReader Reader(Source);
  Reader.ReadResource(Root);
}

TStoredRoot ReadStoredRoot(std::string_view Bytes) {
  TMemorySource Source(Bytes);
  return ReadStoredRootFrom(Source);
}

TStoredRoot ReadDataFileRoot(const std::string& FileName) {
  TDescriptor File(OpenForReading(FileName));
  TFileSource Source(File.Get());
  return ReadStoredRootFrom(Source);
}

std::string ReadFileBytes(const std::string& FileName) {
  TDescriptor File(OpenForReading(FileName));
  std::string Bytes;
  char Buffer[4096];
  for (;;) {
    ssize_t Got = ::read(File.Get(), Buffer, sizeof Buffer);
    if (Got < 0 && errno == EINTR)
      continue;
    if (Got < 0)
      throw EReadError(SReadError);
    if (Got == 0)
      return Bytes;
    Bytes.append(Buffer, static_cast<std::size_t>(Got));
  }
}

} // namespace velmora
