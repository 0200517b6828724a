/*
 * Runs the fault campaign over the three saves, the copy command and the restore command, one test
 * for each. The fixture writes one library into a temporary source folder, and each path copies
 * that folder for its runs, so no run alters what the next one starts from.
 */
#include "tests/faults/campaign.h"
#include "tests/faults/library_paths.h"

#include "library/Velmora1.h"
#include "platform/core/desktop.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

class FaultCampaign : public ::testing::Test {
protected:
  void SetUp() override {
    InitializeDataCmpo();
    InitializeVelmora1();
    SaveCampaignLibrary(Source.Path());
  }
  void TearDown() override {
    FreeLibraryRoot();
    FinalizeDataCmpo();
  }

  TRecordingDesktop Recorder;
  TDesktopScope Scope{Recorder};
  TTempFolder Source{"velmora-faults-source"};
};

TEST_F(FaultCampaign, TheStackRoomSaveLosesNothingAtAnyCall) {
  RunCampaign("stack-room save", *SavePath(TLibrarySave::StackRoom, Source.Path()));
}

TEST_F(FaultCampaign, TheVisitorSaveLosesNothingAtAnyCall) {
  RunCampaign("visitor save", *SavePath(TLibrarySave::VisitorList, Source.Path()));
}

TEST_F(FaultCampaign, TheLendingSaveLosesNothingAtAnyCall) {
  RunCampaign("lending save", *SavePath(TLibrarySave::LendInfoList, Source.Path()));
}

TEST_F(FaultCampaign, CopyLosesNothingAtAnyCall) {
  RunCampaign("velmora-data copy", *CopyPath(Source.Path()));
}

TEST_F(FaultCampaign, RestoreLosesNothingAtAnyCall) {
  // The changes are saved into the source first, so that its backups hold a moment to restore; the
  // campaign fails a path that changes nothing.
  const std::string Moment = SaveCampaignChanges(Source.Path());
  RunCampaign("velmora-data restore", *RestorePath(Source.Path(), Moment));
}

} // namespace
} // namespace velmora::test
