// The three small editor classes of the selection panel: masked edit, list view, check box.
#pragma once

#include "platform/vcl/ListView.h"
#include "platform/vcl/MaskEdit.h"
#include "ui/BtChkBox.h"

// A masked editor whose change notification can be held back while the panel rewrites it.
class TKivMaskEdit : public TMaskEdit {
public:
    explicit TKivMaskEdit(TComponent* owner);

    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    // While true, changes of the text call no OnChange.
    bool ChangeLocked = false;

protected:
    void Change() override;
};

// The panel's list: a left press focuses it first and reaches the list only once it has the
// focus.
class TKivListView : public TListView {
public:
    explicit TKivListView(TComponent* owner);

    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    // Kept for the panel's ColumnsAutoSize; nothing acts on it.
    bool ColumnsAutoSize = true;

protected:
    void WndProc(TMessage& message) override;
};

// The panel's switch between range and list.
class TKivCheckBox : public TBitCheckBox {
public:
    explicit TKivCheckBox(TComponent* owner);

    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
};
