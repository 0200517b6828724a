#pragma once

// A small library made as the windows make it, and runs of the program in a library folder of
// the test's own.

#include "library/Velmora1.h"
#include "persistence/library_files.h"
#include "tests/support/temp_folder.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::test {

TCabinet* AddCabinet(const std::string& CabinetName);
TBook* AddBook(TCabinet* Cabinet, const std::string& BookName, const std::string& Auther = "");
TVisitor* AddVisitor(const std::string& VisitorName, const std::string& Address = "");
TLendInfo* Lend(TBook* Book, TVisitor* Visitor);

std::vector<std::string> CabinetNames();
std::vector<std::string> BookNames(const TCabinet* Cabinet);
std::vector<std::string> VisitorNames();

// The data files an earlier run left in Folder: Build fills the library of a fresh start, then
// every window's Save writes its file; the library is freed again.
void SaveLibrary(const std::filesystem::path& Folder, const std::function<void()>& Build);

// Runs of the program in a folder of its own. Each Start is a new run: the previous one lets go
// of its library and the folder, then the folder is read as the start-up reads it and its files
// become the ones the windows save through.
class TLibraryFolder {
public:
  explicit TLibraryFolder(std::string_view Prefix) : FFolder(Prefix) {}
  ~TLibraryFolder() { Stop(); }
  TLibraryFolder(const TLibraryFolder&) = delete;
  TLibraryFolder& operator=(const TLibraryFolder&) = delete;

  TLibraryFiles& Start();
  // Ends the run: the library is freed and the folder let go, nothing written.
  void Stop();

  const std::filesystem::path& Path() const { return FFolder.Path(); }
  // The files of the running program; Start first.
  TLibraryFiles& Files() const { return *FFiles; }

private:
  TTempFolder FFolder;
  std::unique_ptr<TLibraryFiles> FFiles;
};

} // namespace velmora::test
