#pragma once

#include "platform/core/desktop.h"
#include "platform/qt/desktop.h"

#include <QApplication>
#include <QString>
#include <string>

namespace velmora {

// The screen of a running program: Qt's application object with the form font (and its stand-in
// where the form family is missing) as every widget's font, and the Qt desktop installed for the
// screen's life. One per program, made in main() before any form.
class TQtScreen {
public:
  TQtScreen(int& Argc, char** Argv, std::string Title);
  TQtScreen(const TQtScreen&) = delete;
  TQtScreen& operator=(const TQtScreen&) = delete;

  TQtDesktop& Desktop() { return FDesktop; }
  // The family standing in for the form family; empty when none had to.
  const QString& FontStandIn() const { return FFontStandIn; }

private:
  QApplication FApplication;
  QString FFontStandIn;
  TQtDesktop FDesktop;
  TDesktopScope FInstalled;
};

} // namespace velmora
