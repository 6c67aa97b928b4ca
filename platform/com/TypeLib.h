// Type libraries: a library described in code, kept in the module file as a
// resource, loaded from the file by path and registered in the registry.
//
// The module describes its library as a constant expression and embeds it:
//
//     constexpr com::TTypeLibCoClassDesc kCoClasses[] = {
//         {"OrgModule", CLSID_OrgModule, 1, 0, com::TYPEFLAG_FCANCREATE, host::IID_IClientObject, "IClientObject"},
//     };
//     constexpr com::TTypeLibImportDesc kImports[] = {{"maincontroller.tlb", LIBID_MainController, 1, 0}};
//     constexpr com::TTypeLibDesc kTypeLib{"Kadref", "Kadref Library", LIBID_Kadref, 1, 0, 0, com::TSysKind::Win32,
//                                          kImports, kCoClasses};
//     KADREF_TYPELIB_RESOURCE(kTypeLib);
//
// The macro places the serialized library, with a magic header and resource
// id 1, in the ELF section ".kadref_typelib" of the module. LoadTypeLib reads
// the FILE (not the loaded image), finds the section and parses the resource.
// A file that is itself a serialized library (a ".tlb") loads as well.
#pragma once

#include "platform/com/ComBase.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace com {

class TRegistryFile;

enum class TSysKind : std::uint32_t { Win16 = 0, Win32 = 1, Mac = 2, Win64 = 3 };
const char* SysKindName(TSysKind kind) noexcept; // "win16", "win32", "mac", "win64"

// Coclass flags.
constexpr std::uint32_t TYPEFLAG_FAPPOBJECT = 0x01;
constexpr std::uint32_t TYPEFLAG_FCANCREATE = 0x02;
constexpr std::uint32_t TYPEFLAG_FLICENSED = 0x04;
constexpr std::uint32_t TYPEFLAG_FHIDDEN = 0x10;
constexpr std::uint32_t TYPEFLAG_FCONTROL = 0x20;

// --- Constant description (what the module embeds) ----------------------------------

struct TTypeLibImportDesc {
    std::string_view Name; // "maincontroller.tlb"
    GUID LibID;
    std::uint16_t MajorVersion;
    std::uint16_t MinorVersion;
};

struct TTypeLibCoClassDesc {
    std::string_view Name;
    GUID ClassID;
    std::uint16_t MajorVersion;
    std::uint16_t MinorVersion;
    std::uint32_t Flags;
    IID DefaultInterface;
    std::string_view DefaultInterfaceName;
    std::string_view HelpString = {};
};

struct TTypeLibDesc {
    std::string_view Name;
    std::string_view HelpString;
    GUID LibID;
    std::uint16_t MajorVersion;
    std::uint16_t MinorVersion;
    std::uint32_t LCID;
    TSysKind SysKind;
    std::span<const TTypeLibImportDesc> Imports;
    std::span<const TTypeLibCoClassDesc> CoClasses;
};

// --- Loaded library ---------------------------------------------------------------

struct TTypeLibImport {
    std::string Name;
    GUID LibID{};
    std::uint16_t MajorVersion = 0;
    std::uint16_t MinorVersion = 0;
    friend bool operator==(const TTypeLibImport&, const TTypeLibImport&) = default;
};

// A named text attached to a coclass (the library's custom data).
struct TTypeLibCustData {
    std::string Name;
    std::string Value;
    friend bool operator==(const TTypeLibCustData&, const TTypeLibCustData&) = default;
};

struct TTypeLibCoClass {
    std::string Name;
    GUID ClassID{};
    std::uint16_t MajorVersion = 0;
    std::uint16_t MinorVersion = 0;
    std::uint32_t Flags = 0;
    IID DefaultInterface{};
    std::string DefaultInterfaceName;
    std::string HelpString;
    std::vector<TTypeLibCustData> CustData; // in the order the library gives them
    bool CanCreate() const noexcept { return (Flags & TYPEFLAG_FCANCREATE) != 0; }
    // The value of the named custom data; nullptr when the class has none of that name.
    const std::string* FindCustData(std::string_view name) const noexcept;
    friend bool operator==(const TTypeLibCoClass&, const TTypeLibCoClass&) = default;
};

struct TTypeLibInfo {
    std::string Name;
    std::string HelpString;
    GUID LibID{};
    std::uint16_t MajorVersion = 0;
    std::uint16_t MinorVersion = 0;
    std::uint32_t LCID = 0;
    TSysKind SysKind = TSysKind::Win32;
    std::vector<TTypeLibImport> Imports;
    std::vector<TTypeLibCoClass> CoClasses;

    static TTypeLibInfo FromDesc(const TTypeLibDesc& desc);
    // nullptr when absent.
    const TTypeLibCoClass* FindCoClass(const GUID& clsid) const noexcept;
    const TTypeLibCoClass* FindCoClass(std::string_view name) const noexcept;
    friend bool operator==(const TTypeLibInfo&, const TTypeLibInfo&) = default;
};

// --- Serialization ----------------------------------------------------------------
//
// A line-oriented UTF-8 text, the first line "KADREF-TYPELIB 1":
//     library\t<name>\t<help>\t{LIBID}\t<major>.<minor>\t<lcid>\t<syskind>
//     import\t<name>\t{LIBID}\t<major>.<minor>
//     coclass\t<name>\t{CLSID}\t<major>.<minor>\t<flags>\t{IID}\t<interface name>\t<help>
//     custdata\t<coclass name>\t<name>\t<value>
//     end
// Tabs, line breaks and backslashes inside fields are escaped (\t \n \r \\).

inline constexpr std::string_view TypeLibTextMagic = "KADREF-TYPELIB 1";

namespace detail {
// The serializer writes into a sink, so that the same code counts the text,
// fills a fixed array at compile time and builds a string at run time
// (std::string itself is not usable in constant expressions on every
// compiler we build with).
struct TCountSink {
    std::size_t Size = 0;
    constexpr void Put(char) { ++Size; }
};
template <std::size_t N>
struct TArraySink {
    std::array<char, N>& Out;
    std::size_t Pos;
    constexpr void Put(char c) { Out[Pos++] = c; }
};
struct TStringSink {
    std::string& Out;
    void Put(char c) { Out += c; }
};

template <class Sink>
constexpr void AppendText(Sink& out, std::string_view text)
{
    for (char c : text)
        out.Put(c);
}
template <class Sink>
constexpr void AppendHex(Sink& out, std::uint64_t value, int digits)
{
    constexpr char hex[] = "0123456789ABCDEF";
    for (int i = digits - 1; i >= 0; --i)
        out.Put(hex[(value >> (4 * i)) & 0xF]);
}
template <class Sink>
constexpr void AppendDec(Sink& out, std::uint64_t value)
{
    char buf[24]{};
    int n = 0;
    do {
        buf[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value);
    while (n)
        out.Put(buf[--n]);
}
template <class Sink>
constexpr void AppendGUID(Sink& out, const GUID& g)
{
    out.Put('{');
    AppendHex(out, g.Data1, 8);
    out.Put('-');
    AppendHex(out, g.Data2, 4);
    out.Put('-');
    AppendHex(out, g.Data3, 4);
    out.Put('-');
    AppendHex(out, g.Data4[0], 2);
    AppendHex(out, g.Data4[1], 2);
    out.Put('-');
    for (int i = 2; i < 8; ++i)
        AppendHex(out, g.Data4[i], 2);
    out.Put('}');
}
template <class Sink>
constexpr void AppendField(Sink& out, std::string_view text)
{
    out.Put('\t');
    for (char c : text) {
        switch (c) {
        case '\\': AppendText(out, "\\\\"); break;
        case '\t': AppendText(out, "\\t"); break;
        case '\n': AppendText(out, "\\n"); break;
        case '\r': AppendText(out, "\\r"); break;
        default: out.Put(c);
        }
    }
}
template <class Sink>
constexpr void AppendVersion(Sink& out, std::uint16_t major, std::uint16_t minor)
{
    out.Put('\t');
    AppendDec(out, major);
    out.Put('.');
    AppendDec(out, minor);
}

template <class Sink>
constexpr void WriteTypeLib(Sink& out, const TTypeLibDesc& d)
{
    AppendText(out, TypeLibTextMagic);
    AppendText(out, "\nlibrary");
    AppendField(out, d.Name);
    AppendField(out, d.HelpString);
    out.Put('\t');
    AppendGUID(out, d.LibID);
    AppendVersion(out, d.MajorVersion, d.MinorVersion);
    out.Put('\t');
    AppendDec(out, d.LCID);
    out.Put('\t');
    AppendDec(out, static_cast<std::uint32_t>(d.SysKind));
    out.Put('\n');
    for (const TTypeLibImportDesc& i : d.Imports) {
        AppendText(out, "import");
        AppendField(out, i.Name);
        out.Put('\t');
        AppendGUID(out, i.LibID);
        AppendVersion(out, i.MajorVersion, i.MinorVersion);
        out.Put('\n');
    }
    for (const TTypeLibCoClassDesc& c : d.CoClasses) {
        AppendText(out, "coclass");
        AppendField(out, c.Name);
        out.Put('\t');
        AppendGUID(out, c.ClassID);
        AppendVersion(out, c.MajorVersion, c.MinorVersion);
        out.Put('\t');
        AppendDec(out, c.Flags);
        out.Put('\t');
        AppendGUID(out, c.DefaultInterface);
        AppendField(out, c.DefaultInterfaceName);
        AppendField(out, c.HelpString);
        out.Put('\n');
    }
    AppendText(out, "end\n");
}
} // namespace detail

// The length of the text of a constant description (usable in constant
// expressions), and the text itself from a description or a loaded library.
constexpr std::size_t SerializedTypeLibSize(const TTypeLibDesc& d)
{
    detail::TCountSink sink;
    detail::WriteTypeLib(sink, d);
    return sink.Size;
}
inline std::string SerializeTypeLib(const TTypeLibDesc& d)
{
    std::string out;
    out.reserve(SerializedTypeLibSize(d));
    detail::TStringSink sink{out};
    detail::WriteTypeLib(sink, d);
    return out;
}
std::string SerializeTypeLib(const TTypeLibInfo& lib);
// Raises rtl::EConvertError naming the line on malformed text.
TTypeLibInfo ParseTypeLib(std::string_view text);
// Gives the library the custom data of custdata lines (a 'CUST' record);
// raises rtl::EConvertError naming the line.
void AddCustDataText(TTypeLibInfo& lib, std::string_view text);

// --- The resource in the module file ---------------------------------------------
//
// Record layout: "KDRFRSRC" (8 bytes), resource type 'TLIB' and id as 32-bit
// little-endian, data length as 32-bit little-endian, then the data.
//
// Custom data may come in records of their own, of type 'CUST' with the id of
// the library they belong to, each holding custdata lines. Any unit of the
// module adds one with
//
//     KADREF_TYPELIB_CUSTDATA("OrgSisterDocument", "ReferenceName", "ORG_SISTER");
//
// and LoadTypeLibResource gives the library's coclasses every custom datum of
// its records (a class the library does not declare, or a name given twice
// for one class, fails the load).

inline constexpr char TypeLibSectionName[] = ".kadref_typelib";
inline constexpr char ResourceMagic[8] = {'K', 'D', 'R', 'F', 'R', 'S', 'R', 'C'};
inline constexpr std::size_t ResourceHeaderSize = 20;

constexpr std::size_t TypeLibResourceSize(const TTypeLibDesc& d)
{
    return ResourceHeaderSize + SerializedTypeLibSize(d);
}

template <std::size_t N>
constexpr std::array<char, N> MakeTypeLibResource(const TTypeLibDesc& d, std::uint32_t id)
{
    std::array<char, N> out{};
    const std::size_t textSize = SerializedTypeLibSize(d);
    auto put32 = [&out](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    for (std::size_t i = 0; i < 8; ++i)
        out[i] = ResourceMagic[i];
    put32(8, 0x42494C54u); // "TLIB"
    put32(12, id);
    put32(16, static_cast<std::uint32_t>(textSize));
    detail::TArraySink<N> sink{out, ResourceHeaderSize};
    detail::WriteTypeLib(sink, d);
    return out;
}

inline constexpr std::uint32_t ResourceTypeTypeLib = 0x42494C54u;  // "TLIB"
inline constexpr std::uint32_t ResourceTypeCustData = 0x54535543u; // "CUST"

namespace detail {
template <class Sink>
constexpr void WriteCustData(Sink& out, std::string_view coClass, std::string_view name, std::string_view value)
{
    AppendText(out, "custdata");
    AppendField(out, coClass);
    AppendField(out, name);
    AppendField(out, value);
    out.Put('\n');
}
} // namespace detail

constexpr std::size_t CustDataResourceSize(std::string_view coClass, std::string_view name, std::string_view value)
{
    detail::TCountSink sink;
    detail::WriteCustData(sink, coClass, name, value);
    return ResourceHeaderSize + sink.Size;
}

template <std::size_t N>
constexpr std::array<char, N> MakeCustDataResource(std::string_view coClass, std::string_view name,
                                                   std::string_view value, std::uint32_t id)
{
    std::array<char, N> out{};
    auto put32 = [&out](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    for (std::size_t i = 0; i < 8; ++i)
        out[i] = ResourceMagic[i];
    put32(8, ResourceTypeCustData);
    put32(12, id);
    put32(16, static_cast<std::uint32_t>(N - ResourceHeaderSize));
    detail::TArraySink<N> sink{out, ResourceHeaderSize};
    detail::WriteCustData(sink, coClass, name, value);
    return out;
}

#define KADREF_TYPELIB_CONCAT2(a, b) a##b
#define KADREF_TYPELIB_CONCAT(a, b) KADREF_TYPELIB_CONCAT2(a, b)

// Embeds the constant description desc as type-library resource `id` of the module.
#define KADREF_TYPELIB_RESOURCE_ID(desc, id)                                                                           \
    [[gnu::used, gnu::section(".kadref_typelib"), gnu::aligned(8)]] constinit static const auto KADREF_TYPELIB_CONCAT( \
        kadrefTypeLibResource_, id) = ::com::MakeTypeLibResource<::com::TypeLibResourceSize(desc)>(desc, id)
// Embeds it as resource 1, the one LoadTypeLib reads.
#define KADREF_TYPELIB_RESOURCE(desc) KADREF_TYPELIB_RESOURCE_ID(desc, 1)

// Adds custom datum `name` = `value` to coclass `coClass` of type-library resource `id` (constant texts).
#define KADREF_TYPELIB_CUSTDATA_ID(coClass, name, value, id)                                                           \
    [[gnu::used, gnu::section(".kadref_typelib"), gnu::aligned(8)]] constinit static const auto KADREF_TYPELIB_CONCAT( \
        kadrefTypeLibCustData_, __COUNTER__) =                                                                         \
        ::com::MakeCustDataResource<::com::CustDataResourceSize(coClass, name, value)>(coClass, name, value, id)
// ... of the library LoadTypeLib reads.
#define KADREF_TYPELIB_CUSTDATA(coClass, name, value) KADREF_TYPELIB_CUSTDATA_ID(coClass, name, value, 1)

// Reads resource `id` of the module file (or the file as a serialized library).
// TYPE_E_CANTLOADLIBRARY with error information naming the path and the reason.
HRESULT LoadTypeLib(const std::string& path, TTypeLibInfo* lib) noexcept;
HRESULT LoadTypeLibResource(const std::string& path, std::uint32_t id, TTypeLibInfo* lib) noexcept;
// Writes the library as a ".tlb" file (the serialized text), atomically.
void SaveTypeLibFile(const TTypeLibInfo& lib, const std::string& path);

// --- Registration ----------------------------------------------------------------
//
// Under HKEY_CURRENT_USER\Software\Classes (perUser) or HKEY_LOCAL_MACHINE\Software\Classes:
//   TypeLib\{LIBID}\<maj>.<min>                  @ = help string
//   TypeLib\{LIBID}\<maj>.<min>\<lcid>\<syskind> @ = path
//   TypeLib\{LIBID}\<maj>.<min>\FLAGS            @ = "0"
//   TypeLib\{LIBID}\<maj>.<min>\HELPDIR          @ = helpDir
// (version and locale in hexadecimal, as Windows writes them).
// Failures: TYPE_E_REGISTRYACCESS with error information.
HRESULT RegisterTypeLib(const TTypeLibInfo& lib, const std::string& path, const std::string& helpDir,
                        bool perUser) noexcept;
HRESULT RegisterTypeLib(TRegistryFile& registry, const TTypeLibInfo& lib, const std::string& path,
                        const std::string& helpDir, bool perUser) noexcept;
// Removes those entries (the locale key, then the version key and the library
// key when nothing else is left in them).
HRESULT UnRegisterTypeLib(const GUID& libid, std::uint16_t major, std::uint16_t minor, std::uint32_t lcid,
                          TSysKind sysKind, bool perUser) noexcept;
HRESULT UnRegisterTypeLib(TRegistryFile& registry, const GUID& libid, std::uint16_t major, std::uint16_t minor,
                          std::uint32_t lcid, TSysKind sysKind, bool perUser) noexcept;
// The registered path (HKEY_CLASSES_ROOT view; the exact locale, else the
// neutral one); TYPE_E_LIBNOTREGISTERED when not registered.
HRESULT QueryPathOfRegTypeLib(const GUID& libid, std::uint16_t major, std::uint16_t minor, std::uint32_t lcid,
                              std::string* path) noexcept;
HRESULT QueryPathOfRegTypeLib(const TRegistryFile& registry, const GUID& libid, std::uint16_t major,
                              std::uint16_t minor, std::uint32_t lcid, std::string* path) noexcept;

constexpr HRESULT TYPE_E_LIBNOTREGISTERED = static_cast<HRESULT>(0x8002801Du);

} // namespace com
