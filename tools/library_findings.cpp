/*
 * Examines a loaded library for faults that did not stop its load and describes them as records or
 * warnings. Some checks take their list as an argument, while LibraryFindings works on the global
 * LibraryRoot, so the library must still be loaded and Files must belong to the same load.
 * RenamedCabinets runs first, as its result is an input of LibraryFindings, which then appends the
 * findings of four checks to one vector in a fixed order.
 */
#include "tools/library_findings.h"

#include "library/Velmora1.h"
#include "persistence/library_files.h"
#include "platform/core/text.h"
#include "platform/streaming/datafile.h"

#include <algorithm>
#include <map>

namespace velmora {

std::vector<TUnresolvedRecord> UnresolvedRecords(const TLendInfoList& Lending) {
  std::vector<TUnresolvedRecord> Unresolved;
  for (int I = 0; I < Lending.ComponentCount(); ++I) {
    TLendInfo* Info = As<TLendInfo>(Lending.GetDataComponent(I));
    if (!Info->Book() || !Info->Visitor())
      Unresolved.push_back({Info->Name(), !Info->Book(), !Info->Visitor()});
  }
  return Unresolved;
}

// Counts references, not records: one record missing both and another missing only its book give
// 3.
int UnresolvedCount(const std::vector<TUnresolvedRecord>& Records) {
  int Count = 0;
  for (const TUnresolvedRecord& Record : Records)
    Count += int(Record.BookMissing) + int(Record.VisitorMissing);
  return Count;
}

// Expects a record with at least one reference missing; the last case is chosen without a test of
// its own.
std::string UnresolvedText(const TUnresolvedRecord& Record) {
  const char* Missing = Record.BookMissing && Record.VisitorMissing ? "book and visitor missing"
                        : Record.BookMissing                        ? "book missing"
                                                                    : "visitor missing";
  return "unresolved: lending record " + Printable(Record.Name) + ": " + Missing;
}

std::vector<TRenamedCabinet> RenamedCabinets(const TLibraryFiles& Files) {
  std::vector<TRenamedCabinet> Renamed;
  for (const TCabinetFileRead& Read : Files.CabinetFilesRead()) {
    // The name in the loaded tree may differ from the stored one, so the stored name is read from
    // the file again. An error of that read passes to the caller.
    std::string Stored = ReadDataFileRoot(Files.PathOf(Read.FileName)).Name;
    if (Read.CabinetComponentName != Stored)
      Renamed.push_back({Read.FileName, Stored, Read.CabinetComponentName});
  }
  return Renamed;
}

namespace {

// Gives owner and book name joined by a point, such as Cabinet1.Book3, or the book name alone when
// it has no owner.
std::string ReferenceText(const TBook& Book) {
  return (Book.Owner() ? Book.Owner()->Name() + "." : std::string()) + Book.Name();
}

// Books lent by more than one record, in the order of their first record.
void FindBooksLentTwice(const TLendInfoList& Lending, std::vector<TReadWarning>& Found) {
  // The map is sorted by address, which can change from run to run, so Order keeps the sequence
  // for the report. If L1 and L3 lend book A and L2 lends book B, Order is A, B; A is reported
  // with "2 lending records: L1, L3" and B is skipped.
  std::vector<const TBook*> Order;
  std::map<const TBook*, std::vector<std::string>> Records;
  for (int I = 0; I < Lending.ComponentCount(); ++I) {
    const TLendInfo* Info = As<TLendInfo>(Lending.GetDataComponent(I));
    if (!Info->Book())
      continue;
    std::vector<std::string>& Names = Records[Info->Book()];
    // An empty list means that this is the book's first record, so each book enters Order once.
    if (Names.empty())
      Order.push_back(Info->Book());
    Names.push_back(Info->Name());
  }
  for (const TBook* Book : Order) {
    const std::vector<std::string>& Names = Records[Book];
    if (Names.size() < 2)
      continue;
    std::string Text = "book " + ReferenceText(*Book) + " is lent by " +
                       std::to_string(Names.size()) + " lending records:";
    for (std::size_t I = 0; I < Names.size(); ++I)
      Text += (I ? ", " : " ") + Names[I];
    Found.push_back({LendInfoListFileName, std::move(Text)});
  }
}

// The root holds its three lists; a book or a cabinet there is in no list the program shows,
// and a cabinet there still answers for its name when lending records are resolved.
void FindStrayChildrenOfTheRoot(const TVelmora& Root, std::vector<TReadWarning>& Found) {
  for (int I = 0; I < Root.ComponentCount(); ++I) {
    TComponent* Child = Root.Components(I);
    if (Child->Is<TBook>())
      Found.push_back({RootFileName, "book " + Child->Name() + " stands directly under the root"});
    else if (Child->Is<TCabinet>())
      Found.push_back(
          {RootFileName, "cabinet " + Child->Name() + " stands directly under the root"});
  }
}

bool HoldsControlCharacter(std::string_view Text) {
  return std::any_of(Text.begin(), Text.end(), [](char C) {
    // Where char is signed, the bytes of non-ASCII UTF-8 characters are negative and would all
    // count as below 0x20 without this conversion.
    const auto Byte = static_cast<unsigned char>(C);
    return Byte < 0x20 || Byte == 0x7F;
  });
}

// Returns the first match in the stack room's order, ignoring letter case, or null when no cabinet
// has the name.
const TCabinet* CabinetNamed(const TStackRoom& StackRoom, const std::string& Name) {
  for (int I = 0; I < StackRoom.ComponentCount(); ++I)
    if (auto* Cabinet = dynamic_cast<const TCabinet*>(StackRoom.Components(I));
        Cabinet && SameText(Cabinet->Name(), Name))
      return Cabinet;
  return nullptr;
}

// The file the cabinet of that component name was read from; empty when none.
std::string FileOfCabinet(const TLibraryFiles& Files, const std::string& Name) {
  for (const TCabinetFileRead& Read : Files.CabinetFilesRead())
    if (SameText(Read.CabinetComponentName, Name))
      return Read.FileName;
  return {};
}

void FindControlCharactersInCabinetNames(const TLibraryFiles& Files,
                                         std::vector<TReadWarning>& Found) {
  // The walk goes over the files read and not over the cabinets, because each finding has to name
  // a file.
  for (const TCabinetFileRead& Read : Files.CabinetFilesRead()) {
    const TCabinet* Cabinet = CabinetNamed(*LibraryRoot->StackRoom(), Read.CabinetComponentName);
    if (Cabinet && HoldsControlCharacter(Cabinet->CabinetName()))
      Found.push_back({Read.FileName, "cabinet " + Cabinet->Name() +
                                          ": its CabinetName holds a control character"});
  }
}

int RecordsLendingFrom(const TLendInfoList& Lending, const TCabinet& Cabinet) {
  int Count = 0;
  for (int I = 0; I < Lending.ComponentCount(); ++I) {
    const TLendInfo* Info = As<TLendInfo>(Lending.GetDataComponent(I));
    // Compares the owner's address and not its name, so only books of this very cabinet object
    // count.
    if (Info->Book() && Info->Book()->Owner() == &Cabinet)
      ++Count;
  }
  return Count;
}

// Two cabinet files storing one name: the first read keeps it, and the lending records meant
// for the other one's books reach its books instead, or none.
void FindCabinetsTakingAName(const TLibraryFiles& Files,
                             const std::vector<TRenamedCabinet>& Renamed,
                             std::vector<TReadWarning>& Found) {
  // Suppose a.dat and b.dat both store Cabinet1, a.dat keeps it and the cabinet of b.dat is loaded
  // as Cabinet2. The entry for b.dat then leads to the cabinet of a.dat, and if 5 records lend its
  // books, the finding stands under a.dat, names b.dat and ends in 5. The count covers all those
  // records, as nothing in them tells which cabinet was meant.
  for (const TRenamedCabinet& Other : Renamed) {
    const TCabinet* Taker = CabinetNamed(*LibraryRoot->StackRoom(), Other.StoredName);
    const std::string TakerFile = Taker ? FileOfCabinet(Files, Taker->Name()) : std::string();
    // No file is found when no cabinet bears the stored name now, or when its bearer came from
    // none of the cabinet files read.
    if (TakerFile.empty())
      continue;
    const int Records = RecordsLendingFrom(*LibraryRoot->LendInfoList(), *Taker);
    if (Records > 0)
      Found.push_back(
          {TakerFile,
           "cabinet " + Taker->Name() + " bears the name that " + Other.FileName +
               " stores too: lending records referring to its books: " + std::to_string(Records)});
  }
}

} // namespace

std::vector<TReadWarning> LibraryFindings(const TLibraryFiles& Files,
                                          const std::vector<TRenamedCabinet>& Renamed) {
  std::vector<TReadWarning> Found;
  FindBooksLentTwice(*LibraryRoot->LendInfoList(), Found);
  FindStrayChildrenOfTheRoot(*LibraryRoot, Found);
  FindControlCharactersInCabinetNames(Files, Found);
  FindCabinetsTakingAName(Files, Renamed, Found);
  return Found;
}

} // namespace velmora
