// References of a lending file whose parts are empty or missing: the load leaves them unresolved
// and goes on, as it does for any reference it cannot find.

#include "platform/streaming/datafile.h"
#include "platform/streaming/textform.h"
#include "platform/streaming/textform_parser.h"
#include "tests/support/library_directory_fixture.h"

#include <ostream>

namespace velmora {
namespace {

struct TBookReference {
  // Name ends up in the test's name, where letters and digits are allowed but not the dots of
  // Stored.
  const char* Name;
  const char* Stored;
};

void PrintTo(const TBookReference& Case, std::ostream* Out) {
  *Out << Case.Name;
}

class ReferencePartsTest : public LibraryDirectoryTest,
                           public ::testing::WithParamInterface<TBookReference> {};

TEST_P(ReferencePartsTest, AReferenceWithAnEmptyPartIsLeftUnresolved) {
  SaveLibraryWithOneLending();
  const TBook* Lent = OnlyLendInfo()->Book();
  // A stored reference to a book is the name of its owner, a dot and its own name.
  const std::string Book = Lent->Owner()->Name() + "." + Lent->Name();
  const std::string LendFile = (Directory / "LendInfoList.DFM").string();
  // The change is made in the text form because strings in the data file carry their length;
  // converting back writes lengths that fit the shorter reference.
  std::string Text = DataFileToText(ReadFileBytes(LendFile));
  const std::size_t At = Text.find(Book);
  ASSERT_NE(At, std::string::npos) << Text;
  Text.replace(At, Book.size(), GetParam().Stored);
  WriteFileBytes(LendFile, TextToDataFile(Text));
  Start();
  EXPECT_EQ(OnlyLendInfo()->Book(), nullptr);
  // Only the book's reference was altered, so a visitor that still resolves shows that the failure
  // stays with that one reference.
  EXPECT_NE(OnlyLendInfo()->Visitor(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Parts, ReferencePartsTest,
                         ::testing::Values(TBookReference{"EmptyRoot", ".X"},
                                           TBookReference{"EmptyName", "X."},
                                           TBookReference{"BothEmpty", "."},
                                           TBookReference{"NoDot", "X"}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

} // namespace
} // namespace velmora
