#pragma once

#include "platform/qt/screen.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <ostream>

// Qt texts in test failures as text.
inline void PrintTo(const QString& Text, std::ostream* Out) {
  *Out << '"' << Text.toStdString() << '"';
}

namespace velmora::test {

// The one offscreen screen of the test program, made at first use.
TQtScreen& TestScreen();

// Runs Action on the next modal window once it is up, from inside its own event loop. A test
// whose modal window never appears fails after a few seconds.
void OnNextModal(std::function<void(QWidget& Modal)> Action);

// With VELMORA_QT_SHOTS naming a folder, saves a picture of the window there as Name.png, so a
// person can look at what the tests show.
void SaveShot(QWidget& Window, const QString& Name);

} // namespace velmora::test
