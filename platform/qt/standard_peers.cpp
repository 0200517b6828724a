// Peers of buttons, labels, edits, the memo, radio buttons, panels, the splitter and of plain
// containers.

#include "platform/qt/peer_factory.h"
#include "platform/ui/standard_controls.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace velmora {

namespace {

// Takes the text as UTF-8, which is also what toStdString gives on the way back from the widgets.
QString QText(const std::string& Text) {
  return QString::fromStdString(Text);
}

// Passes Qt's click on to the control's Click, and shows its caption and whether it is the default
// button.
class TButtonPeer : public TQtControlPeer {
public:
  TButtonPeer(TButton& Control, QWidget* Parent)
      : TQtControlPeer(Control, new QPushButton(Parent)),
        FButton(*static_cast<QPushButton*>(Widget())) {
    // In a dialog Qt lets a focused push button take Return by itself; with this off, the
    // control's Default setting decides.
    FButton.setAutoDefault(false);
    QObject::connect(&FButton, &QPushButton::clicked, this, [this] {
      // The widget can still report a click after the control has gone.
      if (!this->Control())
        return;
      UserInput([&] { this->Control()->Click(); });
    });
  }

protected:
  void ShowChange(const TPeerNotice& Notice) override {
    auto& Button = static_cast<TButton&>(*Control());
    if (Notice.What == TPeerChange::Text)
      FButton.setText(QText(Button.Caption()));
    else if (Notice.What == TPeerChange::Settings)
      FButton.setDefault(Button.Default());
  }

private:
  QPushButton& FButton;
};

class TLabelPeer : public TQtControlPeer {
public:
  TLabelPeer(TLabel& Control, QWidget* Parent)
      : TQtControlPeer(Control, new QLabel(Parent)), FLabel(*static_cast<QLabel*>(Widget())) {
    // By default Qt guesses whether a text is markup; a caption such as "<b>" has to appear as it
    // is written.
    FLabel.setTextFormat(Qt::PlainText);
    FLabel.setAlignment(Qt::AlignLeft | Qt::AlignTop);
  }

protected:
  void ShowChange(const TPeerNotice& Notice) override {
    if (Notice.What == TPeerChange::Text)
      FLabel.setText(QText(Control()->Caption()));
  }

private:
  QLabel& FLabel;
};

class TEditPeer : public TQtControlPeer {
public:
  TEditPeer(TEdit& Control, QWidget* Parent)
      : TQtControlPeer(Control, new QLineEdit(Parent)), FEdit(*static_cast<QLineEdit*>(Widget())) {
    TakeAnyLength(FEdit);
    // Every change the user makes is one SetText, so OnChange fires per change.
    QObject::connect(&FEdit, &QLineEdit::textEdited, this, [this](const QString& Text) {
      if (!this->Control() || Syncing())
        return;
      UserInput([&] { this->Control()->SetText(Text.toStdString()); });
    });
  }

protected:
  void ShowChange(const TPeerNotice& Notice) override {
    auto& Edit = static_cast<TEdit&>(*Control());
    if (Notice.What == TPeerChange::Text) {
      const QString Text = QText(Edit.Text());
      if (FEdit.text() != Text) {
        // While the user types, the edit may hold the text in another form of the same length
        // (the wave dash as the fullwidth tilde): the cursor stays where the user has it.
        const int Cursor = FEdit.cursorPosition();
        FEdit.setText(Text);
        if (TUserInputScope::Active())
          FEdit.setCursorPosition(Cursor);
      }
    } else if (Notice.What == TPeerChange::Settings) {
      FEdit.setReadOnly(Edit.ReadOnly());
      // imDisable keeps the input method away; the closed and the alphabet modes ask it to
      // begin in Latin letters, which the user may still switch to Japanese.
      const TImeMode Ime = Edit.ImeMode();
      FEdit.setAttribute(Qt::WA_InputMethodEnabled, Ime != TImeMode::imDisable);
      const bool Latin =
          Ime == TImeMode::imClose || Ime == TImeMode::imAlpha || Ime == TImeMode::imSAlpha;
      FEdit.setInputMethodHints(Latin ? Qt::ImhPreferLatin : Qt::ImhNone);
    }
  }

private:
  QLineEdit& FEdit;
};

// Keeps a plain text editor and the control's list of lines in step: typing replaces the lines as
// a whole, and a change of the lines is compared with the editor's text before anything is
// replaced.
class TMemoPeer : public TQtControlPeer {
public:
  TMemoPeer(TMemo& Control, QWidget* Parent)
      : TQtControlPeer(Control, new QPlainTextEdit(Parent)),
        FEdit(*static_cast<QPlainTextEdit*>(Widget())) {
    // Qt delivers the mouse events of a scrolling editor to its viewport, so that is watched as
    // well.
    Watch(FEdit.viewport());
    // Return makes a new line; Tab moves on to the next control.
    FEdit.setTabChangesFocus(true);
    // The typed text replaces the lines in one update: one notice, one OnChange.
    QObject::connect(&FEdit, &QPlainTextEdit::textChanged, this, [this] {
      // Unlike textEdited, textChanged also fires when ShowLines replaces the text, and that must
      // not be taken for typing.
      if (!this->Control() || Syncing())
        return;
      UserInput([&] {
        TStrings& Lines = *static_cast<TMemo*>(this->Control())->Lines();
        // Lines of another class have no batch to open; for them the pointer is null and SetText
        // runs without one.
        auto* Batched = dynamic_cast<TItemStrings*>(&Lines);
        if (Batched)
          Batched->BeginUpdate();
        try {
          Lines.SetText(FEdit.toPlainText().toStdString());
        } catch (...) {
          // BeginUpdate needs its EndUpdate on this way out too, or the lines would stay in the
          // middle of an update.
          if (Batched)
            Batched->EndUpdate();
          throw;
        }
        // Stands outside the try block, so an exception thrown by EndUpdate itself does not call
        // it a second time.
        if (Batched)
          Batched->EndUpdate();
      });
    });
  }

protected:
  void ShowChange(const TPeerNotice& Notice) override {
    auto& Memo = static_cast<TMemo&>(*Control());
    switch (Notice.What) {
    case TPeerChange::ItemsReset:
    case TPeerChange::ItemInserted:
    case TPeerChange::ItemDeleted:
    case TPeerChange::ItemChanged:
      // The kind of change makes no difference here, as ShowLines compares the whole text each
      // time.
      ShowLines(Memo);
      break;
    case TPeerChange::Settings: {
      FEdit.setReadOnly(Memo.ReadOnly());
      FEdit.setLineWrapMode(Memo.WordWrap() ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
      const TScrollStyle Bars = Memo.ScrollBars();
      const bool Vertical = Bars == TScrollStyle::ssVertical || Bars == TScrollStyle::ssBoth;
      const bool Horizontal = Bars == TScrollStyle::ssHorizontal || Bars == TScrollStyle::ssBoth;
      // The bars follow the setting alone: they are on or off however long the text is, never
      // shown as needed.
      FEdit.setVerticalScrollBarPolicy(Vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
      FEdit.setHorizontalScrollBarPolicy(Horizontal ? Qt::ScrollBarAlwaysOn
                                                    : Qt::ScrollBarAlwaysOff);
      break;
    }
    default:
      break;
    }
  }

private:
  // The lines one under the other. Text the lines hold already stays as the user typed it (a
  // line break just typed at the end is no line yet); other text is replaced, the cursor kept
  // where it was as far as the new text reaches.
  void ShowLines(const TMemo& Memo) {
    QStringList Lines;
    for (int I = 0; I < Memo.Lines()->Count(); ++I)
      Lines << QText(Memo.Lines()->Strings(I));
    QStringList Typed = FEdit.toPlainText().split(QLatin1Char('\n'));
    // Drops one empty piece at the end. "a", "b" and a final line break split into "a", "b" and
    // "", which then equals the two lines held. An empty editor splits into one empty piece and so
    // equals no lines.
    if (!Typed.isEmpty() && Typed.back().isEmpty())
      Typed.removeLast();
    if (Typed == Lines)
      return;
    // Read before setPlainText, which puts the cursor back at the start.
    const int Position = FEdit.textCursor().position();
    FEdit.setPlainText(Lines.join(QLatin1Char('\n')));
    QTextCursor Cursor = FEdit.textCursor();
    // characterCount also counts the mark that ends the last paragraph, so the last valid position
    // is one less. For the text "ab" it is 3, and an old position of 10 becomes 2.
    Cursor.setPosition(
        std::min(Position, static_cast<int>(FEdit.document()->characterCount()) - 1));
    FEdit.setTextCursor(Cursor);
  }

  QPlainTextEdit& FEdit;
};

// A radio button takes a click anywhere on it, not only on its mark and caption.
class TRadioButtonWidget : public QRadioButton {
public:
  using QRadioButton::QRadioButton;

protected:
  bool hitButton(const QPoint& Pos) const override { return rect().contains(Pos); }
};

class TRadioButtonPeer : public TQtControlPeer {
public:
  TRadioButtonPeer(TRadioButton& Control, QWidget* Parent)
      : TQtControlPeer(Control, new TRadioButtonWidget(Parent)),
        FButton(*static_cast<QRadioButton*>(Widget())) {
    // The control unchecks the siblings itself.
    FButton.setAutoExclusive(false);
    QObject::connect(&FButton, &QRadioButton::clicked, this, [this] {
      if (!this->Control())
        return;
      UserInput([&] { this->Control()->Click(); });
      // Qt toggled the button on its own; the control says what it is.
      if (auto* Radio = static_cast<TRadioButton*>(this->Control())) {
        const auto Sync = Synchronizing();
        FButton.setChecked(Radio->Checked());
      }
    });
  }

protected:
  void ShowChange(const TPeerNotice& Notice) override {
    auto& Radio = static_cast<TRadioButton&>(*Control());
    if (Notice.What == TPeerChange::Text)
      FButton.setText(QText(Radio.Caption()));
    else if (Notice.What == TPeerChange::Checked)
      FButton.setChecked(Radio.Checked());
  }

private:
  QRadioButton& FButton;
};

// A panel draws its bevel and its caption in the middle.
class TPanelWidget : public QFrame {
public:
  using QFrame::QFrame;
  void SetCaption(const QString& Caption) {
    FCaption = Caption;
    // Only asks for a repaint; Qt joins several such requests into one.
    update();
  }

protected:
  void paintEvent(QPaintEvent* Event) override {
    // The frame goes first, so that the caption is drawn over it.
    QFrame::paintEvent(Event);
    if (FCaption.isEmpty())
      return;
    QPainter Painter(this);
    // contentsRect leaves out the frame, so the caption is centred within the bevel.
    Painter.drawText(contentsRect(), Qt::AlignCenter, FCaption);
  }

private:
  QString FCaption;
};

class TPanelPeer : public TQtControlPeer {
public:
  TPanelPeer(TPanel& Control, QWidget* Parent)
      : TQtControlPeer(Control, new TPanelWidget(Parent)),
        FPanel(*static_cast<TPanelWidget*>(Widget())) {}

protected:
  void ShowChange(const TPeerNotice& Notice) override {
    auto& Panel = static_cast<TPanel&>(*Control());
    if (Notice.What == TPeerChange::Text) {
      FPanel.SetCaption(QText(Panel.Caption()));
    } else if (Notice.What == TPeerChange::Settings) {
      // Each call sets shape and shadow together, so nothing of the earlier bevel remains. bvSpace
      // looks the same as bvNone.
      switch (Panel.BevelOuter()) {
      case TPanelBevel::bvNone:
      case TPanelBevel::bvSpace:
        FPanel.setFrameStyle(QFrame::NoFrame);
        break;
      case TPanelBevel::bvLowered:
        FPanel.setFrameStyle(QFrame::Panel | QFrame::Sunken);
        break;
      case TPanelBevel::bvRaised:
        FPanel.setFrameStyle(QFrame::Panel | QFrame::Raised);
        break;
      }
    }
  }

private:
  TPanelWidget& FPanel;
};

// The splitter's bar: dragging it moves the border by what the mouse moved, as far as the
// neighbour's smallest size lets it.
class TSplitterWidget : public QWidget {
public:
  TSplitterWidget(TSplitter& Splitter, QWidget* Parent) : QWidget(Parent), FSplitter(&Splitter) {}
  void Forget() { FSplitter = nullptr; }
  // True for a bar that lies across the top or bottom and is dragged up and down. Once the
  // splitter is forgotten it is false.
  bool Vertical() const {
    return FSplitter &&
           (FSplitter->Align() == TAlign::alTop || FSplitter->Align() == TAlign::alBottom);
  }

protected:
  void mousePressEvent(QMouseEvent* Event) override {
    if (Event->button() != Qt::LeftButton)
      return;
    // Where on the bar it was taken hold of, along the direction it moves in; this point is kept
    // under the mouse.
    FGrab = Vertical() ? Event->position().y() : Event->position().x();
    FDragging = true;
  }
  void mouseMoveEvent(QMouseEvent* Event) override {
    // The splitter may be forgotten in the middle of a drag, and a bar without a parent has
    // nothing to measure against.
    if (!FDragging || !FSplitter || !parentWidget())
      return;
    // Measured in the parent, as the bar itself moves during the drag. Taken hold of at 2 with
    // Left at 100, a mouse at 130 wants the bar at 128 and so moves it by 28.
    const QPointF InParent = mapToParent(Event->position());
    const int Wanted = static_cast<int>((Vertical() ? InParent.y() : InParent.x()) - FGrab);
    // Worked out from the control's present place at every move, so if MoveBy stopped short, the
    // rest is asked for again at the next one.
    const int Delta = Wanted - (Vertical() ? FSplitter->Top() : FSplitter->Left());
    if (Delta == 0)
      return;
    UserInput([&] { FSplitter->MoveBy(Delta); });
  }
  // The release of any button ends the drag, though only the left one starts it.
  void mouseReleaseEvent(QMouseEvent*) override { FDragging = false; }

private:
  TSplitter* FSplitter;
  qreal FGrab = 0;
  bool FDragging = false;
};

// Joins the control to its bar. The dragging is done by the bar, which reads the control's place
// and alignment directly.
class TSplitterPeer : public TQtControlPeer {
public:
  TSplitterPeer(TSplitter& Control, QWidget* Parent)
      : TQtControlPeer(Control, new TSplitterWidget(Control, Parent)),
        FBar(*static_cast<TSplitterWidget*>(Widget())) {}
  void ControlDestroyed() noexcept override {
    // The bar has its own pointer to the splitter, which the base class knows nothing of, so it
    // has to be cleared here.
    FBar.Forget();
    TQtControlPeer::ControlDestroyed();
  }

protected:
  void ShowChange(const TPeerNotice&) override {
    // Set again at every notice, whatever its kind, from the alignment the control has at that
    // moment.
    FBar.setCursor(FBar.Vertical() ? Qt::SplitVCursor : Qt::SplitHCursor);
  }

private:
  TSplitterWidget& FBar;
};

// Adds nothing to the base class but a bare widget; notices are left to the base.
class TContainerPeer : public TQtControlPeer {
public:
  TContainerPeer(TControl& Control, QWidget* Parent)
      : TQtControlPeer(Control, new QWidget(Parent)) {}
};

} // namespace

TQtControlPeer* MakeButtonPeer(TButton& Control, QWidget* Parent) {
  return new TButtonPeer(Control, Parent);
}
TQtControlPeer* MakeLabelPeer(TLabel& Control, QWidget* Parent) {
  return new TLabelPeer(Control, Parent);
}
TQtControlPeer* MakeEditPeer(TEdit& Control, QWidget* Parent) {
  return new TEditPeer(Control, Parent);
}
TQtControlPeer* MakeMemoPeer(TMemo& Control, QWidget* Parent) {
  return new TMemoPeer(Control, Parent);
}
TQtControlPeer* MakeRadioButtonPeer(TRadioButton& Control, QWidget* Parent) {
  return new TRadioButtonPeer(Control, Parent);
}
TQtControlPeer* MakePanelPeer(TPanel& Control, QWidget* Parent) {
  return new TPanelPeer(Control, Parent);
}
TQtControlPeer* MakeSplitterPeer(TSplitter& Control, QWidget* Parent) {
  return new TSplitterPeer(Control, Parent);
}
TQtControlPeer* MakeContainerPeer(TControl& Control, QWidget* Parent) {
  return new TContainerPeer(Control, Parent);
}

} // namespace velmora
