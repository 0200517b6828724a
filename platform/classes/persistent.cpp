/*
 * Supplies the base of assignment between objects, where a pair of classes that neither side
 * handles ends in EAssignError.
 */
#include "platform/classes/persistent.h"

#include "platform/classes/messages.h"
#include "platform/core/exceptions.h"
#include "platform/core/format.h"

namespace velmora {

const TClassInfo& TPersistent::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TPersistent, TObject>("TPersistent").Build();
  return Info;
}

void TPersistent::Assign(TPersistent* Source) {
  if (!Source)
    throw EAssignError(Format(classes_messages::SAssignError, {"nil", ClassName()}));
  // The roles swap here: the source's class may know how to fill this object when this class does
  // not.
  Source->AssignTo(this);
}

void TPersistent::DefineProperties(TFiler&) {}

void TPersistent::AssignTo(TPersistent* Dest) {
  throw EAssignError(Format(classes_messages::SAssignError, {ClassName(), Dest->ClassName()}));
}

} // namespace velmora
