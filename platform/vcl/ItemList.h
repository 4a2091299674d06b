// TItemList: the string list of a combo box or list box, which keeps its control's selection.
#pragma once

#include "platform/rtl/StringList.h"

#include <functional>

// Reports every finished change to its control, which then checks its item index.
class TItemList : public TStringList {
public:
    std::function<void()> OnItemsChanged;

protected:
    void Changed() override;
};
