/*
 * Reads a library directory into a new LibraryRoot and saves the stack room, the visitor list and
 * the lending list back to it. Load goes through the root file, the cabinets, the visitors and the
 * lending records in turn, and notes which files were read whole and which were not. The saves
 * consult those notes, so a file that could not be read is refused instead of being overwritten
 * with partial data. Every save first holds the folder's lock, then writes with generations that
 * keep the files it replaces. The saves use LibraryRoot, so Load has to come before them.
 */
#include "persistence/library_files.h"

#include "framework/ReaderWarnings.h"
#include "library/Velmora1.h"
#include "persistence/cabinet_files.h"
#include "platform/core/files.h"
#include "platform/core/format.h"
#include "platform/streaming/datafile.h"
#include "platform/streaming/generations.h"
#include "platform/streaming/read_ahead.h"

#include <algorithm>
#include <filesystem>

namespace velmora {

namespace {

const char* const SRemoveError = "ﾌｧｲﾙ %s を削除できません";

// Whether anything stands at Path: a file of any kind, a folder, or something that cannot be
// looked at (which its read then reports).
bool IsAnythingAt(const std::string& Path) {
  std::error_code Error;
  // Given an error code, status does not throw. A failed look-up gives a type other than not_found
  // and so counts as something there, while a missing file, or a link whose target is missing,
  // gives not_found.
  const std::filesystem::file_status Status = std::filesystem::status(Path, Error);
  return Status.type() != std::filesystem::file_type::not_found;
}

// A file is removed only once it is kept as a generation.
bool KeptBeforeRemoving(TSaveGenerations& Generations, const std::string& FileName) {
  try {
    Generations.KeepBeforeReplacing(FileName);
    return true;
  } catch (const Exception&) {
    // The error's own text is dropped here; the caller leaves the file in place and reports it
    // with SRemoveError.
    return false;
  }
}

} // namespace

// The base class is initialised before the members, so the message is formatted from both
// parameters before they are moved from. FReason keeps the reason as it came, while the message
// holds its ShownStoredText form.
ELoadError::ELoadError(std::string FilePath, std::string Reason)
    : Exception(Format("ﾌｧｲﾙ %s の読み込み中のｴﾗｰ: %s", {FilePath, ShownStoredText(Reason)})),
      FFilePath(std::move(FilePath)), FReason(std::move(Reason)) {}

TLibraryFiles::TLibraryFiles(std::string Directory) : FDirectory(std::move(Directory)) {}

std::string TLibraryFiles::PathOf(std::string_view FileName) const {
  return PathInDirectory(FDirectory, FileName);
}

const TFolder& TLibraryFiles::HoldFolder() {
  // The lock is taken on first need and stays in FLock, so later calls return the same held
  // folder.
  if (!FLock)
    FLock = std::make_unique<TFolderLock>(FDirectory);
  return FLock->Folder();
}

const TFolder& TLibraryFiles::HoldFolderForSave(const std::vector<std::string>& FileNames) {
  const TFolder& Folder = HoldFolder();
  RemoveStaleTemporaries(Folder, FileNames);
  return Folder;
}

void TLibraryFiles::Load(TFreshStart FreshStart, const TCabinetFileLister& ListCabinets) {
  // Only a start that may write the root file locks the folder before reading; otherwise the first
  // save takes the lock.
  if (FreshStart == TFreshStart::WriteRootFile)
    HoldFolder();
  FFreshStartDone = false;
  // These notes describe a single load and start afresh. FCabinetFilesKnown is not reset with
  // them: it gathers the cabinet files read or written so far.
  FCabinetFilesRead.clear();
  FFilesNotReadWhole.clear();
  FCabinetFilesUnlisted = false;
  FPartlyReadCabinet = {};
  LibraryRoot = new TVelmora(nullptr);
  // Step moves on before each stage begins, so the handler below knows which stage threw.
  TLoadStep Step = TLoadStep::RootFile;
  std::vector<std::string> CabinetFiles;
  try {
    ReadRootFile(FreshStart);
    Step = TLoadStep::CabinetListing;
    CabinetFiles = ListCabinets ? ListCabinets(FDirectory) : ListCabinetFiles(FDirectory);
    Step = TLoadStep::CabinetFiles;
    // The cabinet files, then the visitor and the lending file, made ready ahead of their reads.
    std::vector<std::string> Paths;
    for (const std::string& FileName : CabinetFiles)
      Paths.push_back(PathOf(FileName));
    // The indexes are positions in Paths and must be taken before it is moved into Ahead. With two
    // cabinets, these are 0 and 1, the visitor file is 2 and the lending file 3.
    const std::size_t VisitorListIndex = Paths.size();
    Paths.push_back(PathOf(VisitorListFileName));
    const std::size_t LendInfoListIndex = Paths.size();
    Paths.push_back(PathOf(LendInfoListFileName));
    TDataFilesAhead Ahead(std::move(Paths));
    ReadCabinetFiles(CabinetFiles, Ahead);
    Step = TLoadStep::VisitorFile;
    ReadListFile(VisitorListFileName, LibraryRoot->VisitorList(), Ahead, VisitorListIndex);
    // Lending records refer to books and visitors, so their file is read after the files that hold
    // those.
    Step = TLoadStep::LendInfoFile;
    ReadListFile(LendInfoListFileName, LibraryRoot->LendInfoList(), Ahead, LendInfoListIndex);
  } catch (...) {
    KeepFilesNotReadWhole(Step, std::move(CabinetFiles), ListCabinets);
    throw;
  }
}

// Notes the file that failed and those the load never reached, for the saves to refuse. The
// comparisons rely on the TLoadStep values standing in load order.
void TLibraryFiles::KeepFilesNotReadWhole(TLoadStep Step, std::vector<std::string> CabinetFiles,
                                          const TCabinetFileLister& ListCabinets) {
  // A later file that does not exist is not noted, so a save may still create it.
  auto KeepIfThere = [this](const std::string& FileName) {
    if (IsAnythingAt(PathOf(FileName)))
      FFilesNotReadWhole.push_back(FileName);
  };
  if (Step == TLoadStep::RootFile)
    FFilesNotReadWhole.push_back(RootFileName);
  // The load had no cabinet list yet, so it is asked for here. If that fails too, the flag makes
  // SaveStackRoom check each target on the disk instead.
  if (Step == TLoadStep::RootFile || Step == TLoadStep::CabinetListing) {
    try {
      CabinetFiles = ListCabinets ? ListCabinets(FDirectory) : ListCabinetFiles(FDirectory);
    } catch (const Exception&) {
      FCabinetFilesUnlisted = true;
    }
  }
  // Cabinets are read in list order and counted only once whole, so the count is the index of the
  // one that failed. If the second of A, B and C fails, the count is 1, and B and C are noted.
  if (Step <= TLoadStep::CabinetFiles)
    for (std::size_t I = FCabinetFilesRead.size(); I < CabinetFiles.size(); ++I)
      FFilesNotReadWhole.push_back(CabinetFiles[I]);
  if (Step == TLoadStep::VisitorFile)
    FFilesNotReadWhole.push_back(VisitorListFileName);
  else if (Step < TLoadStep::VisitorFile)
    KeepIfThere(VisitorListFileName);
  if (Step == TLoadStep::LendInfoFile)
    FFilesNotReadWhole.push_back(LendInfoListFileName);
  else
    KeepIfThere(LendInfoListFileName);
}

void TLibraryFiles::ReadRootFile(TFreshStart FreshStart) {
  TVelmora* Root = LibraryRoot;
  std::string Path = PathOf(RootFileName);
  if (!IsAnythingAt(Path)) {
    // Without a root file the constructor's tree is used as it is, and Load still goes on to the
    // cabinet and list files.
    FFreshStartDone = true;
    Root->SetName("Velmora1");
    Root->StackRoom()->SetName("StackRoom");
    if (FreshStart == TFreshStart::WriteRootFile)
      WriteDataFile(HoldFolder(), RootFileName, Root);
    return;
  }
  // A root file that names no list for a reference, or fails before naming it, leaves it
  // empty; the list the constructor made takes its place, so the later steps and the windows
  // always have the three lists.
  TStackRoom* MadeStackRoom = Root->StackRoom();
  TLendInfoList* MadeLendInfoList = Root->LendInfoList();
  TVisitorList* MadeVisitorList = Root->VisitorList();
  // Runs after a failed read as well, since the saves dereference these lists.
  auto KeepListsSet = [&] {
    if (!Root->StackRoom())
      Root->SetStackRoom(MadeStackRoom);
    if (!Root->LendInfoList())
      Root->SetLendInfoList(MadeLendInfoList);
    if (!Root->VisitorList())
      Root->SetVisitorList(MadeVisitorList);
  };
  try {
    ReadFile(RootFileName, [&] { ReadDataFile(Path, Root); });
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
    // The stack room owns the cabinet from the start, so one whose read fails stays there partly
    // filled.
    TCabinet* Cabinet = new TCabinet(LibraryRoot->StackRoom());
    try {
      ReadFile(FileName, [&] { Ahead.Read(I, Cabinet); });
    } catch (...) {
      // The component name is taken after the failure, as reading may have changed it.
      // SaveStackRoom recognises the partial cabinet by it even when its CabinetName has been
      // edited.
      FPartlyReadCabinet = {FileName, Cabinet->Name()};
      throw;
    }
    FCabinetFilesKnown.insert(FileName);
    FCabinetFilesRead.push_back({FileName, Cabinet->Name()});
  }
}

void TLibraryFiles::ReadListFile(const std::string& FileName, TCollectionModule* List,
                                 TDataFilesAhead& Ahead, std::size_t Index) {
  // With no file, the list stays as the earlier steps left it.
  if (IsAnythingAt(PathOf(FileName)))
    ReadFile(FileName, [&] { Ahead.Read(Index, List); });
}

void TLibraryFiles::ReadFile(const std::string& FileName, const std::function<void()>& Read) {
  Reading(FileName);
  const std::string Path = PathOf(FileName);
  TReaderWarningDigest Warnings;
  // Warnings go to FOnReadWarning one by one when it is set; otherwise they are gathered and shown
  // together after the read, also when it fails.
  TReaderWarningScope Gathering([&](const std::string& Text) {
    if (FOnReadWarning)
      FOnReadWarning(FileName, Text);
    else
      Warnings.Add(Text);
  });
  try {
    Read();
  } catch (const Exception& Error) {
    Warnings.Show(Path);
    // An error that already names the path goes on unchanged, with its own type; any other is
    // wrapped so that the user learns which file failed.
    if (Error.Message().find(Path) != std::string::npos)
      throw;
    throw ELoadError(Path, Error.Message());
  }
  Warnings.Show(Path);
}

void TLibraryFiles::Reading(const std::string& FileName) const {
  if (FOnReading)
    FOnReading(FileName);
}

void TLibraryFiles::SaveStackRoom() {
  // Temporaries are cleared both for the files known so far and for the names the cabinets would
  // be saved under now, which differ after a rename.
  std::vector<std::string> FileNames(FCabinetFilesKnown.begin(), FCabinetFilesKnown.end());
  const TStackRoom& StackRoom = *LibraryRoot->StackRoom();
  for (int I = 0; I < StackRoom.ComponentCount(); ++I)
    if (auto* Cabinet = dynamic_cast<TCabinet*>(StackRoom.Components(I)))
      FileNames.push_back(CabinetFileName(*Cabinet));
  const TFolder& Folder = HoldFolderForSave(FileNames);
  TSaveGenerations Generations(Folder);
  std::vector<std::string> Written;
  std::vector<std::string> Refused;
  auto Skip = [&](const TCabinet& Cabinet) {
    // What was read of a broken file stands for that file, whatever it is named now.
    if (!FPartlyReadCabinet.FileName.empty() &&
        Cabinet.Name() == FPartlyReadCabinet.CabinetComponentName) {
      Refused.push_back(FPartlyReadCabinet.FileName);
      return true;
    }
    const std::string FileName = CabinetFileName(Cabinet);
    // When the cabinets could not be listed, there are no names to compare with. Any file at the
    // target that this run has neither read nor written then counts as unread.
    const bool Unread = WasNotReadWhole(FileName) ||
                        (FCabinetFilesUnlisted && !FCabinetFilesKnown.contains(FileName) &&
                         IsAnythingAt(PathOf(FileName)));
    if (Unread)
      Refused.push_back(FileName);
    return Unread;
  };
  try {
    WriteCabinetFiles(Folder, *LibraryRoot->StackRoom(), Skip, Written, &Generations);
  } catch (...) {
    // What a failed save put in place is this run's too: a later save may have to remove it.
    FCabinetFilesKnown.insert(Written.begin(), Written.end());
    throw;
  }
  FCabinetFilesKnown.insert(Written.begin(), Written.end());
  // Former files are removed only when no cabinet was passed over, because only then does Written
  // name the file of every cabinet. Removal comes before CompleteSave, as it still adds files to
  // the generations.
  if (Refused.empty()) {
    RemoveFormerCabinetFiles(Folder, Written, Generations);
    Generations.CompleteSave();
    return;
  }
  // A cabinet passed over may be one renamed from a file read whole: its former file stays.
  std::string Text;
  for (const std::string& FileName : Refused)
    Text += (Text.empty() ? "" : "\n") + RefusalText(FileName);
  // Raised only after the other cabinets have been written, with one line for each refused file.
  throw ESaveRefused(Text);
}

bool TLibraryFiles::WasNotReadWhole(const std::string& FileName) const {
  // Besides equal names, this finds two names for one file, such as "a.CBT" and "A.CBT" where case
  // is ignored. When the comparison fails, for instance because a file is missing, equivalent
  // gives false through Error.
  return std::any_of(FFilesNotReadWhole.begin(), FFilesNotReadWhole.end(),
                     [&](const std::string& Unread) {
                       std::error_code Error;
                       return Unread == FileName ||
                              std::filesystem::equivalent(PathOf(Unread), PathOf(FileName), Error);
                     });
}

std::string TLibraryFiles::RefusalText(const std::string& FileName) const {
  return Format("ﾌｧｲﾙ %s は起動時に読み込めなかったため保存しません", {PathOf(FileName)});
}

void TLibraryFiles::RemoveFormerCabinetFiles(const TFolder& Folder,
                                             const std::vector<std::string>& Written,
                                             TSaveGenerations& Generations) {
  std::set<std::string> Current(Written.begin(), Written.end());
  // On a file system that ignores case a former name may be the very file just written.
  auto IsCurrentFile = [&](const std::string& FileName) {
    return std::any_of(Current.begin(), Current.end(), [&](const std::string& Name) {
      return IsSameFileInFolder(Folder, FileName, Name);
    });
  };
  // One left would be read again at the next start, as a cabinet beside the one saved.
  std::string Kept;
  // After cabinet A is renamed to B, the known files are A.CBT and B.CBT but only B.CBT was
  // written, so A.CBT is kept as a generation, removed and forgotten. Erasing returns the next
  // position, so that branch does not advance the iterator itself.
  for (auto It = FCabinetFilesKnown.begin(); It != FCabinetFilesKnown.end();) {
    if (Current.contains(*It) || IsCurrentFile(*It)) {
      ++It;
    } else if (KeptBeforeRemoving(Generations, *It) && RemoveFromFolder(Folder, *It)) {
      It = FCabinetFilesKnown.erase(It);
    } else {
      // Known still, so that the next save tries again.
      Kept += (Kept.empty() ? "" : "\n") + Format(SRemoveError, {PathOf(*It)});
      ++It;
    }
  }
  // Raised after the loop, so one file that cannot be removed does not stop the others from being
  // tried.
  if (!Kept.empty())
    throw Exception(Kept);
}

void TLibraryFiles::SaveVisitorList() {
  // Refused before the folder is locked or anything in it is touched.
  if (WasNotReadWhole(VisitorListFileName))
    throw ESaveRefused(RefusalText(VisitorListFileName));
  WriteListFile(VisitorListFileName, LibraryRoot->VisitorList());
}

void TLibraryFiles::SaveLendInfoList() {
  if (WasNotReadWhole(LendInfoListFileName))
    throw ESaveRefused(RefusalText(LendInfoListFileName));
  WriteListFile(LendInfoListFileName, LibraryRoot->LendInfoList());
}

void TLibraryFiles::WriteListFile(const std::string& FileName, TComponent* List) {
  const TFolder& Folder = HoldFolderForSave({FileName});
  TSaveGenerations Generations(Folder);
  WriteDataFile(Folder, FileName, List, &Generations);
  // Reached only when the write succeeded; an error from WriteDataFile leaves the save
  // uncompleted.
  Generations.CompleteSave();
}

} // namespace velmora
