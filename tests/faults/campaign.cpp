#include "tests/faults/campaign.h"

#include "library/Velmora1.h"
#include "persistence/library_files.h"
#include "platform/core/desktop.h"
#include "platform/streaming/datafile.h"
#include "platform/streaming/generations.h"
#include "tests/faults/fault_gate.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

namespace velmora::test {

namespace {

namespace fs = std::filesystem;

TCoverage Coverage = TCoverage::Sample;
TCampaignFigures Figures;

// How many points the sample spreads over each path for each errno, and for the kills, besides
// the first call of each kind.
constexpr int SpreadPoints = 6;

bool IsTemporary(const std::string& Name) {
  return Name.starts_with("._") && Name.find(".tmp-") != std::string::npos;
}

// What an interrupted write or copy leaves behind: a temporary file, a hidden copy folder.
bool IsLeftover(const std::string& Name) {
  return IsTemporary(Name) || (Name.starts_with(".") && Name.find(".copy-") != std::string::npos);
}

TDataFiles DataFilesOf(const fs::path& Folder) {
  if (!fs::is_directory(Folder))
    return std::nullopt;
  TFolderBytes Files = FolderBytes(Folder);
  std::erase_if(Files, [](const auto& Entry) {
    return IsTemporary(Entry.first) || Entry.first == "backups";
  });
  return Files;
}

TFolderStates StatesOf(const fs::path& Work, const std::vector<std::string>& Folders) {
  TFolderStates States;
  for (const std::string& Folder : Folders)
    States[Folder] = DataFilesOf(Work / Folder);
  return States;
}

std::vector<std::string> Leftovers(const fs::path& Folder) {
  std::vector<std::string> Found;
  if (fs::is_directory(Folder))
    for (const std::string& Name : FileNames(Folder))
      if (IsLeftover(Name))
        Found.push_back((Folder.filename() / Name).string());
  return Found;
}

// A save removes the temporaries of the files it writes only: one that a killed save left for a
// file that the next run does not write (a cabinet renamed in the memory that died) stays until
// a save writes that file.
bool IsTemporaryOfAFileItWrites(const fs::path& Folder, const std::string& Leftover) {
  const std::string Name = fs::path(Leftover).filename().string();
  for (const std::string& File : FileNames(Folder))
    if (Name.starts_with(TemporaryPrefix(File)))
      return true;
  return !IsTemporary(Name);
}

// A copy folder without its marker is a finished copy about to be put in place, or one just
// made: no later copy may take it, so a copy killed just then leaves it.
bool IsMarkedCopyFolder(const fs::path& Folder) {
  return !fs::is_directory(Folder) || fs::exists(Folder / ".in-progress") ||
         fs::exists(Folder / ".in-progress.new");
}

bool HoldsFile(const TDataFiles& State, const std::string& Name, const std::string& Bytes) {
  if (!State)
    return false;
  const auto Found = State->find(Name);
  return Found != State->end() && Found->second == Bytes;
}

// The files of Now that are neither their old nor their new bytes, those that both states hold
// and Now lacks, and every file of a folder that came or went but is not whole.
std::vector<std::string> LostOrMixed(const TFolderStates& Now, const TFolderStates& Old,
                                     const TFolderStates& New) {
  std::vector<std::string> Bad;
  for (const auto& [Folder, Files] : Now) {
    const TDataFiles& Before = Old.at(Folder);
    const TDataFiles& After = New.at(Folder);
    const std::string Prefix = Folder + "/";
    // A folder is made whole or not at all.
    const TDataFiles* Whole = !Before ? &After : !After ? &Before : nullptr;
    if (Whole && Files && *Files != **Whole) {
      for (const auto& Entry : **Whole)
        if (!HoldsFile(Files, Entry.first, Entry.second))
          Bad.push_back(Prefix + Entry.first);
    }
    if (!Files) {
      if (Before && After)
        for (const auto& Entry : *Before)
          Bad.push_back(Prefix + Entry.first);
      continue;
    }
    for (const auto& [Name, Bytes] : *Files)
      if (!HoldsFile(Before, Name, Bytes) && !HoldsFile(After, Name, Bytes))
        Bad.push_back(Prefix + Name);
    if (Before && After)
      for (const auto& Entry : *Before)
        if (After->contains(Entry.first) && !Files->contains(Entry.first))
          Bad.push_back(Prefix + Entry.first);
  }
  return Bad;
}

std::set<std::string> MomentFolders(const fs::path& Folder) {
  std::set<std::string> Names;
  if (fs::is_directory(Folder / "backups"))
    for (const std::string& Name : FileNames(Folder / "backups"))
      Names.insert(Name);
  return Names;
}

// The generations this run kept in Folder that are not exactly the old bytes of their file.
std::vector<std::string> WrongGenerations(const fs::path& Folder, const TDataFiles& Old,
                                          const std::set<std::string>& OldMoments) {
  std::vector<std::string> Wrong;
  for (const std::string& Moment : MomentFolders(Folder)) {
    if (OldMoments.contains(Moment) || !ParseMomentFolderName(Moment))
      continue;
    for (const auto& [Name, Bytes] : FolderBytes(Folder / "backups" / Moment))
      // A temporary a killed run left there is none of the generations.
      if (Name != "new-files.txt" && !IsTemporary(Name) && !HoldsFile(Old, Name, Bytes))
        Wrong.push_back(Folder.filename().string() + "/backups/" + Moment + "/" + Name);
  }
  return Wrong;
}

std::string Joined(const std::vector<std::string>& Names) {
  std::string Text;
  for (const std::string& Name : Names)
    Text += (Text.empty() ? "" : ", ") + Name;
  return Text;
}

// The folder read as the start-up reads it: "" when every file reads whole, without a warning,
// and every lending record finds its book and its visitor; else what went wrong.
std::string ReadFailure(const fs::path& Folder) {
  TRecordingDesktop Recorder;
  TDesktopScope Scope(Recorder);
  FreeLibraryRoot();
  std::string Failure;
  try {
    TLibraryFiles Files(Folder.string());
    Files.Load(TFreshStart::InMemoryOnly);
    if (!Files.FilesNotReadWhole().empty())
      Failure = "not read whole: " + Joined(Files.FilesNotReadWhole());
    const TLendInfoList& Lending = *LibraryRoot->LendInfoList();
    for (int I = 0; I < Lending.ComponentCount(); ++I) {
      const auto* Record = As<TLendInfo>(Lending.Components(I));
      if (!Record->Book() || !Record->Visitor())
        Failure = "lending record " + Record->Name() + " unresolved";
    }
  } catch (const Exception& Error) {
    Failure = Error.Message();
  }
  if (Failure.empty() && !Recorder.Entries().empty())
    Failure = "warning: " + Recorder.Entries().front().Text;
  FreeLibraryRoot();
  return Failure;
}

// Whether a failure of Call shows in the bytes when it is ridden out: a run that says it
// succeeded must then have done its whole work. A failed file sync, close or mode change does
// not show, so a run that meets one never succeeds. A folder sync may fail unseen only where the
// save is in place already: that of the generations' folder, which the save rides out by design
// (the data folder's own is raised, as the gate's tests show).
bool ShowsInBytes(TFileCall Call) {
  return Call != TFileCall::SyncFile && Call != TFileCall::Close && Call != TFileCall::Mode;
}

// Runs Path's Act in a child killed at the planned call; whether it died there.
bool ActKilled(TFaultPath& Path, const TFaultPlan& Plan) {
  std::fflush(nullptr);
  const pid_t Child = fork();
  if (Child < 0)
    return false;
  if (Child == 0) {
    try {
      TFaultGate Gate(Plan);
      Path.Act();
    } catch (...) {
    }
    _exit(0);
  }
  int Status = 0;
  return waitpid(Child, &Status, 0) == Child && WIFSIGNALED(Status) && WTERMSIG(Status) == SIGKILL;
}

std::set<int> ChosenPoints(const std::vector<TFileCall>& Trace, int Shift) {
  const int Count = static_cast<int>(Trace.size());
  std::set<int> Points;
  if (Coverage == TCoverage::Every) {
    for (int Point = 1; Point <= Count; ++Point)
      Points.insert(Point);
    return Points;
  }
  for (int I = 0; I < SpreadPoints; ++I)
    Points.insert((I * Count / SpreadPoints + Shift) % Count + 1);
  std::set<TFileCall> Seen;
  for (int I = 0; I < Count; ++I)
    if (Seen.insert(Trace[static_cast<std::size_t>(I)]).second)
      Points.insert(I + 1);
  Points.insert(Count);
  return Points;
}

std::string ErrorName(int Error) {
  switch (Error) {
  case EIO:
    return "EIO";
  case ENOSPC:
    return "ENOSPC";
  case EDQUOT:
    return "EDQUOT";
  case EROFS:
    return "EROFS";
  case EACCES:
    return "EACCES";
  }
  return std::to_string(Error);
}

struct TExpected {
  TFolderStates Old;
  TFolderStates New;
  std::vector<TFileCall> Trace;
};

void TryPoint(const std::string& Name, TFaultPath& Path, const TFaultPlan& Plan,
              const TExpected& Expected) {
  const bool Kill = Plan.Action == TFaultPlan::TAction::Kill;
  const TFileCall Call = Expected.Trace[static_cast<std::size_t>(Plan.Point - 1)];
  const std::string Where = Name + ", " + (Kill ? "killed" : ErrorName(Plan.Error)) + " at call " +
                            std::to_string(Plan.Point) + " (" + FileCallName(Call) + ")";
  TTempFolder Work("velmora-faults");
  Path.Lay(Work.Path());
  std::map<std::string, std::set<std::string>> OldMoments;
  for (const std::string& Folder : Path.Folders())
    OldMoments[Folder] = MomentFolders(Work.Path() / Folder);
  Path.Begin(true);
  bool Succeeded = false;
  TFileCall Struck = Call;
  if (Kill) {
    ++Figures.Kills;
    EXPECT_TRUE(ActKilled(Path, Plan)) << Where << ": the run did not die there";
  } else {
    ++Figures.Faults;
    TFaultGate Gate(Plan);
    Succeeded = Path.Act();
    EXPECT_TRUE(Gate.Struck()) << Where << ": the call was never made";
    // On the saves' helper threads the order of the calls may differ from the count's.
    Struck = Gate.StruckCall();
  }

  const TFolderStates Now = StatesOf(Work.Path(), Path.Folders());
  std::vector<std::string> Bad = LostOrMixed(Now, Expected.Old, Expected.New);
  for (const std::string& Folder : Path.Folders())
    for (const std::string& Wrong :
         WrongGenerations(Work.Path() / Folder, Expected.Old.at(Folder), OldMoments[Folder]))
      Bad.push_back(Wrong);
  Figures.LostOrMixed += static_cast<int>(Bad.size());
  EXPECT_TRUE(Bad.empty()) << Where << ": lost or mixed: " << Joined(Bad);
  if (Succeeded && !(ShowsInBytes(Struck) && Now == Expected.New))
    ADD_FAILURE() << Where << ": reported success";
  // Kept for the reads below, which need the memory that the next run still uses.
  const fs::path Kept = Work.Path() / "as-left";
  fs::create_directory(Kept);
  for (const std::string& Folder : Path.Folders())
    if (fs::exists(Work.Path() / Folder))
      fs::copy(Work.Path() / Folder, Kept / Folder, fs::copy_options::recursive);

  if (Kill) {
    Path.End();
    Path.Begin(false);
    EXPECT_TRUE(Path.Retry()) << Where << ": the next run fails";
  } else {
    EXPECT_TRUE(Path.Retry()) << Where << ": the next run fails";
    const std::vector<std::string> Unwritten =
        LostOrMixed(StatesOf(Work.Path(), Path.Folders()), Expected.New, Expected.New);
    EXPECT_TRUE(Unwritten.empty()) << Where << ": the next run leaves " << Joined(Unwritten);
  }
  std::vector<std::string> Left;
  for (const std::string& Leftover : Leftovers(Work.Path()))
    if (!Kill || IsMarkedCopyFolder(Work.Path() / fs::path(Leftover).filename()))
      Left.push_back(Leftover);
  for (const std::string& Folder : Path.Folders())
    for (const std::string& Leftover : Leftovers(Work.Path() / Folder))
      if (!Kill || IsTemporaryOfAFileItWrites(Work.Path() / Folder, Leftover))
        Left.push_back(Leftover);
  EXPECT_TRUE(Left.empty()) << Where << ": left behind after the next run: " << Joined(Left);
  Path.End();

  for (const std::string& Folder : Path.Folders())
    if (fs::exists(Kept / Folder)) {
      const std::string Failure = ReadFailure(Kept / Folder);
      EXPECT_EQ(Failure, "") << Where << ": " << Folder << " does not read";
    }
}

} // namespace

TCoverage CampaignCoverage() {
  return Coverage;
}

void SetCampaignCoverage(TCoverage NewCoverage) {
  Coverage = NewCoverage;
}

const std::vector<int>& DiskErrors() {
  static const std::vector<int> Errors{EIO, ENOSPC, EDQUOT, EROFS, EACCES};
  return Errors;
}

const TCampaignFigures& CampaignFigures() {
  return Figures;
}

std::string CampaignLine() {
  return "fault injection: " + std::to_string(Figures.Points) + " points, " +
         std::to_string(Figures.Faults) + " faults, " + std::to_string(Figures.Kills) + " kills, " +
         std::to_string(Figures.LostOrMixed) + " files lost or mixed";
}

void RunCampaign(const std::string& Name, TFaultPath& Path) {
  TExpected Expected;
  {
    TTempFolder Work("velmora-faults");
    Path.Lay(Work.Path());
    Expected.Old = StatesOf(Work.Path(), Path.Folders());
    Path.Begin(true);
    bool Succeeded;
    {
      TFaultGate Counting;
      Succeeded = Path.Act();
      Expected.Trace = Counting.Trace();
    }
    Path.End();
    ASSERT_TRUE(Succeeded) << Name << " fails without a fault";
    Expected.New = StatesOf(Work.Path(), Path.Folders());
    ASSERT_NE(Expected.New, Expected.Old) << Name << " changes nothing";
    for (const std::string& Folder : Path.Folders())
      ASSERT_EQ(Leftovers(Work.Path() / Folder), std::vector<std::string>()) << Name;
  }
  ASSERT_FALSE(Expected.Trace.empty()) << Name << " makes no file call";
  Figures.Points += static_cast<int>(Expected.Trace.size());
  const std::vector<int>& Errors = DiskErrors();
  for (std::size_t I = 0; I < Errors.size(); ++I)
    for (int Point : ChosenPoints(Expected.Trace, static_cast<int>(I)))
      TryPoint(Name, Path, {TFaultPlan::TAction::Fail, Point, Errors[I]}, Expected);
  for (int Point : ChosenPoints(Expected.Trace, static_cast<int>(Errors.size())))
    TryPoint(Name, Path, {TFaultPlan::TAction::Kill, Point, 0}, Expected);
}

} // namespace velmora::test
