#include "tools/check_command.h"

#include "library/Velmora1.h"
#include "platform/core/desktop.h"
#include "platform/core/exceptions.h"
#include "platform/streaming/datafile.h"

#include <ostream>

namespace velmora {

TInspectedLibrary::TInspectedLibrary(const std::string& Directory) : FFiles(Directory) {
  TRecordingDesktop Recorder;
  TDesktopScope Scope(Recorder);
  try {
    FFiles.Load(TFreshStart::InMemoryOnly);
  } catch (...) {
    FreeLibraryRoot();
    throw;
  }
  for (const TRecordingDesktop::Entry& Entry : Recorder.Entries())
    if (Entry.What == TRecordingDesktop::Kind::Dialog && Entry.DialogType == TMsgDlgType::mtWarning)
      FWarnings.push_back(Entry.Text);
}

TInspectedLibrary::~TInspectedLibrary() {
  FreeLibraryRoot();
}

namespace {

struct TUnresolvedRecord {
  std::string Name;
  bool BookMissing;
  bool VisitorMissing;
};

std::vector<TUnresolvedRecord> UnresolvedRecords(const TLendInfoList& Lending) {
  std::vector<TUnresolvedRecord> Unresolved;
  for (int I = 0; I < Lending.ComponentCount(); ++I) {
    TLendInfo* Info = As<TLendInfo>(Lending.GetDataComponent(I));
    if (!Info->Book() || !Info->Visitor())
      Unresolved.push_back({Info->Name(), !Info->Book(), !Info->Visitor()});
  }
  return Unresolved;
}

int BookCount(const TStackRoom& StackRoom) {
  int Books = 0;
  for (int I = 0; I < StackRoom.ComponentCount(); ++I)
    Books += StackRoom.Components(I)->ComponentCount();
  return Books;
}

std::string MissingText(const TUnresolvedRecord& Record) {
  if (Record.BookMissing && Record.VisitorMissing)
    return "book and visitor missing";
  return Record.BookMissing ? "book missing" : "visitor missing";
}

struct TRenamedCabinet {
  std::string FileName;
  std::string StoredName;
  std::string NameTaken;
};

std::vector<TRenamedCabinet> RenamedCabinets(const TLibraryFiles& Files) {
  std::vector<TRenamedCabinet> Renamed;
  for (const TCabinetFileRead& Read : Files.CabinetFilesRead()) {
    std::string Stored = ReadDataFileRoot(Files.PathOf(Read.FileName)).Name;
    if (Read.CabinetComponentName != Stored)
      Renamed.push_back({Read.FileName, Stored, Read.CabinetComponentName});
  }
  return Renamed;
}

// Prints the report; 0 when the read gave no warning and left nothing unresolved, 1 otherwise.
int PrintReport(const TInspectedLibrary& Library, std::ostream& Out) {
  const TVelmora& Root = *LibraryRoot;
  std::vector<TUnresolvedRecord> Unresolved = UnresolvedRecords(*Root.LendInfoList());
  std::vector<TRenamedCabinet> Renamed = RenamedCabinets(Library.Files());
  int UnresolvedCount = 0;
  for (const TUnresolvedRecord& Record : Unresolved)
    UnresolvedCount += int(Record.BookMissing) + int(Record.VisitorMissing);

  Out << "cabinets: " << Root.StackRoom()->ComponentCount() << '\n'
      << "books: " << BookCount(*Root.StackRoom()) << '\n'
      << "visitors: " << Root.VisitorList()->ComponentCount() << '\n'
      << "lending records: " << Root.LendInfoList()->ComponentCount() << '\n'
      << "warnings: " << Library.Warnings().size() << '\n'
      << "unresolved references: " << UnresolvedCount << '\n';
  if (Library.Files().FreshStartDone())
    Out << "no " << RootFileName << ": the program would start a new library here\n";
  for (const std::string& Warning : Library.Warnings())
    Out << "warning: " << Warning << '\n';
  for (const TUnresolvedRecord& Record : Unresolved)
    Out << "unresolved: lending record " << Record.Name << ": " << MissingText(Record) << '\n';
  for (const TRenamedCabinet& Cabinet : Renamed)
    Out << "renamed cabinet: " << Cabinet.FileName << " stores " << Cabinet.StoredName
        << ", read as " << Cabinet.NameTaken << '\n';
  return Library.Warnings().empty() && UnresolvedCount == 0 ? 0 : 1;
}

} // namespace

int RunCheckCommand(const std::string& Directory, std::ostream& Out, std::ostream& Err) {
  try {
    TInspectedLibrary Library(Directory);
    return PrintReport(Library, Out);
  } catch (const Exception& Error) {
    Err << Error.Message() << '\n';
    return 2;
  }
}

} // namespace velmora
