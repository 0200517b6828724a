#include "persistence/library_files.h"

#include "library/Velmora1.h"
#include "persistence/cabinet_files.h"
#include "persistence/paths.h"
#include "platform/core/files.h"
#include "platform/streaming/datafile.h"
#include "platform/streaming/read_ahead.h"

#include <algorithm>
#include <filesystem>

namespace velmora {

TLibraryFiles::TLibraryFiles(std::string Directory) : FDirectory(std::move(Directory)) {}

std::string TLibraryFiles::PathOf(std::string_view FileName) const {
  return PathInDirectory(FDirectory, FileName);
}

void TLibraryFiles::HoldFolder() {
  if (!FLock)
    FLock = std::make_unique<TFolderLock>(FDirectory);
}

void TLibraryFiles::HoldFolderForSave(const std::vector<std::string>& FileNames) {
  HoldFolder();
  RemoveStaleTemporaries(FLock->Folder(), FileNames);
}

void TLibraryFiles::Load(TFreshStart FreshStart, const TCabinetFileLister& ListCabinets) {
  if (FreshStart == TFreshStart::WriteRootFile)
    HoldFolder();
  FFreshStartDone = false;
  FCabinetFilesRead.clear();
  LibraryRoot = new TVelmora(nullptr);
  ReadRootFile(FreshStart);
  const std::vector<std::string> CabinetFiles =
      ListCabinets ? ListCabinets(FDirectory) : ListCabinetFiles(FDirectory);
  // The cabinet files, then the visitor and the lending file, made ready ahead of their reads.
  std::vector<std::string> Paths;
  for (const std::string& FileName : CabinetFiles)
    Paths.push_back(PathOf(FileName));
  const std::size_t VisitorListIndex = Paths.size();
  Paths.push_back(PathOf(VisitorListFileName));
  const std::size_t LendInfoListIndex = Paths.size();
  Paths.push_back(PathOf(LendInfoListFileName));
  TDataFilesAhead Ahead(std::move(Paths));
  ReadCabinetFiles(CabinetFiles, Ahead);
  ReadListFile(VisitorListFileName, LibraryRoot->VisitorList(), Ahead, VisitorListIndex);
  ReadListFile(LendInfoListFileName, LibraryRoot->LendInfoList(), Ahead, LendInfoListIndex);
}

void TLibraryFiles::ReadRootFile(TFreshStart FreshStart) {
  TVelmora* Root = LibraryRoot;
  std::string Path = PathOf(RootFileName);
  if (!FileExists(Path)) {
    FFreshStartDone = true;
    Root->SetName("Velmora1");
    Root->StackRoom()->SetName("StackRoom");
    if (FreshStart == TFreshStart::WriteRootFile)
      WriteDataFile(Path, Root);
    return;
  }
  // A root file that names no list for a reference, or fails before naming it, leaves it
  // empty; the list the constructor made takes its place, so the later steps and the windows
  // always have the three lists.
  TStackRoom* MadeStackRoom = Root->StackRoom();
  TLendInfoList* MadeLendInfoList = Root->LendInfoList();
  TVisitorList* MadeVisitorList = Root->VisitorList();
  auto KeepListsSet = [&] {
    if (!Root->StackRoom())
      Root->SetStackRoom(MadeStackRoom);
    if (!Root->LendInfoList())
      Root->SetLendInfoList(MadeLendInfoList);
    if (!Root->VisitorList())
      Root->SetVisitorList(MadeVisitorList);
  };
  try {
    Reading(RootFileName);
    ReadDataFile(Path, Root);
  } catch (...) {
    KeepListsSet();
    throw;
  }
  KeepListsSet();
}

void TLibraryFiles::ReadCabinetFiles(const std::vector<std::string>& FileNames,
                                     TDataFilesAhead& Ahead) {
  for (std::size_t I = 0; I < FileNames.size(); ++I) {
    const std::string& FileName = FileNames[I];
    TCabinet* Cabinet = new TCabinet(LibraryRoot->StackRoom());
    Reading(FileName);
    Ahead.Read(I, Cabinet);
    FCabinetFilesKnown.insert(FileName);
    FCabinetFilesRead.push_back({FileName, Cabinet->Name()});
  }
}

void TLibraryFiles::ReadListFile(const std::string& FileName, TCollectionModule* List,
                                 TDataFilesAhead& Ahead, std::size_t Index) {
  if (FileExists(PathOf(FileName))) {
    Reading(FileName);
    Ahead.Read(Index, List);
  }
}

void TLibraryFiles::Reading(const std::string& FileName) const {
  if (FOnReading)
    FOnReading(FileName);
}

void TLibraryFiles::SaveStackRoom() {
  std::vector<std::string> FileNames(FCabinetFilesKnown.begin(), FCabinetFilesKnown.end());
  const TStackRoom& StackRoom = *LibraryRoot->StackRoom();
  for (int I = 0; I < StackRoom.ComponentCount(); ++I)
    if (auto* Cabinet = dynamic_cast<TCabinet*>(StackRoom.Components(I)))
      FileNames.push_back(Cabinet->CabinetName() + ".CBT");
  HoldFolderForSave(FileNames);
  std::vector<std::string> Written;
  try {
    WriteCabinetFiles(FDirectory, *LibraryRoot->StackRoom(), Written);
  } catch (...) {
    // What a failed save put in place is this run's too: a later save may have to remove it.
    FCabinetFilesKnown.insert(Written.begin(), Written.end());
    throw;
  }
  FCabinetFilesKnown.insert(Written.begin(), Written.end());
  RemoveFormerCabinetFiles(Written);
}

void TLibraryFiles::RemoveFormerCabinetFiles(const std::vector<std::string>& Written) {
  namespace fs = std::filesystem;
  std::set<std::string> Current(Written.begin(), Written.end());
  // On a file system that ignores case a former name may be the very file just written.
  auto IsCurrentFile = [&](const std::string& FileName) {
    std::error_code Error;
    return std::any_of(Current.begin(), Current.end(), [&](const std::string& Name) {
      return fs::equivalent(PathOf(FileName), PathOf(Name), Error);
    });
  };
  for (auto It = FCabinetFilesKnown.begin(); It != FCabinetFilesKnown.end();) {
    std::error_code Error;
    if (Current.contains(*It) || IsCurrentFile(*It))
      ++It;
    else if (fs::remove(PathOf(*It), Error) || !Error)
      It = FCabinetFilesKnown.erase(It);
    else
      ++It; // kept, so that the next save tries again
  }
}

void TLibraryFiles::SaveVisitorList() {
  HoldFolderForSave({VisitorListFileName});
  WriteDataFile(PathOf(VisitorListFileName), LibraryRoot->VisitorList());
}

void TLibraryFiles::SaveLendInfoList() {
  HoldFolderForSave({LendInfoListFileName});
  WriteDataFile(PathOf(LendInfoListFileName), LibraryRoot->LendInfoList());
}

} // namespace velmora
