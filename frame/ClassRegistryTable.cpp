// Look-ups over the coclass table.
#include "frame/ClassRegistry.h"
#include "frame/ClassRegistryTable.h"

#include "platform/host/MainController.h"

#include <algorithm>
#include <cstring>

namespace frame {

using detail::kCoClassTable;

const com::IID& DefaultInterfaceID(TDefaultInterface kind) noexcept
{
    switch (kind) {
    case TDefaultInterface::Document: return host::IID_IDocument;
    case TDefaultInterface::Reference: return host::IID_IReference;
    case TDefaultInterface::ClientObject: break;
    }
    // Reached for ClientObject and also for a value outside the enumeration, so the caller gets a
    // valid reference in either case.
    return host::IID_IClientObject;
}

const char* DefaultInterfaceName(TDefaultInterface kind) noexcept
{
    switch (kind) {
    case TDefaultInterface::Document: return "IDocument";
    case TDefaultInterface::Reference: return "IReference";
    case TDefaultInterface::ClientObject: break;
    }
    return "IClientObject";
}

std::span<const TCoClassInfo> CoClassTable() noexcept
{
    return kCoClassTable;
}

// Scans the table from the start and returns the first match as a pointer into the table itself,
// so the caller must not free it.
const TCoClassInfo* FindCoClass(const com::CLSID& clsid) noexcept
{
    for (const auto& info : kCoClassTable)
        if (info.ClassID == clsid)
            return &info;
    return nullptr;
}

const TCoClassInfo* FindCoClassByName(std::string_view coClassName) noexcept
{
    for (const auto& info : kCoClassTable)
        if (coClassName == info.CoClassName)
            return &info;
    return nullptr;
}

std::vector<const TCoClassInfo*> FactoryClassesInUnitOrder()
{
    std::vector<const TCoClassInfo*> result;
    for (const auto& info : kCoClassTable)
        if (info.HasFactory)
            result.push_back(&info);
    // The sort must be stable to keep table order within a step: entries A, B, C with steps 3, 1,
    // 3 come out as B, A, C. The module server adds its factories in this order, so a plain sort
    // could swap A and C there.
    std::stable_sort(result.begin(), result.end(),
                     [](const TCoClassInfo* a, const TCoClassInfo* b) { return a->UnitStep < b->UnitStep; });
    return result;
}

} // namespace frame
