#pragma once

// The reference library of the load and save benchmarks, generated deterministically: the same
// size gives the same files, byte for byte.

#include <string>

namespace velmora {

struct TReferenceLibrarySize {
  int Cabinets = 100;
  int BooksPerCabinet = 1000;
  int Visitors = 10000;
  int LendingRecords = 30000;

  // Every count times Factor.
  TReferenceLibrarySize Scaled(int Factor) const;
};

// Writes the library into Directory (which must exist and be empty) as the program leaves it:
// the root file of a fresh start, then every cabinet file, the visitor file and the lending
// file as the saves write them. Needs the units started and no LibraryRoot; leaves none.
void WriteReferenceLibrary(const std::string& Directory, const TReferenceLibrarySize& Size);

// The reference library written into a temporary folder of its own, which goes again with it.
class TReferenceLibraryFolder {
public:
  // Prefix names the folder, so that a left-over one tells whose it was.
  explicit TReferenceLibraryFolder(const std::string& Prefix,
                                   const TReferenceLibrarySize& Size = {});
  ~TReferenceLibraryFolder();
  TReferenceLibraryFolder(const TReferenceLibraryFolder&) = delete;
  TReferenceLibraryFolder& operator=(const TReferenceLibraryFolder&) = delete;

  const std::string& Directory() const { return FDirectory; }
  // Loads the library as LibraryRoot, as the program does but writing nothing.
  void Load() const;

private:
  std::string FDirectory;
};

} // namespace velmora
