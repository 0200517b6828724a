/*
 * Edits a TStringList and compares its lines, read through the Lines helper, and its object
 * pointers with what should remain. Failing calls are checked for their error and for leaving the
 * list as it was. Storage is tested without a real stream: TRecordingFiler keeps the two callbacks
 * that DefineProperties hands over, and the test then runs them with that same object as writer
 * and as reader.
 */
#include "platform/classes/filer.h"
#include "platform/classes/strings.h"
#include "platform/core/exceptions.h"
#include "platform/core/format.h"
#include "tests/support/text_lines.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace velmora {
namespace {

using test::Lines;

TEST(StringList, KeepsTextsInOrderWithTheirObjects) {
  TStringList List;
  TStringList Tagged;
  EXPECT_EQ(List.Add("b"), 0);
  EXPECT_EQ(List.AddObject("d", &Tagged), 1);
  List.Insert(0, "a");
  // Index 2 lies between "b" and "d", so "d" moves to 3 and its object has to move with it.
  List.InsertObject(2, "c", &List);
  // Four lines are held here, so an index equal to the count is accepted and appends.
  List.Insert(4, "e");
  EXPECT_EQ(Lines(List), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
  EXPECT_EQ(List.Objects(2), &List);
  EXPECT_EQ(List.Objects(3), &Tagged);
  EXPECT_EQ(List.Objects(0), nullptr);
  List.SetStrings(0, "A");
  List.SetObjects(0, &Tagged);
  EXPECT_EQ(List.IndexOf("A"), 0);
  EXPECT_EQ(List.IndexOf("a"), -1);
  List.Delete(3);
  EXPECT_EQ(Lines(List), (std::vector<std::string>{"A", "b", "c", "e"}));
  EXPECT_EQ(List.Objects(0), &Tagged);
  List.Clear();
  EXPECT_EQ(List.Count(), 0);
}

TEST(StringList, ABadIndexRaisesTheListErrorNamingIt) {
  TStringList List;
  List.Add("only");
  // With one line held, index 1 is already out of range for reading and deleting, while Insert
  // would take 1 as an append and fails first at 2.
  const std::vector<std::pair<int, std::function<void()>>> Cases = {
      {1, [&] { List.Strings(1); }},
      {-1, [&] { List.Strings(-1); }},
      {1, [&] { List.Objects(1); }},
      {2, [&] { List.SetStrings(2, "x"); }},
      {-1, [&] { List.SetObjects(-1, nullptr); }},
      {2, [&] { List.Insert(2, "x"); }},
      {1, [&] { List.Delete(1); }},
  };
  for (const auto& [Index, Call] : Cases) {
    try {
      Call();
      ADD_FAILURE() << Index;
    } catch (const EListError& E) {
      EXPECT_EQ(E.Message(), Format("ﾘｽﾄのｲﾝﾃﾞｯｸｽが範囲を超えています (%d)", {Index}));
    }
  }
  EXPECT_EQ(Lines(List), std::vector<std::string>{"only"});
}

TEST(StringList, TextJoinsAndSplitsLines) {
  TStringList List;
  // Both "\r\n" and "\n" end a line, and the empty line between two breaks is kept. Text() ends
  // each line with "\n", so it gains a final break that the input lacked.
  List.SetText("one\r\ntwo\n\nfour");
  EXPECT_EQ(Lines(List), (std::vector<std::string>{"one", "two", "", "four"}));
  EXPECT_EQ(List.Text(), "one\ntwo\n\nfour\n");
  List.SetText("last\n");
  EXPECT_EQ(Lines(List), std::vector<std::string>{"last"});
  List.SetText("");
  EXPECT_EQ(List.Count(), 0);
  EXPECT_EQ(List.Text(), "");
}

TEST(StringList, AssignCopiesTextsAndObjectsFromAnyStrings) {
  TStringList Source;
  Source.AddObject("x", &Source);
  Source.Add("y");
  TStringList Copy;
  Copy.Add("old");
  Copy.Assign(&Source);
  EXPECT_EQ(Lines(Copy), (std::vector<std::string>{"x", "y"}));
  EXPECT_EQ(Copy.Objects(0), &Source);
  // Assigning a list to itself has to keep its lines; clearing the target before copying would
  // lose them.
  Copy.Assign(&Copy);
  EXPECT_EQ(Copy.Count(), 2);
}

TEST(StringList, AssignFromAnUnsupportedSourceRaisesTheAssignError) {
  TStringList List;
  List.Add("kept");
  TPersistent Other;
  try {
    List.Assign(&Other);
    ADD_FAILURE();
  } catch (const EAssignError& E) {
    EXPECT_EQ(E.Message(), "TPersistent を TStringList に代入できません");
  }
  EXPECT_THROW(List.Assign(nullptr), EAssignError);
  EXPECT_EQ(Lines(List), std::vector<std::string>{"kept"});
}

// A filer that hands the declared value to a scripted reader and a recording writer.
struct TRecordingFiler : TFiler, TReader, TWriter {
  // Keeps the callbacks instead of running them, so the test decides when to write and read. A
  // second call replaces the callbacks and the flag, while Declared grows.
  void DefineProperty(std::string_view Name, const std::function<void(TReader&)>& ReadData,
                      const std::function<void(TWriter&)>& WriteData, bool HasData) override {
    Declared.push_back(std::string(Name));
    Read = ReadData;
    Write = WriteData;
    Has = HasData;
  }
  void ReadData(TComponent*) override {}
  void ReadListBegin() override { Events.push_back("begin"); }
  // The queue running empty is the end of the list. A reader has to ask this before each
  // ReadString, which takes the front without checking that there is one.
  bool EndOfList() override { return Input.empty(); }
  void ReadListEnd() override { Events.push_back("end"); }
  std::string ReadString() override {
    std::string Value = Input.front();
    Input.pop_front();
    return Value;
  }
  std::int32_t ReadInteger() override { return 0; }
  void WriteListBegin() override { Events.push_back("begin"); }
  void WriteListEnd() override { Events.push_back("end"); }
  void WriteString(std::string_view Value) override { Events.push_back(std::string(Value)); }
  void WriteInteger(std::int32_t) override {}

  std::vector<std::string> Declared;
  std::function<void(TReader&)> Read;
  std::function<void(TWriter&)> Write;
  bool Has = false;
  std::deque<std::string> Input;
  std::vector<std::string> Events;
};

TEST(StringList, StoresItsLinesAsTheStringsValue) {
  TStringList List;
  TRecordingFiler Filer;
  List.DefineProperties(Filer);
  EXPECT_EQ(Filer.Declared, std::vector<std::string>{"Strings"});
  EXPECT_FALSE(Filer.Has);

  List.Add("first");
  List.Add("second");
  List.DefineProperties(Filer);
  EXPECT_TRUE(Filer.Has);
  Filer.Write(Filer);
  EXPECT_EQ(Filer.Events, (std::vector<std::string>{"begin", "first", "second", "end"}));

  Filer.Events.clear();
  // The list still holds "first" and "second" here, so the single line afterwards shows that
  // reading replaces the lines and does not append.
  Filer.Input = {"read"};
  Filer.Read(Filer);
  EXPECT_EQ(Lines(List), std::vector<std::string>{"read"});
  EXPECT_EQ(Filer.Events, (std::vector<std::string>{"begin", "end"}));
}

} // namespace
} // namespace velmora
