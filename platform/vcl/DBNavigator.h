// TDBNavigator: the row of record buttons of a data form, with a hint per button.
#pragma once

#include "platform/rtl/StringList.h"
#include "platform/vcl/Panel.h"

#include <memory>

enum TNavigateBtn {
    nbFirst,
    nbPrior,
    nbNext,
    nbLast,
    nbInsert,
    nbDelete,
    nbEdit,
    nbPost,
    nbCancel,
    nbRefresh
};
const TEnumInfo& EnumTypeInfo(TNavigateBtn);
using TButtonSet = TSet<TNavigateBtn>;

// Hints holds one line per button, in TNavigateBtn order.
class TDBNavigator : public TCustomPanel {
public:
    explicit TDBNavigator(TComponent* owner);
    ~TDBNavigator() override;

    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    TStrings* Hints() const { return hints_.get(); }
    void SetHints(const TStrings& hints) { hints_->Assign(hints); }
    TButtonSet VisibleButtons() const { return visibleButtons_; }
    void SetVisibleButtons(TButtonSet buttons);
    bool Flat() const { return flat_; }
    void SetFlat(bool flat);

protected:
    void Paint() override;

private:
    std::unique_ptr<TStringList> hints_;
    TButtonSet visibleButtons_;
    bool flat_ = false;
};
