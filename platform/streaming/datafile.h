#pragma once

#include "platform/core/files.h"

#include <future>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class TComponent;
class TDecodedTexts;
class TSaveGenerations;

// Writes Root and everything below it (through GetChildren) to the file Name (a name without
// folder) in Folder: resource header, then the component stream. The file is written to a new
// temporary file in that folder (created exclusively, under a short hidden name), flushed and
// renamed over Name, then the folder is flushed; every step goes through Folder's descriptor, so
// the file lands in the folder held whatever happens to its path meanwhile. A symbolic link at
// Name is replaced, never followed; the new file keeps the permission bits of the regular file it
// replaces (never setuid, setgid or sticky) or takes those the umask allows. On any failure the
// temporary file is removed, the old file stays as it was and the error is raised (EFCreateError
// "ﾌｧｲﾙ %s を作成できません" naming the file's path, also for a read-only file or a Name that
// holds a "/", EWriteError "ｽﾄﾘｰﾑへの書き込みｴﾗｰ", EEncodingError, or whatever writing the tree
// raised). With Generations, the file replaced is kept as a generation before the rename; when
// that fails, the old file stays and the error is raised.
void WriteDataFile(const TFolder& Folder, const std::string& Name, TComponent* Root,
                   TSaveGenerations* Generations = nullptr);
// The same for FileName, a path whose folder is opened for the write.
void WriteDataFile(const std::string& FileName, TComponent* Root);
// The same for bytes already made.
void WriteFileBytes(const TFolder& Folder, const std::string& Name, std::string_view Bytes,
                    TSaveGenerations* Generations = nullptr);
void WriteFileBytes(const std::string& FileName, std::string_view Bytes);

// WriteDataFile in two steps, so that several files can be on their way to the disk at once:
// the constructor writes the temporary file and starts its disk write, Commit waits for the disk
// and renames it over Name (after keeping the file there in Generations, when given); the folder
// is left to the caller to flush (TFolder::Sync), and must outlive the pending file, as must
// Generations. Dropped before Commit, it removes the temporary file and leaves Name
// as it was. The errors are WriteDataFile's, each from the step that meets it; a failed Commit
// has removed the temporary file, and a second Commit raises Exception
// "ﾌｧｲﾙ %s の書き込みは終わっています".
class TPendingDataFile {
public:
  TPendingDataFile(const TFolder& Folder, std::string Name, TComponent* Root,
                   TSaveGenerations* Generations = nullptr);
  TPendingDataFile(const TFolder& Folder, std::string Name, std::string_view Bytes,
                   TSaveGenerations* Generations = nullptr);
  ~TPendingDataFile();
  TPendingDataFile(TPendingDataFile&& Other) noexcept;
  TPendingDataFile& operator=(TPendingDataFile&&) = delete;
  TPendingDataFile(const TPendingDataFile&) = delete;
  TPendingDataFile& operator=(const TPendingDataFile&) = delete;

  void Commit();
  // The file's name in its folder.
  const std::string& Name() const { return FName; }

private:
  template <class Write> void WriteTemporary(const Write& WriteContent);
  void Discard() noexcept;

  const TFolder* FFolder;
  TSaveGenerations* FGenerations;
  std::string FName;     // in FFolder
  std::string FFileName; // the path the errors name
  std::string FTempName; // in FFolder
  int FDescriptor = -1;
  bool FDone = false;
  std::future<bool> FFlushed;
};

// The hidden name prefix of FileName's temporary files (FileName without its folder).
std::string TemporaryPrefix(std::string_view FileName);
// Removes from Folder the temporary files that interrupted writes of the given files (names
// without folder) left behind: ordinary files under exactly the names the writes make, nothing
// else. Only the holder of the folder's lock may call it: a write under way would lose its file.
void RemoveStaleTemporaries(const TFolder& Folder, const std::vector<std::string>& FileNames);

// Reads FileName into the existing Root; the stored children are created anew. Raises
// EFOpenError "ﾌｧｲﾙ %s は開けません" (also for a file that is not an ordinary file, such as a
// FIFO, which is never waited on) and the stream's read errors.
void ReadDataFile(const std::string& FileName, TComponent* Root);

// The same in memory: the bytes a data file of Root holds, and reading such bytes into Root
// (with Texts, their string values decoded ahead).
std::string WriteDataBytes(TComponent* Root);
void ReadDataBytes(std::string_view Bytes, TComponent* Root, TDecodedTexts* Texts = nullptr);

// The root record's stored class name and name, read without creating objects.
struct TStoredRoot {
  std::string ClassName;
  std::string Name;
};
TStoredRoot ReadStoredRoot(std::string_view Bytes);
// Raises EFOpenError "ﾌｧｲﾙ %s は開けません" and the stream's read errors.
TStoredRoot ReadDataFileRoot(const std::string& FileName);

// The whole content of a file; EFOpenError "ﾌｧｲﾙ %s は開けません" when it cannot be opened (or
// is no ordinary file), EReadError "ｽﾄﾘｰﾑからの読み込みｴﾗｰ" when reading fails or the file
// holds more than Limit bytes.
std::string ReadFileBytes(const std::string& FileName,
                          std::size_t Limit = std::numeric_limits<std::size_t>::max());

} // namespace velmora
