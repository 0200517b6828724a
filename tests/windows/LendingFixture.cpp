/*
 * Gives each test a temporary folder and a library loaded from it through the real file layer. The
 * Add helpers then put objects straight into the tree in memory. Set-up ends with the same restart
 * that a test may call later, so whatever must outlive a restart has to be saved first.
 */
#include "tests/windows/LendingFixture.h"

#include "platform/ui/ui_classes.h"

#include <cstdlib>

namespace velmora {

void LendingWindowTest::SetUp() {
  InitializeDataCmpo();
  InitializeVelmora1();
  RegisterUiClasses();
  RegisterUnit4Classes();
  RegisterUnit5Classes();
  std::string Template =
      (std::filesystem::temp_directory_path() / "velmora-lending-XXXXXX").string();
  // mkdtemp fills in the six X characters in place, so it needs the string's own writable buffer.
  ASSERT_NE(::mkdtemp(Template.data()), nullptr);
  Directory = Template;
  Restart();
}

void LendingWindowTest::TearDown() {
  SetProgramFiles(nullptr);
  FreeLibraryRoot();
  FinalizeDataCmpo();
  std::filesystem::remove_all(Directory);
}

void LendingWindowTest::Restart() {
  FreeLibraryRoot();
  SetProgramFiles(nullptr);
  // The old run lets the folder go before the new one takes it.
  Files.reset();
  Files = std::make_unique<TLibraryFiles>(Directory.string());
  Files->Load();
  SetProgramFiles(Files.get());
}

TCabinet* LendingWindowTest::AddCabinet(const std::string& Name) {
  // The owner passed here places the cabinet in the tree, which frees it later; callers only
  // borrow the pointer.
  TCabinet* Cabinet = new TCabinet(LibraryRoot->StackRoom());
  Cabinet->SetCabinetName(Name);
  return Cabinet;
}

TBook* LendingWindowTest::AddBook(TCabinet* Cabinet, const std::string& Title,
                                  const std::string& Auther) {
  TBook* Book = new TBook(Cabinet);
  Book->SetBookName(Title);
  Book->SetAuther(Auther);
  return Book;
}

TVisitor* LendingWindowTest::AddVisitor(const std::string& Name) {
  TVisitor* Visitor = new TVisitor(LibraryRoot->VisitorList());
  Visitor->SetVisitorName(Name);
  return Visitor;
}

TLendInfo* LendingWindowTest::AddLending(TBook* Book, TVisitor* Visitor) {
  TLendInfo* Info = new TLendInfo(LibraryRoot->LendInfoList());
  Info->SetBook(Book);
  Info->SetVisitor(Visitor);
  return Info;
}

} // namespace velmora
