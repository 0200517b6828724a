#include "platform/qt/screen.h"

#include "platform/qt/font.h"

#include <utility>

namespace velmora {

TQtScreen::TQtScreen(int& Argc, char** Argv, std::string Title)
    : FApplication(Argc, Argv), FFontStandIn(InstallFormFontFallback()), FDesktop(std::move(Title)),
      FInstalled(FDesktop) {
  QApplication::setFont(ScreenFont(QString::fromUtf8(FormFontFamily), -FormFontPixels));
}

} // namespace velmora
