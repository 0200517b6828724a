#include "platform/streaming/generations.h"

#include "platform/core/exceptions.h"
#include "platform/core/format.h"
#include "platform/streaming/datafile.h"
#include "platform/streaming/messages.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>

namespace velmora {

namespace {

using namespace std::chrono;

// The moment's text with TimeSeparator between hours, minutes and seconds.
std::string MomentWith(TMoment Moment, char TimeSeparator) {
  const sys_time<milliseconds> Time{milliseconds(Moment.Milliseconds)};
  const sys_days Day = floor<days>(Time);
  const year_month_day Date(Day);
  const hh_mm_ss<milliseconds> Clock(Time - Day);
  char Text[40];
  std::snprintf(Text, sizeof Text, "%04d-%02u-%02uT%02d%c%02d%c%02d.%03dZ",
                static_cast<int>(Date.year()), static_cast<unsigned>(Date.month()),
                static_cast<unsigned>(Date.day()), static_cast<int>(Clock.hours().count()),
                TimeSeparator, static_cast<int>(Clock.minutes().count()), TimeSeparator,
                static_cast<int>(Clock.seconds().count()),
                static_cast<int>(Clock.subseconds().count()));
  return Text;
}

// The digits of Text at Position, Count of them; none when any is no digit.
std::optional<int> Digits(std::string_view Text, std::size_t Position, std::size_t Count) {
  int Value = 0;
  for (std::size_t I = Position; I < Position + Count; ++I) {
    if (Text[I] < '0' || Text[I] > '9')
      return std::nullopt;
    Value = Value * 10 + (Text[I] - '0');
  }
  return Value;
}

std::optional<TMoment> ParseMomentWith(std::string_view Text, char TimeSeparator) {
  // YYYY-MM-DDTHH:MM:SS.mmmZ
  if (Text.size() != 24 || Text[4] != '-' || Text[7] != '-' || Text[10] != 'T' ||
      Text[13] != TimeSeparator || Text[16] != TimeSeparator || Text[19] != '.' || Text[23] != 'Z')
    return std::nullopt;
  const auto Year = Digits(Text, 0, 4), Month = Digits(Text, 5, 2), Day = Digits(Text, 8, 2),
             Hours = Digits(Text, 11, 2), Minutes = Digits(Text, 14, 2),
             Seconds = Digits(Text, 17, 2), Millis = Digits(Text, 20, 3);
  if (!Year || !Month || !Day || !Hours || !Minutes || !Seconds || !Millis || *Hours > 23 ||
      *Minutes > 59 || *Seconds > 59)
    return std::nullopt;
  const year_month_day Date{year(*Year), month(static_cast<unsigned>(*Month)),
                            day(static_cast<unsigned>(*Day))};
  if (!Date.ok())
    return std::nullopt;
  const auto Time = sys_days(Date) + hours(*Hours) + minutes(*Minutes) + seconds(*Seconds) +
                    milliseconds(*Millis);
  return TMoment{duration_cast<milliseconds>(Time.time_since_epoch()).count()};
}

bool IsBackupsFolderThere(const TFolder& Folder) {
  return EntryKindInFolder(Folder, BackupsFolderName) == TEntryKind::Folder;
}

// The moments of the folders in Backups, whatever they hold.
std::vector<std::pair<TMoment, std::string>> MomentFolders(const TFolder& Backups) {
  std::vector<std::pair<TMoment, std::string>> Folders;
  for (std::string& Entry : FolderEntries(Backups))
    if (const std::optional<TMoment> Moment = ParseMomentFolderName(Entry))
      if (EntryKindInFolder(Backups, Entry) == TEntryKind::Folder)
        Folders.emplace_back(*Moment, std::move(Entry));
  std::sort(Folders.begin(), Folders.end());
  return Folders;
}

// The names "new-files.txt" holds, one a line.
std::vector<std::string> ReadNewFilesRecord(const TFolder& MomentFolder) {
  std::vector<std::string> Names;
  if (EntryKindInFolder(MomentFolder, NewFilesRecordName) != TEntryKind::File)
    return Names;
  const std::string Bytes = ReadFileBytes(PathInDirectory(MomentFolder.Path(), NewFilesRecordName));
  std::size_t Start = 0;
  while (Start < Bytes.size()) {
    std::size_t End = Bytes.find('\n', Start);
    if (End == std::string::npos)
      End = Bytes.size();
    if (End > Start)
      Names.push_back(Bytes.substr(Start, End - Start));
    Start = End + 1;
  }
  return Names;
}

// The files a moment's folder keeps: everything but the record of new files and the hidden
// temporary files of an interrupted copy.
std::vector<std::string> KeptFiles(const TFolder& MomentFolder) {
  std::vector<std::string> Kept;
  for (std::string& Entry : FolderEntries(MomentFolder))
    if (Entry != NewFilesRecordName && !Entry.starts_with('.'))
      Kept.push_back(std::move(Entry));
  std::sort(Kept.begin(), Kept.end());
  return Kept;
}

} // namespace

TMoment MomentNow() {
  return {duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count()};
}

std::string MomentText(TMoment Moment) {
  return MomentWith(Moment, ':');
}

std::optional<TMoment> ParseMomentText(std::string_view Text) {
  return ParseMomentWith(Text, ':');
}

std::string MomentFolderName(TMoment Moment) {
  return MomentWith(Moment, '-');
}

std::optional<TMoment> ParseMomentFolderName(std::string_view Name) {
  return ParseMomentWith(Name, '-');
}

std::vector<TMomentRecord> ReadMoments(const TFolder& Folder) {
  std::vector<TMomentRecord> Records;
  if (!IsBackupsFolderThere(Folder))
    return Records;
  const TFolder Backups = OpenFolderIn(Folder, BackupsFolderName);
  for (const auto& [Moment, Name] : MomentFolders(Backups)) {
    const TFolder MomentFolder = OpenFolderIn(Backups, Name);
    Records.push_back({Moment, KeptFiles(MomentFolder), ReadNewFilesRecord(MomentFolder)});
  }
  return Records;
}

std::optional<std::vector<TFileAtMoment>> FilesAtMoment(const TFolder& Folder, TMoment Moment) {
  const std::vector<TMomentRecord> Records = ReadMoments(Folder);
  const bool Known = std::any_of(Records.begin(), Records.end(), [&](const TMomentRecord& Record) {
    return Record.Moment == Moment;
  });
  if (!Known)
    return std::nullopt;
  std::map<std::string, TFileAtMoment> Decided;
  for (const TMomentRecord& Record : Records) {
    if (Record.Moment < Moment)
      continue;
    // A file the save made and then replaced again did not exist before it.
    for (const std::string& Name : Record.Created)
      Decided.try_emplace(Name, TFileAtMoment{Name, std::nullopt});
    for (const std::string& Name : Record.Kept)
      Decided.try_emplace(Name, TFileAtMoment{Name, Record.Moment});
  }
  std::vector<TFileAtMoment> Files;
  for (auto& [Name, File] : Decided)
    Files.push_back(std::move(File));
  return Files;
}

TSaveGenerations::TSaveGenerations(const TFolder& Folder) : FFolder(Folder), FStart(MomentNow()) {}

void TSaveGenerations::KeepBeforeReplacing(const std::string& Name) {
  if (std::find(FKept.begin(), FKept.end(), Name) != FKept.end() ||
      std::find(FCreated.begin(), FCreated.end(), Name) != FCreated.end())
    return; // what stood there before this save is known already
  switch (EntryKindInFolder(FFolder, Name)) {
  case TEntryKind::File:
    if (!FMomentFolder)
      MakeMomentFolder();
    LinkOrCopyIntoFolder(FFolder, Name, *FMomentFolder);
    FKept.push_back(Name);
    return;
  case TEntryKind::None:
    FCreated.push_back(Name);
    // Without "backups" no moment came before this save: there is nothing to tell apart.
    if (!FMomentFolder && IsBackupsFolderThere(FFolder))
      MakeMomentFolder();
    else if (FMomentFolder)
      WriteNewFilesRecord();
    return;
  case TEntryKind::Folder:
  case TEntryKind::Other:
    return; // no data file: a link is replaced, never followed, and a folder is never replaced
  }
}

void TSaveGenerations::MakeMomentFolder() {
  const std::string BackupsPath = PathInDirectory(FFolder.Path(), BackupsFolderName);
  try {
    MakeFolderIn(FFolder, BackupsFolderName);
    FBackups.emplace(OpenFolderIn(FFolder, BackupsFolderName));
  } catch (const EFOpenError&) {
    throw EFCreateError(Format(SFCreateError, {BackupsPath}));
  }
  // Later than every moment kept, so that the moments keep the order of their saves even when
  // two fall in one millisecond or the clock went back.
  TMoment Moment = FStart;
  const auto Folders = MomentFolders(*FBackups);
  if (!Folders.empty())
    Moment = std::max(Moment, TMoment{Folders.back().first.Milliseconds + 1});
  while (!MakeFolderIn(*FBackups, MomentFolderName(Moment)))
    ++Moment.Milliseconds;
  FMomentFolder.emplace(OpenFolderIn(*FBackups, MomentFolderName(Moment)));
  FMoment = Moment;
  if (!FBackups->Sync())
    throw EWriteError(streaming_messages::SWriteError);
  if (!FCreated.empty())
    WriteNewFilesRecord();
}

void TSaveGenerations::WriteNewFilesRecord() {
  std::string Lines;
  for (const std::string& Name : FCreated)
    Lines += Name + '\n';
  WriteFileBytes(*FMomentFolder, NewFilesRecordName, Lines);
}

void TSaveGenerations::CompleteSave() const {
  // The links went to the journal before the renames that followed them; this puts them on the
  // disk where the file system keeps no such order. The save is in place whatever it answers.
  if (FMomentFolder)
    FMomentFolder->Sync();
  try {
    if (!IsBackupsFolderThere(FFolder))
      return;
    const TFolder Backups = OpenFolderIn(FFolder, BackupsFolderName);
    const auto Folders = MomentFolders(Backups);
    for (std::size_t I = 0; I + KeptMoments < Folders.size(); ++I)
      RemoveFolderIn(Backups, Folders[I].second);
  } catch (const Exception&) {
    // The generations stay a save longer; the save itself went well.
  }
}

} // namespace velmora
