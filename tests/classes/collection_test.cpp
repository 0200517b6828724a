/*
 * Tests TCollection through a small item class with one text field: making items from the class
 * description given to the collection, index checks, removal, copying and refusal of wrong
 * classes. Labels reads the items back in order, so one comparison checks both content and order.
 */
#include "platform/classes/collection.h"
#include "platform/core/exceptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora {
namespace {

class TLabelItem : public TCollectionItem {
  VELMORA_CLASS(TLabelItem)
public:
  explicit TLabelItem(TCollection* Collection) : TCollectionItem(Collection) {}
  std::string Label;
  // Copies only between label items. Other sources, null included, go to the base method, which
  // raises EAssignError for the plain TPersistent tried below.
  void Assign(TPersistent* Source) override {
    if (Source && Source->Is<TLabelItem>()) {
      Label = static_cast<TLabelItem*>(Source)->Label;
      return;
    }
    TCollectionItem::Assign(Source);
  }
};

// The description is a function-local static, built on first use. Its address stands for the
// class, which the ClassType comparison below relies on.
const TClassInfo& TLabelItem::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TLabelItem, TCollectionItem>("TLabelItem").Build();
  return Info;
}

std::vector<std::string> Labels(const TCollection& Collection) {
  std::vector<std::string> Result;
  for (int I = 0; I < Collection.Count(); ++I)
    Result.push_back(As<TLabelItem>(Collection.Items(I))->Label);
  return Result;
}

TEST(Collection, AddMakesAnItemOfTheItemClass) {
  TCollection Collection(&TLabelItem::StaticClassInfo());
  TCollectionItem* First = Collection.Add();
  TCollectionItem* Second = Collection.Add();
  EXPECT_EQ(First->ClassType(), &TLabelItem::StaticClassInfo());
  EXPECT_EQ(Collection.Count(), 2);
  EXPECT_EQ(Collection.Items(1), Second);
  EXPECT_EQ(Second->Index(), 1);
  EXPECT_EQ(Second->Collection(), &Collection);
  EXPECT_THROW(Collection.Items(2), EListError);
  EXPECT_THROW(Collection.Items(-1), EListError);
}

TEST(Collection, DeleteClearAndFreeingAnItemKeepTheListRight) {
  TCollection Collection(&TLabelItem::StaticClassInfo());
  for (const char* Label : {"a", "b", "c", "d"})
    As<TLabelItem>(Collection.Add())->Label = Label;
  Collection.Delete(1);
  // After Delete(1) the list is a, c, d, so this frees a; the item must take itself out of the
  // collection.
  Collection.Items(0)->Free();
  EXPECT_EQ(Labels(Collection), (std::vector<std::string>{"c", "d"}));
  EXPECT_THROW(Collection.Delete(2), EListError);
  Collection.Clear();
  EXPECT_EQ(Collection.Count(), 0);
}

TEST(Collection, AssignClearsThenAddsAndAssignsOneItemPerSourceItem) {
  TCollection Source(&TLabelItem::StaticClassInfo());
  for (const char* Label : {"x", "y"})
    As<TLabelItem>(Source.Add())->Label = Label;
  TCollection Copy(&TLabelItem::StaticClassInfo());
  As<TLabelItem>(Copy.Add())->Label = "old";
  Copy.Assign(&Source);
  EXPECT_EQ(Labels(Copy), (std::vector<std::string>{"x", "y"}));
  EXPECT_NE(Copy.Items(0), Source.Items(0));
  // Clearing the target first would empty the source too when both are one object, so this case
  // must keep x and y.
  Copy.Assign(&Copy);
  EXPECT_EQ(Labels(Copy), (std::vector<std::string>{"x", "y"}));
}

TEST(Collection, AssignFromAnotherKindOfObjectRaisesTheAssignError) {
  TCollection Collection(&TLabelItem::StaticClassInfo());
  Collection.Add();
  TPersistent Other;
  EXPECT_THROW(Collection.Assign(&Other), EAssignError);
  EXPECT_THROW(Collection.Assign(nullptr), EAssignError);
  // The earlier item is still there: the source must be refused before the target is cleared.
  EXPECT_EQ(Collection.Count(), 1);
  // An item refuses what its class does not know.
  EXPECT_THROW(Collection.Items(0)->Assign(&Other), EAssignError);
}

TEST(Collection, RefusesAnItemClassThatIsNoCollectionItem) {
  EXPECT_THROW(TCollection{&TPersistent::StaticClassInfo()}, EInvalidCast);
  EXPECT_THROW(TCollection{nullptr}, EInvalidCast);
}

} // namespace
} // namespace velmora
