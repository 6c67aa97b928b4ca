// Components: ownership, names, tags and free notifications.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vcl {

// Root of every object that can be the sender of an event.
class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;

enum class TOperation { opInsert, opRemove };

// A component owns the components created with it as their owner and frees
// them with itself (last created first). A component freed earlier leaves
// its owner's list. Components are created with `new T(owner)`; one with no
// owner is held by a std::unique_ptr of its creator.
class TComponent : public TObject {
public:
    explicit TComponent(TComponent* AOwner = nullptr);
    ~TComponent() override;

    const std::string& Name() const { return FName; }
    // Raises rtl::EInvalidOperation when a sibling of the same owner already
    // carries the name (compared without regard to case).
    virtual void SetName(const std::string& value);

    TComponent* Owner() const { return FOwner; }
    int ComponentCount() const { return static_cast<int>(FComponents.size()); }
    TComponent* Components(int index) const;
    // An owned component by name, compared without regard to case; nullptr
    // when there is none. Searches only the components this one owns.
    TComponent* FindComponent(std::string_view name) const;
    template <class T>
    T* Find(std::string_view name) const
    {
        return dynamic_cast<T*>(FindComponent(name));
    }

    std::int64_t Tag() const { return FTag; }
    void SetTag(std::int64_t value) { FTag = value; }

    // Moves a component between owners (InsertComponent takes it over).
    void InsertComponent(TComponent* component);
    void RemoveComponent(TComponent* component);
    // Frees every owned component now (last created first).
    void DestroyComponents();

    // Asks for Notification(this, opRemove) on `component` when this one is
    // freed (and the other way round, as the pair watch each other).
    void FreeNotification(TComponent* component);
    void RemoveFreeNotification(TComponent* component);
    virtual void Notification(TComponent* component, TOperation operation);

    // Callbacks run while this component is being freed; the token removes one.
    using TDestroyingEvent = std::function<void(TComponent* Sender)>;
    int AddDestroyingHandler(TDestroyingEvent handler);
    void RemoveDestroyingHandler(int token);

    // True from the moment this component (or its owner) starts being freed;
    // no events fire then.
    bool Destroying() const { return FDestroying; }

    // Runs while the whole object still exists, just before it is deleted:
    // owners call it on what they free, and TComponentDeleter on what a
    // std::unique_ptr holds. Forms fire OnDestroy here; then the destroying
    // handlers and the free notifications run. Deleting without it still
    // tells the watchers, from ~TComponent.
    virtual void BeforeDestruction();
    // Runs once the object is fully constructed (forms fire OnCreate here).
    virtual void AfterConstruction() {}

protected:
    // Marks this component and everything it owns as being freed and tells
    // the watchers (once).
    void BeginDestroy();

private:
    void SetDestroyingFlag();

    std::string FName;
    TComponent* FOwner = nullptr;
    std::vector<TComponent*> FComponents;
    std::vector<TComponent*> FFreeNotifies;
    std::vector<std::pair<int, TDestroyingEvent>> FDestroyingHandlers;
    int FNextToken = 1;
    std::int64_t FTag = 0;
    bool FDestroying = false;
    bool FNotified = false;
};

// Deleter for components held outside an owner: runs BeforeDestruction first.
struct TComponentDeleter {
    void operator()(TComponent* component) const
    {
        if (component) {
            component->BeforeDestruction();
            delete component;
        }
    }
};
template <class T>
using TOwnedPtr = std::unique_ptr<T, TComponentDeleter>;

// Creates a component with no owner, held by the caller.
template <class T, class... Args>
TOwnedPtr<T> MakeComponent(Args&&... args)
{
    TOwnedPtr<T> p(new T(std::forward<Args>(args)...));
    p->AfterConstruction();
    return p;
}

} // namespace vcl
