/*
 * Passes the class descriptions of the user-interface layer to the class registry in two batches,
 * shared base classes such as TControl and TCustomListBox included.
 */
#include "platform/ui/ui_classes.h"

#include "platform/classes/registry.h"
#include "platform/ui/form.h"
#include "platform/ui/grid.h"
#include "platform/ui/list_controls.h"
#include "platform/ui/menus.h"
#include "platform/ui/page_control.h"
#include "platform/ui/standard_controls.h"
#include "platform/ui/tree_view.h"

namespace velmora {

void RegisterUiClasses() {
  // The lists are written out by hand: a new control is registered only once its header is
  // included above and it is named in one of them.
  RegisterClasses({ClassOf<TControl>(), ClassOf<TWinControl>(), ClassOf<TCustomForm>(),
                   ClassOf<TForm>(), ClassOf<TButton>(), ClassOf<TLabel>(), ClassOf<TEdit>(),
                   ClassOf<TMemo>(), ClassOf<TRadioButton>(), ClassOf<TPanel>(),
                   ClassOf<TSplitter>(), ClassOf<TPageControl>(), ClassOf<TTabSheet>(),
                   ClassOf<TMenu>(), ClassOf<TPopupMenu>(), ClassOf<TMenuItem>()});
  RegisterClasses({ClassOf<TStringGrid>(), ClassOf<TCustomListBox>(), ClassOf<TListBox>(),
                   ClassOf<TComboBox>(), ClassOf<TFileListBox>(), ClassOf<TTreeView>()});
}

} // namespace velmora
