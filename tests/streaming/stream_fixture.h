#pragma once

#include "stream_bytes.h"
#include "stream_test_classes.h"
#include "tests/support/folder_files.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace velmora::streaming_test {

class StreamTest : public ::testing::Test {
protected:
  void SetUp() override { InitializeStreamTestClasses(); }
};

// A test with a temporary folder of its own, removed with all it holds at the end.
class FolderTest : public StreamTest {
protected:
  std::string PathOf(const std::string& Name) const { return FFolder.PathOf(Name); }
  // The names the folder holds, sorted.
  std::vector<std::string> FileNames() const { return test::FileNames(FDirectory); }

  test::TTempFolder FFolder{"velmora-streaming"};
  const std::filesystem::path FDirectory = FFolder.Path();
};

// "TPF0" and the record of Root, without the resource header.
std::string StreamOf(TComponent* Root);

// The worked example: a tool box "Spanners" holding one gear.
TOwned<TToolBox> MakeWorkedExampleToolBox();

// The bytes of a committed fixture file.
std::string Fixture(const std::string& Name);

} // namespace velmora::streaming_test
