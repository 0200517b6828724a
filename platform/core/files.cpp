#include "platform/core/files.h"

#include "platform/core/exceptions.h"
#include "platform/core/file_calls.h"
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
    FDescriptor = SysOpen(Opened.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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
  return SysFsync(FDescriptor) == 0;
}

TFolderLock::TFolderLock(const std::string& Path) : FFolder(Path) {
  int Result;
  do
    Result = SysFlock(FFolder.Descriptor(), LOCK_EX | LOCK_NB);
  while (Result != 0 && errno == EINTR);
  if (Result != 0)
    throw Exception(Format(SFolderInUse, {Path}));
}

int CreateExclusiveFile(const TFolder& Folder, const std::string& Prefix, std::string& Name,
                        const std::string& FileNameForErrors) {
  for (int Attempt = 0; Attempt < Attempts; ++Attempt) {
    Name = Prefix + RandomSuffix();
    int Descriptor = SysOpenAt(Folder.Descriptor(), Name.c_str(),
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
    if (SysMkdir(Candidate.c_str(), 0777) == 0)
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
  return SysUnlinkAt(Folder.Descriptor(), Name.c_str(), 0) == 0 || errno == ENOENT;
}

std::vector<std::string> FolderEntries(const TFolder& Folder) {
  std::vector<std::string> Names;
  int Descriptor = SysOpenAt(Folder.Descriptor(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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

} // namespace velmora
