#pragma once

// The main window: loads the library at start-up, opens the four function windows, and frees
// the library when it goes.

#include "persistence/library_files.h"
#include "platform/ui/form.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class TButton;
class TFileListBox;
class TObjInspect;

class TForm1 : public TForm {
  VELMORA_CLASS(TForm1)
public:
  explicit TForm1(TComponent* AOwner);
  ~TForm1() override;

  TButton* StackRoomBtn = nullptr;
  TButton* VisitorBtn = nullptr;
  TButton* LendBtn = nullptr;
  TButton* ReturnBtn = nullptr;
  // Never shown: lists the cabinet files for the start-up load.
  TFileListBox* FileListBox1 = nullptr;
  // Opens the Object Explorer while the form is read; the start-up load hands it the library.
  TObjInspect* ObjInspect1 = nullptr;

  // The start-up load from the executable's directory, then the library into the explorer. The
  // program's files are installed for every window's Save. An error ends the load where it
  // happens; the dispatcher shows it and the window opens with what was read.
  void FormCreate(TObject* Sender);
  // Frees the library; nothing is written.
  void FormDestroy(TObject* Sender);
  void StackRoomBtnClick(TObject* Sender);
  void VisitorBtnClick(TObject* Sender);
  void LendBtnClick(TObject* Sender);
  void ReturnBtnClick(TObject* Sender);

private:
  // Holds the library's folder for this program. When it cannot (another program works on it),
  // the error box shows and the program ends with a failure: there is nothing to work on.
  bool HoldLibraryFolder();
  // Creates the window of that class owned by this one, shows it modally and frees it. A class
  // that is not registered (its unit is not in the program) opens nothing, and without a
  // library no window opens.
  void OpenWindow(std::string_view ClassName);
  // The cabinet files of Directory, as FileListBox1 lists them.
  std::vector<std::string> FileListBoxCabinetFiles(const std::string& Directory);

  std::unique_ptr<TLibraryFiles> FFiles;
};

// Registers the main window's class; the program's start-up and the tests call it.
void RegisterUnit1Classes();

} // namespace velmora
