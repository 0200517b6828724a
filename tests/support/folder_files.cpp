/*
 * Reads and writes whole files as bytes and lists folders in a fixed order, so that tests can
 * compare results with ==.
 */
#include "tests/support/folder_files.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace velmora::test {

namespace fs = std::filesystem;

// A stream that failed to open yields no characters, which is how a missing file becomes "".
std::string ReadBytes(const fs::path& Path) {
  std::ifstream File(Path, std::ios::binary);
  return {std::istreambuf_iterator<char>(File), {}};
}

void WriteBytes(const fs::path& Path, std::string_view Bytes) {
  // Opening cuts an existing file to nothing first; the temporary stream closes, and so flushes,
  // at the end of this statement.
  std::ofstream(Path, std::ios::binary) << Bytes;
}

std::vector<std::string> FileNames(const fs::path& Folder) {
  std::vector<std::string> Names;
  for (const fs::directory_entry& Entry : fs::directory_iterator(Folder))
    Names.push_back(Entry.path().filename().string());
  // directory_iterator promises no order.
  std::sort(Names.begin(), Names.end());
  return Names;
}

TFolderBytes FolderBytes(const fs::path& Folder) {
  TFolderBytes Found;
  // Goes one level deep: a change inside a subfolder does not show in the result.
  for (const fs::directory_entry& Entry : fs::directory_iterator(Folder))
    Found[Entry.path().filename().string()] =
        Entry.is_regular_file() ? ReadBytes(Entry.path()) : "<directory>";
  return Found;
}

std::string FixtureBytes(const std::string& Name) {
  const fs::path Path = fs::path(VELMORA_FIXTURES) / Name;
  // A missing fixture is a broken checkout, not an empty file.
  if (!fs::is_regular_file(Path))
    throw std::runtime_error("no fixture " + Path.string());
  return ReadBytes(Path);
}

} // namespace velmora::test
