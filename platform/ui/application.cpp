/*
 * Drives a run of the program around its main form. Run shows that form and hands control to the
 * screen's loop; closing it comes back through Terminate, after which Run frees what the
 * application owns. FTerminated concerns one loop and is reset by Run, while FEnding lasts until
 * BeginProgram or the main form's removal clears it.
 */
#include "platform/ui/application.h"

#include "platform/core/desktop.h"
#include "platform/ui/form.h"
#include "platform/ui/screen.h"

#include <filesystem>
#include <system_error>

namespace velmora {

const TClassInfo& TApplication::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TApplication, TComponent>("TApplication").Build();
  return Info;
}

TApplication::TApplication(TComponent* Owner) : TComponent(Owner) {}

namespace {

TApplication* MakeApplication() {
  // Lives as long as the program and is never freed: forms may still be going at exit.
  return new TApplication(nullptr);
}

} // namespace

TApplication* const Application = MakeApplication();

void TApplication::Initialize() {
  if (!FExeName.empty())
    return;
  // The error-code form reports a failed read instead of throwing; the path then stays empty, and
  // so does a title derived from it.
  std::error_code Error;
  const std::filesystem::path Path = std::filesystem::read_symlink("/proc/self/exe", Error);
  if (!Error)
    FExeName = Path.string();
}

void TApplication::BeginProgram() {
  FEnding = false;
  FExitCode = 0;
}

void TApplication::SetMainForm(TCustomForm* Form) {
  FMainForm = Form;
  Form->FreeNotification(this);
}

void TApplication::Run() {
  if (!FMainForm)
    return;
  FTerminated = false;
  if (!FEnding) {
    FMainForm->Show();
    // An OnShow handler may already have closed the form, which sets FTerminated.
    if (!FTerminated)
      Screen().RunMainLoop(*FMainForm);
  }
  FTerminated = true;
  DestroyComponents();
}

void TApplication::Terminate() {
  if (FTerminated)
    return;
  FTerminated = true;
  Screen().EndMainLoop();
}

void TApplication::EndProgram() {
  FEnding = true;
  // Closing a form only ends its run; each run returns once the runs inside it have.
  const std::vector<TCustomForm*> Modal = FModalForms;
  // A copy is walked because ShowModal erases each finished form from the list.
  for (auto Form = Modal.rbegin(); Form != Modal.rend(); ++Form)
    (*Form)->Close();
  if (FMainForm)
    FMainForm->Close();
}

std::string TApplication::Title() const {
  if (!FTitle.empty())
    return FTitle;
  // "/opt/MyTool.bin" gives "MyTool.bin", then "MyTool", then "Mytool".
  std::string Name = std::filesystem::path(FExeName).filename().string();
  Name = Name.substr(0, Name.find('.'));
  for (std::size_t I = 1; I < Name.size(); ++I)
    if (Name[I] >= 'A' && Name[I] <= 'Z')
      Name[I] = static_cast<char>(Name[I] - 'A' + 'a');
  return Name;
}

void TApplication::HandleException(const std::exception& E) {
  Desktop().ShowError(E.what());
}

void TApplication::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == TOperation::opRemove && AComponent == FMainForm) {
    FMainForm = nullptr;
    FEnding = false;
  }
}

} // namespace velmora
