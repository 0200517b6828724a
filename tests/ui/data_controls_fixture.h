#pragma once

// What the data-control tests share: a peer that records what it was told, a component whose
// published handlers log their runs, and the recording desktop that catches error boxes.

#include "platform/classes/registry.h"
#include "platform/classes/typinfo.h"
#include "platform/core/desktop.h"
#include "platform/streaming/datafile.h"
#include "platform/streaming/textform.h"
#include "platform/ui/control.h"
#include "platform/ui/form.h"
#include "platform/ui/peer.h"
#include "platform/ui/tree_view.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace velmora::data_controls_test {

class TRecordingPeer : public TControlPeer {
public:
  void Changed(const TPeerNotice& Notice) override { Notices.push_back(Notice); }
  void ControlDestroyed() noexcept override { Destroyed = true; }

  int Count(TPeerChange What) const {
    int N = 0;
    for (const TPeerNotice& Notice : Notices)
      N += Notice.What == What;
    return N;
  }

  std::vector<TPeerNotice> Notices;
  bool Destroyed = false;
};

// Published handlers that log "Name Sender" (and the node's text for tree changes).
class THandlers : public TComponent {
  VELMORA_CLASS(THandlers)
public:
  THandlers() : TComponent(nullptr) {}

  void Clicked(TObject* Sender) { Log.push_back("Clicked " + NameOf(Sender)); }
  void Changed(TObject* Sender) { Log.push_back("Changed " + NameOf(Sender)); }
  void NodeChanged(TObject* Sender, TTreeNode* Node) {
    Log.push_back("NodeChanged " + NameOf(Sender) + " " + (Node ? Node->Text() : "(none)"));
  }
  void Fails(TObject*) {
    Log.push_back("Fails");
    throw std::runtime_error("handler failed");
  }

  TNotifyEvent Notify(const char* Name) {
    return TNotifyEvent(TMethod{ClassType()->MethodAddress(Name), this});
  }
  TTVChangedEvent TreeChange() {
    return TTVChangedEvent(TMethod{ClassType()->MethodAddress("NodeChanged"), this});
  }

  std::vector<std::string> Log;

private:
  static std::string NameOf(TObject* Sender) {
    return Sender && Sender->Is<TComponent>() ? static_cast<TComponent*>(Sender)->Name() : "?";
  }
};

inline const TClassInfo& THandlers::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<THandlers, TComponent>("THandlers")
                                     .Method("Clicked", &THandlers::Clicked)
                                     .Method("Changed", &THandlers::Changed)
                                     .Method("NodeChanged", &THandlers::NodeChanged)
                                     .Method("Fails", &THandlers::Fails)
                                     .Build();
  return Info;
}

// A form holding the controls of a test, written out and read back into a new form, as a form
// file is; Text is what the written form says.
struct TStoredForm {
  explicit TStoredForm(TForm& Form)
      : Bytes(WriteDataBytes(&Form)), Text(DataFileToText(Bytes)), Read(new TForm(nullptr)) {
    ReadDataBytes(Bytes, Read.get());
  }
  template <class T> T* Control(const char* Name) const {
    TComponent* Found = Read->FindComponent(Name);
    EXPECT_TRUE(Found && Found->Is<T>()) << Name << " was not read back";
    return Found && Found->Is<T>() ? static_cast<T*>(Found) : nullptr;
  }

  std::string Bytes;
  std::string Text;
  TOwned<TForm> Read;
};

// Error boxes land in Desk while a test runs.
class DataControlTest : public ::testing::Test {
protected:
  DataControlTest() : FPrevious(SetDesktop(&Desk)) {}
  ~DataControlTest() override { SetDesktop(FPrevious); }

  std::vector<std::string> Errors() const { return Desk.Texts(TRecordingDesktop::Kind::Error); }

  TRecordingDesktop Desk;
  THandlers Handlers;

private:
  TDesktop* FPrevious;
};

} // namespace velmora::data_controls_test
