#pragma once

// The paths of the program that the campaign tries, each over a copy of one library of 20
// cabinets with lent books.

#include "tests/faults/campaign.h"

#include <filesystem>
#include <memory>

namespace velmora::test {

// Saves that library in Folder, as the windows' Saves would; LibraryRoot is freed again.
void SaveCampaignLibrary(const std::filesystem::path& Folder);

// Saves the changes of the three saves below to the library in Folder, each save keeping its
// generations; returns the moment of the first of them, as velmora-data backups lists it.
std::string SaveCampaignChanges(const std::filesystem::path& Folder);

enum class TLibrarySave { StackRoom, VisitorList, LendInfoList };

// The Save of one window after the change a librarian makes there, in the folder "library".
std::unique_ptr<TFaultPath> SavePath(TLibrarySave Save, std::filesystem::path Source);
// velmora-data copy of "library" to the missing folder "copy".
std::unique_ptr<TFaultPath> CopyPath(std::filesystem::path Source);
// velmora-data restore of "library" to Moment.
std::unique_ptr<TFaultPath> RestorePath(std::filesystem::path Source, std::string Moment);

} // namespace velmora::test
