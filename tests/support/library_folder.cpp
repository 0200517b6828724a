/*
 * Builds and reads back a small library through the global LibraryRoot, and plays program runs
 * over a folder. The Add functions and Lend put new objects under the root's lists, so a library
 * must be loaded first. SaveLibrary does one whole run by itself, while TLibraryFolder keeps a run
 * open between Start and Stop.
 */
#include "tests/support/library_folder.h"

#include "persistence/program_files.h"

namespace velmora::test {

TCabinet* AddCabinet(const std::string& CabinetName) {
  TCabinet* Cabinet = new TCabinet(LibraryRoot->StackRoom());
  Cabinet->SetCabinetName(CabinetName);
  return Cabinet;
}

TBook* AddBook(TCabinet* Cabinet, const std::string& BookName, const std::string& Auther) {
  TBook* Book = new TBook(Cabinet);
  Book->SetBookName(BookName);
  Book->SetAuther(Auther);
  return Book;
}

TVisitor* AddVisitor(const std::string& VisitorName, const std::string& Address) {
  TVisitor* Visitor = new TVisitor(LibraryRoot->VisitorList());
  Visitor->SetVisitorName(VisitorName);
  Visitor->SetAddress(Address);
  return Visitor;
}

// Book and Visitor should already belong to the same LibraryRoot, as the ones AddBook and
// AddVisitor return do.
TLendInfo* Lend(TBook* Book, TVisitor* Visitor) {
  TLendInfo* Info = new TLendInfo(LibraryRoot->LendInfoList());
  Info->SetBook(Book);
  Info->SetVisitor(Visitor);
  return Info;
}

std::vector<std::string> CabinetNames() {
  std::vector<std::string> Names;
  for (int I = 0; I < LibraryRoot->StackRoom()->ComponentCount(); ++I)
    Names.push_back(As<TCabinet>(LibraryRoot->StackRoom()->Components(I))->CabinetName());
  return Names;
}

std::vector<std::string> BookNames(const TCabinet* Cabinet) {
  std::vector<std::string> Names;
  for (int I = 0; I < Cabinet->ComponentCount(); ++I)
    Names.push_back(As<TBook>(Cabinet->Components(I))->BookName());
  return Names;
}

std::vector<std::string> VisitorNames() {
  std::vector<std::string> Names;
  for (int I = 0; I < LibraryRoot->VisitorList()->ComponentCount(); ++I)
    Names.push_back(As<TVisitor>(LibraryRoot->VisitorList()->Components(I))->VisitorName());
  return Names;
}

void SaveLibrary(const std::filesystem::path& Folder, const std::function<void()>& Build) {
  TLibraryFiles Files(Folder.string());
  Files.Load();
  // Must follow Load, because what Build adds hangs on the LibraryRoot of this run.
  Build();
  Files.SaveStackRoom();
  Files.SaveVisitorList();
  Files.SaveLendInfoList();
  FreeLibraryRoot();
}

TLibraryFiles& TLibraryFolder::Start() {
  Stop();
  FFiles = std::make_unique<TLibraryFiles>(Path().string());
  FFiles->Load();
  // Only lends the pointer: FFiles stays the owner, so Stop has to withdraw it before the object
  // goes.
  SetProgramFiles(FFiles.get());
  return *FFiles;
}

void TLibraryFolder::Stop() {
  // Clears the global only if it still points at this object's files, so one set since by another
  // owner stays. Before any Start, FFiles is null and this changes nothing.
  if (ProgramFiles() == FFiles.get())
    SetProgramFiles(nullptr);
  FreeLibraryRoot();
  // The old run lets the folder go before a new one takes it.
  FFiles.reset();
}

} // namespace velmora::test
