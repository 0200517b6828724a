#pragma once

#include "platform/classes/object.h"
#include "platform/core/desktop.h"
#include "platform/qt/control_peer.h"
#include "platform/qt/screen.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

// Qt texts in test failures as text.
inline void PrintTo(const QString& Text, std::ostream* Out) {
  *Out << '"' << Text.toStdString() << '"';
}

namespace velmora::test {

// The one offscreen screen of the test program, made at first use, with the ui classes
// registered.
TQtScreen& TestScreen();

// Runs Action on the next modal window once it is up, from inside its own event loop. A test
// whose modal window never appears fails after a few seconds.
void OnNextModal(std::function<void(QWidget& Modal)> Action);

// With VELMORA_QT_SHOTS naming a folder, saves a picture of the window there as Name.png, so a
// person can look at what the tests show.
void SaveShot(QWidget& Window, const QString& Name);

// Reads a form of class T, ownerless, with a recording desktop standing in while it reads, so
// that a read warning fails the test instead of waiting in a box on the screen.
template <class T> TOwned<T> ReadTestForm() {
  TestScreen();
  TRecordingDesktop Warnings;
  TOwned<T> Form;
  {
    TDesktopScope Quiet(Warnings);
    Form.reset(new T(nullptr));
  }
  for (const auto& Warning : Warnings.Entries())
    ADD_FAILURE() << "reading the form: " << Warning.Text;
  return Form;
}

// The widget that shows Control, cast to W; none before the control's form was shown.
template <class W = QWidget> W* WidgetOf(const TControl& Control) {
  auto* Peer = dynamic_cast<TQtControlPeer*>(Control.Peer());
  return Peer ? qobject_cast<W*>(Peer->Widget()) : nullptr;
}

} // namespace velmora::test
