/*
 * Implements a form that binds its fields and handlers by name and loads its layout in the
 * constructor, as a host for the explorer in tests.
 */
#include "host_form.h"

#include "host_form.form.h"
#include "platform/classes/registry.h"
#include "platform/ui/standard_controls.h"

namespace velmora::test {

const TClassInfo& THostForm::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<THostForm, TForm>("THostForm")
                                     .Field("Button1", &THostForm::Button1)
                                     .Field("ObjInspect1", &THostForm::ObjInspect1)
                                     .Method("FormCreate", &THostForm::FormCreate)
                                     .Method("Button1Click", &THostForm::Button1Click)
                                     .Build();
  return Info;
}

THostForm::THostForm(TComponent* AOwner) : TForm(AOwner) {
  ReadForm(FormResource_THostForm());
}

// ObjInspect1 must be set by the time this runs. The window is recorded so that a test can prove
// it already existed when OnCreate fired.
void THostForm::FormCreate(TObject*) {
  WindowAtCreate = ObjInspect1->InspectForm();
}

void THostForm::Button1Click(TObject*) {}

void RegisterHostFormClasses() {
  RegisterClasses({ClassOf<THostForm>()});
}

} // namespace velmora::test
