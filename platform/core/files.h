#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmora {

// The messages of a file that cannot be opened or made, for every layer that opens or makes one.
inline constexpr const char* SFOpenError = "ﾌｧｲﾙ %s は開けません";
inline constexpr const char* SFCreateError = "ﾌｧｲﾙ %s を作成できません";

// True for an existing file that is not a directory.
bool FileExists(const std::string& FileName);

// The path up to and including the last "/"; empty when there is none.
std::string ExtractFilePath(std::string_view FileName);
// The part after the last "/".
std::string ExtractFileName(std::string_view FileName);

// Directory joined with a file name ("/" inserted when Directory does not end with one).
std::string PathInDirectory(std::string_view Directory, std::string_view FileName);

// 16 hexadecimal digits of a hash of Name, the same in every run: a short stand-in for a long
// name in the names of temporary files and folders.
std::string NameDigest(std::string_view Name);

// The directory of the running executable, ending in "/".
std::string ExecutableDirectory();

// A folder held open, so that files are created, renamed and removed in that very folder
// whatever happens to its path meanwhile.
class TFolder {
public:
  // EFOpenError "ﾌｧｲﾙ %s は開けません" when Path is no folder that can be opened.
  explicit TFolder(const std::string& Path);
  ~TFolder();
  TFolder(TFolder&& Other) noexcept;
  TFolder& operator=(TFolder&&) = delete;
  TFolder(const TFolder&) = delete;
  TFolder& operator=(const TFolder&) = delete;

  const std::string& Path() const { return FPath; }
  int Descriptor() const { return FDescriptor; }
  // Flushes the folder's entries (a rename done in it) to the disk; false when that fails.
  bool Sync() const;

private:
  friend TFolder OpenFolderIn(const TFolder& Folder, const std::string& Name);
  TFolder(std::string Path, int Descriptor) : FPath(std::move(Path)), FDescriptor(Descriptor) {}

  std::string FPath;
  int FDescriptor = -1;
};

// An exclusive lock on a folder itself, held while the object lives; no file is created for it.
// Another holder, in this process or another, is refused with Exception
// "ﾌｫﾙﾀﾞ %s は他のﾌﾟﾛｸﾞﾗﾑが使用中です".
class TFolderLock {
public:
  explicit TFolderLock(const std::string& Path);

  const TFolder& Folder() const { return FFolder; }

private:
  TFolder FFolder;
};

// Creates a new file in Folder under Prefix followed by random characters, never through an
// existing name or link, with the permissions the umask allows; its name goes to Name and its
// open descriptor is returned. EFCreateError naming FileNameForErrors when it cannot be made.
int CreateExclusiveFile(const TFolder& Folder, const std::string& Prefix, std::string& Name,
                        const std::string& FileNameForErrors);
// Whether Name is one that CreateExclusiveFile makes under Prefix: Prefix and exactly the random
// characters it adds.
bool IsExclusiveFileName(std::string_view Name, std::string_view Prefix);

// A new folder beside Path (in Path's parent), in which what is to stand at Path is built, with
// the permissions the umask allows. It is named ".", the digest of Path's name, ".copy-" and
// random characters: hidden, and short whatever Path's name. While the object lives, a marker
// file in it, locked, tells it from a folder that a killed process left behind
// (RemoveStaleFoldersBeside). EFCreateError naming Path when it cannot be made.
class TFolderBeside {
public:
  explicit TFolderBeside(const std::string& Path);
  ~TFolderBeside();
  TFolderBeside(const TFolderBeside&) = delete;
  TFolderBeside& operator=(const TFolderBeside&) = delete;

  // The folder's own path.
  const std::string& Path() const { return FPath; }
  // Removes the marker, so that the folder holds only what was built in it when it is renamed to
  // Path; EFCreateError naming Path when that fails.
  void Unmark();

private:
  std::string FTarget;
  std::string FPath;
  int FMarker = -1;
};

// Removes the folders beside Path that a TFolderBeside of Path left when its process ended:
// folders under exactly its name form, holding its marker with no lock on it. A folder still
// being built, and anything else, stays.
void RemoveStaleFoldersBeside(const std::string& Path);

// Whether the entries A and B of Folder are one file (on a file system that ignores case two
// names can be); false when either cannot be looked at.
bool IsSameFileInFolder(const TFolder& Folder, const std::string& A, const std::string& B);

// Removes the entry Name (no folder) from Folder; false when it is still there.
bool RemoveFromFolder(const TFolder& Folder, const std::string& Name);

// The names of the entries of Folder, "." and ".." left out.
std::vector<std::string> FolderEntries(const TFolder& Folder);

// What stands at the entry Name of Folder, looked at without following a link.
enum class TEntryKind { None, File, Folder, Other };
TEntryKind EntryKindInFolder(const TFolder& Folder, const std::string& Name);

// Makes the folder Name in Folder, with the permissions the umask allows; false when something
// stands at Name already. EFCreateError naming its path when it cannot be made.
bool MakeFolderIn(const TFolder& Folder, const std::string& Name);

// Makes a new folder in Folder under Prefix followed by random characters and returns its name.
// EFCreateError naming Folder/Prefix when none can be made.
std::string CreateExclusiveFolder(const TFolder& Folder, const std::string& Prefix);

// Opens the folder Name of Folder, never through a link. EFOpenError naming its path when it is
// missing, no folder or cannot be opened.
TFolder OpenFolderIn(const TFolder& Folder, const std::string& Name);

// Removes the folder Name of Folder with the files in it (it holds no folders); false when
// anything of it is still there.
bool RemoveFolderIn(const TFolder& Folder, const std::string& Name);

// Gives the ordinary file Name of From the second name NewName in To (a hard link). Unsupported
// where the file system cannot link the two (another device, no links there, too many links);
// any other failure raises EFCreateError naming To/NewName.
enum class TLinkResult { Linked, Unsupported };
TLinkResult LinkIntoFolder(const TFolder& From, const std::string& Name, const TFolder& To,
                           const std::string& NewName);

// Copies the ordinary file Name of From to NewName in To: written to a
// hidden temporary file in To, flushed to the disk and renamed into place, its permission bits
// kept. EFOpenError naming the source when it cannot be read, EFCreateError naming To/NewName
// when the copy cannot be made whole (the temporary file removed again).
void CopyIntoFolder(const TFolder& From, const std::string& Name, const TFolder& To,
                    const std::string& NewName);

// The file Name of From under the same name in To without copying its bytes where the file
// system allows (LinkIntoFolder), else as a copy (CopyIntoFolder); their errors as they raise them.
void LinkOrCopyIntoFolder(const TFolder& From, const std::string& Name, const TFolder& To);

} // namespace velmora
