// The page control's peer, a tab widget, and the peers of its tab sheets, its pages.

#include "platform/qt/peer_factory.h"
#include "platform/ui/page_control.h"

#include <QTabWidget>

namespace velmora {

namespace {

class TPageControlPeer : public TQtControlPeer {
public:
  TPageControlPeer(TPageControl& Control, QWidget* Parent)
      : TQtControlPeer(Control, new QTabWidget(Parent)),
        FTabs(*static_cast<QTabWidget*>(Widget())) {
    QObject::connect(&FTabs, &QTabWidget::currentChanged, this, [this](int Index) {
      // Qt reports -1 when the last tab goes, and reports a new current tab while ShowPages
      // removes and adds them; neither is the user's choice.
      if (!this->Control() || Syncing() || Index < 0)
        return;
      auto& Pages = static_cast<TPageControl&>(*this->Control());
      if (Index == Pages.ActivePageIndex())
        return;
      UserInput([&] { Pages.UserSelectPage(Index); });
    });
  }

  void AdoptChild(TQtControlPeer& Child) override {
    {
      // Moving a page's widget takes it out of the tabs and moves Qt's current tab; the user
      // chose no page.
      const auto Sync = Synchronizing();
      TQtControlPeer::AdoptChild(Child);
    }
    ShowPages();
  }

  // The tabs, one per page in page order, with the pages' captions.
  void ShowPages() {
    if (!Control())
      return;
    const auto Sync = Synchronizing();
    auto& Pages = static_cast<TPageControl&>(*Control());
    while (FTabs.count() > 0)
      FTabs.removeTab(0);
    for (int I = 0; I < Pages.PageCount(); ++I)
      if (auto* Page = dynamic_cast<TQtControlPeer*>(Pages.Pages(I)->Peer()))
        FTabs.addTab(Page->Widget(), QString::fromStdString(Pages.Pages(I)->Caption()));
    ShowActivePage();
  }

protected:
  void ShowChange(const TPeerNotice& Notice) override {
    if (Notice.What == TPeerChange::Children)
      ShowPages();
    else if (Notice.What == TPeerChange::ActivePage)
      ShowActivePage();
  }

private:
  void ShowActivePage() {
    const int Active = static_cast<TPageControl&>(*Control()).ActivePageIndex();
    // The active page may have no tab yet: with Active 2 and two tabs nothing is set, and the
    // ShowPages that adds the third tab comes here again.
    if (Active >= 0 && Active < FTabs.count() && FTabs.currentIndex() != Active)
      FTabs.setCurrentIndex(Active);
  }

  QTabWidget& FTabs;
};

// A page's place and visibility are its tab widget's business.
class TTabSheetPeer : public TQtControlPeer {
public:
  TTabSheetPeer(TTabSheet& Control, QWidget* Parent)
      : TQtControlPeer(Control, new QWidget(Parent)) {}

protected:
  void ShowBounds() override {}
  void ShowVisible() override {}
  void ShowChange(const TPeerNotice& Notice) override {
    if (Notice.What != TPeerChange::Text)
      return;
    // The caption stands on the tab, so the page control's peer has to show it. Without a page
    // control or its peer nothing is done; the tabs read the caption when they are built.
    TPageControl* Pages = static_cast<TTabSheet&>(*Control()).PageControl();
    if (auto* Tabs = Pages ? dynamic_cast<TPageControlPeer*>(Pages->Peer()) : nullptr)
      Tabs->ShowPages();
  }
};

} // namespace

TQtControlPeer* MakePageControlPeer(TPageControl& Control, QWidget* Parent) {
  return new TPageControlPeer(Control, Parent);
}

TQtControlPeer* MakeTabSheetPeer(TTabSheet& Control, QWidget* Parent) {
  return new TTabSheetPeer(Control, Parent);
}

} // namespace velmora
