// TComponent: owned components with names, component state and removal notification.
#pragma once

#include "platform/classes/Persistent.h"
#include "platform/rtl/AnsiString.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

// Component state flags.
enum TComponentStateFlag : unsigned {
    csLoading = 1u << 0,
    csReading = 1u << 1,
    csWriting = 1u << 2,
    csDestroying = 1u << 3,
    csDesigning = 1u << 4,
    csUpdating = 1u << 5,
};
using TComponentState = unsigned;

enum class TOperation { opInsert, opRemove };

// An owner frees what it owns, last-inserted first. Before a component is freed it is marked
// csDestroying (with everything it owns), removed from its owner, and every component that asked
// for free notification, as well as the owner and the owner's other components, hear of it
// through Notification(component, opRemove).
class TComponent : public TPersistent {
public:
    explicit TComponent(TComponent* owner);
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;
    virtual ~TComponent();

    // The class description (published properties Name and Tag); ClassName() is its name.
    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    // AfterConstruction runs once the object is fully constructed (CreateComponent and the
    // stored-form reader call it) and calls DoCreate. BeforeDestruction runs once before the
    // destructors (owners call it before freeing what they own, TComponentDeleter for unowned
    // components): it marks the component as being destroyed and calls DoDestroy. Forms and
    // data modules fire OnCreate and OnDestroy from these hooks.
    void AfterConstruction() { DoCreate(); }
    void BeforeDestruction();

    TComponent* Owner() const { return owner_; }
    const AnsiString& Name() const { return name_; }
    // Raises EComponentError when another component of the same owner has the name (compared
    // without regard to case) or when the name is not an identifier.
    virtual void SetName(const AnsiString& name);

    int ComponentCount() const { return static_cast<int>(components_.size()); }
    TComponent* Components(int index) const { return components_.at(static_cast<size_t>(index)); }
    const std::vector<TComponent*>& ComponentList() const { return components_; }
    // The owned component with that name (without regard to case), or nullptr.
    TComponent* FindComponent(std::string_view name) const;
    // Moves a component into this owner's list (taking ownership) or out of it.
    void InsertComponent(TComponent* component);
    void RemoveComponent(TComponent* component);

    TComponentState ComponentState() const { return state_; }
    bool HasState(TComponentStateFlag flag) const { return (state_ & flag) != 0; }
    void SetState(TComponentStateFlag flag, bool on);
    // Marks the component and everything it owns as being destroyed.
    void Destroying();
    // Sets or clears csDesigning for the component and what it owns.
    void SetDesigning(bool designing);

    // Asks to hear, through Notification, when component is freed.
    void FreeNotification(TComponent* component);
    void RemoveFreeNotification(TComponent* component);

    // Runs after the component was read from a stored form; clears csLoading.
    virtual void Loaded();

    // Stored forms: the components written inside this one when root is written, and the
    // component a nested object is read into (a control's parent).
    virtual void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) const;
    virtual bool HasParent() const { return false; }
    virtual TComponent* GetParentComponent() const { return nullptr; }
    virtual void SetParentComponent(TComponent* parent);

    int Tag = 0;

protected:
    virtual void Notification(TComponent* component, TOperation operation);
    virtual void DoCreate() {}
    virtual void DoDestroy() {}

private:
    void Insert(TComponent* component);
    void Remove(TComponent* component);
    void DestroyComponents();

    TComponent* owner_ = nullptr;
    AnsiString name_;
    std::vector<TComponent*> components_;
    std::vector<TComponent*> freeNotifies_;
    TComponentState state_ = 0;
    bool beforeDestructionDone_ = false;
};

// Frees an unowned component the way an owner does: BeforeDestruction, then delete.
struct TComponentDeleter {
    void operator()(TComponent* component) const;
};
template <class T>
using TComponentPtr = std::unique_ptr<T, TComponentDeleter>;

// Creates a component and runs its AfterConstruction; the owner (when given) frees it.
template <class T, class... Args>
T* CreateComponent(TComponent* owner, Args&&... args) {
    T* component = new T(owner, std::forward<Args>(args)...);
    component->AfterConstruction();
    return component;
}
