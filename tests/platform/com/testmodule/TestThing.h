// The interface and classes of the test module (a small in-process server
// built from TestModule.cc), shared by the module and the tests.
#pragma once

#include "platform/com/ComPtr.h"
#include "platform/com/TypeLib.h"

#include <string>

namespace comtest {

inline constexpr com::IID IID_ITestThing = {
    0x5B0C7E11, 0x2F4A, 0x4D6E, {0x9A, 0x13, 0x6C, 0x0E, 0x44, 0x71, 0x2B, 0x90}};
inline constexpr com::CLSID CLSID_TestThing = {
    0x5B0C7E12, 0x2F4A, 0x4D6E, {0x9A, 0x13, 0x6C, 0x0E, 0x44, 0x71, 0x2B, 0x90}};
// Its creator always fails.
inline constexpr com::CLSID CLSID_BrokenThing = {
    0x5B0C7E13, 0x2F4A, 0x4D6E, {0x9A, 0x13, 0x6C, 0x0E, 0x44, 0x71, 0x2B, 0x90}};
// Declared in the type library, served by no factory.
inline constexpr com::CLSID CLSID_DeclaredOnly = {
    0x5B0C7E14, 0x2F4A, 0x4D6E, {0x9A, 0x13, 0x6C, 0x0E, 0x44, 0x71, 0x2B, 0x90}};
inline constexpr com::GUID LIBID_TestModule = {
    0x5B0C7E10, 0x2F4A, 0x4D6E, {0x9A, 0x13, 0x6C, 0x0E, 0x44, 0x71, 0x2B, 0x90}};
inline constexpr com::GUID LIBID_Imported = {
    0x0D9DC269, 0x3797, 0x4586, {0x90, 0x97, 0xD2, 0xD0, 0x86, 0xBA, 0x5F, 0xD8}};

inline constexpr const char* BrokenThingMessage = "Справочник отключён параметром \"org.enabled\"";

struct ITestThing : com::IUnknown {
    virtual com::HRESULT Echo(const std::string& text, std::string* result) = 0;
    // Raises rtl::Exception(message) inside.
    virtual com::HRESULT Fail(const std::string& message) = 0;
    // Raises com::EOleSysError(message, code) inside.
    virtual com::HRESULT FailWithCode(const std::string& message, com::HRESULT code) = 0;
    // Raises rtl::EAbort inside.
    virtual com::HRESULT Abort() = 0;
    // Raises a plain std::runtime_error inside.
    virtual com::HRESULT FailStd(const std::string& message) = 0;

protected:
    ~ITestThing() = default;
};

inline constexpr com::TTypeLibImportDesc TestImports[] = {{"maincontroller.tlb", LIBID_Imported, 1, 0}};
inline constexpr com::TTypeLibCoClassDesc TestCoClasses[] = {
    {"TestThing", CLSID_TestThing, 1, 0, com::TYPEFLAG_FCANCREATE, IID_ITestThing, "ITestThing"},
    {"BrokenThing", CLSID_BrokenThing, 1, 0, com::TYPEFLAG_FCANCREATE, IID_ITestThing, "ITestThing",
     "Всегда отказывает\tс табуляцией\\"},
    {"DeclaredOnly", CLSID_DeclaredOnly, 1, 0, com::TYPEFLAG_FCANCREATE, IID_ITestThing, "ITestThing"},
};
inline constexpr com::TTypeLibDesc TestTypeLib{"KadrefTest",         "Kadref Test Library", LIBID_TestModule, 1, 0, 0,
                                               com::TSysKind::Win32, TestImports,           TestCoClasses};

} // namespace comtest

KADREF_DECLARE_INTERFACE_ID(comtest::ITestThing, comtest::IID_ITestThing);
