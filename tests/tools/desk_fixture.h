#pragma once

// A small library for the desk commands' tests, saved by this process and let go, and the
// commands' output gathered.

#include "platform/core/convert.h"
#include "platform/core/files.h"
#include "tests/support/companion_run.h"
#include "tests/support/library_directory_fixture.h"

#include <sstream>

namespace velmora {

inline const std::string Bom = "\xEF\xBB\xBF";

class DeskCommandTest : public LibraryDirectoryTest {
protected:
  // Two cabinets, three books, two visitors and three loans: Kokoro to Aoki due 10 March 2024,
  // ABC入門 to カナ子 due 1 March, and a title with a comma, quotes and a line break to Aoki
  // with neither date set. Every file saved; the folder let go.
  void SaveDeskLibrary() {
    Start();
    TCabinet* Novels = AddCabinet("Novels");
    TBook* Kokoro = AddBook(Novels, "Kokoro");
    Kokoro->SetAuther("夏目漱石");
    Kokoro->SetPublisher("岩波書店");
    Kokoro->SetISBN("978-4-00-310101-8");
    Kokoro->SetPrice(Currency::FromCount(5505000));
    Kokoro->SetPurchasedDate(EncodeDate(2020, 4, 1));
    Kokoro->Contents()->Add("第一章");
    Kokoro->Contents()->Add("第二章");
    TBook* Quoted = AddBook(Novels, "Say \"hi\", then\nleave");
    TBook* Abc = AddBook(AddCabinet("Science"), "ABC入門");
    Abc->SetAuther("山田 太郎");
    Abc->SetPublisher("ｶﾅ書房");
    TVisitor* Aoki = AddVisitor("Aoki");
    Aoki->SetAddress("東京都");
    Aoki->SetPhoneNo("03-1111-2222");
    Aoki->SetBirthDate(EncodeDate(1990, 5, 6));
    TVisitor* Kanako = AddVisitor("カナ子");
    Kanako->SetAddress("大阪府");
    Kanako->SetPhoneNo("090-1234-5678");
    TLendInfo* First = Lend(Kokoro, Aoki);
    First->SetLendDate(EncodeDate(2024, 2, 25));
    First->SetReturningDate(EncodeDate(2024, 3, 10));
    TLendInfo* Second = Lend(Abc, Kanako);
    Second->SetLendDate(EncodeDate(2024, 2, 16));
    Second->SetReturningDate(EncodeDate(2024, 3, 1));
    Lend(Quoted, Aoki);
    Files->SaveStackRoom();
    Files->SaveVisitorList();
    Files->SaveLendInfoList();
    FreeLibraryRoot();
    Files.reset();
  }

  template <class Command> static TProgramRun Capture(const Command& Run) {
    std::ostringstream Out, Err;
    const int Status = Run(Out, Err);
    return {Status, Out.str(), Err.str()};
  }
};

} // namespace velmora
