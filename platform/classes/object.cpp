/*
 * Gives the root class its metadata, answers class questions through the virtual ClassType(), and
 * frees objects in two steps.
 */
#include "platform/classes/object.h"

#include "platform/classes/messages.h"
#include "platform/classes/typinfo.h"
#include "platform/core/exceptions.h"

namespace velmora {

const TClassInfo& TObject::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TObject, void>("TObject").Build();
  return Info;
}

std::string_view TObject::ClassName() const {
  return ClassType()->ClassName;
}

bool TObject::InheritsFrom(TClass Class) const {
  return ClassType()->InheritsFrom(Class);
}

void TObject::Free() {
  // Runs while the object still has its full dynamic type, so overridden steps are reached.
  Destroy();
  delete this;
}

void RaiseInvalidCast() {
  throw EInvalidCast(classes_messages::SInvalidCast);
}

} // namespace velmora
