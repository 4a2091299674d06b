// TDataModule: a non-visual container of components with creation and destruction events.
#pragma once

#include "platform/classes/Component.h"
#include "platform/classes/Event.h"

class TDataModule : public TComponent {
public:
    explicit TDataModule(TComponent* owner);

    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    // A stored module holds every component it owns.
    void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) const override;

    // OnCreate runs once the module is constructed, OnDestroy before its destructors run.
    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;

protected:
    void DoCreate() override;
    void DoDestroy() override;
};
