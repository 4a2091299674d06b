// TListColumn and TListColumns: the columns of a list view in report style.
#include "platform/vcl/ListColumns.h"

#include "platform/classes/ClassBuilder.h"
#include "platform/vcl/ListView.h"

// Describes list view columns to the property system and reports edits to them. Each setter stores
// its value before calling Changed, so whoever reacts reads the new state. The collection creates
// the columns and answers an update by repainting the list view that owns it.
const TClassInfo& TListColumn::StaticClassInfo() {
    static const TClassInfo info =
        TPublished<TListColumn, TCollectionItem>("TListColumn")
            .Property("Alignment", &TListColumn::Alignment, &TListColumn::SetAlignment)
            .Default(taLeftJustify)
            .Property("AutoSize", &TListColumn::AutoSize, &TListColumn::SetAutoSize)
            .Default(false)
            .Property("Caption", &TListColumn::Caption, &TListColumn::SetCaption)
            .Property("Width", &TListColumn::Width, &TListColumn::SetWidth)
            .TypeName("TWidth")
            .Default(50);
    return info;
}

void TListColumn::SetCaption(const AnsiString& caption) {
    caption_ = caption;
    Changed(false);
}

void TListColumn::SetWidth(int width) {
    width_ = width;
    Changed(false);
}

void TListColumn::SetAlignment(TAlignment alignment) {
    alignment_ = alignment;
    Changed(false);
}

void TListColumn::SetAutoSize(bool autoSize) {
    autoSize_ = autoSize;
    Changed(false);
}

const TClassInfo& TListColumns::StaticClassInfo() {
    static const TClassInfo info = TPublished<TListColumns, TCollection>("TListColumns");
    return info;
}

// Must make a TListColumn, since Add and Items cast to that type without a check.
std::unique_ptr<TCollectionItem> TListColumns::NewItem() {
    return std::make_unique<TListColumn>();
}

// The item is ignored because one column's width moves the columns to its right, so the whole view
// is repainted.
void TListColumns::Update(TCollectionItem*) {
    owner_->Invalidate();
}
