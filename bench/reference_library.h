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

} // namespace velmora
