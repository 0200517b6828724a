#pragma once

#include "platform/classes/object.h"

#include <initializer_list>
#include <string_view>

namespace velmora {

// Registers each class, and each of its ancestors not yet registered, under its class name.
void RegisterClasses(std::initializer_list<TClass> Classes);
// By name ignoring case; none when unknown.
TClass GetClass(std::string_view ClassName);
// As GetClass, but an unknown name raises EClassNotFound "ｸﾗｽ %s が見つかりません".
TClass FindClass(std::string_view ClassName);
// Forgets every registration (tests start from a clean registry).
void UnregisterAllClasses();

} // namespace velmora
