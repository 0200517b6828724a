/*
 * Keeps one process-wide table from class name to metadata, ignoring case. RegisterClasses fills
 * it, and GetClass and FindClass read it, differing only in how they treat an unknown name.
 */
#include "platform/classes/registry.h"

#include "platform/classes/messages.h"
#include "platform/classes/typinfo.h"
#include "platform/core/exceptions.h"
#include "platform/core/format.h"
#include "platform/core/text.h"

#include <string>
#include <unordered_map>

namespace velmora {

namespace {

using TRegistry =
    std::unordered_map<std::string, TClass, CaseInsensitiveHash, CaseInsensitiveEqual>;

TRegistry& Registry() {
  static TRegistry Classes;
  return Classes;
}

} // namespace

void RegisterClasses(std::initializer_list<TClass> Classes) {
  for (TClass Class : Classes) {
    // The walk goes up to the root even past ancestors already registered.
    for (TClass Each = Class; Each; Each = Each->Parent) {
      // An existing entry is kept, so registering the same class again is harmless; only different
      // metadata under an equal name raises. Entries added before the raise stay.
      const auto [Entry, Added] = Registry().try_emplace(Each->ClassName, Each);
      if (!Added && Entry->second != Each)
        throw EFilerError(Format(classes_messages::SDuplicateClass, {Each->ClassName}));
    }
  }
}

TClass GetClass(std::string_view ClassName) {
  const auto It = Registry().find(ClassName);
  return It == Registry().end() ? nullptr : It->second;
}

TClass FindClass(std::string_view ClassName) {
  TClass Class = GetClass(ClassName);
  if (!Class)
    throw EClassNotFound(Format(classes_messages::SClassNotFound, {ClassName}));
  return Class;
}

void UnregisterAllClasses() {
  Registry().clear();
}

} // namespace velmora
