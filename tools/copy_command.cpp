#include "tools/copy_command.h"

#include "library/Velmora1.h"
#include "platform/core/exceptions.h"
#include "platform/core/files.h"
#include "platform/core/format.h"
#include "tools/check_command.h"

#include <filesystem>
#include <ostream>

namespace velmora {

namespace {

namespace fs = std::filesystem;

// The root file is copied byte for byte, through a temporary file renamed into place, as every
// data file is written.
void CopyFileSafely(const std::string& Source, const std::string& Target) {
  fs::path TargetPath(Target);
  std::string Temporary =
      (TargetPath.parent_path() / ("." + TargetPath.filename().string() + ".copying")).string();
  std::error_code Error;
  fs::copy_file(Source, Temporary, fs::copy_options::overwrite_existing, Error);
  if (!Error)
    fs::rename(Temporary, Target, Error);
  if (Error) {
    fs::remove(Temporary, Error);
    throw EFCreateError(Format("ﾌｧｲﾙ %s を作成できません", {Target}));
  }
}

bool SameDirectory(const std::string& A, const std::string& B) {
  std::error_code Error;
  return fs::equivalent(A, B, Error);
}

} // namespace

int RunCopyCommand(const std::string& Directory, const std::string& OutDirectory, std::ostream& Out,
                   std::ostream& Err) {
  if (SameDirectory(Directory, OutDirectory)) {
    Err << "velmora-data copy: " << OutDirectory << " is the library's own directory\n";
    return 2;
  }
  try {
    TInspectedLibrary Library(Directory);
    for (const std::string& Warning : Library.Warnings())
      Err << "warning: " << Warning << '\n';

    std::error_code Error;
    fs::create_directories(OutDirectory, Error);
    if (Error) {
      Err << "velmora-data copy: cannot create " << OutDirectory << ": " << Error.message() << '\n';
      return 2;
    }
    TLibraryFiles Target(OutDirectory);
    Target.SaveStackRoom();
    Target.SaveVisitorList();
    Target.SaveLendInfoList();
    std::string RootFile = Library.Files().PathOf(RootFileName);
    if (FileExists(RootFile))
      CopyFileSafely(RootFile, Target.PathOf(RootFileName));
    else
      Out << "no " << RootFileName << " in " << Directory
          << ": none copied, and the program would start a new library in " << OutDirectory
          << " too\n";
    return 0;
  } catch (const Exception& Failure) {
    Err << Failure.Message() << '\n';
    return 2;
  }
}

} // namespace velmora
