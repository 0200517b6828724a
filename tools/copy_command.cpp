#include "tools/copy_command.h"

#include "library/Velmora1.h"
#include "platform/core/exceptions.h"
#include "platform/core/file_calls.h"
#include "platform/core/files.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/streaming/datafile.h"
#include "platform/streaming/messages.h"
#include "tools/check_command.h"
#include "tools/library_findings.h"

#include <filesystem>
#include <ostream>
#include <vector>

namespace velmora {

namespace {

namespace fs = std::filesystem;

bool SameDirectory(const std::string& A, const std::string& B) {
  std::error_code Error;
  return fs::equivalent(A, B, Error);
}

// Whether the copy may go to Path: nothing there yet, or an empty folder.
bool IsFreeTarget(const std::string& Path) {
  std::error_code Error;
  const fs::file_status Status = fs::symlink_status(Path, Error);
  if (!fs::exists(Status))
    return true;
  return fs::is_directory(Status) && fs::is_empty(Path, Error) && !Error;
}

// Every file the Save buttons would write, and a byte copy of the root file, into the new
// folder Folder; the folder is held meanwhile, as the program holds its own.
void WriteLibraryCopy(const TInspectedLibrary& Library, const std::string& Folder) {
  TLibraryFiles Target(Folder);
  const TFolder& Held = Target.HoldFolder();
  Target.SaveStackRoom();
  Target.SaveVisitorList();
  Target.SaveLendInfoList();
  const std::string RootFile = Library.Files().PathOf(RootFileName);
  if (FileExists(RootFile))
    WriteFileBytes(Held, RootFileName, ReadFileBytes(RootFile));
}

// Puts the finished copy in place of the missing or empty OutDirectory: a whole library there
// or none at all.
void PutInPlace(const std::string& Copy, const std::string& OutDirectory) {
  if (SysRename(Copy.c_str(), OutDirectory.c_str()) != 0)
    throw EFCreateError(Format(SFCreateError, {OutDirectory}));
  try {
    if (!TFolder(fs::path(OutDirectory).parent_path().string()).Sync())
      throw EWriteError(streaming_messages::SWriteError);
  } catch (const EFOpenError&) {
    throw EWriteError(streaming_messages::SWriteError);
  }
}

} // namespace

int RunCopyCommand(const std::string& Directory, const std::string& GivenOutDirectory,
                   std::ostream& Out, std::ostream& Err) {
  const std::string OutDirectory = WithoutTrailingSlashes(GivenOutDirectory);
  if (SameDirectory(Directory, OutDirectory)) {
    Err << "velmora-data copy: " << Printable(OutDirectory) << " is the library's own directory\n";
    return 2;
  }
  if (!IsFreeTarget(OutDirectory)) {
    Err << "velmora-data copy: " << Printable(OutDirectory)
        << " is neither missing nor an empty folder\n";
    return 2;
  }
  try {
    TInspectedLibrary Library(Directory, TFolderUse::Held);
    Library.Warnings().ForEach(
        [&](const TReadWarning& Warning) { Err << WarningText(Warning) << '\n'; });
    // A reference the read did not resolve is written as none: the copy loses it.
    const std::vector<TUnresolvedRecord> Unresolved =
        UnresolvedRecords(*LibraryRoot->LendInfoList());
    for (const TUnresolvedRecord& Record : Unresolved)
      Err << UnresolvedText(Record) << '\n';
    const bool Differs = !Library.Warnings().empty() || !Unresolved.empty();

    std::error_code Error;
    const fs::path Parent = fs::path(OutDirectory).parent_path();
    if (!Parent.empty())
      fs::create_directories(Parent, Error);
    if (Error) {
      Err << "velmora-data copy: cannot create " << Printable(Parent.string()) << ": "
          << Error.message() << '\n';
      return 2;
    }
    RemoveStaleFoldersBeside(OutDirectory);
    TFolderBeside Copy(OutDirectory);
    try {
      WriteLibraryCopy(Library, Copy.Path());
      Copy.Unmark();
      PutInPlace(Copy.Path(), OutDirectory);
    } catch (const Exception& Failure) {
      fs::remove_all(Copy.Path(), Error);
      throw Exception(NamedInDirectory(Failure.Message(), Copy.Path(), OutDirectory));
    } catch (...) {
      fs::remove_all(Copy.Path(), Error);
      throw;
    }
    if (Library.Files().FreshStartDone())
      Out << "no " << RootFileName << " in " << Printable(Directory)
          << ": none copied, and the program would start a new library in "
          << Printable(OutDirectory) << " too\n";
    if (!Differs)
      return 0;
    Err << "velmora-data copy: " << Printable(OutDirectory)
        << " is written without what the lines above name\n";
    return 1;
  } catch (const EInspectionError& Failure) {
    Err << InspectionErrorText(Directory, Failure) << '\n';
    return 2;
  } catch (const Exception& Failure) {
    Err << Printable(Failure.Message()) << '\n';
    return 2;
  }
}

} // namespace velmora
