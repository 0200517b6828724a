#pragma once

// The fault campaign: a path of the program (a save, a command) is run once to count its file
// calls, then again with each chosen call failing with each errno a disk gives, and again
// killed at each chosen call; after every run the folders it touches are checked.

#include "tests/support/folder_files.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace velmora::test {

// One path tried, in a work folder of its own that Lay fills for every run.
class TFaultPath {
public:
  virtual ~TFaultPath() = default;

  // The starting folders, laid out in Work.
  virtual void Lay(const std::filesystem::path& Work) = 0;
  // What is in memory before the part tried: Change false for the ordinary run that follows a
  // killed one, which starts from the files alone.
  virtual void Begin(bool Change) = 0;
  // The part tried; whether it reported success.
  virtual bool Act() = 0;
  // The ordinary run after a failed one (memory as that left it) or after Begin(false) that
  // follows a killed one; Act again by default.
  virtual bool Retry() { return Act(); }
  // Frees what Begin and Act left in memory and lets the folders go.
  virtual void End() = 0;
  // The library folders the checks look at, by their names in Work; a folder may be missing.
  virtual std::vector<std::string> Folders() const = 0;
};

// A folder's data files (the hidden temporaries and the generations left out); none for a
// folder that is not there.
using TDataFiles = std::optional<TFolderBytes>;
using TFolderStates = std::map<std::string, TDataFiles>;

// What the campaign tries of each path: every call, or a sample spread over the calls and their
// kinds.
enum class TCoverage { Sample, Every };
TCoverage CampaignCoverage();
void SetCampaignCoverage(TCoverage Coverage);

// The errnos each chosen call fails with.
const std::vector<int>& DiskErrors();

struct TCampaignFigures {
  int Points = 0;
  int Faults = 0;
  int Kills = 0;
  int LostOrMixed = 0;
};
// The sums over every path run in this process.
const TCampaignFigures& CampaignFigures();
// "fault injection: P points, F faults, K kills, L files lost or mixed".
std::string CampaignLine();

// Runs the campaign over Path; each finding is a test failure naming the point.
void RunCampaign(const std::string& Name, TFaultPath& Path);

} // namespace velmora::test
