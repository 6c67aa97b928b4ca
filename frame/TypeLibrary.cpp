/*
 * Builds the module's type-library description as a compile-time constant. MakeCoClasses turns
 * each row of the class table into a coclass entry, and kTypeLib joins these entries with the
 * import of the host's library. That one constant is both embedded as the resource and returned by
 * TypeLibraryDesc, so the two cannot differ.
 */
#include "frame/TypeLibrary.h"

#include "frame/ClassRegistryTable.h"

#include <array>

namespace frame {

namespace {

// The host library's identifiers, as constants (the host's own are not
// constant expressions); a test compares them with the host's.
constexpr com::GUID kLibMainController = {0x0D9DC269, 0x3797, 0x4586, {0x90, 0x97, 0xD2, 0xD0, 0x86, 0xBA, 0x5F, 0xD8}};
constexpr com::IID kIClientObject = {0xFCB772D7, 0xA6DB, 0x4492, {0xAD, 0x72, 0xF5, 0x20, 0xD2, 0x5A, 0xAB, 0x32}};
constexpr com::IID kIDocument = {0x797E538F, 0x01E6, 0x4A30, {0xAD, 0xA9, 0x7C, 0x59, 0xF0, 0x42, 0x03, 0x8A}};
constexpr com::IID kIReference = {0x0FE98B3F, 0xED3C, 0x4608, {0x90, 0xAD, 0xC7, 0xBC, 0x03, 0x44, 0x30, 0xAF}};

// Taken from the table itself, so a class added there enters the library with no change here.
constexpr std::size_t kCoClassCount = std::size(detail::kCoClassTable);

// Entry i comes from table row i, so the library lists the classes in table order.
constexpr std::array<com::TTypeLibCoClassDesc, kCoClassCount> MakeCoClasses()
{
    std::array<com::TTypeLibCoClassDesc, kCoClassCount> result{};
    for (std::size_t i = 0; i < kCoClassCount; ++i) {
        const TCoClassInfo& info = detail::kCoClassTable[i];
        com::TTypeLibCoClassDesc& desc = result[i];
        desc.Name = info.CoClassName;
        desc.ClassID = info.ClassID;
        desc.MajorVersion = 1;
        desc.MinorVersion = 0;
        desc.Flags = com::TYPEFLAG_FCANCREATE;
        // There is no default branch: a new kind of interface needs its own case here, or its
        // classes keep the empty interface fields they start with.
        switch (info.DefaultInterface) {
        case TDefaultInterface::ClientObject:
            desc.DefaultInterface = kIClientObject;
            desc.DefaultInterfaceName = "IClientObject";
            break;
        case TDefaultInterface::Document:
            desc.DefaultInterface = kIDocument;
            desc.DefaultInterfaceName = "IDocument";
            break;
        case TDefaultInterface::Reference:
            desc.DefaultInterface = kIReference;
            desc.DefaultInterfaceName = "IReference";
            break;
        }
    }
    return result;
}

constexpr std::array<com::TTypeLibCoClassDesc, kCoClassCount> kCoClasses = MakeCoClasses();
constexpr com::TTypeLibImportDesc kImports[] = {{"maincontroller.tlb", kLibMainController, 1, 0}};

constexpr com::TTypeLibDesc kTypeLib{"Kadref", "Kadref Library",     LIBID_Kadref, 1,         0,
                                     0,        com::TSysKind::Win32, kImports,     kCoClasses};

KADREF_TYPELIB_RESOURCE(kTypeLib);

} // namespace

const com::TTypeLibDesc& TypeLibraryDesc() noexcept
{
    // The constant has static storage, so the reference stays valid as long as the module is
    // loaded.
    return kTypeLib;
}

} // namespace frame
