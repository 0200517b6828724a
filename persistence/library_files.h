#pragma once

// The data files of one library directory: the start-up load into LibraryRoot and the three
// saves the windows call.

#include "platform/core/exceptions.h"
#include "platform/core/files.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class TCollectionModule;
class TComponent;
class TDataFilesAhead;
class TSaveGenerations;

// An error that ended the start-up in a data file, when its own message does not name the file:
// "ﾌｧｲﾙ %s の読み込み中のｴﾗｰ: %s" with the file's path and the underlying message, the bytes it
// quotes from the file escaped (ShownStoredText).
class ELoadError : public Exception {
public:
  ELoadError(std::string FilePath, std::string Reason);
  const std::string& FilePath() const { return FFilePath; }
  // The underlying error's own message, as it was raised.
  const std::string& Reason() const { return FReason; }

private:
  std::string FFilePath;
  std::string FReason;
};

// A save that would have replaced a data file the start-up did not read whole:
// "ﾌｧｲﾙ %s は起動時に読み込めなかったため保存しません" with the file's path, one line per file.
class ESaveRefused : public Exception {
public:
  using Exception::Exception;
};

// What a start-up without a root file does with the new root.
enum class TFreshStart {
  WriteRootFile, // the program: the new root file is written
  InMemoryOnly,  // an inspection: nothing is written
};

// Lists the cabinet files that the start-up reads, as file names in Directory, in reading order.
using TCabinetFileLister = std::function<std::vector<std::string>(const std::string& Directory)>;

// A cabinet file read by the start-up, and the name its cabinet bears after the read.
struct TCabinetFileRead {
  std::string FileName;
  std::string CabinetComponentName;
};

class TLibraryFiles {
public:
  // Directory is the program's own: every data file lives there.
  explicit TLibraryFiles(std::string Directory);

  std::string PathOf(std::string_view FileName) const;

  // Takes the exclusive lock on the directory, kept while this object lives; another holder, in
  // this process or another, is refused with Exception "ﾌｫﾙﾀﾞ %s は他のﾌﾟﾛｸﾞﾗﾑが使用中です".
  // Every save holds the directory first (and is refused so while another holds it), then
  // removes what interrupted saves of its files left behind. Returns the folder held, which every
  // write goes through.
  const TFolder& HoldFolder();
  bool HoldsFolder() const { return FLock != nullptr; }

  // The start-up sequence: creates LibraryRoot (which must be none), reads the root file or on
  // a fresh start names the root and writes it (the program's start: the directory is held
  // first, see HoldFolder), reads every cabinet file into a new cabinet,
  // then the visitor file and the lending file. Anything standing at the root, visitor or
  // lending file's name is read, so that a folder there is an error naming it, not a missing
  // file. An error ends the sequence at that step and is passed on, as ELoadError when its
  // message does not name the file; what was read until then stays in LibraryRoot, and the
  // file that failed and those of the steps not taken are kept from every later save. The
  // warnings of each file's read come as one box per file (see SetOnReadWarning). ListCabinets
  // names the cabinet files (by default ListCabinetFiles; the main window lists them through its
  // file list box).
  void Load(TFreshStart FreshStart = TFreshStart::WriteRootFile,
            const TCabinetFileLister& ListCabinets = {});
  // Told the name of each data file (without the directory) just before Load reads it, so that
  // what the read reports can be put down to its file.
  void SetOnReading(std::function<void(const std::string& FileName)> OnReading) {
    FOnReading = std::move(OnReading);
  }
  // Told each warning of Load's reads with its data file's name (without the directory),
  // instead of the one warning box per file.
  void SetOnReadWarning(
      std::function<void(const std::string& FileName, const std::string& Text)> OnReadWarning) {
    FOnReadWarning = std::move(OnReadWarning);
  }
  // The data files (names without the directory) the last Load met but did not read whole,
  // because it stopped at one of them or before them: no save replaces them.
  const std::vector<std::string>& FilesNotReadWhole() const { return FFilesNotReadWhole; }
  // Whether the last Load found no root file.
  bool FreshStartDone() const { return FFreshStartDone; }
  const std::vector<TCabinetFileRead>& CabinetFilesRead() const { return FCabinetFilesRead; }

  // Each save keeps the files it replaces or removes as generations of its moment in "backups"
  // (see TSaveGenerations), and after it went well removes the oldest moments beyond those kept.
  //
  // Every cabinet to its file, after checking that no two share one; then removes the cabinet
  // files this run read or wrote that no current cabinet is saved to any more (Exception
  // "ﾌｧｲﾙ %s を削除できません", one line per file, for those that stay). A cabinet whose
  // file the start-up did not read whole, and the cabinet the start-up read part of, are passed
  // over; the others are written, the former files stay, and ESaveRefused names the files
  // passed over.
  void SaveStackRoom();
  // ESaveRefused, writing nothing, when the start-up did not read the file whole.
  void SaveVisitorList();
  void SaveLendInfoList();

private:
  // How far Load came: the step it was at when it stopped.
  enum class TLoadStep { RootFile, CabinetListing, CabinetFiles, VisitorFile, LendInfoFile };

  void ReadRootFile(TFreshStart FreshStart);
  // Reads one data file by Read, its warnings gathered into one box, its error named.
  void ReadFile(const std::string& FileName, const std::function<void()>& Read);
  void KeepFilesNotReadWhole(TLoadStep Step, std::vector<std::string> CabinetFiles,
                             const TCabinetFileLister& ListCabinets);
  bool WasNotReadWhole(const std::string& FileName) const;
  std::string RefusalText(const std::string& FileName) const;
  void ReadCabinetFiles(const std::vector<std::string>& FileNames, TDataFilesAhead& Ahead);
  void ReadListFile(const std::string& FileName, TCollectionModule* List, TDataFilesAhead& Ahead,
                    std::size_t Index);
  void Reading(const std::string& FileName) const;
  void RemoveFormerCabinetFiles(const TFolder& Folder, const std::vector<std::string>& Written,
                                TSaveGenerations& Generations);
  // Writes List to its file, keeping the file it replaces as a generation.
  void WriteListFile(const std::string& FileName, TComponent* List);
  const TFolder& HoldFolderForSave(const std::vector<std::string>& FileNames);

  std::string FDirectory;
  bool FFreshStartDone = false;
  std::vector<TCabinetFileRead> FCabinetFilesRead;
  // The cabinet files this run read or wrote: the only ones a save may remove.
  std::set<std::string> FCabinetFilesKnown;
  std::vector<std::string> FFilesNotReadWhole;
  // The load stopped before the cabinet files could be listed: any cabinet file there that this
  // run did not write is one it did not read.
  bool FCabinetFilesUnlisted = false;
  // The cabinet whose file the load stopped in, by its component name, and that file.
  TCabinetFileRead FPartlyReadCabinet;
  std::unique_ptr<TFolderLock> FLock;
  std::function<void(const std::string& FileName)> FOnReading;
  std::function<void(const std::string& FileName, const std::string& Text)> FOnReadWarning;
};

} // namespace velmora
