#include "stream_fixture.h"

#include "platform/core/exceptions.h"
#include "platform/core/text.h"
#include "platform/streaming/bytestream.h"
#include "platform/streaming/datafile.h"
#include "platform/streaming/decoded_texts.h"
#include "platform/streaming/read_ahead.h"
#include "platform/streaming/streamvalue.h"
#include "platform/streaming/textform_parser.h"

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace velmora::streaming_test {
namespace {

namespace fs = std::filesystem;

// A tool box whose texts are not all ASCII: short strings, a long string (over 255 bytes) and
// the lines of a gear's contents, which the gear reads as its own stored values.
TOwned<TToolBox> MakeJapaneseToolBox(const std::string& ToolBoxName) {
  auto ToolBox = Make<TToolBox>();
  ToolBox->SetName("Shelf");
  ToolBox->SetToolBoxName(ToolBoxName);
  auto* Gear = new TGear(ToolBox.get());
  Gear->SetName("B1");
  Gear->SetGearName("吾輩は猫である");
  Gear->SetMaker("夏目漱石");
  Gear->SetVendor("Iwanami");
  Gear->Notes()->Add("一　吾輩は猫である。名前はまだ無い。");
  Gear->Notes()->Add("chapter two");
  auto* Gadget = new TGadget(ToolBox.get());
  Gadget->SetName("G1");
  std::string Long;
  for (int I = 0; I < 40; ++I)
    Long += "どこで生れたか";
  Gadget->SetText(Long);
  return ToolBox;
}

// What reading Bytes into a fresh tool box comes to: the bytes it writes back, or the message
// of the error that ended the read.
std::string Outcome(std::string_view Bytes, TDecodedTexts* Texts) {
  auto ToolBox = Make<TToolBox>();
  try {
    ReadDataBytes(Bytes, ToolBox.get(), Texts);
  } catch (const Exception& E) {
    return "failed: " + E.Message();
  }
  return WriteDataBytes(ToolBox.get());
}

TEST_F(StreamTest, TextsDecodedAheadAreFoundWhereTheirValueLies) {
  const std::string Bytes = WriteDataBytes(MakeJapaneseToolBox("小説").get());
  const std::string Title = Utf8ToCp932("吾輩は猫である");
  const std::size_t TitleAt = Bytes.find(Title);
  ASSERT_NE(TitleAt, std::string::npos);
  const auto* LengthField = reinterpret_cast<const std::uint8_t*>(Bytes.data()) + TitleAt - 1;
  TDecodedTexts Texts(Bytes);

  struct TQuestion {
    const std::uint8_t* At;
    bool Long;
    std::size_t Size;
    std::optional<std::string> Answer;
  };
  for (const TQuestion& Question : {
           TQuestion{LengthField, false, Title.size(), "吾輩は猫である"},
           TQuestion{LengthField, false, Title.size(), "吾輩は猫である"}, // asked again
           TQuestion{LengthField, true, Title.size(), std::nullopt},      // not a long string
           TQuestion{LengthField, false, Title.size() + 1, std::nullopt}, // nor of that size
           TQuestion{LengthField + 1, false, Title.size(), std::nullopt}, // no value begins there
       }) {
    const std::optional<std::string_view> Found =
        Texts.Find(Question.At, Question.Long, Question.Size);
    EXPECT_EQ(Found ? std::optional<std::string>(*Found) : std::nullopt, Question.Answer);
  }
  const std::string Outside = Title;
  EXPECT_FALSE(Texts.Find(reinterpret_cast<const std::uint8_t*>(Outside.data()), false, 1));
}

TEST_F(StreamTest, FileReadWithItsTextsDecodedAheadReadsAsWithout) {
  const std::string Bytes = WriteDataBytes(MakeJapaneseToolBox("小説").get());
  TDecodedTexts Texts(Bytes);
  EXPECT_EQ(Outcome(Bytes, &Texts), Outcome(Bytes, nullptr));

  auto ToolBox = Make<TToolBox>();
  TDecodedTexts Again(Bytes);
  ReadDataBytes(Bytes, ToolBox.get(), &Again);
  auto* Gear = As<TGear>(ToolBox->Components(0));
  EXPECT_EQ(ToolBox->ToolBoxName(), "小説");
  EXPECT_EQ(Gear->GearName(), "吾輩は猫である");
  EXPECT_EQ(Gear->Notes()->Strings(0), "一　吾輩は猫である。名前はまだ無い。");
  EXPECT_EQ(As<TGadget>(ToolBox->Components(1))->Text().size(), 40 * 21u);
}

TEST_F(StreamTest, FileCutAnywhereFailsAlikeWithItsTextsDecodedAhead) {
  const std::string Whole = WriteDataBytes(MakeJapaneseToolBox("小説").get());
  for (std::size_t Size = 0; Size < Whole.size(); ++Size) {
    const std::string Cut = Whole.substr(0, Size);
    TDecodedTexts Texts(Cut);
    ASSERT_EQ(Outcome(Cut, &Texts), Outcome(Cut, nullptr)) << "cut at " << Size;
  }
}

// A gadget with a value of each kind a property entry can hold without a list or collection,
// and a set beside them.
TOwned<TToolBox> MakeGadgetToolBox() {
  auto ToolBox = Make<TToolBox>();
  ToolBox->SetName("Shelf");
  auto* Gadget = new TGadget(ToolBox.get());
  Gadget->SetName("G1");
  Gadget->SetFlag(true);
  Gadget->SetLetter('x');
  Gadget->SetWide(u'猫');
  Gadget->SetColor(TTestColor::clBlue);
  Gadget->SetColors(TSet<TTestColor>().Include(TTestColor::clRed).Include(TTestColor::clBlue));
  Gadget->SetCount(-3);
  Gadget->SetLevel(300);
  Gadget->SetRatio(0.1);
  Gadget->SetPrecise({-2.5});
  Gadget->SetCode({"abc"});
  std::string Long;
  for (int I = 0; I < 40; ++I)
    Long += "どこで生れたか";
  Gadget->SetText(Long);
  Gadget->SetWideText(u"ワイド");
  return ToolBox;
}

// Each record entry parsed ahead is what the parser reads from the entry's first byte, and
// takes as many bytes; an entry holding a set is left to the parser.
TEST_F(StreamTest, EntriesParsedAheadAreTakenAsTheParserReadsThem) {
  const std::string Bytes = WriteDataBytes(MakeGadgetToolBox().get());
  TDecodedTexts Texts(Bytes);
  auto Decoded = [](const std::optional<std::string_view>& Text) {
    return Text ? std::optional<std::string>(*Text) : std::nullopt;
  };
  // The later entries first: a question out of order is answered all the same.
  for (const char* Name : {"WideText", "Text", "Code", "Precise", "Ratio", "Level", "Count",
                           "Color", "Wide", "Letter", "Flag", "Colors"}) {
    SCOPED_TRACE(Name);
    const std::size_t At = Bytes.find(Short(Name));
    ASSERT_NE(At, std::string::npos);
    TMemorySource Source(std::string_view(Bytes).substr(At));
    TDecodedTexts ParserTexts(Bytes);
    TValueParser Parser(Source, &ParserTexts);
    const std::string StoredName(Parser.ReadShortView());
    TStreamValue Expected;
    Parser.ReadValue(Parser.ReadByte(), Expected);
    const std::size_t ExpectedSize = static_cast<std::size_t>(
        Source.Cursor() - reinterpret_cast<const std::uint8_t*>(Bytes.data() + At));
    TReadyEntry Ready;
    const bool Taken =
        Texts.TakeEntry(reinterpret_cast<const std::uint8_t*>(Bytes.data() + At), Ready);
    if (Expected.Type == TValueType::vaSet) {
      EXPECT_FALSE(Taken);
      continue;
    }
    ASSERT_TRUE(Taken);
    EXPECT_EQ(Ready.Size, ExpectedSize);
    EXPECT_EQ(Ready.Name, StoredName);
    EXPECT_TRUE(Ready.NameIsAscii);
    EXPECT_EQ(Ready.Value.Type, Expected.Type);
    EXPECT_EQ(Ready.Value.Integer, Expected.Integer);
    EXPECT_EQ(Ready.Value.Float, Expected.Float);
    EXPECT_EQ(Ready.Value.Bytes, Expected.Bytes);
    EXPECT_EQ(Decoded(Ready.Value.Decoded), Decoded(Expected.Decoded));
  }
}

// Entries parsed ahead set their properties from where they lie, all but a reference, which
// waits for its component as one read from its bytes: what is read writes back the same bytes.
TEST_F(StreamTest, GadgetReadWithItsEntriesParsedAheadWritesBackItsBytes) {
  const std::string Bytes = [] {
    auto ToolBox = MakeGadgetToolBox();
    auto* Partner = new TGadget(ToolBox.get());
    Partner->SetName("G2");
    As<TGadget>(ToolBox->Components(0))->SetPartner(Partner);
    return WriteDataBytes(ToolBox.get());
  }();
  TDecodedTexts Texts(Bytes);
  EXPECT_EQ(Outcome(Bytes, &Texts), Bytes);
}

// The warnings a read into a tool box gives (every faulty entry is reported and passed over)
// and the bytes it writes back.
std::string OutcomeWithWarnings(std::string_view Bytes, TDecodedTexts* Texts) {
  ReadWarnings().clear();
  std::string Result = Outcome(Bytes, Texts);
  for (const std::string& Warning : ReadWarnings())
    Result += "\n" + Warning;
  return Result;
}

TEST_F(StreamTest, FaultyEntriesParsedAheadAreReportedAsWithout) {
  const std::string Bytes = TextToDataFile("object Shelf: TToolBox\n"
                                           "  ToolBoxName = '小説'\n"
                                           "  object G1: TGadget\n"
                                           "    Count = '五'\n"
                                           "    Bogus = 1\n"
                                           "    ReadOnly = 'x'\n"
                                           "    Letter = 'ab'\n"
                                           "    Color = clPurple\n"
                                           "    Level = 7\n"
                                           "    Text = '吾輩'\n"
                                           "  end\n"
                                           "end\n");
  TDecodedTexts Texts(Bytes);
  const std::string Plain = OutcomeWithWarnings(Bytes, nullptr);
  // Count, Bogus, ReadOnly, Letter and Color are reported; Level and Text are read.
  std::size_t Reported = 0;
  for (std::size_t At = Plain.find("の読み込み中のｴﾗｰ"); At != std::string::npos;
       At = Plain.find("の読み込み中のｴﾗｰ", At + 1))
    ++Reported;
  EXPECT_EQ(Reported, 5u) << Plain;
  EXPECT_EQ(OutcomeWithWarnings(Bytes, &Texts), Plain);
}

class DataFilesAheadTest : public FolderTest {};

TEST_F(DataFilesAheadTest, FilesAreReadInTheirOrderAndThoseLeftOutAreNeverRead) {
  std::vector<std::string> Paths;
  for (int I = 0; I < 12; ++I) {
    Paths.push_back(PathOf("C" + std::to_string(I) + ".CBT"));
    WriteDataFile(Paths.back(), MakeJapaneseToolBox("書架" + std::to_string(I)).get());
  }
  TDataFilesAhead Ahead(Paths);
  for (std::size_t I : {0, 1, 2, 5, 6, 11}) {
    auto ToolBox = Make<TToolBox>();
    Ahead.Read(I, ToolBox.get());
    EXPECT_EQ(ToolBox->ToolBoxName(), "書架" + std::to_string(I));
    EXPECT_EQ(As<TGear>(ToolBox->Components(0))->Maker(), "夏目漱石");
  }
}

// Files a helper cannot make ready are read by the caller, with ReadDataFile's errors.
TEST_F(DataFilesAheadTest, FileThatCannotBeMadeReadyFailsAsItsOwnReadWould) {
  const std::string Missing = PathOf("Missing.CBT");
  const std::string Fifo = PathOf("Fifo.CBT");
  ASSERT_EQ(::mkfifo(Fifo.c_str(), 0600), 0);
  const std::string Cut = PathOf("Cut.CBT");
  std::ofstream(Cut, std::ios::binary)
      << WriteDataBytes(MakeJapaneseToolBox("小説").get()).substr(0, 200);
  auto ErrorOf = [](const auto& Read) -> std::string {
    try {
      Read();
    } catch (const Exception& E) {
      return E.Message();
    }
    return "no error";
  };
  const std::vector<std::string> Paths = {Missing, Fifo, Cut};
  TDataFilesAhead Ahead(Paths);
  for (std::size_t I = 0; I < Paths.size(); ++I) {
    auto Ours = Make<TToolBox>();
    auto Own = Make<TToolBox>();
    const std::string Expected = ErrorOf([&] { ReadDataFile(Paths[I], Own.get()); });
    EXPECT_NE(Expected, "no error");
    EXPECT_EQ(ErrorOf([&] { Ahead.Read(I, Ours.get()); }), Expected) << Paths[I];
  }
}

// A file larger than a helper holds is read by the caller in blocks, all the same.
TEST_F(DataFilesAheadTest, LargeFileIsReadWhole) {
  auto Large = MakeJapaneseToolBox("大きな書架");
  TStrings* Notes = As<TGear>(Large->Components(0))->Notes();
  const std::string Line =
      "どこで生れたかとんと見当がつかぬ。何でも薄暗いじめじめした所で泣いていた。";
  for (int I = 0; I < 30000; ++I)
    Notes->Add(std::to_string(I) + Line);
  const std::string Path = PathOf("Large.CBT");
  WriteDataFile(Path, Large.get());
  ASSERT_GT(fs::file_size(Path), std::uintmax_t{2} << 20);
  TDataFilesAhead Ahead({Path});
  auto ToolBox = Make<TToolBox>();
  Ahead.Read(0, ToolBox.get());
  EXPECT_EQ(ToolBox->ToolBoxName(), "大きな書架");
  EXPECT_EQ(As<TGear>(ToolBox->Components(0))->Notes()->Text(), Notes->Text());
}

TEST_F(DataFilesAheadTest, FileBytesAreReadUpToTheirLimit) {
  const std::string File = PathOf("Ten");
  std::ofstream(File) << "0123456789";
  EXPECT_EQ(ReadFileBytes(File, 10), "0123456789");
  EXPECT_EQ(ReadFileBytes(File), "0123456789");
  EXPECT_THROW(ReadFileBytes(File, 9), EReadError);
}

} // namespace
} // namespace velmora::streaming_test
