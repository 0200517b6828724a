#pragma once

#include <future>
#include <string>
#include <string_view>

namespace velmora {

class TComponent;

// Writes Root and everything below it (through GetChildren) to FileName: resource header, then
// the component stream. The file is written to a temporary file in the same folder, flushed and
// renamed over FileName; on any failure the temporary file is removed, the old file stays as it
// was and the error is raised (EFCreateError "ﾌｧｲﾙ %s を作成できません", EWriteError
// "ｽﾄﾘｰﾑへの書き込みｴﾗｰ", EEncodingError, or whatever writing the tree raised).
void WriteDataFile(const std::string& FileName, TComponent* Root);

// WriteDataFile in two steps, so that several files can be on their way to the disk at once:
// the constructor writes the temporary file and starts its disk write, Commit waits for the disk
// and renames it over FileName. Dropped before Commit, it removes the temporary file and leaves
// FileName as it was. The errors are WriteDataFile's, each from the step that meets it.
class TPendingDataFile {
public:
  TPendingDataFile(const std::string& FileName, TComponent* Root);
  ~TPendingDataFile();
  TPendingDataFile(TPendingDataFile&& Other) noexcept;
  TPendingDataFile& operator=(TPendingDataFile&&) = delete;
  TPendingDataFile(const TPendingDataFile&) = delete;
  TPendingDataFile& operator=(const TPendingDataFile&) = delete;

  void Commit();

private:
  void Discard() noexcept;

  std::string FFileName;
  std::string FTempName;
  int FDescriptor = -1;
  std::future<bool> FFlushed;
};

// Reads FileName into the existing Root; the stored children are created anew. Raises
// EFOpenError "ﾌｧｲﾙ %s は開けません" and the stream's read errors.
void ReadDataFile(const std::string& FileName, TComponent* Root);

// The same in memory: the bytes a data file of Root holds, and reading such bytes into Root.
std::string WriteDataBytes(TComponent* Root);
void ReadDataBytes(std::string_view Bytes, TComponent* Root);

// The root record's stored class name and name, read without creating objects.
struct TStoredRoot {
  std::string ClassName;
  std::string Name;
};
TStoredRoot ReadStoredRoot(std::string_view Bytes);
// Raises EFOpenError "ﾌｧｲﾙ %s は開けません" and the stream's read errors.
TStoredRoot ReadDataFileRoot(const std::string& FileName);

// The whole content of a file; EFOpenError "ﾌｧｲﾙ %s は開けません" when it cannot be opened,
// EReadError "ｽﾄﾘｰﾑからの読み込みｴﾗｰ" when reading fails.
std::string ReadFileBytes(const std::string& FileName);

} // namespace velmora
