#pragma once

// A small library in a folder of its own, loaded as the program loads it, with the lending and
// returning windows registered and a scripted user standing in for the screen.

#include "library/Velmora1.h"
#include "persistence/library_files.h"
#include "persistence/program_files.h"
#include "platform/ui/scripted_desktop.h"
#include "tests/support/library_folder.h"
#include "windows/Unit4.h"
#include "windows/Unit5.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace velmora {

using namespace velmora::test;

class LendingWindowTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // Opens the window of class T as the main window's buttons do (created, shown modally,
  // freed), with Script playing the user.
  template <class T> void Open(std::function<void(T&)> Script) {
    Desk.OnModal<T>(std::move(Script));
    TOwned<T> Form(new T(nullptr));
    Form->ShowModal();
  }

  static TLendInfoList& Lending() { return *LibraryRoot->LendInfoList(); }
  static TLendInfo* Record(int Index) { return As<TLendInfo>(Lending().Components(Index)); }

  // Start is a new run of the program on the folder: the library in memory is read again.
  TLibraryFolder Library{"velmora-lending"};
  TScriptedDesktop Desk{[](const std::string& Failure) { ADD_FAILURE() << Failure; }};
};

} // namespace velmora
