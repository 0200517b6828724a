#include "persistence/cabinet_files.h"

#include "library/Velmora1.h"
#include "platform/core/exceptions.h"
#include "platform/core/files.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/streaming/datafile.h"
#include "platform/streaming/messages.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <unordered_set>

namespace velmora {

namespace {

const std::string CabinetExtension = ".CBT";

} // namespace

bool HasCabinetExtension(std::string_view FileName) {
  return FileName.size() >= CabinetExtension.size() &&
         SameText(FileName.substr(FileName.size() - CabinetExtension.size()), CabinetExtension);
}

namespace {

// The longest file name the file systems take.
constexpr std::size_t MaxFileName = 255;

// A line break or another control character in a file name would forge lines wherever the
// name is listed.
bool IsControlCharacter(char C) {
  const auto Byte = static_cast<unsigned char>(C);
  return Byte < 0x20 || Byte == 0x7F;
}

bool IsReadableCabinetName(std::string_view Name) {
  return !Name.empty() && Name.front() != '.' &&
         Name.size() + CabinetExtension.size() <= MaxFileName &&
         Name.find_first_of(std::string_view("/\\", 2)) == std::string_view::npos &&
         std::none_of(Name.begin(), Name.end(), IsControlCharacter);
}

TCabinet* CabinetAt(const TStackRoom& StackRoom, int Index) {
  return As<TCabinet>(StackRoom.GetDataComponent(Index));
}

} // namespace

std::vector<std::string> ListCabinetFiles(const std::string& Directory) {
  namespace fs = std::filesystem;
  std::error_code Error;
  fs::directory_iterator Entries(Directory, Error);
  if (Error)
    throw EFOpenError(Format(SFOpenError, {Directory}));
  std::vector<std::string> Names;
  for (const fs::directory_entry& Entry : Entries) {
    std::string Name = Entry.path().filename().string();
    if (Name.front() != '.' && HasCabinetExtension(Name) && Entry.is_regular_file(Error))
      Names.push_back(std::move(Name));
  }
  // Names equal ignoring case keep a fixed order among themselves.
  std::sort(Names.begin(), Names.end(), [](const std::string& A, const std::string& B) {
    int Order = CompareText(A, B);
    return Order != 0 ? Order < 0 : A < B;
  });
  return Names;
}

std::string CabinetFileName(const TCabinet& Cabinet) {
  return Cabinet.CabinetName() + CabinetExtension;
}

void CheckCabinetFileName(const std::string& Directory, const TCabinet& Cabinet) {
  if (!IsReadableCabinetName(Cabinet.CabinetName()))
    throw EFCreateError(
        Format(SFCreateError, {PathInDirectory(Directory, CabinetFileName(Cabinet))}));
}

std::string DuplicateCabinetNameText(const std::string& CabinetName) {
  return Format("書架の名称 %s が重複しているため保存できません", {CabinetName});
}

void CheckDistinctCabinetFiles(const TStackRoom& StackRoom) {
  std::unordered_set<std::string, CaseInsensitiveHash, CaseInsensitiveEqual> Seen;
  for (int I = 0; I < StackRoom.ComponentCount(); ++I) {
    const std::string& Name = CabinetAt(StackRoom, I)->CabinetName();
    if (!Seen.insert(Name).second)
      throw Exception(DuplicateCabinetNameText(Name));
  }
}

void WriteCabinetFiles(const TFolder& Folder, const TStackRoom& StackRoom,
                       const TCabinetFileSkip& Skip, std::vector<std::string>& Written,
                       TSaveGenerations* Generations) {
  CheckDistinctCabinetFiles(StackRoom);
  // A few files are on their way to the disk while the next ones are written; they are put in
  // place in cabinet order, so a failure still leaves the cabinets before it written and none
  // after it.
  constexpr std::size_t FilesUnderway = 8;
  std::deque<TPendingDataFile> Underway;
  bool Committing = false;
  auto CommitOldest = [&] {
    Committing = true;
    TPendingDataFile Oldest = std::move(Underway.front());
    Underway.pop_front();
    Oldest.Commit();
    Written.push_back(Oldest.Name());
    Committing = false;
  };
  try {
    for (int I = 0; I < StackRoom.ComponentCount(); ++I) {
      TCabinet* Cabinet = CabinetAt(StackRoom, I);
      if (Skip && Skip(*Cabinet))
        continue;
      CheckCabinetFileName(Folder.Path(), *Cabinet);
      if (Underway.size() == FilesUnderway)
        CommitOldest();
      Underway.emplace_back(Folder, CabinetFileName(*Cabinet), Cabinet, Generations);
    }
    while (!Underway.empty())
      CommitOldest();
  } catch (...) {
    // Writing a later cabinet failed: the ones under way come before it and still go into
    // place. A failure among them comes first in cabinet order, so it is the one raised.
    if (!Committing) {
      try {
        while (!Underway.empty())
          CommitOldest();
      } catch (...) {
        Underway.clear();
        Folder.Sync();
        throw;
      }
    }
    Underway.clear();
    Folder.Sync();
    throw;
  }
  if (!Folder.Sync())
    throw EWriteError(streaming_messages::SWriteError);
}

} // namespace velmora
