#pragma once

#include "stream_bytes.h"
#include "stream_test_classes.h"

#include <gtest/gtest.h>

#include <string>

namespace velmora::streaming_test {

class StreamTest : public ::testing::Test {
protected:
  void SetUp() override { InitializeStreamTestClasses(); }
};

// "TPF0" and the record of Root, without the resource header.
std::string StreamOf(TComponent* Root);

// The worked example: a cabinet "Novels" holding one book.
TOwned<TCabinet> MakeWorkedExampleCabinet();

// The bytes of a committed fixture file.
std::string Fixture(const std::string& Name);

} // namespace velmora::streaming_test
