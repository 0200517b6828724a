/*
 * Resolves a name to a component through one replaceable function pointer, which starts out as a
 * search of the registered forms. Forms enter and leave that search through AddScreenForm and
 * RemoveScreenForm.
 */
#include "platform/classes/lookup.h"

#include "platform/classes/component.h"
#include "platform/core/text.h"

#include <algorithm>
#include <vector>

namespace velmora {

namespace {

// A null lookup may be installed; FindGlobalComponent then answers none.
TFindGlobalComponent& InstalledLookup() {
  static TFindGlobalComponent Lookup = &FindFormComponent;
  return Lookup;
}

std::vector<TComponent*>& ScreenForms() {
  static std::vector<TComponent*> Forms;
  return Forms;
}

} // namespace

TComponent* FindGlobalComponent(std::string_view Name) {
  TFindGlobalComponent Lookup = InstalledLookup();
  return Lookup ? Lookup(Name) : nullptr;
}

TFindGlobalComponent SetFindGlobalComponent(TFindGlobalComponent Lookup) {
  TFindGlobalComponent Previous = InstalledLookup();
  InstalledLookup() = Lookup;
  return Previous;
}

// Ignores case and returns the first match in registration order, so of two forms with one name
// the earlier wins.
TComponent* FindFormComponent(std::string_view Name) {
  if (Name.empty())
    return nullptr;
  for (TComponent* Form : ScreenForms())
    if (SameText(Form->Name(), Name))
      return Form;
  return nullptr;
}

void AddScreenForm(TComponent* Form) {
  // A null or already listed form is ignored, so one RemoveScreenForm undoes repeated adds.
  auto& Forms = ScreenForms();
  if (Form && std::find(Forms.begin(), Forms.end(), Form) == Forms.end())
    Forms.push_back(Form);
}

void RemoveScreenForm(TComponent* Form) {
  auto& Forms = ScreenForms();
  Forms.erase(std::remove(Forms.begin(), Forms.end(), Form), Forms.end());
}

} // namespace velmora
