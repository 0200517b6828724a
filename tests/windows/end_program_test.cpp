#include "unit1_fixture.h"

#include "platform/ui/list_controls.h"
#include "platform/ui/standard_controls.h"
#include "windows/Unit2.h"
#include "windows/Unit2_1.h"

#include <cstddef>

namespace velmora {
namespace {

// A request to end while the book editor is open over the stack-room window closes both as
// their close boxes would (the new book is not kept), ends the main loop, and writes nothing; a
// window opened after it closes as it opens.
TEST_F(Unit1Test, ARequestToEndClosesTheNestedWindowsAndEndsTheProgramWritingNothing) {
  SaveLibrary([] { AddCabinet("書架A"); });
  const TFolderContents Before = Contents();
  RunProgram([this](TForm1& Form) {
    Desk.OnModal<TForm2>([this](TForm2& Room) {
      Room.CabinetListBox->UserSelect(0);
      Desk.OnModal<TForm2_1>([&Room](TForm2_1& Editor) {
        Editor.Edit2->SetText("書きかけ");
        Application->EndProgram();
        EXPECT_EQ(Editor.ModalResult(), mrCancel);
        EXPECT_EQ(Room.ModalResult(), mrCancel);
      });
      Room.NewBookBtn->Click();
      EXPECT_EQ(LibraryRoot->StackRoom()->Components(0)->ComponentCount(), 0);
    });
    const int Components = Form.ComponentCount();
    Form.StackRoomBtn->Click();
    EXPECT_TRUE(Application->Terminated());
    EXPECT_EQ(Form.ComponentCount(), Components);

    const std::size_t Runs = Desk.ModalRuns().size();
    Form.VisitorBtn->Click();
    EXPECT_EQ(Desk.ModalRuns().size(), Runs);
  });
  EXPECT_EQ(Desk.ModalRuns(), (std::vector<std::string>{"TForm2", "TForm2_1"}));
  EXPECT_TRUE(Desk.Entries().empty());
  EXPECT_EQ(Application->ExitCode(), 0);
  EXPECT_FALSE(Application->Ending());
  EXPECT_EQ(LibraryRoot, nullptr);
  EXPECT_EQ(Contents(), Before);
}

// A request that comes before the main loop (while a start-up box is up) ends the program as
// the loop would begin: the main window never runs, and the run ends with status 0.
TEST_F(Unit1Test, ARequestToEndBeforeTheMainLoopEndsTheProgramAsItBegins) {
  Start();
  Application->EndProgram();
  Application->Run();
  EXPECT_EQ(Application->ComponentCount(), 0);
  EXPECT_EQ(Application->ExitCode(), 0);
  EXPECT_EQ(LibraryRoot, nullptr);
}

} // namespace
} // namespace velmora
