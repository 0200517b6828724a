#pragma once

// Data files read whole, their string values decoded and their records' plain entries parsed
// on helper threads, a few files ahead of the caller, who reads them into their roots in the
// order given: the components are made on the caller's thread only. Where no helper thread can
// be had, or a file could not be made ready (missing, unreadable, larger than a helper takes),
// the caller reads it as ReadDataFile would, and meets its errors the same way.

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace velmora {

class TComponent;

class TDataFilesAhead {
public:
  explicit TDataFilesAhead(std::vector<std::string> FileNames);
  ~TDataFilesAhead();
  TDataFilesAhead(const TDataFilesAhead&) = delete;
  TDataFilesAhead& operator=(const TDataFilesAhead&) = delete;

  // Reads the file at Index (below the number of files) into Root, as ReadDataFile does.
  // Indexes are read in ascending order, each once; the files passed over are never read.
  void Read(std::size_t Index, TComponent* Root);

private:
  struct TReadyFile;
  struct TSlot {
    std::unique_ptr<TReadyFile> File; // none: the caller reads the file itself
    bool Done = false;
  };

  void Help();

  const std::vector<std::string> FFileNames;
  std::mutex FMutex;
  std::condition_variable FChanged;
  std::vector<TSlot> FSlots;
  std::size_t FNextToPrepare = 0; // the first file no helper has taken
  std::size_t FReadUpTo = 0;      // the files before it are read or passed over
  bool FStopping = false;
  std::vector<std::thread> FHelpers;
};

} // namespace velmora
