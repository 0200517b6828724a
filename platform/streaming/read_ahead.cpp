#include "platform/streaming/read_ahead.h"

#include "platform/streaming/datafile.h"
#include "platform/streaming/decoded_texts.h"

#include <algorithm>
#include <exception>
#include <sched.h>

namespace velmora {

namespace {

// The files a helper reads ahead of the one being read, so that what waits stays small.
constexpr std::size_t FilesAhead = 4;
// A larger file is left to the caller, who reads it in blocks instead of holding it whole: the
// files the helpers hold stay small beside the library being built.
constexpr std::size_t LargestReadyFile = std::size_t{2} << 20;

// The cores this process may run on.
unsigned UsableCores() {
  cpu_set_t Cores;
  if (::sched_getaffinity(0, sizeof Cores, &Cores) == 0)
    return static_cast<unsigned>(CPU_COUNT(&Cores));
  return std::thread::hardware_concurrency();
}

std::size_t HelperCount() {
  // Reading ahead is a fraction of the caller's work on a file: two helpers keep ahead of it.
  // On a single core they would only take turns with the caller.
  const unsigned Cores = UsableCores();
  return Cores > 1 ? std::min<std::size_t>(Cores - 1, 2) : 0;
}

} // namespace

struct TDataFilesAhead::TReadyFile {
  explicit TReadyFile(std::string FileBytes) : Bytes(std::move(FileBytes)), Texts(Bytes) {}
  TReadyFile(const TReadyFile&) = delete;
  TReadyFile& operator=(const TReadyFile&) = delete;

  const std::string Bytes;
  TDecodedTexts Texts; // points into Bytes
};

TDataFilesAhead::TDataFilesAhead(std::vector<std::string> FileNames)
    : FFileNames(std::move(FileNames)), FSlots(FFileNames.size()) {
  const std::size_t Helpers = std::min(HelperCount(), FFileNames.size());
  try {
    FHelpers.reserve(Helpers);
    for (std::size_t I = 0; I < Helpers; ++I)
      FHelpers.emplace_back([this] { Help(); });
  } catch (const std::exception&) {
    // Fewer helpers, or none: the caller reads what none has made ready.
  }
}

TDataFilesAhead::~TDataFilesAhead() {
  {
    const std::lock_guard Lock(FMutex);
    FStopping = true;
  }
  FChanged.notify_all();
  for (std::thread& Helper : FHelpers)
    Helper.join();
}

void TDataFilesAhead::Help() {
  std::unique_lock Lock(FMutex);
  for (;;) {
    FChanged.wait(Lock, [this] {
      return FStopping || FNextToPrepare >= FSlots.size() ||
             FNextToPrepare < FReadUpTo + FilesAhead;
    });
    if (FStopping || FNextToPrepare >= FSlots.size())
      return;
    const std::size_t Index = FNextToPrepare++;
    Lock.unlock();
    std::unique_ptr<TReadyFile> File;
    try {
      File = std::make_unique<TReadyFile>(ReadFileBytes(FFileNames[Index], LargestReadyFile));
    } catch (...) {
      // Left to the caller, who reads the file itself and meets what went wrong.
    }
    Lock.lock();
    FSlots[Index] = {std::move(File), true};
    FChanged.notify_all();
  }
}

void TDataFilesAhead::Read(std::size_t Index, TComponent* Root) {
  std::unique_ptr<TReadyFile> File;
  {
    std::unique_lock Lock(FMutex);
    if (Index < FNextToPrepare) {
      FChanged.wait(Lock, [&] { return FSlots[Index].Done; });
      File = std::move(FSlots[Index].File);
    } else {
      FNextToPrepare = Index + 1; // the helpers are behind: this one is read here
    }
    // What this and the files before it held goes; the helpers may move on.
    for (std::size_t I = FReadUpTo; I < Index; ++I)
      FSlots[I].File.reset();
    FReadUpTo = std::max(FReadUpTo, Index + 1);
  }
  FChanged.notify_all();
  if (File)
    ReadDataBytes(File->Bytes, Root, &File->Texts);
  else
    ReadDataFile(FFileNames[Index], Root);
}

} // namespace velmora
