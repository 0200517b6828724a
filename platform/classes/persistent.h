#pragma once

#include "platform/classes/typinfo.h"

namespace velmora {

class TFiler;

class TPersistent : public TObject {
  VELMORA_CLASS(TPersistent)
public:
  // Copies Source into this object; an unsupported source raises EAssignError.
  virtual void Assign(TPersistent* Source);
  // The object's own stored values beyond its published properties (a string list's lines).
  virtual void DefineProperties(TFiler& Filer);

protected:
  // Assign's fallback: lets the source copy itself into Dest; raises EAssignError by default.
  virtual void AssignTo(TPersistent* Dest);
};

} // namespace velmora
