/*
 * Creates, links, copies, locks and removes files and folders, mostly relative to the open
 * descriptor that a TFolder holds. New content is built under a random name and takes its final
 * name by a rename once it is complete. A folder being built also holds a marker file under flock:
 * the kernel drops that lock when the owning process ends, which lets a later cleanup tell an
 * abandoned folder from a live one. Failures are read from errno, so no other call may come
 * between a failing call and the test of its errno.
 */
#include "platform/core/files.h"

#include "platform/core/exceptions.h"
#include "platform/core/file_calls.h"
#include "platform/core/format.h"

#include <cerrno>
#include <cstdint>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace velmora {

namespace {

const char* const SFolderInUse = "ﾌｫﾙﾀﾞ %s は他のﾌﾟﾛｸﾞﾗﾑが使用中です";

// The random characters that end the names this file makes.
constexpr std::string_view SuffixDigits = "0123456789abcdefghijklmnopqrstuvwxyz";
// 36 characters in 8 places give about 2.8 million million names. IsRandomSuffix demands exactly
// this length, so folders left under another length are not recognised by the cleanup.
constexpr std::size_t SuffixLength = 8;

// Random file-name characters; a name taken already is simply tried again.
std::string RandomSuffix() {
  static std::random_device Device;
  std::string Suffix(SuffixLength, '0');
  for (char& Digit : Suffix)
    Digit = SuffixDigits[Device() % SuffixDigits.size()];
  return Suffix;
}

bool IsRandomSuffix(std::string_view Text) {
  return Text.size() == SuffixLength &&
         Text.find_first_not_of(SuffixDigits) == std::string_view::npos;
}

// An interrupted call uses up a try just as a taken name does.
constexpr int Attempts = 100;

// Tries names of Prefix and random characters until MakeName, which answers as a system call
// does (-1 and errno on failure), makes one; that name, or an empty one when a failure other
// than a name taken already ends the tries, or every try met a name taken.
template <class Make> std::string MakeUnderRandomName(const std::string& Prefix, Make MakeName) {
  for (int Attempt = 0; Attempt < Attempts; ++Attempt) {
    std::string Name = Prefix + RandomSuffix();
    // Covers both kinds of maker: an open answers a descriptor, a mkdir answers 0.
    if (MakeName(Name) >= 0)
      return Name;
    if (errno != EEXIST && errno != EINTR)
      break;
  }
  return {};
}

// "a/b//" becomes "a/b", while "/" stays. With a slash left on, ExtractFilePath would answer the
// target itself as the parent, and the folder beside it would land inside it.
std::string WithoutTrailingSlashes(std::string Path) {
  while (Path.size() > 1 && Path.back() == '/')
    Path.pop_back();
  return Path;
}

// The name of a folder built beside Path, up to its random characters.
std::string FolderBesidePrefix(std::string_view PathName) {
  // The full name has 31 characters: 1 for the dot, 16 of digest, 6 of ".copy-" and 8 random ones.
  return "." + NameDigest(PathName) + ".copy-";
}

// The marker of a folder being built, and what it says to a person who finds it.
constexpr std::string_view MarkerName = ".in-progress";
// Also the marker's identity: OpenAbandonedMarker compares it byte for byte, so a reworded text
// leaves folders with the old wording unrecognised.
constexpr std::string_view MarkerText =
    "velmora-data copy: an unfinished copy; the next copy to the same place removes it\n";

std::string PendingMarkerName() {
  return std::string(MarkerName) + ".new";
}

bool IsRegularFile(int Descriptor) {
  struct stat Status;
  return ::fstat(Descriptor, &Status) == 0 && S_ISREG(Status.st_mode);
}

// Puts the marker into Folder, locked before it takes its name: a marker seen under its name and
// not locked is one whose process ended. Returns its descriptor, which holds the lock, or -1.
int MarkInProgress(const std::string& Folder) {
  const std::string Pending = PathInDirectory(Folder, PendingMarkerName());
  const int Marker =
      SysOpen(Pending.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (Marker < 0)
    return -1;
  // The lock belongs to the open file, not to its name, so it survives the rename. A short write
  // counts as a failure, which keeps a cut text from getting the final name.
  if (SysFlock(Marker, LOCK_EX | LOCK_NB) != 0 ||
      SysWrite(Marker, MarkerText.data(), MarkerText.size()) !=
          static_cast<ssize_t>(MarkerText.size()) ||
      SysRename(Pending.c_str(), PathInDirectory(Folder, MarkerName).c_str()) != 0) {
    ::close(Marker);
    // Leaves the folder empty again, as the SysRmdir in TFolderBeside's constructor needs.
    SysUnlink(Pending.c_str());
    return -1;
  }
  return Marker;
}

// The marker of the folder Entry of the open folder Parent, locked, when Entry is a folder whose
// marker no living process holds; -1 otherwise.
int OpenAbandonedMarker(int Parent, const std::string& Entry) {
  const int Folder =
      SysOpenAt(Parent, Entry.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (Folder < 0)
    return -1;
  // O_NONBLOCK keeps the open from waiting on a pipe that stands under the marker's name;
  // IsRegularFile turns such an entry down afterwards.
  const int Marker = SysOpenAt(Folder, std::string(MarkerName).c_str(),
                               O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  // A copy killed while it put its marker in place left the marker under its pending name, its
  // text perhaps cut short: unlocked, it is abandoned all the same.
  const int Pending = Marker >= 0 || errno != ENOENT
                          ? -1
                          : SysOpenAt(Folder, PendingMarkerName().c_str(),
                                      O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  ::close(Folder);
  if (Pending >= 0 && IsRegularFile(Pending) && SysFlock(Pending, LOCK_EX | LOCK_NB) == 0)
    return Pending;
  if (Pending >= 0)
    ::close(Pending);
  if (Marker < 0)
    return -1;
  // One byte longer than the marker text, so that a longer file reads as a different length and
  // does not match.
  std::string Text(MarkerText.size() + 1, '\0');
  // The lock comes last, so a file with another content is not locked even briefly. A marker still
  // locked by its builder fails here at once because of LOCK_NB.
  if (IsRegularFile(Marker) &&
      ::read(Marker, Text.data(), Text.size()) == static_cast<ssize_t>(MarkerText.size()) &&
      Text.substr(0, MarkerText.size()) == MarkerText && SysFlock(Marker, LOCK_EX | LOCK_NB) == 0)
    return Marker;
  ::close(Marker);
  return -1;
}

} // namespace

bool FileExists(const std::string& FileName) {
  // stat follows links: a link to nothing counts as missing, a link to a file as existing.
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
  // An empty Directory means the current one; a slash added to it would turn "x" into "/x", at the
  // root.
  if (!Path.empty() && Path.back() != '/')
    Path += '/';
  Path += FileName;
  return Path;
}

std::string NameDigest(std::string_view Name) {
  static constexpr char Digits[] = "0123456789abcdef";
  std::uint64_t Hash = 14695981039346656037ull; // FNV-1a
  // Read as unsigned, since a negative char would be sign-extended and change the hash of names
  // with bytes above 0x7F.
  for (unsigned char Byte : Name)
    Hash = (Hash ^ Byte) * 1099511628211ull;
  std::string Digest;
  // Goes from the top four bits down to the lowest, leading zeros included, so the length is
  // always 16.
  for (int Shift = 60; Shift >= 0; Shift -= 4)
    Digest += Digits[(Hash >> Shift) & 0xF];
  return Digest;
}

std::string ExecutableDirectory() {
  std::string Path(256, '\0');
  for (;;) {
    ssize_t Length = readlink("/proc/self/exe", Path.data(), Path.size());
    if (Length < 0)
      throw Exception("実行ファイルの場所を取得できません");
    // readlink neither ends the text with a zero nor reports a cut. A result that fills the buffer
    // may be incomplete, so 256 bytes out of 256 lead to another try with 512.
    if (static_cast<std::size_t>(Length) < Path.size()) {
      Path.resize(static_cast<std::size_t>(Length));
      return ExtractFilePath(Path);
    }
    Path.resize(Path.size() * 2); // the link may have been cut short
  }
}

TFolder::TFolder(const std::string& Path) : FPath(Path) {
  // ExtractFilePath answers an empty path for a bare name. The current folder is opened then,
  // while FPath stays empty so that paths joined to it stay relative.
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

// The source is left with -1, so that only one of the two objects closes the descriptor.
TFolder::TFolder(TFolder&& Other) noexcept
    : FPath(std::move(Other.FPath)), FDescriptor(std::exchange(Other.FDescriptor, -1)) {}

bool TFolder::Sync() const {
  return SysFsync(FDescriptor) == 0;
}

// Each object opens the folder anew, and flock sees separate opens as separate holders, so a
// second lock in the same process is refused too. The lock ends when FFolder closes its
// descriptor; that also happens when this constructor throws, as FFolder is complete by then.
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
  int Descriptor = -1;
  Name = MakeUnderRandomName(Prefix, [&](const std::string& Candidate) {
    // The assignment's value answers MakeUnderRandomName while Descriptor keeps it for the caller,
    // who must close it. O_EXCL makes an existing name, even a dangling link, fail with EEXIST,
    // which leads to another name.
    return Descriptor = SysOpenAt(Folder.Descriptor(), Candidate.c_str(),
                                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  });
  if (Name.empty())
    throw EFCreateError(Format(SFCreateError, {FileNameForErrors}));
  return Descriptor;
}

bool IsExclusiveFileName(std::string_view Name, std::string_view Prefix) {
  // The prefix test must come first: substr throws when Name is shorter than Prefix.
  return Name.starts_with(Prefix) && IsRandomSuffix(Name.substr(Prefix.size()));
}

// For "a/b/" the target is "a/b" and the new folder is "a/.", the digest of "b", ".copy-" and the
// suffix. Sharing the parent lets a plain rename move it into place.
TFolderBeside::TFolderBeside(const std::string& Path) : FTarget(WithoutTrailingSlashes(Path)) {
  const std::string Prefix =
      ExtractFilePath(FTarget) + FolderBesidePrefix(ExtractFileName(FTarget));
  FPath = MakeUnderRandomName(
      Prefix, [](const std::string& Candidate) { return SysMkdir(Candidate.c_str(), 0777); });
  if (FPath.empty())
    throw EFCreateError(Format(SFCreateError, {Path}));
  FMarker = MarkInProgress(FPath);
  if (FMarker < 0) {
    // No destructor runs after a throw in the constructor, so the folder is removed here.
    SysRmdir(FPath.c_str());
    throw EFCreateError(Format(SFCreateError, {Path}));
  }
}

// Closing drops the lock but removes nothing. A folder that still holds its marker then counts as
// abandoned, and RemoveStaleFoldersBeside may take it.
TFolderBeside::~TFolderBeside() {
  if (FMarker >= 0)
    ::close(FMarker);
}

// Belongs after the building and right before the rename: without its marker the folder is no
// longer one that RemoveStaleFoldersBeside removes. A marker already gone is accepted, so a second
// call does no harm.
void TFolderBeside::Unmark() {
  if (SysUnlink(PathInDirectory(FPath, MarkerName).c_str()) != 0 && errno != ENOENT)
    throw EFCreateError(Format(SFCreateError, {FTarget}));
}

void RemoveStaleFoldersBeside(const std::string& Path) {
  const std::string Target = WithoutTrailingSlashes(Path);
  const std::string Parent = ExtractFilePath(Target);
  const std::string Prefix = FolderBesidePrefix(ExtractFileName(Target));
  try {
    const TFolder Folder(Parent);
    // The names are gathered before the first removal, so deleting does not disturb the listing.
    for (const std::string& Entry : FolderEntries(Folder)) {
      if (!IsExclusiveFileName(Entry, Prefix))
        continue;
      // Held open and locked until the removal is over, which keeps a second cleanup from working
      // on the same folder.
      const int Marker = OpenAbandonedMarker(Folder.Descriptor(), Entry);
      if (Marker < 0)
        continue;
      std::error_code Error;
      // Parent is empty or ends in "/", so the two join directly. The error_code form keeps a
      // failed removal from throwing, and the loop goes on to the next entry.
      std::filesystem::remove_all(Parent + Entry, Error);
      ::close(Marker);
    }
  } catch (const EFOpenError&) {
    // A parent that cannot be listed shows no folder to remove.
  }
}

bool IsSameFileInFolder(const TFolder& Folder, const std::string& A, const std::string& B) {
  struct stat First, Second;
  // Inode numbers are unique only within a device, so both are compared. Links are followed here,
  // and two hard links to one file also count as the same.
  return ::fstatat(Folder.Descriptor(), A.c_str(), &First, 0) == 0 &&
         ::fstatat(Folder.Descriptor(), B.c_str(), &Second, 0) == 0 &&
         First.st_dev == Second.st_dev && First.st_ino == Second.st_ino;
}

bool RemoveFromFolder(const TFolder& Folder, const std::string& Name) {
  return SysUnlinkAt(Folder.Descriptor(), Name.c_str(), 0) == 0 || errno == ENOENT;
}

std::vector<std::string> FolderEntries(const TFolder& Folder) {
  std::vector<std::string> Names;
  // Opened afresh because closedir closes the descriptor given to fdopendir; Folder's own stays
  // open, and the listing starts at the first entry.
  int Descriptor = SysOpenAt(Folder.Descriptor(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (Descriptor < 0)
    throw EFOpenError(Format(SFOpenError, {Folder.Path()}));
  DIR* Entries = ::fdopendir(Descriptor);
  if (!Entries) {
    ::close(Descriptor);
    throw EFOpenError(Format(SFOpenError, {Folder.Path()}));
  }
  while (const dirent* Entry = ::readdir(Entries)) {
    // Copied at once, as the next readdir may overwrite the entry. The names keep the order of the
    // file system, unsorted.
    std::string Name = Entry->d_name;
    if (Name != "." && Name != "..")
      Names.push_back(std::move(Name));
  }
  ::closedir(Entries);
  return Names;
}

TEntryKind EntryKindInFolder(const TFolder& Folder, const std::string& Name) {
  struct stat Status;
  // Only ENOENT means nothing is there; an entry that cannot be examined answers Other, so it is
  // not mistaken for a free name.
  if (::fstatat(Folder.Descriptor(), Name.c_str(), &Status, AT_SYMLINK_NOFOLLOW) != 0)
    return errno == ENOENT ? TEntryKind::None : TEntryKind::Other;
  if (S_ISREG(Status.st_mode))
    return TEntryKind::File;
  return S_ISDIR(Status.st_mode) ? TEntryKind::Folder : TEntryKind::Other;
}

bool MakeFolderIn(const TFolder& Folder, const std::string& Name) {
  if (SysMkdirAt(Folder.Descriptor(), Name.c_str(), 0777) == 0)
    return true;
  // EEXIST does not tell what stands there: it may be a file or a link as well as a folder.
  if (errno == EEXIST)
    return false;
  throw EFCreateError(Format(SFCreateError, {PathInDirectory(Folder.Path(), Name)}));
}

std::string CreateExclusiveFolder(const TFolder& Folder, const std::string& Prefix) {
  std::string Name = MakeUnderRandomName(Prefix, [&Folder](const std::string& Candidate) {
    return SysMkdirAt(Folder.Descriptor(), Candidate.c_str(), 0777);
  });
  if (!Name.empty())
    return Name;
  throw EFCreateError(Format(SFCreateError, {PathInDirectory(Folder.Path(), Prefix)}));
}

TFolder OpenFolderIn(const TFolder& Folder, const std::string& Name) {
  std::string Path = PathInDirectory(Folder.Path(), Name);
  int Descriptor;
  do
    Descriptor = SysOpenAt(Folder.Descriptor(), Name.c_str(),
                           O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  while (Descriptor < 0 && errno == EINTR);
  if (Descriptor < 0)
    throw EFOpenError(Format(SFOpenError, {Path}));
  // The new TFolder takes over the descriptor and closes it. Path serves for messages and joined
  // names; the open itself went through the parent's descriptor.
  return TFolder(std::move(Path), Descriptor);
}

bool RemoveFolderIn(const TFolder& Folder, const std::string& Name) {
  try {
    const TFolder Inner = OpenFolderIn(Folder, Name);
    // Single failures are ignored here: an entry left behind makes the removal of the folder below
    // fail, and that gives false.
    for (const std::string& Entry : FolderEntries(Inner))
      RemoveFromFolder(Inner, Entry);
  } catch (const EFOpenError&) {
    // A folder already missing counts as removed. One that could not be opened still goes on to
    // the removal below, which succeeds if it is empty.
    if (EntryKindInFolder(Folder, Name) == TEntryKind::None)
      return true;
  }
  return SysUnlinkAt(Folder.Descriptor(), Name.c_str(), AT_REMOVEDIR) == 0 || errno == ENOENT;
}

TLinkResult LinkIntoFolder(const TFolder& From, const std::string& Name, const TFolder& To,
                           const std::string& NewName) {
  if (SysLinkAt(From.Descriptor(), Name.c_str(), To.Descriptor(), NewName.c_str(), 0) == 0)
    return TLinkResult::Linked;
  switch (errno) {
  case EXDEV:
  case EPERM:
  case EMLINK:
  case ENOSYS:
  case ENOTSUP:
#if EOPNOTSUPP != ENOTSUP
  // Compiled only where the two constants differ, since equal case labels are an error.
  case EOPNOTSUPP:
#endif
    return TLinkResult::Unsupported;
  // This includes EEXIST: a link does not replace an existing NewName, whereas the rename in
  // CopyIntoFolder does.
  default:
    throw EFCreateError(Format(SFCreateError, {PathInDirectory(To.Path(), NewName)}));
  }
}

namespace {

// Writes all of Size bytes; false when the disk takes no more.
bool WriteAll(int Descriptor, const char* Bytes, std::size_t Size) {
  while (Size > 0) {
    const ssize_t Written = SysWrite(Descriptor, Bytes, Size);
    if (Written < 0 && errno == EINTR)
      continue;
    if (Written <= 0)
      return false;
    // A write may take only part: of 100 bytes with 60 written, the next round offers the
    // remaining 40. A result of 0 has ended the loop above, so it cannot spin without progress.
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
    Source = SysOpenAt(From.Descriptor(), Name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  while (Source < 0 && errno == EINTR);
  struct stat Status;
  // Checked on the open file rather than on its name, so the type and the permission bits used
  // below belong to the very file that is read.
  if (Source >= 0 && (::fstat(Source, &Status) != 0 || !S_ISREG(Status.st_mode))) {
    ::close(Source);
    Source = -1;
  }
  if (Source < 0)
    throw EFOpenError(Format(SFOpenError, {PathInDirectory(From.Path(), Name)}));
  std::string TempName;
  int Copy = -1;
  try {
    // Source is a bare descriptor, so a throw from here must close it before passing on.
    Copy = CreateExclusiveFile(To, ".copy-", TempName, Target);
  } catch (...) {
    ::close(Source);
    throw;
  }
  // The mode is set explicitly because the umask applied at creation: with umask 077 the copy
  // starts as 0600, and a source of 0640 needs the change. The mask 0777 drops the set-user,
  // set-group and sticky bits.
  const bool Copied = CopyContent(Source, Copy) && SysFchmod(Copy, Status.st_mode & 0777) == 0 &&
                      SysFdatasync(Copy) == 0;
  ::close(Source);
  // Closed whether or not the copying worked, and the result is kept because a close can report a
  // late write error.
  const bool Closed = SysClose(Copy) == 0;
  // The rename is reached only by a copy that is whole, flushed and closed. To itself is not
  // flushed here; a caller who needs the new name on the disk calls To.Sync().
  if (!Copied || !Closed ||
      SysRenameAt(To.Descriptor(), TempName.c_str(), To.Descriptor(), NewName.c_str()) != 0) {
    SysUnlinkAt(To.Descriptor(), TempName.c_str(), 0);
    throw EFCreateError(Format(SFCreateError, {Target}));
  }
}

void LinkOrCopyIntoFolder(const TFolder& From, const std::string& Name, const TFolder& To) {
  // Copies only on Unsupported; an exception from the link, such as for a name already taken,
  // passes straight to the caller.
  if (LinkIntoFolder(From, Name, To, Name) == TLinkResult::Unsupported)
    CopyIntoFolder(From, Name, To, Name);
}

} // namespace velmora
