#pragma once

#include "test_classes.h"

#include "framework/DataCmpo.h"
#include "platform/classes/registry.h"
#include "platform/core/desktop.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace velmora::test {

inline const char* const RefusalText = "参照制約が設定されているため破棄できません";

// The unit started as the program starts it, and a desktop that records every box.
class FrameworkTest : public ::testing::Test {
protected:
  FrameworkTest() : DesktopScope(Desk) {}
  void SetUp() override {
    InitializeDataCmpo();
    RegisterTestClasses();
  }
  void TearDown() override {
    FinalizeDataCmpo();
    UnregisterAllClasses();
  }

  std::vector<std::string> Messages() const { return Desk.Texts(TRecordingDesktop::Kind::Message); }

  TRecordingDesktop Desk;
  TDesktopScope DesktopScope;
};

// A root holding a record list and a shelf; Lent is on the shelf and Record refers to it.
struct TLentBook {
  TLentBook() : Root(new TTestRoot(nullptr)) {
    Shelf = Root->Shelf();
    Records = Root->Records();
    Lent = new TTestBook(Shelf);
    Record = new TTestRecord(Records);
    Record->SetBook(Lent);
  }

  TOwned<TTestRoot> Root;
  TTestShelf* Shelf;
  TTestRecordList* Records;
  TTestBook* Lent;
  TTestRecord* Record;
};

// A module's rules as property names and types, in order.
struct TRuleView {
  std::string PropName;
  TRestrictionType Type;
  bool operator==(const TRuleView&) const = default;
};

inline std::vector<TRuleView> Rules(const TCollectionModule& Module) {
  std::vector<TRuleView> View;
  for (int I = 0; I < Module.RestrictionTypes()->Count(); ++I)
    View.push_back({Module.RestrictionTypes()->Items(I)->PropName(),
                    Module.RestrictionTypes()->Items(I)->RestrictionType()});
  return View;
}

inline const std::vector<TRuleView> DefaultRecordRules{{"Book", TRestrictionType::rtDenyDelete},
                                                       {"Visitor", TRestrictionType::rtDenyDelete}};

// The rule of the record list for one property of the records.
inline TRestriction* RuleOf(TTestRecordList& Records, const std::string& PropName) {
  TRestrictionCollection* Rules = Records.RestrictionTypes();
  for (int I = 0; I < Rules->Count(); ++I)
    if (Rules->Items(I)->PropName() == PropName)
      return Rules->Items(I);
  return nullptr;
}

inline void SetRule(TTestRecordList& Records, const std::string& PropName, TRestrictionType Type) {
  RuleOf(Records, PropName)->SetRestrictionType(Type);
}

} // namespace velmora::test
