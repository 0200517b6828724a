/*
 * Puts a library's data files back to their state before a given moment in two phases: a trial set
 * is built and loaded in a temporary folder, and only then are the real files replaced one by one.
 * The list from FilesAtMoment drives both phases: an entry with a Generation has bytes to bring
 * back, and an entry without one stands for a file that did not exist then. The files replaced on
 * the way go into a new generation, whose moment is printed for undoing the restore.
 */
#include "tools/restore_command.h"

#include "library/Velmora1.h"
#include "persistence/cabinet_files.h"
#include "persistence/library_files.h"
#include "platform/core/exceptions.h"
#include "platform/core/files.h"
#include "platform/core/format.h"
#include "platform/core/scope.h"
#include "platform/core/text.h"
#include "platform/streaming/datafile.h"
#include "platform/streaming/generations.h"
#include "tools/check_command.h"

#include <algorithm>
#include <optional>
#include <ostream>
#include <vector>

namespace velmora {

namespace {

// The library's data files now there, names without the folder.
std::vector<std::string> DataFilesNow(const TFolder& Folder) {
  // The cabinet files come from a listing of the folder; the three fixed names are added only
  // where a file of that name exists, so the result holds no missing file.
  std::vector<std::string> Names = ListCabinetFiles(Folder.Path());
  for (const std::string& Name : {RootFileName, VisitorListFileName, LendInfoListFileName})
    if (EntryKindInFolder(Folder, Name) == TEntryKind::File)
      Names.push_back(Name);
  return Names;
}

// The library as it stood just before the moment, made in a hidden folder of "backups" from the
// files unchanged since and the generations, and loaded as check loads it; what keeps it from
// reading, naming its files as they would stand in the library, when it would not read. The
// folder is gone again afterwards.
std::optional<std::string> SetAtMomentError(const TFolder& Folder,
                                            const std::vector<TFileAtMoment>& Files) {
  const TFolder Backups = OpenFolderIn(Folder, BackupsFolderName);
  const std::string SetName = CreateExclusiveFolder(Backups, ".restore-");
  // Set up as soon as the folder exists, so it is removed on each return and when an exception
  // passes. Set is declared after this guard and is therefore destroyed before the removal runs.
  TScopeExit RemoveSet([&] { RemoveFolderIn(Backups, SetName); });
  const TFolder Set = OpenFolderIn(Backups, SetName);
  // A data file that is not listed in Files is unchanged since the moment and comes from the
  // library itself. A listed one without a Generation is taken by neither loop, so the set lacks
  // it, as the library did then.
  for (const std::string& Name : DataFilesNow(Folder))
    if (std::none_of(Files.begin(), Files.end(),
                     [&](const TFileAtMoment& File) { return File.Name == Name; }))
      LinkOrCopyIntoFolder(Folder, Name, Set);
  for (const TFileAtMoment& File : Files)
    if (File.Generation)
      LinkOrCopyIntoFolder(OpenFolderIn(Backups, MomentFolderName(*File.Generation)), File.Name,
                           Set);
  try {
    // Only the construction matters: it loads the set and throws EInspectionError when that fails.
    // Other exceptions pass on to the handler in RunRestoreCommand.
    const TInspectedLibrary Library(Set.Path());
    return std::nullopt;
  } catch (const EInspectionError& Error) {
    return NamedInDirectory(InspectionErrorText(Set.Path(), Error), Set.Path(),
                            WithoutTrailingSlashes(Folder.Path()));
  }
}

std::optional<std::string> BytesIfThere(const TFolder& Folder, const std::string& Name) {
  // An absent file gives nullopt and an empty file an empty string, so PutSetInPlace can tell the
  // two apart.
  if (EntryKindInFolder(Folder, Name) != TEntryKind::File)
    return std::nullopt;
  return ReadFileBytes(PathInDirectory(Folder.Path(), Name));
}

// Puts each file as it stood into place; a failure midway leaves what was replaced until then
// kept under the restore's own moment.
void PutSetInPlace(const TFolder& Folder, const std::vector<TFileAtMoment>& Files,
                   TSaveGenerations& Generations, std::ostream& Out) {
  const std::string Backups = PathInDirectory(Folder.Path(), BackupsFolderName);
  RemoveStaleTemporaries(Folder, [&] {
    std::vector<std::string> Names;
    for (const TFileAtMoment& File : Files)
      Names.push_back(File.Name);
    return Names;
  }());
  for (const TFileAtMoment& File : Files) {
    const std::optional<std::string> Now = BytesIfThere(Folder, File.Name);
    if (File.Generation) {
      const std::string Then = ReadFileBytes(
          PathInDirectory(PathInDirectory(Backups, MomentFolderName(*File.Generation)), File.Name));
      // An absent file never equals Then, even when Then is empty, so it is written. A file that
      // already has the right bytes is left alone and gets no "restored" line.
      if (Now == Then)
        continue;
      WriteFileBytes(Folder, File.Name, Then, &Generations);
      Out << "restored\t" << Printable(File.Name) << '\n';
    } else if (Now) {
      // Must come before the removal, while the file is still there to be kept; for a file that is
      // written, WriteFileBytes is given Generations instead.
      Generations.KeepBeforeReplacing(File.Name);
      if (!RemoveFromFolder(Folder, File.Name))
        throw EFCreateError(Format(SFCreateError, {PathInDirectory(Folder.Path(), File.Name)}));
      Out << "removed\t" << Printable(File.Name) << '\n';
    }
  }
  Folder.Sync();
}

} // namespace

int RunRestoreCommand(const std::string& Directory, const std::string& Moment, std::ostream& Out,
                      std::ostream& Err) {
  const std::string Command = "velmora-data restore: ";
  // Declared outside the try so that the handler can still name the moment under which files were
  // kept. It stays empty until the trial set has loaded, so an earlier failure prints only its
  // error.
  std::optional<TSaveGenerations> Generations;
  try {
    TLibraryFiles Library(Directory);
    const TFolder& Folder = Library.HoldFolder();
    const std::optional<TMoment> Given = ParseMomentText(Moment);
    // Text that does not parse and a moment that FilesAtMoment does not find both end as nullopt
    // and get the same message.
    const std::optional<std::vector<TFileAtMoment>> Files =
        Given ? FilesAtMoment(Folder, *Given) : std::nullopt;
    if (!Files) {
      Err << Command << "no moment " << Printable(Moment) << " in " << Printable(Directory)
          << " (velmora-data backups lists them)\n";
      return 2;
    }
    // Has to stand before PutSetInPlace: a set that does not load ends the command while the
    // library's files are still untouched.
    if (const std::optional<std::string> Error = SetAtMomentError(Folder, *Files)) {
      Err << Command << "the library as it stood before " << Moment << " would not read: " << *Error
          << '\n';
      return 2;
    }
    Generations.emplace(Folder);
    PutSetInPlace(Folder, *Files, *Generations, Out);
    Generations->CompleteSave();
    // Without a moment no file was replaced or removed, so there is nothing to undo.
    if (Generations->Moment())
      Out << "undo with: velmora-data restore " << Printable(Directory) << ' '
          << MomentText(*Generations->Moment()) << '\n';
    else
      Out << "nothing to restore: the files stand as they stood before " << Moment << '\n';
    return 0;
  } catch (const Exception& Error) {
    Err << Command << Printable(Error.Message()) << '\n';
    if (Generations && Generations->Moment())
      Err << Command << "the files replaced until then are kept as "
          << MomentText(*Generations->Moment()) << '\n';
    return 2;
  }
}

} // namespace velmora
