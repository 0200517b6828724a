/*
 * Builds the campaign's library and wraps the saves and the two commands as fault paths. Lay
 * copies the source folder into the work folder, so every run starts from the same bytes. The save
 * path works through the global LibraryRoot: Begin loads the files and changes the memory, Act
 * writes it out and End frees it. The copy and restore paths run a command on the folders, with
 * nothing to prepare or free.
 */
#include "tests/faults/library_paths.h"

#include "library/Velmora1.h"
#include "persistence/library_files.h"
#include "platform/core/files.h"
#include "platform/streaming/generations.h"
#include "tests/support/library_folder.h"
#include "tools/copy_command.h"
#include "tools/restore_command.h"

#include <sstream>

namespace velmora::test {

namespace {

namespace fs = std::filesystem;

// The changes below use fixed indexes, so there must be more than 6 cabinets, more than 1 book in
// each and more than 4 visitors.
constexpr int Cabinets = 20;
constexpr int BooksPerCabinet = 4;
constexpr int Visitors = 6;

// Pads to two digits: 7 gives "07" and 12 gives "12". The highest number used is that of the last
// book, 20 * 4 - 1 = 79.
std::string Numbered(const std::string& Word, int Number) {
  return Word + (Number < 10 ? "0" : "") + std::to_string(Number);
}

TCabinet* CabinetAt(int Index) {
  return As<TCabinet>(LibraryRoot->StackRoom()->Components(Index));
}

TBook* BookAt(int Cabinet, int Index) {
  return As<TBook>(CabinetAt(Cabinet)->Components(Index));
}

TVisitor* VisitorAt(int Index) {
  return As<TVisitor>(LibraryRoot->VisitorList()->Components(Index));
}

// The changes are the same in every run, so that every run has the same new bytes to reach.
void ChangeStackRoom() {
  // Renames the second book in cabinets 0, 3, 6 and so on to 18, seven of the twenty, so the
  // library holds both changed and unchanged cabinets.
  for (int I = 0; I < Cabinets; I += 3)
    BookAt(I, 1)->SetBookName(Numbered("改訂版", I));
  // Its former file goes when the new one is in place.
  CabinetAt(6)->SetCabinetName("移転した書架");
}

void ChangeVisitorList() {
  VisitorAt(1)->SetAddress("東京都港区");
  VisitorAt(4)->SetVisitorName("新しい名前");
}

void ChangeLendInfoList() {
  TLendInfoList* Lending = LibraryRoot->LendInfoList();
  TDataComponent::Discard(As<TLendInfo>(Lending->Components(0)));
  // The last book of cabinet 19 is not lent yet, since the library lends from cabinets with an
  // even index only.
  TLendInfo* Record = Lend(BookAt(Cabinets - 1, BooksPerCabinet - 1), VisitorAt(0));
  // Name and dates are set to constants so that they cannot vary from run to run; the return falls
  // 14 days after the lending.
  Record->SetName("N00000000000000000000000000000001");
  Record->SetLendDate(TDateTime{45000});
  Record->SetReturningDate(TDateTime{45014});
}

class TSavePath : public TFaultPath {
public:
  TSavePath(TLibrarySave Save, fs::path Source) : FSave(Save), FSource(std::move(Source)) {}

  void Lay(const fs::path& Work) override {
    FLibrary = Work / "library";
    fs::copy(FSource, FLibrary, fs::copy_options::recursive);
  }
  // Any earlier root is freed first, so the load starts from the files alone. With Change false
  // nothing is altered, and Act then saves the library just as the files gave it.
  void Begin(bool Change) override {
    FreeLibraryRoot();
    FFiles = std::make_unique<TLibraryFiles>(FLibrary.string());
    FFiles->Load();
    if (!Change)
      return;
    switch (FSave) {
    case TLibrarySave::StackRoom:
      ChangeStackRoom();
      break;
    case TLibrarySave::VisitorList:
      ChangeVisitorList();
      break;
    case TLibrarySave::LendInfoList:
      ChangeLendInfoList();
      break;
    }
  }
  // A save tells of its failure by raising. The exception ends here as false, with FFiles and the
  // root left as they are, so that a retry can save the same memory again.
  bool Act() override {
    try {
      switch (FSave) {
      case TLibrarySave::StackRoom:
        FFiles->SaveStackRoom();
        break;
      case TLibrarySave::VisitorList:
        FFiles->SaveVisitorList();
        break;
      case TLibrarySave::LendInfoList:
        FFiles->SaveLendInfoList();
        break;
      }
      return true;
    } catch (const Exception&) {
      return false;
    }
  }
  void End() override {
    FreeLibraryRoot();
    FFiles.reset();
  }
  std::vector<std::string> Folders() const override { return {"library"}; }

private:
  TLibrarySave FSave;
  fs::path FSource;
  fs::path FLibrary;
  std::unique_ptr<TLibraryFiles> FFiles;
};

class TCopyPath : public TFaultPath {
public:
  explicit TCopyPath(fs::path Source) : FSource(std::move(Source)) {}

  void Lay(const fs::path& Work) override {
    FWork = Work;
    fs::copy(FSource, Work / "library", fs::copy_options::recursive);
  }
  void Begin(bool) override {}
  bool Act() override { return CopyTo("copy"); }
  // A copy that failed after it was put in place leaves a library there: the next one goes
  // beside it.
  bool Retry() override { return CopyTo(fs::exists(FWork / "copy") ? "again" : "copy"); }
  void End() override {}
  // "copy" does not exist in the starting state, so the campaign accepts it only absent or whole.
  std::vector<std::string> Folders() const override { return {"library", "copy"}; }

private:
  // Success is the command's exit code 0; what it prints is dropped.
  bool CopyTo(const std::string& Target) {
    std::ostringstream Out, Err;
    return RunCopyCommand((FWork / "library").string(), (FWork / Target).string(), Out, Err) == 0;
  }

  fs::path FSource;
  fs::path FWork;
};

// FMoment must name a moment in the backups of FSource; Lay copies the folder recursively, so the
// backups come along.
class TRestorePath : public TFaultPath {
public:
  TRestorePath(fs::path Source, std::string Moment)
      : FSource(std::move(Source)), FMoment(std::move(Moment)) {}

  void Lay(const fs::path& Work) override {
    FLibrary = Work / "library";
    fs::copy(FSource, FLibrary, fs::copy_options::recursive);
  }
  void Begin(bool) override {}
  bool Act() override {
    std::ostringstream Out, Err;
    return RunRestoreCommand(FLibrary.string(), FMoment, Out, Err) == 0;
  }
  void End() override {}
  std::vector<std::string> Folders() const override { return {"library"}; }

private:
  fs::path FSource;
  std::string FMoment;
  fs::path FLibrary;
};

} // namespace

std::string SaveCampaignChanges(const fs::path& Folder) {
  {
    TLibraryFiles Files(Folder.string());
    Files.Load();
    ChangeStackRoom();
    ChangeVisitorList();
    ChangeLendInfoList();
    Files.SaveStackRoom();
    Files.SaveVisitorList();
    Files.SaveLendInfoList();
    FreeLibraryRoot();
  }
  // The saves above must have kept at least one moment, because front() of an empty list is
  // undefined.
  return MomentText(ReadMoments(TFolder(Folder.string())).front().Moment);
}

void SaveCampaignLibrary(const fs::path& Folder) {
  SaveLibrary(Folder, [] {
    for (int I = 0; I < Cabinets; ++I) {
      TCabinet* Cabinet = AddCabinet(Numbered("書架", I));
      // Books are numbered through the whole library, so no two share a name: cabinet 19 holds 76
      // to 79.
      for (int J = 0; J < BooksPerCabinet; ++J)
        AddBook(Cabinet, Numbered("本", I * BooksPerCabinet + J), "著者");
    }
    for (int I = 0; I < Visitors; ++I)
      AddVisitor(Numbered("利用者", I), "住所");
    for (int I = 0; I < Cabinets; I += 2)
      Lend(BookAt(I, I % BooksPerCabinet), VisitorAt(I % Visitors));
  });
}

std::unique_ptr<TFaultPath> SavePath(TLibrarySave Save, fs::path Source) {
  return std::make_unique<TSavePath>(Save, std::move(Source));
}

std::unique_ptr<TFaultPath> CopyPath(fs::path Source) {
  return std::make_unique<TCopyPath>(std::move(Source));
}

std::unique_ptr<TFaultPath> RestorePath(fs::path Source, std::string Moment) {
  return std::make_unique<TRestorePath>(std::move(Source), std::move(Moment));
}

} // namespace velmora::test
