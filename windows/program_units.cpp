#include "windows/program_units.h"

#include "explorer/ObjectExplorer.h"
#include "framework/DataCmpo.h"
#include "library/Velmora1.h"
#include "platform/core/convert.h"
#include "platform/ui/ui_classes.h"
#include "window_units.h"

namespace velmora {

void InitializeProgramUnits() {
  InitFormatSettings();
  InitializeDataCmpo();
  InitializeVelmora1();
  RegisterUiClasses();
  RegisterObjInspectClasses();
  RegisterWindowUnits();
}

void FinalizeProgramUnits() {
  FinalizeDataCmpo();
}

} // namespace velmora
