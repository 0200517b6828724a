#pragma once

// The data files of one library directory: the start-up load into LibraryRoot and the three
// saves the windows call.

#include "platform/core/files.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class TCollectionModule;
class TDataFilesAhead;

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
  // removes what interrupted saves of its files left behind.
  void HoldFolder();
  bool HoldsFolder() const { return FLock != nullptr; }

  // The start-up sequence: creates LibraryRoot (which must be none), reads the root file or on
  // a fresh start names the root and writes it (the program's start: the directory is held
  // first, see HoldFolder), reads every cabinet file into a new cabinet,
  // then the visitor file and the lending file. An error ends the sequence at that step and is
  // passed on; what was read until then stays in LibraryRoot. ListCabinets names the cabinet
  // files (by default ListCabinetFiles; the main window lists them through its file list box).
  void Load(TFreshStart FreshStart = TFreshStart::WriteRootFile,
            const TCabinetFileLister& ListCabinets = {});
  // Told the name of each data file (without the directory) just before Load reads it, so that
  // what the read reports can be put down to its file.
  void SetOnReading(std::function<void(const std::string& FileName)> OnReading) {
    FOnReading = std::move(OnReading);
  }
  // Whether the last Load found no root file.
  bool FreshStartDone() const { return FFreshStartDone; }
  const std::vector<TCabinetFileRead>& CabinetFilesRead() const { return FCabinetFilesRead; }

  // Every cabinet to its file, after checking that no two share one; then removes the cabinet
  // files this run read or wrote that no current cabinet is saved to any more.
  void SaveStackRoom();
  void SaveVisitorList();
  void SaveLendInfoList();

private:
  void ReadRootFile(TFreshStart FreshStart);
  void ReadCabinetFiles(const std::vector<std::string>& FileNames, TDataFilesAhead& Ahead);
  void ReadListFile(const std::string& FileName, TCollectionModule* List, TDataFilesAhead& Ahead,
                    std::size_t Index);
  void Reading(const std::string& FileName) const;
  void RemoveFormerCabinetFiles(const std::vector<std::string>& Written);
  void HoldFolderForSave(const std::vector<std::string>& FileNames);

  std::string FDirectory;
  bool FFreshStartDone = false;
  std::vector<TCabinetFileRead> FCabinetFilesRead;
  // The cabinet files this run read or wrote: the only ones a save may remove.
  std::set<std::string> FCabinetFilesKnown;
  std::unique_ptr<TFolderLock> FLock;
  std::function<void(const std::string& FileName)> FOnReading;
};

} // namespace velmora
