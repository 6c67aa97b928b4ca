// Interfaces of the framework that windows may implement so that objects and
// other windows can talk to them without knowing their classes. They are
// plain C++ interfaces (no reference count): a window answers them for as
// long as it lives, and callers find them with dynamic_cast.
#pragma once

#include "platform/host/MainController.h"
#include "platform/rtl/Variant.h"

#include <cstdint>

namespace deskpack {

// Something that takes the events an object reports (a window, a frame).
class INotifyHandler {
public:
    virtual void NotifyEvent(host::IClientObject* Sender, std::uint32_t Event, const rtl::Variant& Data,
                             bool& Handled) = 0;

protected:
    ~INotifyHandler() = default;
};

// A list or tree window used for choosing rows: the reference object makes
// it read-only or multi-select, preselects rows and reads the chosen ones.
class IAdvancedReferenceHandler {
public:
    virtual void SetRefReadOnly(bool Value) = 0;
    virtual void SetRefMultiSelect(bool Value) = 0;
    // Keys: one key or a variant array of keys; true when a row was found.
    virtual bool SelectRows(const rtl::Variant& Keys) = 0;
    // The keys of the chosen rows as a variant array (empty when none).
    virtual rtl::Variant GetSelectedRows() = 0;

protected:
    ~IAdvancedReferenceHandler() = default;
};

} // namespace deskpack
