#include "windows/name_list.h"

#include "platform/ui/item_strings.h"

namespace velmora {

void FillWithNames(TItemStrings& Items, const TComponent* Module, const TNameOf& NameOf) {
  Items.BeginUpdate();
  Items.Clear();
  if (Module)
    for (int I = 0; I < Module->ComponentCount(); ++I)
      Items.Add(NameOf(Module->Components(I)));
  Items.EndUpdate();
}

} // namespace velmora
