/*
 * Round trips of component trees through data files: a tree is written, a fresh one is read from
 * the file, and its properties, rules, names or references are compared. Trees that are written
 * usually die before the read, so the result has to come from the file. Some tests alter bytes
 * between the two steps to show how the reader treats content it can't match to a property. The
 * recording desktop shows whether reading reported anything.
 */
#include "framework_fixture.h"

#include "platform/streaming/datafile.h"
#include "tests/support/folder_files.h"
#include "tests/support/temp_folder.h"

namespace velmora::test {
namespace {

class DataComponentStreams : public FrameworkTest {
protected:
  std::string FileName(const std::string& Name) const { return Folder.PathOf(Name); }

  // Replaces the one occurrence of From in the file by To, a text of the same length.
  void Patch(const std::string& File, const std::string& From, const std::string& To) {
    // The length must stay equal because the file stores a string's length in front of it. The
    // second search starts at At + 1, so a repeated text fails the test instead of leaving it open
    // which place was changed.
    std::string Bytes = ReadBytes(File);
    const std::size_t At = Bytes.find(From);
    ASSERT_NE(At, std::string::npos) << From;
    ASSERT_EQ(Bytes.find(From, At + 1), std::string::npos) << From;
    Bytes.replace(At, From.size(), To);
    WriteBytes(File, Bytes);
  }

  // Writes a record list holding only the given rules.
  void WriteRecordList(const std::string& File, const std::vector<TRuleView>& Stored) {
    TOwned<TTestRecordList> Records(new TTestRecordList(nullptr));
    // The constructor sets an item class, which brings default rules with it; they have to go so
    // that only Stored is written.
    Records->RestrictionTypes()->Clear();
    for (const TRuleView& Rule : Stored) {
      TRestriction* Added = Records->RestrictionTypes()->Add();
      Added->SetPropName(Rule.PropName);
      Added->SetRestrictionType(Rule.Type);
    }
    WriteDataFile(File, Records.get());
  }

  // Tests can reuse the same file names because googletest builds a new fixture, and with it a new
  // folder, for each one.
  TTempFolder Folder{"velmora-framework"};
};

TEST_F(DataComponentStreams, StoredEmptyRuleListKeepsTheDefaultsOfTheStoredItemClass) {
  const std::string File = FileName("Records.DFM");
  WriteRecordList(File, {});
  TOwned<TTestRecordList> Read(new TTestRecordList(nullptr));
  // With the target's own rules removed first, the defaults expected below can only have been put
  // there by the read.
  Read->RestrictionTypes()->Clear();

  ReadDataFile(File, Read.get());
  EXPECT_EQ(Rules(*Read), DefaultRecordRules);
  EXPECT_TRUE(Desk.Entries().empty());
}

TEST_F(DataComponentStreams, StoredRulesReplaceTheDefaults) {
  const std::string File = FileName("Records.DFM");
  WriteRecordList(File, {{"Book", TRestrictionType::rtNone}});
  TOwned<TTestRecordList> Read(new TTestRecordList(nullptr));

  ReadDataFile(File, Read.get());
  EXPECT_EQ(Rules(*Read), (std::vector<TRuleView>{{"Book", TRestrictionType::rtNone}}));
  // The default rule for Visitor is gone, and a property without a rule answers rtNone.
  EXPECT_EQ(Read->GetRestrictionType(FindPropByName(Read->ItemClass(), "Visitor")),
            TRestrictionType::rtNone);
}

TEST_F(DataComponentStreams, StoredPropNameMatchesCaseSensitively) {
  const std::string File = FileName("Records.DFM");
  WriteRecordList(File, {{"Book", TRestrictionType::rtCascadeDelete}});
  // The literals are split because B and b are hex digits: written in one piece, \x04B would be
  // read as a single escape. The leading 4 is the stored length of the name.
  Patch(File,
        "\x04"
        "Book",
        "\x04"
        "book");
  TOwned<TTestRecordList> Read(new TTestRecordList(nullptr));

  ReadDataFile(File, Read.get());
  ASSERT_EQ(Read->RestrictionTypes()->Count(), 1);
  // The rule survives the read but is bound to no property, so its rtCascadeDelete has no effect
  // on Book, which answers rtNone.
  EXPECT_EQ(Read->RestrictionTypes()->Items(0)->PropInfo(), nullptr);
  EXPECT_EQ(Read->GetRestrictionType(FindPropByName(Read->ItemClass(), "Book")),
            TRestrictionType::rtNone);
}

TEST_F(DataComponentStreams, ModuleTravelsWithEverythingItOwns) {
  const std::string File = FileName("Shelf.CBT");
  std::vector<std::string> Names;
  {
    TOwned<TTestShelf> Shelf(new TTestShelf(nullptr));
    for (const char* Title : {"坊っちゃん", "こころ"}) {
      auto* Book = new TTestBook(Shelf.get());
      Book->SetTitle(Title);
      // Each book gets a generated name on construction. The names are copied out because the
      // books are gone once the shelf is freed at the end of this block.
      Names.push_back(Book->Name());
    }
    WriteDataFile(File, Shelf.get());
  }
  TOwned<TTestShelf> Read(new TTestShelf(nullptr));
  ReadDataFile(File, Read.get());

  ASSERT_EQ(Read->ComponentCount(), 2);
  EXPECT_EQ(Read->GetDataComponent(0)->Name(), Names[0]);
  EXPECT_EQ(static_cast<TTestBook*>(Read->GetDataComponent(1))->Title(), "こころ");
}

TEST_F(DataComponentStreams, ModulesReadFromAFileAreFoundByTheirStoredNames) {
  const std::string File = FileName("Shelf.CBT");
  {
    // A module of modules: it has no item class, so it takes any child.
    TOwned<TTestShelf> Shelf(new TTestShelf(nullptr));
    Shelf->SetItemClass(nullptr);
    Shelf->SetName("Cabinet1");
    (new TTestShelf(Shelf.get()))->SetName("Inner");
    WriteDataFile(File, Shelf.get());
  }
  TOwned<TTestShelf> Read(new TTestShelf(nullptr));
  // The constructor chose TTestBook as item class, which an inner shelf is not, so the target is
  // opened to any child as well.
  Read->SetItemClass(nullptr);
  // Kept before the read replaces it; the last check shows that the module can no longer be found
  // under this name.
  const std::string GeneratedName = Read->Name();
  ReadDataFile(File, Read.get());

  ASSERT_EQ(Read->ComponentCount(), 1);
  EXPECT_EQ(FindModule("cabinet1"), Read.get());
  EXPECT_EQ(FindModule("INNER"), Read->Components(0));
  EXPECT_EQ(FindModule(GeneratedName), nullptr);
}

TEST_F(DataComponentStreams, UnreadableValueIsReportedSkippedAndReadingGoesOn) {
  for (bool Silent : {false, true}) {
    SCOPED_TRACE(Silent ? "silent" : "reported");
    // Both passes share one recorder, so entries of the first would otherwise be counted in the
    // second.
    Desk.Clear();
    SilentReaderErrors = Silent;
    const std::string File = FileName("Shelf.CBT");
    {
      TOwned<TTestShelf> Shelf(new TTestShelf(nullptr));
      (new TTestBook(Shelf.get()))->SetTag(7);
      (new TTestBook(Shelf.get()))->SetTitle("こころ");
      WriteDataFile(File, Shelf.get());
    }
    // No property is called Tog, so the stored 7 has no place to go and Tag stays 0.
    Patch(File, "\x03Tag", "\x03Tog");
    TOwned<TTestShelf> Read(new TTestShelf(nullptr));

    ReadDataFile(File, Read.get());
    ASSERT_EQ(Read->ComponentCount(), 2);
    EXPECT_EQ(Read->GetDataComponent(0)->Tag(), 0);
    // The second book comes after the bad value in the file, so its intact title shows that
    // exactly that value was skipped.
    EXPECT_EQ(static_cast<TTestBook*>(Read->GetDataComponent(1))->Title(), "こころ");
    EXPECT_EQ(Desk.Count(TRecordingDesktop::Kind::Beep), Silent ? 0u : 1u);
    EXPECT_EQ(Desk.Count(TRecordingDesktop::Kind::Dialog), Silent ? 0u : 1u);
  }
}

TEST_F(DataComponentStreams, ReferenceIntoAnotherFileIsResolvedThroughFindModule) {
  const std::string File = FileName("Records.DFM");
  // The shelf is not written and stays alive throughout, since the record's reference has to find
  // this very book again.
  TOwned<TTestShelf> Shelf(new TTestShelf(nullptr));
  auto* Book = new TTestBook(Shelf.get());
  {
    TOwned<TTestRecordList> Records(new TTestRecordList(nullptr));
    (new TTestRecord(Records.get()))->SetBook(Book);
    WriteDataFile(File, Records.get());
  }
  TOwned<TTestRecordList> Read(new TTestRecordList(nullptr));
  ReadDataFile(File, Read.get());

  ASSERT_EQ(Read->ComponentCount(), 1);
  auto* Record = static_cast<TTestRecord*>(Read->GetDataComponent(0));
  EXPECT_EQ(Record->Book(), Book);
  ASSERT_FALSE(Book->Referrers().empty());
  // Just one referrer is left: the record that was written went away with its list, and the one
  // read back registered itself through SetBook.
  EXPECT_EQ(Book->Referrers(), std::vector<TDataComponent*>{Record});
}

} // namespace
} // namespace velmora::test
