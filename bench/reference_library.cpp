/*
 * Builds a library of books, visitors and loans from number sequences with fixed seeds and saves
 * it through the program's own file code. Everything hangs on the global LibraryRoot while it is
 * built: the root file is written first, then the objects are added, saved and freed. The folder
 * class wraps this in a temporary directory, so that constructing it writes the files, Load reads
 * them back into a new LibraryRoot, and destroying it removes them.
 */
#include "bench/reference_library.h"

#include "library/Velmora1.h"
#include "persistence/library_files.h"
#include "platform/core/convert.h"
#include "platform/core/files.h"
#include "platform/streaming/datafile.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace velmora {

// BooksPerCabinet stays as it is, so the total of books grows by Factor, not by its square: a
// factor of 2 gives 200 cabinets of 1000, which is 200,000 books.
TReferenceLibrarySize TReferenceLibrarySize::Scaled(int Factor) const {
  return {Cabinets * Factor, BooksPerCabinet, Visitors * Factor, LendingRecords * Factor};
}

namespace {

// splitmix64: a small generator whose sequence depends only on its seed.
class TSequence {
public:
  explicit TSequence(std::uint64_t Seed) : FState(Seed) {}
  std::uint64_t Next() {
    std::uint64_t Z = (FState += 0x9E3779B97F4A7C15ull);
    Z = (Z ^ (Z >> 30)) * 0xBF58476D1CE4E5B9ull;
    Z = (Z ^ (Z >> 27)) * 0x94D049BB133111EBull;
    return Z ^ (Z >> 31);
  }
  // Gives 0 to Bound - 1. Bound must be positive, since it is the divisor.
  int Below(int Bound) { return static_cast<int>(Next() % static_cast<std::uint64_t>(Bound)); }
  // Both ends are included: Between(2, 6) is 2 + Below(5), so 2 to 6.
  int Between(int Low, int High) { return Low + Below(High - Low + 1); }

private:
  std::uint64_t FState;
};

constexpr std::array<std::string_view, 48> Kanji = {
    "山", "川", "田", "中", "本", "木", "日", "月", "火", "水", "金", "土", "春", "夏", "秋", "冬",
    "花", "鳥", "風", "雪", "海", "空", "星", "光", "道", "心", "夢", "森", "林", "石", "竹", "松",
    "雨", "雲", "天", "地", "人", "子", "小", "大", "東", "西", "南", "北", "青", "白", "赤", "黒"};
constexpr std::array<std::string_view, 6> Publishers = {"青空書房", "星海出版", "山川社",
                                                        "北風書店", "白鳥文庫", "東西出版"};

std::string KanjiText(TSequence& Random, int Low, int High) {
  std::string Text;
  for (int I = Random.Between(Low, High); I > 0; --I)
    Text += Kanji[Random.Below(Kanji.size())];
  return Text;
}

std::string Digits(TSequence& Random, int Count) {
  std::string Text;
  for (int I = 0; I < Count; ++I)
    Text += char('0' + Random.Below(10));
  return Text;
}

// A generated-looking name ("N" and 32 hexadecimal digits) that depends only on the sequence.
std::string ComponentName(TSequence& Names) {
  // One "N", 32 digits and the closing null make 34.
  char Text[34];
  std::snprintf(Text, sizeof Text, "N%016llX%016llX", static_cast<unsigned long long>(Names.Next()),
                static_cast<unsigned long long>(Names.Next()));
  return Text;
}

// A whole day, with the first and the last one both possible. For 2024 alone the difference is
// 365, so Below(366) reaches 31 December.
TDateTime DayBetween(TSequence& Random, int FirstYear, int LastYear) {
  double First = EncodeDate(FirstYear, 1, 1).Value, Last = EncodeDate(LastYear, 12, 31).Value;
  return TDateTime{First + Random.Below(static_cast<int>(Last - First) + 1)};
}

void FillBook(TBook& Book, TSequence& Random, int RegistrationNo) {
  Book.SetBookName(KanjiText(Random, 2, 6));
  Book.SetAuther(KanjiText(Random, 2, 3) + " " + KanjiText(Random, 1, 2));
  Book.SetPublisher(std::string(Publishers[Random.Below(Publishers.size())]));
  Book.SetISBN("978-4-" + Digits(Random, 4) + "-" + Digits(Random, 4) + "-" + Digits(Random, 1));
  Book.SetPrice(Currency::FromCount(static_cast<std::int64_t>(Random.Between(50, 500)) * 100000));
  Book.SetPurchasedDate(DayBetween(Random, 2000, 2024));
  Book.SetRegistrationNo(RegistrationNo);
  Book.SetPage(Random.Between(48, 800));
  // Books 3, 6, 9 and so on get two chapter lines; the others draw nothing here.
  if (RegistrationNo % 3 == 0) {
    Book.Contents()->Add("第一章 " + KanjiText(Random, 3, 8));
    Book.Contents()->Add("第二章 " + KanjiText(Random, 3, 8));
  }
}

void FillVisitor(TVisitor& Visitor, TSequence& Random, int Number) {
  Visitor.SetVisitorName(KanjiText(Random, 2, 2) + " " + KanjiText(Random, 1, 2));
  Visitor.SetAddress(KanjiText(Random, 2, 3) + "市" + KanjiText(Random, 2, 3) + "町" +
                     std::to_string(Random.Between(1, 30)) + "-" +
                     std::to_string(Random.Between(1, 20)));
  Visitor.SetPhoneNo("0" + Digits(Random, 2) + "-" + Digits(Random, 4) + "-" + Digits(Random, 4));
  Visitor.SetBirthDate(DayBetween(Random, 1940, 2015));
  // The offset keeps the identifiers distinct and of one width: visitor 1 is V100001 and visitor
  // 10000 is V110000.
  Visitor.SetVisitorID("V" + std::to_string(100000 + Number));
  if (Number % 10 == 0)
    Visitor.SetMaxLendCount(5);
}

void NameFreshRoot(TVelmora& Root, TSequence& Names) {
  Root.SetName("Velmora1");
  Root.StackRoom()->SetName("StackRoom");
  Root.LendInfoList()->SetName(ComponentName(Names));
  Root.VisitorList()->SetName(ComponentName(Names));
}

} // namespace

void WriteReferenceLibrary(const std::string& Directory, const TReferenceLibrarySize& Size) {
  // Names and contents draw from separate sequences, so a change in how many values a book or
  // visitor takes leaves the component names as they were.
  TSequence Names(1), Random(2);
  LibraryRoot = new TVelmora(nullptr);
  NameFreshRoot(*LibraryRoot, Names);
  // Must come before the cabinets, visitors and loans are added, so that the root is written as a
  // fresh one.
  WriteDataFile(PathInDirectory(Directory, RootFileName), LibraryRoot);

  std::vector<TBook*> Books;
  for (int C = 0; C < Size.Cabinets; ++C) {
    TCabinet* Cabinet = new TCabinet(LibraryRoot->StackRoom());
    Cabinet->SetName(ComponentName(Names));
    Cabinet->SetCabinetName("書架" + std::to_string(C + 1));
    for (int B = 0; B < Size.BooksPerCabinet; ++B) {
      TBook* Book = new TBook(Cabinet);
      Book->SetName(ComponentName(Names));
      // The number runs on across cabinets: with 1000 books in each, the second cabinet starts at
      // 1001.
      FillBook(*Book, Random, static_cast<int>(Books.size()) + 1);
      Books.push_back(Book);
    }
  }
  std::vector<TVisitor*> Visitors;
  for (int V = 0; V < Size.Visitors; ++V) {
    TVisitor* Visitor = new TVisitor(LibraryRoot->VisitorList());
    Visitor->SetName(ComponentName(Names));
    FillVisitor(*Visitor, Random, V + 1);
    Visitors.push_back(Visitor);
  }
  // A stride coprime to the book count spreads the lent books over every cabinet, no book twice
  // as long as there are fewer records than books.
  const std::size_t Stride = 7919;
  for (int L = 0; L < Size.LendingRecords; ++L) {
    TLendInfo* Info = new TLendInfo(LibraryRoot->LendInfoList());
    Info->SetName(ComponentName(Names));
    // With 100,000 books, record 1 takes index 7919, in the eighth cabinet, and record 13 wraps
    // from 102,947 to 2947. Any lending record needs at least one book and one visitor, as both
    // counts serve as divisors.
    Info->SetBook(Books[(L * Stride) % Books.size()]);
    Info->SetVisitor(Visitors[Random.Below(static_cast<int>(Visitors.size()))]);
    TDateTime Lent = DayBetween(Random, 2024, 2024);
    Info->SetLendDate(Lent);
    Info->SetReturningDate(TDateTime{Lent.Value + 14});
  }

  // The saves are given no library, only the directory, so they must run while LibraryRoot still
  // stands.
  TLibraryFiles Files(Directory);
  Files.SaveStackRoom();
  Files.SaveVisitorList();
  Files.SaveLendInfoList();
  FreeLibraryRoot();
}

TReferenceLibraryFolder::TReferenceLibraryFolder(const std::string& Prefix,
                                                 const TReferenceLibrarySize& Size) {
  std::string Template = (std::filesystem::temp_directory_path() / (Prefix + "-XXXXXX")).string();
  // mkdtemp replaces the six X's in place, so Template holds the real path afterwards.
  if (!::mkdtemp(Template.data()))
    throw std::runtime_error("no temporary directory");
  FDirectory = Template;
  WriteReferenceLibrary(FDirectory, Size);
}

TReferenceLibraryFolder::~TReferenceLibraryFolder() {
  // The overload with an error code reports a failed removal there instead of throwing out of the
  // destructor.
  std::error_code Ignored;
  std::filesystem::remove_all(FDirectory, Ignored);
}

// The loaded library outlives this call and is not freed by this class; the caller ends it with
// FreeLibraryRoot.
void TReferenceLibraryFolder::Load() const {
  TLibraryFiles Files(FDirectory);
  Files.Load(TFreshStart::InMemoryOnly);
}

} // namespace velmora
