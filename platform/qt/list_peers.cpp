// Peers of list boxes (also the file list box) and of the combo box, over an item model.

#include "platform/qt/item_models.h"
#include "platform/qt/item_view_peer.h"
#include "platform/qt/peer_factory.h"
#include "platform/ui/list_controls.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QStyledItemDelegate>

namespace velmora {

namespace {

// Keeps a Qt list view or combo box in step with a control's items and chosen index, in both
// directions. The control's notices reach ShowChange, which brings the item model up to date and
// then shows the control's choice; the user's choices and typing go back through UserSelect and
// SetText. The control has the last word: a current row that differs from its index is replaced
// when the choice is shown.
bool IsItemsChange(TPeerChange What) {
  return What == TPeerChange::ItemsReset || What == TPeerChange::ItemInserted ||
         What == TPeerChange::ItemDeleted || What == TPeerChange::ItemChanged;
}

// Rows as high as the control's item height.
class TItemHeightDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void SetHeight(int Height) { FHeight = Height; }
  // The width stays Qt's own, and so does the height while FHeight is 0 or less: with FHeight 20,
  // a hint of 80 by 16 becomes 80 by 20.
  QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
    QSize Size = QStyledItemDelegate::sizeHint(Option, Index);
    if (FHeight > 0)
      Size.setHeight(FHeight);
    return Size;
  }

private:
  int FHeight = 0;
};

class TListBoxPeer : public TItemViewPeer {
public:
  TListBoxPeer(TCustomListBox& Control, QWidget* Parent)
      : TItemViewPeer(Control, new TUserDrivenView<QListView>(Parent)),
        FView(*static_cast<QListView*>(Widget())),
        FModel(new TItemsModel(*Control.Items(), &FView)),
        FDelegate(new TItemHeightDelegate(&FView)) {
    FView.setUniformItemSizes(true);
    FView.setSelectionMode(QAbstractItemView::SingleSelection);
    FView.setEditTriggers(QAbstractItemView::NoEditTriggers);
    FView.setItemDelegate(FDelegate);
    FView.setModel(FModel);
    // Must follow setModel, which gives the view a new selection model.
    ListenToChoices();
  }

  void ControlDestroyed() noexcept override {
    FModel->Forget();
    TItemViewPeer::ControlDestroyed();
  }

protected:
  void UserChose(const QModelIndex& Index) override {
    // -1 stands for no row, as it does in ShowItemIndex.
    static_cast<TCustomListBox&>(*Control()).UserSelect(Index.isValid() ? Index.row() : -1);
  }
  void ShowChoice() override { ShowItemIndex(static_cast<TCustomListBox&>(*Control())); }

  void ShowChange(const TPeerNotice& Notice) override {
    auto& List = static_cast<TCustomListBox&>(*Control());
    if (IsItemsChange(Notice.What)) {
      // The model goes first: ShowItemIndex asks it for the chosen row, which may be the one just
      // inserted.
      FModel->ItemsChanged(Notice);
      ShowItemIndex(List);
    } else if (Notice.What == TPeerChange::ItemIndex) {
      ShowItemIndex(List);
    } else if (Notice.What == TPeerChange::Settings) {
      FDelegate->SetHeight(List.ItemHeight());
      // Qt does not see the delegate's height change, so the rows would keep their old places
      // without a new layout.
      FView.doItemsLayout();
    }
  }

private:
  void ShowItemIndex(const TCustomListBox& List) {
    const int Chosen = List.ItemIndex();
    QItemSelectionModel& Selection = *FView.selectionModel();
    if (Chosen < 0) {
      // Drops the current index as well as the selection.
      Selection.clear();
      return;
    }
    const QModelIndex Row = FModel->index(Chosen);
    // Both are tested because a row can be current without being selected.
    if (Selection.currentIndex() != Row || !Selection.isSelected(Row))
      Selection.setCurrentIndex(Row, QItemSelectionModel::ClearAndSelect);
    FView.scrollTo(Row);
  }

  QListView& FView;
  TItemsModel* FModel;
  TItemHeightDelegate* FDelegate;
};

class TComboBoxPeer : public TQtControlPeer {
public:
  TComboBoxPeer(TComboBox& Control, QWidget* Parent)
      : TQtControlPeer(Control, new QComboBox(Parent)), FBox(*static_cast<QComboBox*>(Widget())),
        FModel(new TItemsModel(*Control.Items(), &FBox)) {
    FBox.setModel(FModel);
    QObject::connect(&FBox, &QComboBox::activated, this, [this](int Index) {
      if (!this->Control() || Syncing())
        return;
      UserInput([&] { static_cast<TComboBox*>(this->Control())->UserSelect(Index); });
    });
  }

  void ControlDestroyed() noexcept override {
    FModel->Forget();
    TQtControlPeer::ControlDestroyed();
  }

protected:
  void ShowChange(const TPeerNotice& Notice) override {
    auto& Box = static_cast<TComboBox&>(*Control());
    if (IsItemsChange(Notice.What)) {
      FModel->ItemsChanged(Notice);
      ShowChosen(Box);
    } else if (Notice.What == TPeerChange::ItemIndex || Notice.What == TPeerChange::Text) {
      ShowChosen(Box);
    } else if (Notice.What == TPeerChange::Settings) {
      // The style goes first, since a line edit made here still needs the control's text.
      ShowStyle(Box);
      ShowChosen(Box);
    }
  }

private:
  void ShowStyle(TComboBox& Box) {
    const bool Typing = Box.Style() != TComboBoxStyle::csDropDownList;
    // Going on with an unchanged style would connect the same line edit twice and report each edit
    // twice.
    if (FBox.isEditable() == Typing)
      return;
    FBox.setEditable(Typing);
    if (Typing) {
      TakeAnyLength(*FBox.lineEdit());
      Watch(FBox.lineEdit());
      // textEdited comes only from the user's editing, so text set by ShowChosen does not return
      // to the control.
      QObject::connect(FBox.lineEdit(), &QLineEdit::textEdited, this, [this](const QString& Text) {
        if (!this->Control() || Syncing())
          return;
        UserInput([&] { this->Control()->SetText(Text.toStdString()); });
      });
    }
  }

  // Qt chooses the first item of a filled list on its own; the control decides.
  void ShowChosen(const TComboBox& Box) {
    // The index goes before the text because setting it rewrites the line edit. With index -1 and
    // text "abc", moving from row 2 empties the edit, and setEditText then puts "abc" back.
    if (FBox.currentIndex() != Box.ItemIndex())
      FBox.setCurrentIndex(Box.ItemIndex());
    if (FBox.isEditable()) {
      const QString Text = QString::fromStdString(Box.Text());
      // Setting equal text again would move the cursor to the end while the user types in the
      // middle.
      if (FBox.currentText() != Text)
        FBox.setEditText(Text);
    }
  }

  QComboBox& FBox;
  TItemsModel* FModel;
};

} // namespace

TQtControlPeer* MakeListBoxPeer(TCustomListBox& Control, QWidget* Parent) {
  return new TListBoxPeer(Control, Parent);
}

TQtControlPeer* MakeComboBoxPeer(TComboBox& Control, QWidget* Parent) {
  return new TComboBoxPeer(Control, Parent);
}

} // namespace velmora
