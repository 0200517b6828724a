// velmora-data convert, called directly and once through the program beside this test.

#include "tools/convert_command.h"

#include "platform/core/files.h"
#include "platform/streaming/datafile.h"
#include "platform/streaming/textform.h"
#include "tests/support/companion_run.h"
#include "tests/support/folder_files.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace velmora {
namespace {

namespace fs = std::filesystem;

// Read before any test starts; the text below is derived from it, so this definition has to come
// first.
const std::string WorkedExample = test::FixtureBytes("streaming/cabinet-worked-example.CBT");
const std::string WorkedExampleText = DataFileToText(WorkedExample);

class ConvertCommandTest : public ::testing::Test {
protected:
  std::string PathOf(const std::string& Name) const { return Folder.PathOf(Name); }
  void Put(const std::string& Name, const std::string& Bytes) const {
    WriteFileBytes(PathOf(Name), Bytes);
  }
  std::string Get(const std::string& Name) const { return ReadFileBytes(PathOf(Name)); }

  // Takes names inside the test's folder. Err is emptied first, so after each call it holds that
  // call's messages alone.
  int Convert(const std::string& In, const std::string& Out) {
    Err.str({});
    return RunConvertCommand(PathOf(In), PathOf(Out), Err);
  }

  test::TTempFolder Folder{"velmora-convert"};
  // Initialized from Folder, so it must stay declared after it.
  const fs::path Directory = Folder.Path();
  std::ostringstream Err;
};

// The round trip must be exact to the byte, not merely equal in meaning.
TEST_F(ConvertCommandTest, ADataFileBecomesItsTextAndTheTextTheSameDataFile) {
  Put("Novels.CBT", WorkedExample);
  ASSERT_EQ(Convert("Novels.CBT", "Novels.txt"), 0) << Err.str();
  EXPECT_EQ(Get("Novels.txt"), WorkedExampleText);
  ASSERT_EQ(Convert("Novels.txt", "Copy.CBT"), 0) << Err.str();
  EXPECT_EQ(Get("Copy.CBT"), WorkedExample);
  EXPECT_EQ(Err.str(), "");
}

TEST_F(ConvertCommandTest, ASyntaxErrorNamesLineAndColumnAndWritesNothing) {
  Put("Bad.txt", "object T: TThing\n  A = ,\nend\n");
  EXPECT_EQ(Convert("Bad.txt", "New.CBT"), 2);
  // In "  A = ," on the second line the comma is the seventh character, where a value should
  // begin: hence 2:7.
  EXPECT_EQ(Err.str(), "velmora-data: " + PathOf("Bad.txt") + ":2:7: a value expected\n");
  EXPECT_FALSE(fs::exists(PathOf("New.CBT")));
  Put("Old.CBT", WorkedExample);
  // The same failure again, now with an output that already exists: its old bytes must survive.
  EXPECT_EQ(Convert("Bad.txt", "Old.CBT"), 2);
  // The two entries are Bad.txt and Old.CBT; a leftover temporary file would make three.
  EXPECT_EQ(Get("Old.CBT"), WorkedExample);
  // Nothing is left beside it either.
  EXPECT_EQ(std::distance(fs::directory_iterator(Directory), fs::directory_iterator()), 2);
}

TEST_F(ConvertCommandTest, WhatCannotBeReadOrWrittenFailsWithItsReasonAndLeavesTheOutput) {
  struct Case {
    const char* What;
    std::string In;
    std::string Out;
    std::string Err;
  };
  // The output of the first two cases, so "kept" shows that a failed conversion did not touch it.
  // The third case writes elsewhere.
  Put("Old.txt", "kept");
  // Only the first 200 bytes, so the data ends before the reader has all it needs.
  Put("Truncated.CBT", WorkedExample.substr(0, 200));
  const Case Cases[] = {
      {"MissingInput", "Missing.CBT", "Old.txt",
       "velmora-data: ﾌｧｲﾙ " + PathOf("Missing.CBT") + " は開けません\n"},
      {"TruncatedDataFile", "Truncated.CBT", "Old.txt", "velmora-data: ｽﾄﾘｰﾑからの読み込みｴﾗｰ\n"},
      {"OutputInAMissingFolder", "Good.CBT", "Nowhere/New.txt",
       "velmora-data: ﾌｧｲﾙ " + PathOf("Nowhere/New.txt") + " を作成できません\n"},
  };
  // The third case has a sound input, which leaves the missing folder Nowhere as the sole reason
  // to fail.
  Put("Good.CBT", WorkedExample);
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.What);
    EXPECT_EQ(Convert(C.In, C.Out), 2);
    EXPECT_EQ(Err.str(), C.Err);
    EXPECT_EQ(Get("Old.txt"), "kept");
  }
}

// The program's own table dispatches to the command, and its argument count is checked.
TEST_F(ConvertCommandTest, TheProgramRunsItAndRefusesAWrongArgumentCount) {
  Put("Novels.CBT", WorkedExample);
  // Goes through the shell as a separate process, so velmora-data must be built beside the test,
  // or RunCompanion throws.
  EXPECT_EQ(test::RunCompanion({"convert", PathOf("Novels.CBT"), PathOf("Novels.txt")}).Status, 0);
  EXPECT_EQ(Get("Novels.txt"), WorkedExampleText);
  // Without an output path the exit status is 2, the same as for a conversion that fails.
  EXPECT_EQ(test::RunCompanion({"convert", PathOf("Novels.CBT")}).Status, 2);
}

} // namespace
} // namespace velmora
