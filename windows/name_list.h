#pragma once

// Fills a list box's or a combo box's entries with the names of the components a module owns.

#include "platform/classes/component.h"

#include <functional>
#include <string>

namespace velmora {

class TItemStrings;

using TNameOf = std::function<std::string(TComponent* Item)>;

// Empties Items, then adds the name of each component Module owns, in order; without a module
// the entries stay empty. Nothing is announced until the list is whole.
void FillWithNames(TItemStrings& Items, const TComponent* Module, const TNameOf& NameOf);

// The same for items of class TItem, named by one of their texts.
template <class TItem>
void FillWithNames(TItemStrings& Items, const TComponent* Module,
                   const std::string& (TItem::*Name)() const) {
  FillWithNames(Items, Module, [Name](TComponent* Item) { return (As<TItem>(Item)->*Name)(); });
}

} // namespace velmora
