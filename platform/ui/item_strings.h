#pragma once

// The item list of a list box, a combo box or a memo: a string list with objects that tells the
// control holding it of every change, once per update when changes are batched.

#include "platform/classes/strings.h"
#include "platform/ui/peer.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class TItemStrings : public TStrings {
  VELMORA_CLASS(TItemStrings)
public:
  // The form in which the list holds a text it is given.
  using THeldForm = std::string (*)(std::string_view Text);

  // Changed gets ItemInserted, ItemDeleted, ItemChanged or ItemsReset notices. With a HeldForm
  // every text the list takes is held in that form; without one, as it is given.
  explicit TItemStrings(std::function<void(const TPeerNotice&)> Changed,
                        THeldForm HeldForm = nullptr);

  int Count() const override { return static_cast<int>(FItems.size()); }
  const std::string& Strings(int Index) const override;
  void SetStrings(int Index, const std::string& Text) override;
  TObject* Objects(int Index) const override;
  void SetObjects(int Index, TObject* Object) override;
  // Sorted lists put a new item at its place by text, ignoring case, after the equal ones.
  int AddObject(std::string Text, TObject* Object) override;
  // A sorted list refuses a place chosen by the caller (EListError).
  void InsertObject(int Index, std::string Text, TObject* Object) override;
  void Delete(int Index) override;
  void Clear() override;
  void Assign(TPersistent* Source) override; // one ItemsReset

  // Changes between these are announced once, as ItemsReset, by the outermost EndUpdate.
  void BeginUpdate();
  void EndUpdate();
  bool Updating() const { return FUpdateCount > 0; }

  bool Sorted() const { return FSorted; }
  // Sorting the list now, ignoring case (stable for equal texts).
  void SetSorted(bool Value);

private:
  struct TItem {
    std::string Text;
    TObject* Object = nullptr;
  };
  void CheckIndex(int Index) const;
  std::string Held(std::string Text) const;
  void Announce(TPeerChange What, int Index);

  std::vector<TItem> FItems;
  std::function<void(const TPeerNotice&)> FChanged;
  THeldForm FHeldForm;
  int FUpdateCount = 0;
  bool FChangedInUpdate = false;
  bool FSorted = false;
};

} // namespace velmora
