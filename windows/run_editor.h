#pragma once

// Runs an object's editor window: created, handed the object, shown modally and freed.

#include "framework/DataCmpo.h"
#include "platform/classes/object.h"
#include "platform/ui/form.h"

#include <functional>

namespace velmora {

// A new editor of class TEditor, owned by Owner, is handed Item (HandOver), shown modally, and
// freed once Outcome has heard its modal result. The editor is freed whatever happens, and
// explicitly, so that an error its freeing raises is passed on like any other.
template <class TEditor, class TItem>
void RunEditor(TComponent* Owner, TItem* Item, void (TEditor::*HandOver)(TItem*),
               const std::function<void(TModalResult)>& Outcome = {}) {
  TOwned<TEditor> Editor(new TEditor(Owner));
  try {
    ((*Editor).*HandOver)(Item);
    const TModalResult Result = Editor->ShowModal();
    if (Outcome)
      Outcome(Result);
  } catch (...) {
    FreeNow(Editor);
    throw;
  }
  FreeNow(Editor);
}

// Registers the new Item through its editor (as RunEditor): unless the editor ends with mrOk
// the item is discarded while the editor still stands; then Refill shows the outcome. Whatever
// raises on the way leaves no new item behind: it is discarded, once, and the error passed on.
template <class TEditor, class TItem>
void RunNewObjectEditor(TComponent* Owner, TItem* Item, void (TEditor::*HandOver)(TItem*),
                        const std::function<void()>& Refill) {
  bool Discarded = false;
  try {
    RunEditor(Owner, Item, HandOver, [&](TModalResult Result) {
      if (Result != mrOk) {
        Discarded = true;
        TDataComponent::Discard(Item);
      }
    });
    Refill();
  } catch (...) {
    if (!Discarded)
      TDataComponent::Discard(Item);
    throw;
  }
}

} // namespace velmora
