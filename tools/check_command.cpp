/*
 * Loads a library folder without showing anything, reports what it holds and what is wrong with
 * it, and turns the outcome into an exit status. The constructor of TInspectedLibrary loads into
 * the global LibraryRoot and collects warnings, PrintReport reads that root, and the destructor
 * frees it, so the report has to be made while the object lives. A load that stops becomes an
 * EInspectionError carrying the file being read, which the command prints on Err.
 */
#include "tools/check_command.h"

#include "library/Velmora1.h"
#include "persistence/cabinet_files.h"
#include "platform/core/desktop.h"
#include "platform/core/exceptions.h"
#include "platform/core/files.h"
#include "platform/core/text.h"
#include "platform/streaming/datafile.h"
#include "tools/library_findings.h"

#include <ostream>
#include <unordered_set>

namespace velmora {

// Every failing path frees the root itself, because the destructor does not run for an object
// whose constructor throws.
TInspectedLibrary::TInspectedLibrary(const std::string& Directory, TFolderUse Use)
    : FFiles(Directory) {
  // Nothing of the load reaches a screen: whatever it would show is recorded and dropped.
  TRecordingDesktop Recorder;
  TDesktopScope Scope(Recorder);
  // Holds the name last announced by the load, so an error can be tied to its file. It stays empty
  // if the load fails before it announces one.
  std::string Reading;
  // The reading callback refers to the local Reading, so both callbacks are taken off before the
  // constructor ends, by return or by throw.
  auto StopListening = [this] {
    FFiles.SetOnReading(nullptr);
    FFiles.SetOnReadWarning(nullptr);
  };
  FFiles.SetOnReading([&](const std::string& FileName) { Reading = FileName; });
  FFiles.SetOnReadWarning([this](const std::string& FileName, const std::string& Text) {
    FWarnings.Add(FileName, Text);
  });
  try {
    if (Use == TFolderUse::Held)
      FFiles.HoldFolder();
    // InMemoryOnly keeps a folder without a root file as it is: the fresh library is built in
    // memory and the report mentions it.
    FFiles.Load(TFreshStart::InMemoryOnly);
  } catch (const ELoadError& Error) {
    FreeLibraryRoot();
    StopListening();
    // This handler stands before the general one so that Reason() is passed on rather than
    // Message(); the file name goes along separately.
    throw EInspectionError(Reading, Error.Reason());
  } catch (const Exception& Error) {
    FreeLibraryRoot();
    StopListening();
    throw EInspectionError(Reading, Error.Message());
  } catch (...) {
    FreeLibraryRoot();
    StopListening();
    throw;
  }
  StopListening();
}

// Puts the file's path in front of the message unless the message already contains it, so the path
// is not printed twice. Without a file name the message stands alone.
std::string InspectionErrorText(const std::string& Directory, const EInspectionError& Error) {
  if (Error.FileName().empty())
    return Printable(Error.Message());
  const std::string Path = PathInDirectory(Directory, Error.FileName());
  if (Error.Message().find(Path) != std::string::npos)
    return Printable(Error.Message());
  return Printable(Path) + ": " + Printable(Error.Message());
}

std::string WarningText(const TReadWarning& Warning) {
  return "warning: " + Printable(Warning.FileName) + ": " + Printable(Warning.Text);
}

// Keeps at least one character, so the root folder survives: /lib// becomes /lib, and // becomes
// /.
std::string WithoutTrailingSlashes(std::string Path) {
  while (Path.size() > 1 && Path.back() == '/')
    Path.pop_back();
  return Path;
}

// Puts Directory in place of each occurrence of Working, which must not be empty. The search goes
// on behind the inserted text, so a Directory that contains Working is not replaced again: with /w
// and /w/lib, the text /w/A becomes /w/lib/A and the loop ends.
std::string NamedInDirectory(std::string Text, const std::string& Working,
                             const std::string& Directory) {
  for (std::size_t At = Text.find(Working); At != std::string::npos;
       At = Text.find(Working, At + Directory.size()))
    Text.replace(At, Working.size(), Directory);
  return Text;
}

TInspectedLibrary::~TInspectedLibrary() {
  FreeLibraryRoot();
}

namespace {

// Adds up the direct components of each cabinet; two cabinets with 3 and 4 books give 7.
int BookCount(const TStackRoom& StackRoom) {
  int Books = 0;
  for (int I = 0; I < StackRoom.ComponentCount(); ++I)
    Books += StackRoom.Components(I)->ComponentCount();
  return Books;
}

// Name is the cabinet's component name, not its CabinetName, which may be the very thing at fault.
struct TUnsavableCabinet {
  std::string Name;
  std::string Reason;
};

// The cabinets whose Save would be refused: a name no file can bear, or a file name an earlier
// cabinet takes already.
std::vector<TUnsavableCabinet> UnsavableCabinets(const TLibraryFiles& Files,
                                                 const TStackRoom& StackRoom) {
  std::vector<TUnsavableCabinet> Unsavable;
  // Compares names without regard to case: after Novels, a cabinet called NOVELS is reported as a
  // duplicate, while the first one is not.
  std::unordered_set<std::string, CaseInsensitiveHash, CaseInsensitiveEqual> Seen;
  for (int I = 0; I < StackRoom.ComponentCount(); ++I) {
    auto* Cabinet = dynamic_cast<TCabinet*>(StackRoom.Components(I));
    if (!Cabinet)
      continue;
    try {
      CheckCabinetFileName(Files.PathOf(""), *Cabinet);
    } catch (const Exception& Error) {
      Unsavable.push_back({Cabinet->Name(), Error.Message()});
      // A refused name is not put into Seen, so a later cabinet with the same name is reported for
      // its own reason and not as a duplicate.
      continue;
    }
    if (!Seen.insert(Cabinet->CabinetName()).second)
      Unsavable.push_back({Cabinet->Name(), DuplicateCabinetNameText(Cabinet->CabinetName())});
  }
  return Unsavable;
}

// Prints the report; 0 when the read gave no warning and nothing else was found wrong, 1
// otherwise.
int PrintReport(const TInspectedLibrary& Library, std::ostream& Out) {
  // The root belongs to the library passed in, which loaded it, and is valid as long as that
  // object lives.
  const TVelmora& Root = *LibraryRoot;
  std::vector<TUnresolvedRecord> Unresolved = UnresolvedRecords(*Root.LendInfoList());
  std::vector<TRenamedCabinet> Renamed = RenamedCabinets(Library.Files());
  // These findings come from examining the loaded library. They are counted and printed together
  // with the read warnings: 2 warnings and 1 finding give "warnings: 3".
  std::vector<TReadWarning> Findings = LibraryFindings(Library.Files(), Renamed);
  std::vector<TUnsavableCabinet> Unsavable = UnsavableCabinets(Library.Files(), *Root.StackRoom());
  const int UnresolvedReferences = UnresolvedCount(Unresolved);

  Out << "cabinets: " << Root.StackRoom()->ComponentCount() << '\n'
      << "books: " << BookCount(*Root.StackRoom()) << '\n'
      << "visitors: " << Root.VisitorList()->ComponentCount() << '\n'
      << "lending records: " << Root.LendInfoList()->ComponentCount() << '\n'
      << "warnings: " << Library.Warnings().size() + Findings.size() << '\n'
      << "unresolved references: " << UnresolvedReferences << '\n';
  if (Library.Files().FreshStartDone())
    Out << "no " << RootFileName << ": the program would start a new library here\n";
  Library.Warnings().ForEach(
      [&](const TReadWarning& Warning) { Out << WarningText(Warning) << '\n'; });
  for (const TReadWarning& Finding : Findings)
    Out << WarningText(Finding) << '\n';
  for (const TUnresolvedRecord& Record : Unresolved)
    Out << UnresolvedText(Record) << '\n';
  for (const TRenamedCabinet& Cabinet : Renamed)
    Out << "renamed cabinet: " << Printable(Cabinet.FileName) << " stores "
        << Printable(Cabinet.StoredName) << ", read as " << Printable(Cabinet.NameTaken) << '\n';
  for (const TUnsavableCabinet& Cabinet : Unsavable)
    Out << "unsavable cabinet: " << Printable(Cabinet.Name) << ": " << Printable(Cabinet.Reason)
        << '\n';
  // Renamed cabinets and a fresh start are printed but not tested here; a renamed cabinet affects
  // the status only if LibraryFindings makes a finding of it.
  return Library.Warnings().empty() && Findings.empty() && UnresolvedReferences == 0 &&
                 Unsavable.empty()
             ? 0
             : 1;
}

} // namespace

// Passes on 0 or 1 from the report and gives 2 when the library could not be loaded.
// EInspectionError is caught first, because it alone carries the file name that
// InspectionErrorText needs.
int RunCheckCommand(const std::string& Directory, std::ostream& Out, std::ostream& Err) {
  try {
    TInspectedLibrary Library(Directory);
    return PrintReport(Library, Out);
  } catch (const EInspectionError& Error) {
    Err << InspectionErrorText(Directory, Error) << '\n';
    return 2;
  } catch (const Exception& Error) {
    Err << Printable(Error.Message()) << '\n';
    return 2;
  }
}

} // namespace velmora
