// The item-index rules that combo boxes and list boxes share.
#include "platform/vcl/ItemSelection.h"

#include <algorithm>

// Checks, keeps and sorts the items behind a selection; an index of -1 means that nothing is
// selected.
int ValidItemIndex(const TStrings& items, int index) {
    return index >= 0 && index < items.Count() ? index : -1;
}

int KeptItemIndex(const TStrings& items, int index, const AnsiString& selectedText) {
    // The range test comes first, so items[index] is not read for an index outside the list.
    if (ValidItemIndex(items, index) < 0 || items[index] != selectedText)
        return -1;
    return index;
}

void SortItems(TStrings& items) {
    std::vector<AnsiString> lines = items.Lines();
    std::stable_sort(lines.begin(), lines.end(), [](const AnsiString& a, const AnsiString& b) {
        return CompareText(a, b) < 0;
    });
    // Lines already in order are left untouched, which avoids a needless change of the list.
    if (lines == items.Lines())
        return;
    items.BeginUpdate();
    items.Clear();
    for (const AnsiString& line : lines)
        items.Add(line);
    items.EndUpdate();
}
