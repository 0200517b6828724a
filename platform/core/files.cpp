#include "platform/core/files.h"

#include "platform/core/exceptions.h"
#include "platform/core/format.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace velmora {

namespace {

const char* const SFolderInUse = "ﾌｫﾙﾀﾞ %s は他のﾌﾟﾛｸﾞﾗﾑが使用中です";

// Random file-name characters; a name taken already is simply tried again.
std::string RandomSuffix() {
  static constexpr char Digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  static std::random_device Device;
  std::string Suffix(8, '0');
  for (char& Digit : Suffix)
    Digit = Digits[Device() % (sizeof Digits - 1)];
  return Suffix;
}

constexpr int Attempts = 100;

} // namespace

bool FileExists(const std::string& FileName) {
  struct stat Info;
  return stat(FileName.c_str(), &Info) == 0 && !S_ISDIR(Info.st_mode);
}

std::string ExtractFilePath(std::string_view FileName) {
  std::size_t Slash = FileName.rfind('/');
  return Slash == FileName.npos ? std::string() : std::string(FileName.substr(0, Slash + 1));
}

std::string ExtractFileName(std::string_view FileName) {
  std::size_t Slash = FileName.rfind('/');
  return std::string(Slash == FileName.npos ? FileName : FileName.substr(Slash + 1));
}

std::string PathInDirectory(std::string_view Directory, std::string_view FileName) {
  std::string Path(Directory);
  if (!Path.empty() && Path.back() != '/')
    Path += '/';
  Path += FileName;
  return Path;
}

std::string ExecutableDirectory() {
  std::string Path(256, '\0');
  for (;;) {
    ssize_t Length = readlink("/proc/self/exe", Path.data(), Path.size());
    if (Length < 0)
      throw Exception("実行ファイルの場所を取得できません");
    if (static_cast<std::size_t>(Length) < Path.size()) {
      Path.resize(static_cast<std::size_t>(Length));
      return ExtractFilePath(Path);
    }
    Path.resize(Path.size() * 2); // the link may have been cut short
  }
}

TFolder::TFolder(const std::string& Path) : FPath(Path) {
  const std::string Opened = Path.empty() ? std::string(".") : Path;
  do
    FDescriptor = ::open(Opened.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  while (FDescriptor < 0 && errno == EINTR);
  if (FDescriptor < 0)
    throw EFOpenError(Format(SFOpenError, {Path}));
}

TFolder::~TFolder() {
  if (FDescriptor >= 0)
    ::close(FDescriptor);
}

TFolder::TFolder(TFolder&& Other) noexcept
    : FPath(std::move(Other.FPath)), FDescriptor(std::exchange(Other.FDescriptor, -1)) {}

bool TFolder::Sync() const {
  return ::fsync(FDescriptor) == 0;
}

TFolderLock::TFolderLock(const std::string& Path) : FFolder(Path) {
  int Result;
  do
    Result = ::flock(FFolder.Descriptor(), LOCK_EX | LOCK_NB);
  while (Result != 0 && errno == EINTR);
  if (Result != 0)
    throw Exception(Format(SFolderInUse, {Path}));
}

int CreateExclusiveFile(const TFolder& Folder, const std::string& Prefix, std::string& Name,
                        const std::string& FileNameForErrors) {
  for (int Attempt = 0; Attempt < Attempts; ++Attempt) {
    Name = Prefix + RandomSuffix();
    int Descriptor = ::openat(Folder.Descriptor(), Name.c_str(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (Descriptor >= 0)
      return Descriptor;
    if (errno != EEXIST && errno != EINTR)
      break;
  }
  Name.clear();
  throw EFCreateError(Format(SFCreateError, {FileNameForErrors}));
}

std::string CreateFolderBeside(const std::string& Path) {
  std::string Trimmed = Path;
  while (Trimmed.size() > 1 && Trimmed.back() == '/')
    Trimmed.pop_back();
  const std::string Parent = ExtractFilePath(Trimmed);
  const std::string Prefix = Parent + "." + ExtractFileName(Trimmed) + ".copy-";
  for (int Attempt = 0; Attempt < Attempts; ++Attempt) {
    std::string Candidate = Prefix + RandomSuffix();
    if (::mkdir(Candidate.c_str(), 0777) == 0)
      return Candidate;
    if (errno != EEXIST && errno != EINTR)
      break;
  }
  throw EFCreateError(Format(SFCreateError, {Path}));
}

bool IsSameFileInFolder(const TFolder& Folder, const std::string& A, const std::string& B) {
  struct stat First, Second;
  return ::fstatat(Folder.Descriptor(), A.c_str(), &First, 0) == 0 &&
         ::fstatat(Folder.Descriptor(), B.c_str(), &Second, 0) == 0 &&
         First.st_dev == Second.st_dev && First.st_ino == Second.st_ino;
}

bool RemoveFromFolder(const TFolder& Folder, const std::string& Name) {
  return ::unlinkat(Folder.Descriptor(), Name.c_str(), 0) == 0 || errno == ENOENT;
}

std::vector<std::string> FolderEntries(const TFolder& Folder) {
  std::vector<std::string> Names;
  int Descriptor = ::openat(Folder.Descriptor(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (Descriptor < 0)
    throw EFOpenError(Format(SFOpenError, {Folder.Path()}));
  DIR* Entries = ::fdopendir(Descriptor);
  if (!Entries) {
    ::close(Descriptor);
    throw EFOpenError(Format(SFOpenError, {Folder.Path()}));
  }
  while (const dirent* Entry = ::readdir(Entries)) {
    std::string Name = Entry->d_name;
    if (Name != "." && Name != "..")
      Names.push_back(std::move(Name));
  }
  ::closedir(Entries);
  return Names;
}

TEntryKind EntryKindInFolder(const TFolder& Folder, const std::string& Name) {
  struct stat Status;
  if (::fstatat(Folder.Descriptor(), Name.c_str(), &Status, AT_SYMLINK_NOFOLLOW) != 0)
    return errno == ENOENT ? TEntryKind::None : TEntryKind::Other;
  if (S_ISREG(Status.st_mode))
    return TEntryKind::File;
  return S_ISDIR(Status.st_mode) ? TEntryKind::Folder : TEntryKind::Other;
}

bool MakeFolderIn(const TFolder& Folder, const std::string& Name) {
  if (::mkdirat(Folder.Descriptor(), Name.c_str(), 0777) == 0)
    return true;
  if (errno == EEXIST)
    return false;
  throw EFCreateError(Format(SFCreateError, {PathInDirectory(Folder.Path(), Name)}));
}

std::string CreateExclusiveFolder(const TFolder& Folder, const std::string& Prefix) {
  for (int Attempt = 0; Attempt < Attempts; ++Attempt) {
    std::string Name = Prefix + RandomSuffix();
    if (::mkdirat(Folder.Descriptor(), Name.c_str(), 0777) == 0)
      return Name;
    if (errno != EEXIST && errno != EINTR)
      break;
  }
  throw EFCreateError(Format(SFCreateError, {PathInDirectory(Folder.Path(), Prefix)}));
}

TFolder OpenFolderIn(const TFolder& Folder, const std::string& Name) {
  std::string Path = PathInDirectory(Folder.Path(), Name);
  int Descriptor;
  do
    Descriptor = ::openat(Folder.Descriptor(), Name.c_str(),
                          O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  while (Descriptor < 0 && errno == EINTR);
  if (Descriptor < 0)
    throw EFOpenError(Format(SFOpenError, {Path}));
  return TFolder(std::move(Path), Descriptor);
}

bool RemoveFolderIn(const TFolder& Folder, const std::string& Name) {
  try {
    const TFolder Inner = OpenFolderIn(Folder, Name);
    for (const std::string& Entry : FolderEntries(Inner))
      RemoveFromFolder(Inner, Entry);
  } catch (const EFOpenError&) {
    if (EntryKindInFolder(Folder, Name) == TEntryKind::None)
      return true;
  }
  return ::unlinkat(Folder.Descriptor(), Name.c_str(), AT_REMOVEDIR) == 0 || errno == ENOENT;
}

TLinkResult LinkIntoFolder(const TFolder& From, const std::string& Name, const TFolder& To,
                           const std::string& NewName) {
  if (::linkat(From.Descriptor(), Name.c_str(), To.Descriptor(), NewName.c_str(), 0) == 0)
    return TLinkResult::Linked;
  switch (errno) {
  case EXDEV:
  case EPERM:
  case EMLINK:
  case ENOSYS:
  case ENOTSUP:
#if EOPNOTSUPP != ENOTSUP
  case EOPNOTSUPP:
#endif
    return TLinkResult::Unsupported;
  default:
    throw EFCreateError(Format(SFCreateError, {PathInDirectory(To.Path(), NewName)}));
  }
}

namespace {

// Writes all of Size bytes; false when the disk takes no more.
bool WriteAll(int Descriptor, const char* Bytes, std::size_t Size) {
  while (Size > 0) {
    const ssize_t Written = ::write(Descriptor, Bytes, Size);
    if (Written < 0 && errno == EINTR)
      continue;
    if (Written <= 0)
      return false;
    Bytes += Written;
    Size -= static_cast<std::size_t>(Written);
  }
  return true;
}

// Copies the rest of Source to Target; false when reading or writing fails.
bool CopyContent(int Source, int Target) {
  char Buffer[64 * 1024];
  for (;;) {
    const ssize_t Got = ::read(Source, Buffer, sizeof Buffer);
    if (Got < 0 && errno == EINTR)
      continue;
    if (Got < 0)
      return false;
    if (Got == 0)
      return true;
    if (!WriteAll(Target, Buffer, static_cast<std::size_t>(Got)))
      return false;
  }
}

} // namespace

void CopyIntoFolder(const TFolder& From, const std::string& Name, const TFolder& To,
                    const std::string& NewName) {
  const std::string Target = PathInDirectory(To.Path(), NewName);
  int Source;
  do
    Source = ::openat(From.Descriptor(), Name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  while (Source < 0 && errno == EINTR);
  struct stat Status;
  if (Source >= 0 && (::fstat(Source, &Status) != 0 || !S_ISREG(Status.st_mode))) {
    ::close(Source);
    Source = -1;
  }
  if (Source < 0)
    throw EFOpenError(Format(SFOpenError, {PathInDirectory(From.Path(), Name)}));
  std::string TempName;
  int Copy = -1;
  try {
    Copy = CreateExclusiveFile(To, ".copy-", TempName, Target);
  } catch (...) {
    ::close(Source);
    throw;
  }
  const bool Copied = CopyContent(Source, Copy) && ::fchmod(Copy, Status.st_mode & 0777) == 0 &&
                      ::fdatasync(Copy) == 0;
  ::close(Source);
  const bool Closed = ::close(Copy) == 0;
  if (!Copied || !Closed ||
      ::renameat(To.Descriptor(), TempName.c_str(), To.Descriptor(), NewName.c_str()) != 0) {
    ::unlinkat(To.Descriptor(), TempName.c_str(), 0);
    throw EFCreateError(Format(SFCreateError, {Target}));
  }
}

} // namespace velmora
