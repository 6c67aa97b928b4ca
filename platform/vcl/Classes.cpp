/*
 * Implements the ownership tree of components and the notices sent when one is destroyed. An owner
 * deletes its components, and a component deleted directly takes itself off its owner's list.
 * BeginDestroy runs the announcements once: it flags the whole subtree, calls the destroying
 * handlers, then tells the watchers and the owner. Free-notification links are kept on both sides,
 * so whichever end dies first can remove itself from the other.
 */
#include "platform/vcl/Classes.h"

#include <algorithm>

#include "platform/rtl/SysUtils.h"
#include "platform/vcl/VclUtils.h"

namespace vcl {

TComponent::TComponent(TComponent* AOwner)
{
    // The owner receives opInsert while the new component's derived constructors have yet to run,
    // so its Notification can rely on no more than the TComponent part.
    if (AOwner)
        AOwner->InsertComponent(this);
}

TComponent::~TComponent()
{
    // Does nothing if BeforeDestruction already ran. Otherwise the announcement happens here, when
    // the derived parts are gone.
    BeginDestroy();
    DestroyComponents();
    if (FOwner)
        FOwner->RemoveComponent(this);
}

void TComponent::BeforeDestruction()
{
    BeginDestroy();
}

void TComponent::SetDestroyingFlag()
{
    FDestroying = true;
    for (TComponent* c : FComponents)
        c->SetDestroyingFlag();
}

void TComponent::BeginDestroy()
{
    if (FNotified)
        return;
    FNotified = true;
    // The subtree is flagged before a handler runs, so code called from one already sees
    // Destroying on the children.
    SetDestroyingFlag();
    // Handlers may unsubscribe others while running: work on copies.
    auto handlers = FDestroyingHandlers;
    for (auto& [token, handler] : handlers)
        if (handler)
            handler(this);
    FDestroyingHandlers.clear();
    auto watchers = FFreeNotifies;
    FFreeNotifies.clear();
    for (TComponent* w : watchers) {
        // The watcher's link back is cut before it is told; otherwise it would later notify a
        // component that no longer exists.
        auto& back = w->FFreeNotifies;
        back.erase(std::remove(back.begin(), back.end(), this), back.end());
        w->Notification(this, TOperation::opRemove);
    }
    // An owner that was also a watcher has just been told. FOwner is null when DestroyComponents
    // is deleting, as that sends the notice itself.
    if (FOwner && std::find(watchers.begin(), watchers.end(), FOwner) == watchers.end())
        FOwner->Notification(this, TOperation::opRemove);
}

void TComponent::SetName(const std::string& value)
{
    if (value == FName)
        return;
    // Names are unique within one owner, ignoring ASCII case, but several components may be
    // unnamed. Renaming "Edit1" to "EDIT1" passes because the component skips itself.
    if (FOwner && !value.empty()) {
        for (TComponent* c : FOwner->FComponents)
            if (c != this && detail::SameTextAscii(c->FName, value))
                throw rtl::EInvalidOperation("A component named " + value + " already exists");
    }
    FName = value;
}

TComponent* TComponent::Components(int index) const
{
    if (index < 0 || index >= ComponentCount())
        throw rtl::EInvalidOperation("List index out of bounds (" + std::to_string(index) + ")");
    return FComponents[static_cast<std::size_t>(index)];
}

TComponent* TComponent::FindComponent(std::string_view name) const
{
    if (name.empty())
        return nullptr;
    for (TComponent* c : FComponents)
        if (detail::SameTextAscii(c->FName, name))
            return c;
    return nullptr;
}

void TComponent::InsertComponent(TComponent* component)
{
    if (!component || component->FOwner == this)
        return;
    if (component->FOwner)
        component->FOwner->RemoveComponent(component);
    if (!component->FName.empty() && FindComponent(component->FName))
        throw rtl::EInvalidOperation("A component named " + component->FName + " already exists");
    FComponents.push_back(component);
    component->FOwner = this;
    Notification(component, TOperation::opInsert);
}

// Only unlinks: nothing is deleted or notified, and the component is left without an owner to free
// it.
void TComponent::RemoveComponent(TComponent* component)
{
    auto it = std::find(FComponents.begin(), FComponents.end(), component);
    if (it == FComponents.end())
        return;
    FComponents.erase(it);
    component->FOwner = nullptr;
}

void TComponent::DestroyComponents()
{
    // Deletes from the newest to the oldest. Each is unlinked before deletion, so its destructor
    // does not reach back into this list, and the list is read afresh each time because a
    // notification may change it.
    while (!FComponents.empty()) {
        TComponent* last = FComponents.back();
        FComponents.pop_back();
        last->FOwner = nullptr;
        // The owner is told even though the component has left its list.
        Notification(last, TOperation::opRemove);
        // Called while the object is still whole, so handlers and watchers can use its derived
        // type; inside the destructor that would be too late.
        last->BeforeDestruction();
        delete last;
    }
}

void TComponent::FreeNotification(TComponent* component)
{
    if (!component || component == this)
        return;
    // Both directions are recorded, each without duplicates, so repeated calls add nothing and one
    // removal undoes them.
    if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), component) == FFreeNotifies.end())
        FFreeNotifies.push_back(component);
    auto& back = component->FFreeNotifies;
    if (std::find(back.begin(), back.end(), this) == back.end())
        back.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* component)
{
    if (!component)
        return;
    FFreeNotifies.erase(std::remove(FFreeNotifies.begin(), FFreeNotifies.end(), component), FFreeNotifies.end());
    auto& back = component->FFreeNotifies;
    back.erase(std::remove(back.begin(), back.end(), this), back.end());
}

void TComponent::Notification(TComponent*, TOperation) {}

int TComponent::AddDestroyingHandler(TDestroyingEvent handler)
{
    // The token identifies the handler for removal, since its position shifts as others are
    // erased.
    int token = FNextToken++;
    FDestroyingHandlers.emplace_back(token, std::move(handler));
    return token;
}

void TComponent::RemoveDestroyingHandler(int token)
{
    FDestroyingHandlers.erase(std::remove_if(FDestroyingHandlers.begin(), FDestroyingHandlers.end(),
                                             [token](const auto& p) { return p.first == token; }),
                              FDestroyingHandlers.end());
}

} // namespace vcl
