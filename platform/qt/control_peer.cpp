/*
 * Binds a control to one Qt widget and carries changes both ways. CreatePeers builds a tree of
 * peers and ends each with ShowAll; from then on Changed applies single notices, while eventFilter
 * and PopUpMenu hand focus and menu choices back through UserInput. Showing runs with FSyncing
 * raised, so that what it sets off in Qt is not taken for input. InputDepth, shared by the input
 * scopes, decides whether the widget of a freed control is deleted at once or later.
 */
#include "platform/qt/control_peer.h"

#include "platform/qt/font.h"
#include "platform/qt/peer_factory.h"
#include "platform/ui/application.h"
#include "platform/ui/menus.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QVariant>
#include <limits>
#include <vector>

namespace velmora {

namespace {

const char* const PeerProperty = "velmoraPeer";
// A depth and not a flag, because input nests: a handler that opens a box runs another event loop,
// and the end of a scope in there must not end the outer one.
int InputDepth = 0;

// Fills a Qt menu with a menu's visible items; each action knows its item.
void FillMenu(QMenu& Target, const TMenu& Source) {
  for (int I = 0; I < Source.Count(); ++I) {
    TMenuItem* Item = Source.Items(I);
    if (!Item->Visible())
      continue;
    const QString Caption = QString::fromStdString(Item->Caption());
    // An item with children becomes a submenu and carries no data, so the actions that lead back
    // to an item are the leaves.
    if (Item->Count() > 0) {
      QMenu* Sub = Target.addMenu(Caption);
      Sub->setEnabled(Item->Enabled());
      FillMenu(*Sub, *Item);
      continue;
    }
    if (Caption == QStringLiteral("-")) {
      Target.addSeparator();
      continue;
    }
    QAction* Action = Target.addAction(Caption);
    Action->setEnabled(Item->Enabled());
    // The item travels as an untyped pointer that PopUpMenu casts back to TMenuItem, so both
    // places must agree on the type.
    Action->setData(QVariant::fromValue(static_cast<void*>(Item)));
  }
}

} // namespace

TUserInputScope::TUserInputScope() {
  ++InputDepth;
}
TUserInputScope::~TUserInputScope() {
  --InputDepth;
}
bool TUserInputScope::Active() {
  return InputDepth > 0;
}

void UserInput(const std::function<void()>& Action) {
  TUserInputScope Input;
  Application->Dispatch(Action);
}

TQtControlPeer::TQtControlPeer(TControl& Control, QWidget* Widget)
    : QObject(Widget), FControl(&Control), FWidget(Widget) {
  // Stored as a TQtControlPeer pointer, the type Of casts back to. The class has two bases, so a
  // void pointer made from the TControlPeer side could hold another address.
  FWidget->setProperty(PeerProperty, QVariant::fromValue(static_cast<void*>(this)));
  Watch(FWidget);
  Control.SetPeer(this);
}

TQtControlPeer::~TQtControlPeer() {
  // The widget went first (with a parent's): the control must not call a dead peer.
  if (FControl && FControl->Peer() == this)
    FControl->SetPeer(nullptr);
}

TQtControlPeer* TQtControlPeer::Of(QWidget* Widget) {
  // The nearest widget with the property wins: from a table's viewport, which has none, the walk
  // goes up to the table view and finds its peer. It stops after a window, so a dialog does not
  // resolve to the peer of the form that owns it.
  for (QWidget* W = Widget; W; W = W->parentWidget()) {
    const QVariant Value = W->property(PeerProperty);
    if (Value.isValid())
      return static_cast<TQtControlPeer*>(Value.value<void*>());
    if (W->isWindow())
      break;
  }
  return nullptr;
}

void TQtControlPeer::Watch(QWidget* Inner) {
  Inner->installEventFilter(this);
}

void TQtControlPeer::AdoptChild(TQtControlPeer& Child) {
  Child.Widget()->setParent(ChildArea());
}

void TQtControlPeer::ShowAll() {
  // Held over the whole run, so signals from any of these steps find Syncing true. Visibility
  // comes last, when the rest of the state is in place.
  const auto Sync = Synchronizing();
  ShowFont();
  ShowBounds();
  FWidget->setEnabled(FControl->Enabled());
  ShowChange({TPeerChange::Settings});
  ShowChange({TPeerChange::Text});
  ShowChange({TPeerChange::ItemsReset});
  ShowChange({TPeerChange::GridLayout});
  ShowChange({TPeerChange::Checked});
  ShowChange({TPeerChange::NodesReset});
  ShowChange({TPeerChange::ActivePage});
  ShowChange({TPeerChange::ActiveControl});
  ShowTabOrder();
  ShowVisible();
}

void TQtControlPeer::Changed(const TPeerNotice& Notice) {
  if (!FControl)
    return;
  const auto Sync = Synchronizing();
  switch (Notice.What) {
  case TPeerChange::Bounds:
    ShowBounds();
    break;
  case TPeerChange::Visible:
    ShowVisible();
    break;
  case TPeerChange::Enabled:
    FWidget->setEnabled(FControl->Enabled());
    break;
  case TPeerChange::Font:
    ShowFont();
    break;
  case TPeerChange::Children:
    ShowChildren();
    break;
  case TPeerChange::TabOrder:
    ShowTabOrder();
    break;
  default:
    break;
  }
  // Reached for the common kinds as well, so a subclass can add to what was just shown.
  ShowChange(Notice);
}

void TQtControlPeer::ControlDestroyed() noexcept {
  // Cleared before anything else: events sent by hide then find no control, and the peer's
  // destructor does not call back into a control that is being destroyed. Deleting the widget
  // deletes this peer too, its QObject child, so no member may be touched afterwards.
  FControl = nullptr;
  FWidget->hide();
  // Qt may be inside a signal of this widget (a button whose click frees its form).
  if (TUserInputScope::Active())
    FWidget->deleteLater();
  else
    delete FWidget;
}

void TQtControlPeer::ShowBounds() {
  FWidget->setGeometry(FControl->Left(), FControl->Top(), FControl->Width(), FControl->Height());
}

void TQtControlPeer::ShowVisible() {
  FWidget->setVisible(FControl->Visible());
}

void TQtControlPeer::ShowFont() {
  const TFont& Font = FControl->ShownFont();
  const QString Family =
      Font.Name().empty() ? QString::fromUtf8(FormFontFamily) : QString::fromStdString(Font.Name());
  FWidget->setFont(ScreenFont(Family, Font.Height()));
}

void TQtControlPeer::ShowChildren() {
  auto* Parent = dynamic_cast<TWinControl*>(FControl);
  if (!Parent)
    return;
  // A control that left this parent takes its widget to its new parent's peer; without one
  // the widget goes with its peer, and the new parent makes another when it is shown.
  std::vector<TQtControlPeer*> Left;
  for (QWidget* Child : ChildArea()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    TQtControlPeer* Peer = Of(Child);
    // A plain inner widget has no property of its own, so Of climbs from it to this peer; the
    // comparisons with this and with Child leave such widgets out.
    if (Peer && Peer != this && Peer->Widget() == Child && Peer->Control() &&
        Peer->Control()->Parent() != Parent)
      Left.push_back(Peer);
  }
  for (TQtControlPeer* Peer : Left) {
    TWinControl* NewParent = Peer->Control()->Parent();
    if (auto* Adopter = NewParent ? dynamic_cast<TQtControlPeer*>(NewParent->Peer()) : nullptr) {
      Adopter->Adopt(*Peer);
      continue;
    }
    // Both links are cut now because the deletion waits for the event loop. The control is free to
    // get a new peer meanwhile, and the old one's destructor finds no control to detach from.
    // FControl goes second, since Control() reads it.
    Peer->Control()->SetPeer(nullptr);
    Peer->FControl = nullptr;
    Peer->Widget()->hide();
    Peer->Widget()->deleteLater();
  }
  // Children that already stand here pass through Adopt unchanged; those without a peer get one.
  // AdoptChild follows even though the widget was made under ChildArea, since a subclass may place
  // it in its own way.
  for (int I = 0; I < Parent->ControlCount(); ++I) {
    TControl* Child = Parent->Controls(I);
    if (auto* Peer = dynamic_cast<TQtControlPeer*>(Child->Peer()))
      Adopt(*Peer);
    else
      AdoptChild(*CreatePeers(*Child, ChildArea()));
  }
  ShowTabOrder();
}

void TQtControlPeer::Adopt(TQtControlPeer& Child) {
  if (Child.Widget()->parentWidget() == ChildArea())
    return;
  // QWidget::setParent hides the widget, so its visibility must be shown again after the move. The
  // child's own sync count is raised, as it is the child's widget that changes.
  AdoptChild(Child);
  const auto Sync = Child.Synchronizing();
  Child.ShowBounds();
  Child.ShowVisible();
}

void TQtControlPeer::ShowTabOrder() {
  auto* Parent = dynamic_cast<TWinControl*>(FControl);
  if (!Parent)
    return;
  // Qt takes the order as pairs: A, B and C give (A, B) and (B, C). If B has no peer, Previous
  // stays A and the pair is (A, C).
  QWidget* Previous = nullptr;
  for (TWinControl* Child : Parent->TabList()) {
    auto* Peer = dynamic_cast<TQtControlPeer*>(Child->Peer());
    if (!Peer)
      continue;
    if (Previous)
      QWidget::setTabOrder(Previous, Peer->Widget());
    Previous = Peer->Widget();
  }
}

void TQtControlPeer::PopUpMenu(const QPoint& GlobalPos) {
  // The actions belong to this menu, so the item is read from Chosen before the function returns.
  // The caller has checked that the control has a popup menu.
  QMenu Shown;
  FillMenu(Shown, *FControl->PopupMenu());
  // The chosen item is clicked once the menu's own loop is over: its handler may free the
  // window the menu was asked for.
  QAction* Chosen = Shown.exec(GlobalPos);
  if (!Chosen)
    return;
  auto* Item = static_cast<TMenuItem*>(Chosen->data().value<void*>());
  UserInput([&] { Item->Click(); });
}

bool TQtControlPeer::eventFilter(QObject* Watched, QEvent* Event) {
  if (!FControl)
    return false;
  switch (Event->type()) {
  case QEvent::FocusIn: {
    // The user moved the focus here (or activated the window where it stood): the control
    // takes it, firing the previous one's OnExit.
    auto* Win = dynamic_cast<TWinControl*>(FControl);
    // Focus that arrives while syncing, or that the control already has, is no news to it and
    // would otherwise come back as the user's input.
    if (Win && !Syncing() && !Win->Focused())
      UserInput([&] { Win->SetFocus(); });
    break;
  }
  case QEvent::ContextMenu:
    if (FControl->PopupMenu()) {
      PopUpMenu(static_cast<QContextMenuEvent*>(Event)->globalPos());
      // Consumes the event, so the widget's built-in menu, such as a line edit's, does not open as
      // well.
      return true;
    }
    break;
  default:
    break;
  }
  return QObject::eventFilter(Watched, Event);
}

void TakeAnyLength(QLineEdit& Edit) {
  Edit.setMaxLength(std::numeric_limits<int>::max());
}

TQtControlPeer* CreatePeers(TControl& Control, QWidget* Parent) {
  if (auto* Existing = dynamic_cast<TQtControlPeer*>(Control.Peer()))
    return Existing;
  TQtControlPeer* Peer = MakePeer(Control, Parent);
  // Children come before ShowAll, because ShowTabOrder skips a child that has no peer yet.
  if (auto* Win = dynamic_cast<TWinControl*>(&Control))
    for (int I = 0; I < Win->ControlCount(); ++I) {
      TControl& Child = *Win->Controls(I);
      if (Child.Peer())
        continue;
      TQtControlPeer* ChildPeer = CreatePeers(Child, Peer->ChildArea());
      Peer->AdoptChild(*ChildPeer);
    }
  Peer->ShowAll();
  return Peer;
}

} // namespace velmora
