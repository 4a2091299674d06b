// The item-index rules that combo boxes and list boxes share.
#pragma once

#include "platform/rtl/StringList.h"

// index when it lies in the list, else -1.
int ValidItemIndex(const TStrings& items, int index);
// The selection kept after the items changed: index while that line still holds selectedText,
// else -1.
int KeptItemIndex(const TStrings& items, int index, const AnsiString& selectedText);
// Puts the lines in order, compared without regard to case.
void SortItems(TStrings& items);
