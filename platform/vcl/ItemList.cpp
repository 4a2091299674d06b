// TItemList: the string list of a combo box or list box, which keeps its control's selection.
#include "platform/vcl/ItemList.h"

void TItemList::Changed() {
    TStringList::Changed();
    if (OnItemsChanged)
        OnItemsChanged();
}
