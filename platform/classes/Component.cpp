// TComponent: owned components with names, component state and removal notification.
#include "platform/classes/Component.h"

#include "platform/classes/ClassBuilder.h"
#include "platform/rtl/Exceptions.h"

#include <algorithm>

namespace {

// Keeps a tree of components in which owners free what they own, plus two-way links between
// components that need to hear of each other's end. Construction with an owner goes through
// InsertComponent. Freeing by an owner or TComponentDeleter runs BeforeDestruction first, then the
// destructor, which tells linked components, frees owned ones and leaves the owner. Notification
// passes an insertion or removal down the tree below the component it is called on.
bool IsIdentifier(std::string_view name) {
    if (name.empty())
        return false;
    auto isAlpha = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    };
    if (!isAlpha(name.front()))
        return false;
    return std::all_of(name.begin(), name.end(),
                       [&](char c) { return isAlpha(c) || (c >= '0' && c <= '9'); });
}

void Erase(std::vector<TComponent*>& list, TComponent* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

} // namespace

const TClassInfo& TComponent::StaticClassInfo() {
    static const TClassInfo info = TPublished<TComponent, TPersistent>("TComponent")
                                       .Property("Name", &TComponent::Name, &TComponent::SetName)
                                       .NotStored() // a stored form writes it in the object line
                                       .Property("Tag", &TComponent::Tag)
                                       .Default(0);
    return info;
}

TComponent::TComponent(TComponent* owner) {
    // The object is still only a TComponent at this point, so when the owner's Notification
    // receives it, virtual calls on it do not reach a descendant's overrides.
    if (owner != nullptr)
        owner->InsertComponent(this);
}

TComponent::~TComponent() {
    Destroying();
    // Components that asked to hear of this one's end; each is told once.
    while (!freeNotifies_.empty()) {
        // The link is removed on both sides before the call, and the list is read afresh each
        // round, so a handler may change it.
        TComponent* listener = freeNotifies_.back();
        freeNotifies_.pop_back();
        Erase(listener->freeNotifies_, this);
        listener->Notification(this, TOperation::opRemove);
    }
    DestroyComponents();
    if (owner_ != nullptr)
        owner_->RemoveComponent(this);
}

void TComponent::SetName(const AnsiString& name) {
    if (name == name_)
        return;
    if (!name.empty() && !IsIdentifier(name))
        throw EComponentError("\"" + name + "\" is not a valid component name");
    if (!name.empty() && owner_ != nullptr) {
        TComponent* other = owner_->FindComponent(name);
        // Finding itself is allowed, so a component can change just the case of its name.
        if (other != nullptr && other != this)
            throw EComponentError("A component named " + name + " already exists");
    }
    name_ = name;
}

TComponent* TComponent::FindComponent(std::string_view name) const {
    if (name.empty())
        return nullptr;
    for (TComponent* component : components_)
        if (SameText(component->name_, name))
            return component;
    return nullptr;
}

void TComponent::Insert(TComponent* component) {
    components_.push_back(component);
    component->owner_ = this;
}

void TComponent::Remove(TComponent* component) {
    Erase(components_, component);
    component->owner_ = nullptr;
}

void TComponent::InsertComponent(TComponent* component) {
    if (component->owner_ != nullptr)
        component->owner_->RemoveComponent(component);
    Insert(component);
    if (HasState(csDesigning))
        component->SetDesigning(true);
    Notification(component, TOperation::opInsert);
}

void TComponent::RemoveComponent(TComponent* component) {
    // Runs while the component is still in the list and has its owner, so handlers can still look
    // at both.
    Notification(component, TOperation::opRemove);
    Remove(component);
}

void TComponent::DestroyComponents() {
    while (!components_.empty()) {
        TComponent* last = components_.back();
        // Called while the component still has its owner, so DoDestroy can use Owner().
        last->BeforeDestruction();
        // Clearing owner_ before the delete keeps the child's destructor from calling
        // RemoveComponent on this owner.
        Remove(last);
        delete last;
    }
}

// Other flags keep their value: a state of 24 (csDestroying 8 and csDesigning 16) with
// csDestroying turned off becomes 16.
void TComponent::SetState(TComponentStateFlag flag, bool on) {
    if (on)
        state_ |= flag;
    else
        state_ &= ~static_cast<unsigned>(flag);
}

void TComponent::Destroying() {
    if (HasState(csDestroying))
        return;
    state_ |= csDestroying;
    for (TComponent* component : components_)
        component->Destroying();
}

void TComponent::SetDesigning(bool designing) {
    SetState(csDesigning, designing);
    for (TComponent* component : components_)
        component->SetDesigning(designing);
}

void TComponent::FreeNotification(TComponent* component) {
    if (component == nullptr || component == this)
        return;
    if (std::find(freeNotifies_.begin(), freeNotifies_.end(), component) == freeNotifies_.end())
        freeNotifies_.push_back(component);
    // Storing the link on both sides lets whichever component ends first take itself out of the
    // other's list, so no dangling pointer stays behind. It also means that each hears of the
    // other's end.
    if (std::find(component->freeNotifies_.begin(), component->freeNotifies_.end(), this) ==
        component->freeNotifies_.end())
        component->freeNotifies_.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* component) {
    Erase(freeNotifies_, component);
    Erase(component->freeNotifies_, this);
}

void TComponent::BeforeDestruction() {
    if (beforeDestructionDone_)
        return;
    // Set before DoDestroy, so a nested call returns at once. DoDestroy is virtual and has to run
    // ahead of the destructors, while the descendant's part still exists.
    beforeDestructionDone_ = true;
    Destroying();
    DoDestroy();
}

void TComponent::Loaded() {
    SetState(csLoading, false);
}

void TComponent::GetChildren(const std::function<void(TComponent*)>&, TComponent*) const {}

void TComponent::SetParentComponent(TComponent*) {}

void TComponentDeleter::operator()(TComponent* component) const {
    component->BeforeDestruction();
    delete component;
}

void TComponent::Notification(TComponent* component, TOperation operation) {
    // A component reached by this removal is no longer linked, so the removed component's
    // destructor will not tell it again through freeNotifies_.
    if (operation == TOperation::opRemove && component != nullptr)
        RemoveFreeNotification(component);
    // Owned components hear of it too; iterate over a copy since a handler may change the list.
    std::vector<TComponent*> owned = components_;
    for (TComponent* c : owned)
        if (c != component)
            c->Notification(component, operation);
}
