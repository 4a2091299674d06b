// TDataModule: a non-visual container of components with creation and destruction events.
#include "platform/classes/DataModule.h"

#include "platform/classes/ClassBuilder.h"

// Publishes the module's two events, fires them from the DoCreate and DoDestroy overrides, and
// enumerates the components that belong to a given root.
const TClassInfo& TDataModule::StaticClassInfo() {
    static const TClassInfo info = TPublished<TDataModule, TComponent>("TDataModule")
                                       .Property("OnCreate", &TDataModule::OnCreate)
                                       .Property("OnDestroy", &TDataModule::OnDestroy);
    return info;
}

TDataModule::TDataModule(TComponent* owner) : TComponent(owner) {}

void TDataModule::DoCreate() {
    // An unassigned event must not be called: its empty std::function would throw
    // std::bad_function_call.
    if (OnCreate)
        OnCreate(this);
}

void TDataModule::DoDestroy() {
    if (OnDestroy)
        OnDestroy(this);
}

void TDataModule::GetChildren(const std::function<void(TComponent*)>& proc,
                              TComponent* root) const {
    // Listed components that report a parent, or whose owner is not root, are passed over.
    for (TComponent* component : ComponentList())
        if (!component->HasParent() && component->Owner() == root)
            proc(component);
}
