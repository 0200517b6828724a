#pragma once

// A form that holds an Object Explorer component, as the main window does, with a button and
// handlers of its own.

#include "explorer/ObjectExplorer.h"
#include "platform/ui/form.h"

namespace velmora {
class TButton;
}

namespace velmora::test {

class THostForm : public TForm {
  VELMORA_CLASS(THostForm)
public:
  explicit THostForm(TComponent* AOwner);

  TButton* Button1 = nullptr;
  TObjInspect* ObjInspect1 = nullptr;

  void FormCreate(TObject* Sender);
  void Button1Click(TObject* Sender);

  // The explorer window as it stood when OnCreate ran.
  TInspectForm* WindowAtCreate = nullptr;
};

void RegisterHostFormClasses();

} // namespace velmora::test
