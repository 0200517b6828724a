#pragma once

// The Object Explorer's property lines: one line per published property of a component, its
// name and its current value as text, read through the type information and changing nothing.

#include "platform/classes/typinfo.h"

#include <string>

namespace velmora {

class TComponent;
class TStrings;

// The text of the value of PropInfo in Instance, by the kind of the property's type: integers
// in decimal, a character as itself, enumeration and set values by their names, floats (dates
// as their day number, currency as its amount) through FloatToStr, strings unchanged, a
// component by its name and another class by "(TypeName)", an event by its handler's name;
// "Unknown" for the other kinds.
std::string PropertyValueText(TComponent* Instance, const TPropInfo* PropInfo);

// Adds " Name : value" to Lines for every published property of Instance's class, in
// declaration order. Each line is added as soon as it is made, so when a getter raises, the
// lines before it stay and the error goes on to the caller.
void AddPropertyLines(TComponent* Instance, TStrings& Lines);

} // namespace velmora
