#include "platform/streaming/datafile.h"

#include "platform/core/exceptions.h"
#include "platform/core/file_calls.h"
#include "platform/core/files.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/streaming/bytestream.h"
#include "platform/streaming/generations.h"
#include "platform/streaming/messages.h"
#include "platform/streaming/reader.h"
#include "platform/streaming/resource.h"
#include "platform/streaming/streamvalue.h"
#include "platform/streaming/writer.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>
#include <utility>

namespace velmora {

using namespace streaming_messages;

namespace {

const char* const SCommitDone = "ﾌｧｲﾙ %s の書き込みは終わっています";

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

// Opens an existing ordinary file for reading only. A FIFO or device is opened without
// waiting and refused.
int OpenForReading(const std::string& FileName) {
  int Descriptor;
  do
    Descriptor = SysOpen(FileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  while (Descriptor < 0 && errno == EINTR);
  if (Descriptor < 0)
    throw EFOpenError(Format(SFOpenError, {FileName}));
  struct stat Status;
  if (::fstat(Descriptor, &Status) != 0 || !S_ISREG(Status.st_mode) ||
      ::fcntl(Descriptor, F_SETFL, 0) != 0) {
    ::close(Descriptor);
    throw EFOpenError(Format(SFOpenError, {FileName}));
  }
  return Descriptor;
}

// What the file being replaced asks of its successor.
struct TReplaced {
  bool KeepMode = false;
  mode_t Mode = 0;
};

// A regular file passes its permission bits on, without setuid, setgid and sticky; a read-only
// one is refused rather than replaced. A link or a missing file leaves the umask's permissions.
TReplaced InspectReplaced(const TFolder& Folder, const std::string& Name,
                          const std::string& FileName) {
  struct stat Status;
  if (::fstatat(Folder.Descriptor(), Name.c_str(), &Status, AT_SYMLINK_NOFOLLOW) != 0 ||
      !S_ISREG(Status.st_mode))
    return {};
  // The permission bits count even for a user whom the system would let write anyway.
  if ((Status.st_mode & 0222) == 0 ||
      ::faccessat(Folder.Descriptor(), Name.c_str(), W_OK, AT_EACCESS) != 0)
    throw EFCreateError(Format(SFCreateError, {FileName}));
  return {true, static_cast<mode_t>(Status.st_mode & 0777)};
}

// The folder FileName is written in; a missing one means the file cannot be made.
TFolder FolderOf(const std::string& FileName) {
  try {
    return TFolder(ExtractFilePath(FileName));
  } catch (const EFOpenError&) {
    throw EFCreateError(Format(SFCreateError, {FileName}));
  }
}

TStoredRoot ReadStoredRootFrom(TByteSource& Source) {
  ReadResourceHeader(Source);
  ReadSignature(Source);
  TValueParser Parser(Source);
  TRecordHead Head = Parser.ReadRecordHead(Parser.ReadByte());
  return {Cp932ToUtf8(Head.ClassName), Cp932ToUtf8(Head.Name)};
}

} // namespace

void WriteDataFile(const TFolder& Folder, const std::string& Name, TComponent* Root,
                   TSaveGenerations* Generations) {
  TPendingDataFile File(Folder, Name, Root, Generations);
  File.Commit();
  if (!Folder.Sync())
    throw EWriteError(SWriteError);
}

void WriteDataFile(const std::string& FileName, TComponent* Root) {
  WriteDataFile(FolderOf(FileName), ExtractFileName(FileName), Root);
}

void WriteFileBytes(const TFolder& Folder, const std::string& Name, std::string_view Bytes,
                    TSaveGenerations* Generations) {
  TPendingDataFile File(Folder, Name, Bytes, Generations);
  File.Commit();
  if (!Folder.Sync())
    throw EWriteError(SWriteError);
}

void WriteFileBytes(const std::string& FileName, std::string_view Bytes) {
  WriteFileBytes(FolderOf(FileName), ExtractFileName(FileName), Bytes);
}

// "._", the name's digest, ".tmp-": short whatever the name's length, and the same for the same
// name, so that stale ones can be found again.
std::string TemporaryPrefix(std::string_view FileName) {
  return "._" + NameDigest(FileName) + ".tmp-";
}

void RemoveStaleTemporaries(const TFolder& Folder, const std::vector<std::string>& FileNames) {
  std::unordered_set<std::string> Prefixes;
  for (const std::string& Name : FileNames)
    Prefixes.insert(TemporaryPrefix(Name));
  const std::size_t PrefixLength = TemporaryPrefix("").size();
  for (const std::string& Entry : FolderEntries(Folder)) {
    const std::string Prefix = Entry.substr(0, PrefixLength);
    // Only an ordinary file under a name exactly as the writes make it: a look-alike may be a
    // person's file.
    if (Prefixes.contains(Prefix) && IsExclusiveFileName(Entry, Prefix) &&
        EntryKindInFolder(Folder, Entry) == TEntryKind::File)
      SysUnlinkAt(Folder.Descriptor(), Entry.c_str(), 0);
  }
}

TPendingDataFile::TPendingDataFile(const TFolder& Folder, std::string Name, TComponent* Root,
                                   TSaveGenerations* Generations)
    : FFolder(&Folder), FGenerations(Generations), FName(std::move(Name)),
      FFileName(PathInDirectory(Folder.Path(), FName)) {
  WriteTemporary([Root](TFileSink& Sink) {
    TStreamWriter Writer(Sink);
    Writer.WriteResource(Root);
  });
}

TPendingDataFile::TPendingDataFile(const TFolder& Folder, std::string Name, std::string_view Bytes,
                                   TSaveGenerations* Generations)
    : FFolder(&Folder), FGenerations(Generations), FName(std::move(Name)),
      FFileName(PathInDirectory(Folder.Path(), FName)) {
  WriteTemporary([Bytes](TFileSink& Sink) { Sink.Write(Bytes.data(), Bytes.size()); });
}

template <class Write> void TPendingDataFile::WriteTemporary(const Write& WriteContent) {
  // A name that leads elsewhere would leave the folder held.
  if (FName.empty() || FName.find('/') != std::string::npos)
    throw EFCreateError(Format(SFCreateError, {FFileName}));
  const TReplaced Replaced = InspectReplaced(*FFolder, FName, FFileName);
  FDescriptor = CreateExclusiveFile(*FFolder, TemporaryPrefix(FName), FTempName, FFileName);
  try {
    TFileSink Sink(FDescriptor);
    WriteContent(Sink);
    Sink.Flush();
    if (Replaced.KeepMode && SysFchmod(FDescriptor, Replaced.Mode) != 0)
      throw EWriteError(SWriteError);
    // The wait for the disk runs beside the caller, which meanwhile writes its next file; where
    // no thread can be had, Commit waits itself.
    FFlushed = std::async(std::launch::async | std::launch::deferred,
                          [Descriptor = FDescriptor] { return SysFdatasync(Descriptor) == 0; });
  } catch (...) {
    Discard();
    throw;
  }
}

TPendingDataFile::TPendingDataFile(TPendingDataFile&& Other) noexcept
    : FFolder(Other.FFolder), FGenerations(Other.FGenerations), FName(std::move(Other.FName)),
      FFileName(std::move(Other.FFileName)), FTempName(std::exchange(Other.FTempName, {})),
      FDescriptor(std::exchange(Other.FDescriptor, -1)), FDone(std::exchange(Other.FDone, true)),
      FFlushed(std::move(Other.FFlushed)) {}

TPendingDataFile::~TPendingDataFile() {
  Discard();
}

void TPendingDataFile::Commit() {
  if (FDone || !FFlushed.valid())
    throw Exception(Format(SCommitDone, {FFileName}));
  FDone = true;
  try {
    const bool Flushed = FFlushed.get();
    const int Descriptor = std::exchange(FDescriptor, -1);
    if (SysClose(Descriptor) != 0 || !Flushed)
      throw EWriteError(SWriteError);
    if (FGenerations)
      FGenerations->KeepBeforeReplacing(FName);
    if (SysRenameAt(FFolder->Descriptor(), FTempName.c_str(), FFolder->Descriptor(),
                    FName.c_str()) != 0)
      throw EFCreateError(Format(SFCreateError, {FFileName}));
    FTempName.clear();
  } catch (...) {
    Discard();
    throw;
  }
}

void TPendingDataFile::Discard() noexcept {
  FDone = true;
  if (FFlushed.valid())
    FFlushed.wait();
  if (FDescriptor >= 0)
    ::close(std::exchange(FDescriptor, -1));
  if (!FTempName.empty())
    SysUnlinkAt(FFolder->Descriptor(), FTempName.c_str(), 0);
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

void ReadDataBytes(std::string_view Bytes, TComponent* Root, TDecodedTexts* Texts) {
  TMemorySource Source(Bytes);
  TStreamReader Reader(Source, Texts);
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

std::string ReadFileBytes(const std::string& FileName, std::size_t Limit) {
  TDescriptor File(OpenForReading(FileName));
  // Room for the whole file and a byte more, so that its end is seen without growing; a file
  // that grows meanwhile is read on in pieces.
  struct stat Status;
  const std::size_t Expected = ::fstat(File.Get(), &Status) == 0
                                   ? static_cast<std::size_t>(std::max<off_t>(Status.st_size, 0))
                                   : 0;
  std::string Bytes(std::min(Expected, Limit) + 1, '\0');
  constexpr std::size_t Piece = 64 * 1024;
  std::size_t Used = 0;
  for (;;) {
    if (Used == Bytes.size()) {
      if (Used > Limit)
        throw EReadError(SReadError);
      Bytes.resize(Used + Piece);
    }
    const ssize_t Got = ::read(File.Get(), Bytes.data() + Used, Bytes.size() - Used);
    if (Got < 0 && errno == EINTR)
      continue;
    if (Got < 0)
      throw EReadError(SReadError);
    if (Got == 0)
      break;
    Used += static_cast<std::size_t>(Got);
  }
  if (Used > Limit)
    throw EReadError(SReadError);
  Bytes.resize(Used);
  return Bytes;
}

} // namespace velmora
