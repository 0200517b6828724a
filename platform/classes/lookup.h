#pragma once

#include <string_view>

namespace velmora {

class TComponent;

// The replaceable global component lookup: a name to a component, or none.
using TFindGlobalComponent = TComponent* (*)(std::string_view Name);

// Calls the installed lookup.
TComponent* FindGlobalComponent(std::string_view Name);
// Installs a lookup and returns the one it replaces.
TFindGlobalComponent SetFindGlobalComponent(TFindGlobalComponent Lookup);
// The platform's own lookup: the application's forms by name; none while there are none.
TComponent* FindFormComponent(std::string_view Name);

// Where the forms register themselves for FindFormComponent.
void AddScreenForm(TComponent* Form);
void RemoveScreenForm(TComponent* Form);

} // namespace velmora
