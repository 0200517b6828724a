/*
 * Checks that classes registered by name can be found again, and that their metadata answers
 * questions about names, ancestry and casts. Three small component classes each build one static
 * TClassInfo, whose address stands for the class in registrations, lookups and comparisons. The
 * registry outlives a single test, so the registry tests share a fixture that empties it before
 * and after each one. The metadata and cast tests register nothing.
 */
#include "platform/classes/component.h"
#include "platform/classes/registry.h"
#include "platform/classes/strings.h"
#include "platform/core/exceptions.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

class TShelf : public TComponent {
  VELMORA_CLASS(TShelf)
public:
  using TComponent::TComponent;
};

const TClassInfo& TShelf::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TShelf, TComponent>("TShelf").Build();
  return Info;
}

class TCorner : public TShelf {
  VELMORA_CLASS(TCorner)
public:
  using TShelf::TShelf;
};

const TClassInfo& TCorner::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TCorner, TShelf>("TCorner").Build();
  return Info;
}

// Another class that claims an existing name.
class TImpostor : public TComponent {
  VELMORA_CLASS(TImpostor)
public:
  using TComponent::TComponent;
};

const TClassInfo& TImpostor::StaticClassInfo() {
  // The template arguments name TImpostor but the text is "TShelf", so this is a separate class
  // record under the same name.
  static const TClassInfo Info = TClassBuilder<TImpostor, TComponent>("TShelf").Build();
  return Info;
}

class RegistryTest : public ::testing::Test {
protected:
  RegistryTest() { UnregisterAllClasses(); }
  ~RegistryTest() override { UnregisterAllClasses(); }
};

TEST_F(RegistryTest, RegisteringAClassRegistersItsAncestors) {
  RegisterClasses({&TCorner::StaticClassInfo()});
  for (const char* Name : {"TCorner", "TShelf", "TComponent", "TPersistent", "TObject"})
    EXPECT_NE(GetClass(Name), nullptr) << Name;
  EXPECT_EQ(GetClass("TShelf"), &TShelf::StaticClassInfo());
  RegisterClasses({&TShelf::StaticClassInfo()}); // again: nothing changes
  EXPECT_EQ(GetClass("TShelf"), &TShelf::StaticClassInfo());
}

TEST_F(RegistryTest, LooksNamesUpIgnoringCase) {
  RegisterClasses({&TShelf::StaticClassInfo(), &TStringList::StaticClassInfo()});
  EXPECT_EQ(GetClass("tshelf"), &TShelf::StaticClassInfo());
  EXPECT_EQ(FindClass("TSTRINGLIST"), &TStringList::StaticClassInfo());
}

TEST_F(RegistryTest, AnUnknownNameIsNoneOrClassNotFound) {
  EXPECT_EQ(GetClass("TShelf"), nullptr);
  try {
    // FindClass throws where GetClass returns null, and ADD_FAILURE is reached only if it does
    // not.
    FindClass("TMissing");
    ADD_FAILURE();
  } catch (const EClassNotFound& E) {
    EXPECT_EQ(E.Message(), "ｸﾗｽ TMissing が見つかりません");
  }
}

TEST_F(RegistryTest, RefusesASecondClassUnderATakenName) {
  RegisterClasses({&TShelf::StaticClassInfo()});
  // The name is already held by another record, so the registration throws, and the first holder
  // must still be the one found.
  EXPECT_THROW(RegisterClasses({&TImpostor::StaticClassInfo()}), EFilerError);
  EXPECT_EQ(GetClass("TShelf"), &TShelf::StaticClassInfo());
}

TEST_F(RegistryTest, ARegisteredClassConstructsComponentsByItsFactory) {
  RegisterClasses({&TCorner::StaticClassInfo()});
  TComponent Owner(nullptr);
  // The factory returns a TComponent pointer to a TCorner and lists the object in Owner as
  // component 0; the test does not delete it itself.
  TComponent* Made = FindClass("TCorner")->CreateComponent(&Owner);
  EXPECT_EQ(Made->ClassName(), "TCorner");
  EXPECT_EQ(Owner.Components(0), Made);
}

TEST(ClassMetadata, NamesAndInheritance) {
  TCorner Corner(nullptr);
  EXPECT_EQ(Corner.ClassName(), "TCorner");
  EXPECT_TRUE(Corner.InheritsFrom(&TShelf::StaticClassInfo()));
  EXPECT_TRUE(Corner.Is<TObject>());
  EXPECT_FALSE(Corner.InheritsFrom(&TStrings::StaticClassInfo()));
  EXPECT_FALSE(Corner.InheritsFrom(nullptr));
  EXPECT_FALSE(TShelf(nullptr).Is<TCorner>());
}

TEST(CheckedCast, PassesNoneAndTheRightClassAndRefusesTheWrongOne) {
  TCorner Corner(nullptr);
  TShelf Shelf(nullptr);
  EXPECT_EQ(As<TShelf>(&Corner), &Corner);
  // A null pointer passes through the cast without an exception.
  EXPECT_EQ(As<TShelf>(nullptr), nullptr);
  try {
    As<TCorner>(&Shelf);
    ADD_FAILURE();
  } catch (const EInvalidCast& E) {
    EXPECT_EQ(E.Message(), "不正な型キャストです");
  }
}

} // namespace
} // namespace velmora
