/*
 * Keeps a list of texts with object pointers, optionally sorted, and reports its changes through a
 * callback. New texts first pass through Held, so comparing and sorting work on the form that is
 * stored. The changing methods end in Announce, which calls back at once or, during an update,
 * sets a flag that the outermost EndUpdate turns into one ItemsReset.
 */
#include "platform/ui/item_strings.h"

#include "platform/classes/messages.h"
#include "platform/core/exceptions.h"
#include "platform/core/format.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace velmora {

namespace {

constexpr const char* SSortedListError = "ｿｰﾄされたﾘｽﾄでは操作できません";

char LowerAscii(char C) {
  return C >= 'A' && C <= 'Z' ? static_cast<char>(C - 'A' + 'a') : C;
}

// Texts ordered ignoring the case of ASCII letters, as names compare everywhere.
bool LessIgnoringCase(const std::string& A, const std::string& B) {
  // Compared as unsigned bytes, so bytes from 0x80 up sort after ASCII even where char is signed.
  return std::lexicographical_compare(A.begin(), A.end(), B.begin(), B.end(), [](char X, char Y) {
    return static_cast<unsigned char>(LowerAscii(X)) < static_cast<unsigned char>(LowerAscii(Y));
  });
}

} // namespace

const TClassInfo& TItemStrings::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TItemStrings, TStrings>("TItemStrings").Build();
  return Info;
}

TItemStrings::TItemStrings(std::function<void(const TPeerNotice&)> Changed, THeldForm HeldForm)
    : FChanged(std::move(Changed)), FHeldForm(HeldForm) {}

// Without a conversion function the text is stored as it came.
std::string TItemStrings::Held(std::string Text) const {
  return FHeldForm ? FHeldForm(Text) : std::move(Text);
}

void TItemStrings::CheckIndex(int Index) const {
  if (Index < 0 || Index >= Count())
    throw EListError(Format(classes_messages::SListIndexError, {Index}));
}

void TItemStrings::Announce(TPeerChange What, int Index) {
  if (FUpdateCount > 0) {
    FChangedInUpdate = true;
    return;
  }
  // An empty std::function would throw when called, so a list without a listener is checked for
  // here.
  if (FChanged)
    FChanged({What, Index});
}

const std::string& TItemStrings::Strings(int Index) const {
  CheckIndex(Index);
  return FItems[static_cast<std::size_t>(Index)].Text;
}

void TItemStrings::SetStrings(int Index, const std::string& Text) {
  CheckIndex(Index);
  std::string& Item = FItems[static_cast<std::size_t>(Index)].Text;
  // Converted before the comparison: a text whose held form equals the stored one sends no notice.
  std::string HeldText = Held(Text);
  if (Item == HeldText)
    return;
  Item = std::move(HeldText);
  Announce(TPeerChange::ItemChanged, Index);
}

TObject* TItemStrings::Objects(int Index) const {
  CheckIndex(Index);
  return FItems[static_cast<std::size_t>(Index)].Object;
}

void TItemStrings::SetObjects(int Index, TObject* Object) {
  CheckIndex(Index);
  TObject*& Item = FItems[static_cast<std::size_t>(Index)].Object;
  if (Item == Object)
    return;
  Item = Object;
  Announce(TPeerChange::ItemChanged, Index);
}

int TItemStrings::AddObject(std::string Text, TObject* Object) {
  Text = Held(std::move(Text));
  if (!FSorted) {
    const int Index = Count();
    FItems.push_back({std::move(Text), Object});
    Announce(TPeerChange::ItemInserted, Index);
    return Index;
  }
  // After the equal texts already there, so equal items keep the order they came in.
  const auto Place = std::upper_bound(
      FItems.begin(), FItems.end(), Text,
      [](const std::string& Key, const TItem& Item) { return LessIgnoringCase(Key, Item.Text); });
  // Taken before the insert, which invalidates Place. With "Apple" and "pear" in a sorted list,
  // adding "APPLE" gives index 1.
  const int Index = static_cast<int>(Place - FItems.begin());
  FItems.insert(Place, {std::move(Text), Object});
  Announce(TPeerChange::ItemInserted, Index);
  return Index;
}

void TItemStrings::InsertObject(int Index, std::string Text, TObject* Object) {
  if (FSorted)
    throw EListError(SSortedListError);
  // Index may equal Count(), which appends; CheckIndex would refuse that.
  if (Index < 0 || Index > Count())
    throw EListError(Format(classes_messages::SListIndexError, {Index}));
  FItems.insert(FItems.begin() + Index, {Held(std::move(Text)), Object});
  Announce(TPeerChange::ItemInserted, Index);
}

void TItemStrings::Delete(int Index) {
  CheckIndex(Index);
  // The item is gone before the notice, so the listener gets the index it used to have.
  FItems.erase(FItems.begin() + Index);
  Announce(TPeerChange::ItemDeleted, Index);
}

void TItemStrings::Clear() {
  if (FItems.empty())
    return;
  FItems.clear();
  Announce(TPeerChange::ItemsReset, -1);
}

void TItemStrings::Assign(TPersistent* Source) {
  if (Source == this)
    return;
  if (!Source || !Source->Is<TStrings>()) {
    TStrings::Assign(Source);
    return;
  }
  const auto& From = *static_cast<TStrings*>(Source);
  // Collected apart from FItems, so an exception while reading the source leaves the old items in
  // place.
  std::vector<TItem> Items;
  Items.reserve(static_cast<std::size_t>(From.Count()));
  for (int I = 0; I < From.Count(); ++I)
    Items.push_back({Held(From.Strings(I)), From.Objects(I)});
  FItems = std::move(Items);
  if (FSorted)
    std::stable_sort(FItems.begin(), FItems.end(), [](const TItem& A, const TItem& B) {
      return LessIgnoringCase(A.Text, B.Text);
    });
  Announce(TPeerChange::ItemsReset, -1);
}

void TItemStrings::BeginUpdate() {
  ++FUpdateCount;
}

void TItemStrings::EndUpdate() {
  if (FUpdateCount == 0)
    return;
  if (--FUpdateCount > 0 || !FChangedInUpdate)
    return;
  FChangedInUpdate = false;
  // The count is 0 by now, so Announce calls back instead of setting the flag again. The index is
  // -1 because no single item is meant.
  Announce(TPeerChange::ItemsReset, -1);
}

// Switching sorting off keeps the present order and sends no notice. Switching it on sorts stably:
// "b", "A", "a" becomes "A", "a", "b".
void TItemStrings::SetSorted(bool Value) {
  if (Value == FSorted)
    return;
  FSorted = Value;
  if (!FSorted)
    return;
  std::stable_sort(FItems.begin(), FItems.end(),
                   [](const TItem& A, const TItem& B) { return LessIgnoringCase(A.Text, B.Text); });
  Announce(TPeerChange::ItemsReset, -1);
}

} // namespace velmora
