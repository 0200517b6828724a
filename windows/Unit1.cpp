/*
 * Loads the library when the form is created and opens the other windows from its buttons.
 * FormCreate makes the TLibraryFiles, publishes it through SetProgramFiles, holds the folder and
 * then loads; FormDestroy discards the tree and withdraws the published pointer. The button
 * handlers share OpenWindow, which looks the window's class up by name.
 */
#include "windows/Unit1.h"

#include "Unit1.form.h"
#include "explorer/ObjectExplorer.h"
#include "framework/DataCmpo.h"
#include "library/Velmora1.h"
#include "persistence/program_files.h"
#include "platform/classes/registry.h"
#include "platform/classes/typinfo_impl.h"
#include "platform/core/files.h"
#include "platform/ui/application.h"
#include "platform/ui/list_controls.h"
#include "platform/ui/standard_controls.h"

#include <cstdlib>

namespace velmora {

const TClassInfo& TForm1::StaticClassInfo() {
  // Built once, on the first call. The names are plain text tied to members, so renaming a member
  // does not change the name under which it is found.
  static const TClassInfo Info = TClassBuilder<TForm1, TForm>("TForm1")
                                     .Field("StackRoomBtn", &TForm1::StackRoomBtn)
                                     .Field("VisitorBtn", &TForm1::VisitorBtn)
                                     .Field("LendBtn", &TForm1::LendBtn)
                                     .Field("ReturnBtn", &TForm1::ReturnBtn)
                                     .Field("FileListBox1", &TForm1::FileListBox1)
                                     .Field("ObjInspect1", &TForm1::ObjInspect1)
                                     .Method("FormCreate", &TForm1::FormCreate)
                                     .Method("FormDestroy", &TForm1::FormDestroy)
                                     .Method("StackRoomBtnClick", &TForm1::StackRoomBtnClick)
                                     .Method("VisitorBtnClick", &TForm1::VisitorBtnClick)
                                     .Method("LendBtnClick", &TForm1::LendBtnClick)
                                     .Method("ReturnBtnClick", &TForm1::ReturnBtnClick)
                                     .Build();
  return Info;
}

TForm1::TForm1(TComponent* AOwner) : TForm(AOwner) {
  ReadForm(FormResource_TForm1());
}

TForm1::~TForm1() = default;

void TForm1::FormCreate(TObject*) {
  FFiles = std::make_unique<TLibraryFiles>(ExtractFilePath(Application->ExeName()));
  SetProgramFiles(FFiles.get());
  // Without the folder nothing is loaded and the inspector gets no root; OpenWindow copes with the
  // missing library.
  if (!HoldLibraryFolder())
    return;
  // The callback lets FileListBox1 settle which cabinet files there are: Load gets the names the
  // list box holds for the directory, in its order.
  FFiles->Load(TFreshStart::WriteRootFile,
               [this](const std::string& Directory) { return FileListBoxCabinetFiles(Directory); });
  ObjInspect1->SetRoot(LibraryRoot);
}

bool TForm1::HoldLibraryFolder() {
  // Caught here so that the program also ends with a failing exit code. EndProgram comes back to
  // this code, so the caller has to stop on false.
  try {
    FFiles->HoldFolder();
    return true;
  } catch (const Exception& E) {
    Application->HandleException(E);
    Application->SetExitCode(EXIT_FAILURE);
    Application->EndProgram();
    return false;
  }
}

std::vector<std::string> TForm1::FileListBoxCabinetFiles(const std::string& Directory) {
  FileListBox1->ApplyFilePath(Directory);
  std::vector<std::string> FileNames;
  const TStrings& Items = *FileListBox1->Items();
  FileNames.reserve(Items.Count());
  for (int I = 0; I < Items.Count(); ++I)
    FileNames.push_back(Items.Strings(I));
  return FileNames;
}

void TForm1::FormDestroy(TObject*) {
  // LibraryRoot is already null when Discard starts, so code that runs during the discard cannot
  // reach the dying tree through it.
  TDataComponent::Discard(std::exchange(LibraryRoot, nullptr));
  // Withdraws the pointer only if it is still this form's; another one published since then stays.
  if (ProgramFiles() == FFiles.get())
    SetProgramFiles(nullptr);
}

void TForm1::StackRoomBtnClick(TObject*) {
  OpenWindow("TForm2");
}
void TForm1::VisitorBtnClick(TObject*) {
  OpenWindow("TForm3");
}
void TForm1::LendBtnClick(TObject*) {
  OpenWindow("TForm4");
}
void TForm1::ReturnBtnClick(TObject*) {
  OpenWindow("TForm5");
}

void TForm1::OpenWindow(std::string_view ClassName) {
  // A start-up that ended before the library was made leaves the windows nothing to work on.
  if (!LibraryRoot)
    return;
  const TClass Class = GetClass(ClassName);
  // An unknown name, a class that cannot create components or one that is not a form opens
  // nothing. The InheritsFrom test is also what makes the static_cast below valid.
  if (!Class || !Class->CreateComponent || !Class->InheritsFrom(ClassOf<TCustomForm>()))
    return;
  // Each call makes a new window, which TOwned holds until ShowModal has returned.
  TOwned<TCustomForm> Window(static_cast<TCustomForm*>(Class->CreateComponent(this)));
  Window->ShowModal();
}

// Registers TForm1 alone; OpenWindow depends on the classes of the other windows being registered
// as well.
void RegisterUnit1Classes() {
  RegisterClasses({ClassOf<TForm1>()});
}

} // namespace velmora
