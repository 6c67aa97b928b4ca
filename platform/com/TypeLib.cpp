/*
 * Converts type library descriptions between memory, a line-based text form and module files, and
 * records them in the registry. Loading reads a whole file, takes it as text or finds the resource
 * records in an ELF section, parses the text, then adds the custom data records to the classes
 * already parsed. Parsing helpers throw, while the noexcept entry points turn exceptions into an
 * HRESULT with error information. The registration calls share one key layout (library, version,
 * locale, platform), so writing, removing and looking up have to build their keys in the same way.
 */
#include "platform/com/TypeLib.h"

#include "platform/com/AtomicFile.h"
#include "platform/com/Registry.h"
#include "platform/com/SafeCall.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace com {

// The result is used as the platform subkey in the registry; a value outside the four kinds falls
// back to "win32".
const char* SysKindName(TSysKind kind) noexcept
{
    switch (kind) {
    case TSysKind::Win16: return "win16";
    case TSysKind::Win32: return "win32";
    case TSysKind::Mac: return "mac";
    case TSysKind::Win64: return "win64";
    }
    return "win32";
}

// --- TTypeLibInfo -------------------------------------------------------------------

TTypeLibInfo TTypeLibInfo::FromDesc(const TTypeLibDesc& d)
{
    TTypeLibInfo lib;
    lib.Name = d.Name;
    lib.HelpString = d.HelpString;
    lib.LibID = d.LibID;
    lib.MajorVersion = d.MajorVersion;
    lib.MinorVersion = d.MinorVersion;
    lib.LCID = d.LCID;
    lib.SysKind = d.SysKind;
    for (const auto& i : d.Imports)
        lib.Imports.push_back({std::string(i.Name), i.LibID, i.MajorVersion, i.MinorVersion});
    // The trailing {} leaves CustData empty; AddCustData fills it later from custdata lines.
    for (const auto& c : d.CoClasses)
        lib.CoClasses.push_back({std::string(c.Name),
                                 c.ClassID,
                                 c.MajorVersion,
                                 c.MinorVersion,
                                 c.Flags,
                                 c.DefaultInterface,
                                 std::string(c.DefaultInterfaceName),
                                 std::string(c.HelpString),
                                 {}});
    return lib;
}

// The pointer refers to an element of CoClasses, so it is valid only until that vector is changed
// or the library is destroyed. nullptr means that no class has this identifier.
const TTypeLibCoClass* TTypeLibInfo::FindCoClass(const GUID& clsid) const noexcept
{
    for (const auto& c : CoClasses)
        if (c.ClassID == clsid)
            return &c;
    return nullptr;
}

const TTypeLibCoClass* TTypeLibInfo::FindCoClass(std::string_view name) const noexcept
{
    for (const auto& c : CoClasses)
        if (c.Name == name)
            return &c;
    return nullptr;
}

// Gives nullptr for an unknown name, while a datum with an empty value gives a pointer to an empty
// string. AddCustData relies on this difference to refuse a name given twice.
const std::string* TTypeLibCoClass::FindCustData(std::string_view name) const noexcept
{
    for (const auto& d : CustData)
        if (d.Name == name)
            return &d.Value;
    return nullptr;
}

// --- Text form --------------------------------------------------------------------

std::string SerializeTypeLib(const TTypeLibInfo& lib)
{
    // Rebuilds the descriptor form so that both overloads share one writer. The vectors are named
    // locals, so they outlive the descriptor built from them.
    std::vector<TTypeLibImportDesc> imports;
    for (const auto& i : lib.Imports)
        imports.push_back({i.Name, i.LibID, i.MajorVersion, i.MinorVersion});
    std::vector<TTypeLibCoClassDesc> coclasses;
    for (const auto& c : lib.CoClasses)
        coclasses.push_back({c.Name, c.ClassID, c.MajorVersion, c.MinorVersion, c.Flags, c.DefaultInterface,
                             c.DefaultInterfaceName, c.HelpString});
    const TTypeLibDesc d{lib.Name, lib.HelpString, lib.LibID, lib.MajorVersion, lib.MinorVersion,
                         lib.LCID, lib.SysKind,    imports,   coclasses};
    std::string text = SerializeTypeLib(d);
    // The descriptor carries no custom data, so those lines are collected here straight from lib.
    std::string custData;
    detail::TStringSink sink{custData};
    for (const auto& c : lib.CoClasses)
        for (const auto& datum : c.CustData)
            detail::WriteCustData(sink, c.Name, datum.Name, datum.Value);
    // Inserts the custdata lines in front of the final "end\n", four characters before the end of
    // the text. ParseTypeLib refuses text after the end line, and AddCustData needs the coclass
    // lines to come first. A change to how the text closes has to be made here too.
    text.insert(text.size() - std::string_view("end\n").size(), custData);
    return text;
}

namespace {
[[noreturn]] void RaiseParse(std::size_t line, const std::string& reason)
{
    throw rtl::EConvertError("Malformed type library, line " + std::to_string(line) + ": " + reason);
}

// Splits at tabs and undoes the escapes, so a tab or line break inside a value survives as \t or
// \n. The result has at least one field, which lets callers read f[0] even for an empty line. A
// trailing tab adds an empty field: "a<tab>" gives "a" and "".
std::vector<std::string> SplitFields(std::string_view line, std::size_t lineNo)
{
    std::vector<std::string> fields(1);
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\t') {
            fields.emplace_back();
        } else if (c == '\\') {
            if (++i >= line.size())
                RaiseParse(lineNo, "dangling escape");
            switch (line[i]) {
            case '\\': fields.back() += '\\'; break;
            case 't': fields.back() += '\t'; break;
            case 'n': fields.back() += '\n'; break;
            case 'r': fields.back() += '\r'; break;
            default: RaiseParse(lineNo, "unknown escape");
            }
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

GUID ParseGuidField(const std::string& text, std::size_t lineNo)
{
    GUID g{};
    if (!TryStringToGUID(text, g))
        RaiseParse(lineNo, "invalid identifier \"" + text + "\"");
    return g;
}

// Accepts decimal digits only, with no sign or blanks. The range is tested after each digit, so v
// is at most max before it is multiplied; with the limits used here it cannot overflow 64 bits.
// With max 65535, "65536" goes from 6553 to 65536 and is refused.
std::uint64_t ParseNumber(const std::string& text, std::uint64_t max, std::size_t lineNo)
{
    if (text.empty() || text.size() > 20)
        RaiseParse(lineNo, "invalid number \"" + text + "\"");
    std::uint64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            RaiseParse(lineNo, "invalid number \"" + text + "\"");
        v = v * 10 + static_cast<std::uint64_t>(c - '0');
        if (v > max)
            RaiseParse(lineNo, "number out of range \"" + text + "\"");
    }
    return v;
}

// Splits at the first dot and reads both halves as decimal: "1.10" gives 1 and 10. "1." fails on
// the empty half and "1.2.3" on the second dot, which is not a digit.
void ParseVersion(const std::string& text, std::uint16_t& major, std::uint16_t& minor, std::size_t lineNo)
{
    const std::size_t dot = text.find('.');
    if (dot == std::string::npos)
        RaiseParse(lineNo, "invalid version \"" + text + "\"");
    major = static_cast<std::uint16_t>(ParseNumber(text.substr(0, dot), 0xFFFF, lineNo));
    minor = static_cast<std::uint16_t>(ParseNumber(text.substr(dot + 1), 0xFFFF, lineNo));
}
// A custdata line (split into fields) given to its coclass of the library.
void AddCustData(TTypeLibInfo& lib, const std::vector<std::string>& f, std::size_t lineNo)
{
    // The fields are the keyword, class name, datum name and value. The value may be empty, the
    // datum name may not.
    if (f.size() != 4 || f[2].empty())
        RaiseParse(lineNo, "malformed custdata line");
    TTypeLibCoClass* coClass = nullptr;
    for (auto& c : lib.CoClasses)
        if (c.Name == f[1])
            coClass = &c;
    // The class has to be in lib already, so a custdata line must follow its coclass line.
    if (!coClass)
        RaiseParse(lineNo, "custom data of class \"" + f[1] + "\" that the library does not declare");
    if (coClass->FindCustData(f[2]))
        RaiseParse(lineNo, "custom data \"" + f[2] + "\" of class \"" + f[1] + "\" given twice");
    coClass->CustData.push_back({f[2], f[3]});
}
} // namespace

// Adds to lib line by line, so when a later line raises, the data of the earlier ones stays in
// lib. Line numbers in the messages count from the start of this text. Unlike ParseTypeLib it
// skips empty lines and needs neither a first magic line nor an end line.
void AddCustDataText(TTypeLibInfo& lib, std::string_view text)
{
    std::size_t lineNo = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(pos, end - pos);
        // For a last line without a line break this becomes text.size() + 1, which ends the loop.
        pos = end + 1;
        ++lineNo;
        if (line.empty())
            continue;
        const std::vector<std::string> f = SplitFields(line, lineNo);
        if (f[0] != "custdata")
            RaiseParse(lineNo, "unknown line \"" + std::string(line.substr(0, 40)) + "\"");
        AddCustData(lib, f, lineNo);
    }
}

TTypeLibInfo ParseTypeLib(std::string_view text)
{
    TTypeLibInfo lib;
    std::size_t lineNo = 0;
    std::size_t pos = 0;
    // These two flags enforce the order: the magic line, one library line, then the import,
    // coclass and custdata lines, and last the end line.
    bool sawLibrary = false, sawEnd = false;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        if (lineNo == 1) {
            // The comparison is exact, so a carriage return or blank after the magic is refused as
            // well.
            if (line != TypeLibTextMagic)
                RaiseParse(lineNo, "not a type library");
            continue;
        }
        // After the end line only empty lines pass. Before it an empty line splits into one empty
        // field and is refused as an unknown line.
        if (sawEnd) {
            if (!line.empty())
                RaiseParse(lineNo, "text after the end");
            continue;
        }
        const std::vector<std::string> f = SplitFields(line, lineNo);
        const std::string& kind = f[0];
        if (kind == "library") {
            if (sawLibrary || f.size() != 7)
                RaiseParse(lineNo, "malformed library line");
            lib.Name = f[1];
            lib.HelpString = f[2];
            lib.LibID = ParseGuidField(f[3], lineNo);
            ParseVersion(f[4], lib.MajorVersion, lib.MinorVersion, lineNo);
            lib.LCID = static_cast<std::uint32_t>(ParseNumber(f[5], 0xFFFFFFFFu, lineNo));
            // The limit of 3 keeps the cast within the four kinds that SysKindName can name.
            const auto sys = ParseNumber(f[6], 3, lineNo);
            lib.SysKind = static_cast<TSysKind>(sys);
            sawLibrary = true;
        } else if (kind == "import") {
            if (!sawLibrary || f.size() != 4)
                RaiseParse(lineNo, "malformed import line");
            TTypeLibImport i;
            i.Name = f[1];
            i.LibID = ParseGuidField(f[2], lineNo);
            ParseVersion(f[3], i.MajorVersion, i.MinorVersion, lineNo);
            lib.Imports.push_back(std::move(i));
        } else if (kind == "coclass") {
            if (!sawLibrary || f.size() != 8)
                RaiseParse(lineNo, "malformed coclass line");
            TTypeLibCoClass c;
            c.Name = f[1];
            c.ClassID = ParseGuidField(f[2], lineNo);
            ParseVersion(f[3], c.MajorVersion, c.MinorVersion, lineNo);
            c.Flags = static_cast<std::uint32_t>(ParseNumber(f[4], 0xFFFFFFFFu, lineNo));
            c.DefaultInterface = ParseGuidField(f[5], lineNo);
            c.DefaultInterfaceName = f[6];
            c.HelpString = f[7];
            lib.CoClasses.push_back(std::move(c));
        } else if (kind == "custdata") {
            if (!sawLibrary)
                RaiseParse(lineNo, "no library line");
            // lib holds only the classes read so far, so the class of this line must already have
            // appeared.
            AddCustData(lib, f, lineNo);
        } else if (kind == "end" && f.size() == 1) {
            if (!sawLibrary)
                RaiseParse(lineNo, "no library line");
            sawEnd = true;
        } else {
            RaiseParse(lineNo, "unknown line \"" + std::string(line.substr(0, 40)) + "\"");
        }
    }
    if (lineNo == 0)
        RaiseParse(1, "empty text");
    // The end line shows that the text is complete. Without this check, a file cut off after a
    // whole line would load with classes missing.
    if (!sawEnd)
        RaiseParse(lineNo, "missing end line (truncated)");
    return lib;
}

// --- Resource in the module file ---------------------------------------------------

namespace {
// Reports a damaged module file from the helpers below. LoadTypeLibResource has to catch it
// itself: in SafeCall it would match no typed handler and end as E_UNEXPECTED with "Unknown
// exception".
struct TFileError {
    std::string Reason;
};

// Builds the value from the last byte to the first, so the host's byte order does not matter: the
// bytes 34 12 give 0x12, then 0x1234. The cast to unsigned char keeps bytes from 0x80 up from
// being sign-extended.
std::uint64_t ReadLE(const std::string& data, std::size_t at, int bytes)
{
    if (at + static_cast<std::size_t>(bytes) > data.size())
        throw TFileError{"the file is truncated"};
    std::uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(data[at + i]);
    return v;
}

// The bytes of the named section of an ELF file (little-endian, 32 or 64 bit).
std::optional<std::string> ElfSection(const std::string& file, const char* wanted)
{
    // The 16 identification bytes must be present before bytes 4 (32 or 64 bit) and 5 (byte order)
    // are read. Later header fields go through ReadLE, which checks the length itself.
    if (file.size() < 16 || file.compare(0, 4,
                                         "\x7f"
                                         "ELF") != 0)
        throw TFileError{"not an ELF file"};
    const bool is64 = file[4] == 2;
    if (file[4] != 1 && file[4] != 2)
        throw TFileError{"unknown ELF class"};
    if (file[5] != 1)
        throw TFileError{"not a little-endian ELF file"};
    const std::uint64_t shoff = is64 ? ReadLE(file, 0x28, 8) : ReadLE(file, 0x20, 4);
    const std::uint64_t shentsize = ReadLE(file, is64 ? 0x3A : 0x2E, 2);
    std::uint64_t shnum = ReadLE(file, is64 ? 0x3C : 0x30, 2);
    std::uint64_t shstrndx = ReadLE(file, is64 ? 0x3E : 0x32, 2);
    if (shoff == 0)
        throw TFileError{"the file has no section table"};
    // An entry may be larger than the standard 64 or 40 bytes, since header() steps by shentsize,
    // but a smaller one would make the fields overlap the next entry.
    if (shentsize < (is64 ? 64u : 40u))
        throw TFileError{"damaged section table"};
    auto header = [&](std::uint64_t index, std::uint64_t& name, std::uint64_t& type, std::uint64_t& offset,
                      std::uint64_t& size) {
        const std::uint64_t at = shoff + index * shentsize;
        // Checked before the fields are read, so that adding a field offset to a huge at cannot
        // wrap around and pass the length test in ReadLE.
        if (at > file.size())
            throw TFileError{"the file is truncated"};
        name = ReadLE(file, at, 4);
        type = ReadLE(file, at + 4, 4);
        offset = is64 ? ReadLE(file, at + 0x18, 8) : ReadLE(file, at + 0x10, 4);
        size = is64 ? ReadLE(file, at + 0x20, 8) : ReadLE(file, at + 0x14, 4);
    };
    std::uint64_t name, type, offset, size;
    if (shnum == 0 || shstrndx == 0xFFFF) {  // extended numbering: kept in section 0
        header(0, name, type, offset, size); // sh_size holds the count, sh_link the names' index
        const std::uint64_t at = shoff;
        if (shnum == 0)
            shnum = size;
        if (shstrndx == 0xFFFF)
            shstrndx = ReadLE(file, at + (is64 ? 0x28 : 0x18), 4);
    }
    // Dividing avoids the overflow that shnum * shentsize could have, and bounds the loop below by
    // the file size. A count that is still 0 fails too, because shstrndx >= 0 holds.
    if (shnum > file.size() / shentsize || shstrndx >= shnum)
        throw TFileError{"damaged section table"};
    std::uint64_t strOffset, strSize;
    header(shstrndx, name, type, strOffset, strSize);
    // Subtracting after the first test avoids the overflow that strOffset + strSize could have.
    if (strOffset > file.size() || strSize > file.size() - strOffset)
        throw TFileError{"damaged section names"};
    const std::size_t wantedLen = std::strlen(wanted);
    for (std::uint64_t i = 0; i < shnum; ++i) {
        header(i, name, type, offset, size);
        // Skips a name that cannot hold the wanted text and its final NUL inside the name table;
        // this keeps the comparison below within the table.
        if (name >= strSize || strSize - name < wantedLen + 1)
            continue;
        // The extra character compares the final NUL too, so a longer section name that merely
        // starts with the wanted one does not match.
        if (file.compare(strOffset + name, wantedLen + 1, wanted, wantedLen + 1) != 0)
            continue;
        // Such a section takes no space in the file, so its offset and size describe no bytes that
        // could be read.
        if (type == 8 /* SHT_NOBITS */)
            throw TFileError{"the resource section has no contents"};
        if (offset > file.size() || size > file.size() - offset)
            throw TFileError{"the file is truncated"};
        return file.substr(offset, size);
    }
    // A missing section is an ordinary answer for the caller to report; a damaged file throws
    // instead.
    return std::nullopt;
}

// The data of every resource (type, id) among the records of the section, in their order.
std::vector<std::string> FindResources(const std::string& section, std::uint32_t wantedType, std::uint32_t id)
{
    std::vector<std::string> found;
    std::size_t pos = 0;
    while (pos < section.size()) {
        // Only zero bytes between records are skipped here. Zeros inside a record's data are not
        // met, because pos jumps over the whole record.
        if (section[pos] == '\0') { // alignment padding between records
            ++pos;
            continue;
        }
        // The size test comes first, so the subtraction of the header size below cannot go under
        // zero.
        if (section.size() - pos < ResourceHeaderSize || section.compare(pos, 8, ResourceMagic, 8) != 0)
            throw TFileError{"the resource section is damaged"};
        const auto type = static_cast<std::uint32_t>(ReadLE(section, pos + 8, 4));
        const auto rid = static_cast<std::uint32_t>(ReadLE(section, pos + 12, 4));
        const std::uint64_t len = ReadLE(section, pos + 16, 4);
        if (len > section.size() - pos - ResourceHeaderSize)
            throw TFileError{"a resource is truncated"};
        if (type == wantedType && rid == id)
            found.push_back(section.substr(pos + ResourceHeaderSize, len));
        // Advances past records of other types or ids as well; their lengths are the only way to
        // find the next record.
        pos += ResourceHeaderSize + len;
    }
    return found;
}
} // namespace

HRESULT LoadTypeLibResource(const std::string& path, std::uint32_t id, TTypeLibInfo* lib) noexcept
{
    if (!lib)
        return E_POINTER;
    return SafeCall([&]() -> HRESULT {
        // Stores the reason with the file path as error information and gives the one code used
        // for a file that cannot be loaded.
        auto fail = [&](const std::string& reason) {
            return SetErrorResult(TYPE_E_CANTLOADLIBRARY, "Cannot load the type library from " + path + ": " + reason);
        };
        std::ifstream in(path, std::ios::binary);
        if (!in)
            return fail(std::strerror(errno));
        std::ostringstream buf;
        buf << in.rdbuf();
        if (in.bad())
            return fail("read error");
        const std::string file = std::move(buf).str();
        std::string text;
        std::vector<std::string> custData;
        try {
            // A file that starts with the magic is the text form itself; anything else, including
            // a file shorter than the magic, has to be ELF.
            if (file.compare(0, TypeLibTextMagic.size(), TypeLibTextMagic) == 0) {
                if (id != 1)
                    return fail("a type library file holds resource 1 only");
                text = file;
            } else {
                std::optional<std::string> section = ElfSection(file, TypeLibSectionName);
                if (!section)
                    return fail("the file has no type library resources");
                std::vector<std::string> data = FindResources(*section, ResourceTypeTypeLib, id);
                if (data.empty())
                    return fail("no type library resource " + std::to_string(id));
                // Only the first type library record with this id is used, while all custom data
                // records with the id are applied, in section order.
                text = std::move(data.front());
                custData = FindResources(*section, ResourceTypeCustData, id);
            }
        } catch (const TFileError& e) {
            return fail(e.Reason);
        }
        try {
            // Works on a local object, so *lib is assigned only after the text and all custom data
            // records have parsed; on failure the caller's object keeps its content.
            TTypeLibInfo loaded = ParseTypeLib(text);
            for (const std::string& record : custData)
                AddCustDataText(loaded, record);
            *lib = std::move(loaded);
        } catch (const rtl::Exception& e) {
            return fail(e.Message());
        }
        return S_OK;
    });
}

HRESULT LoadTypeLib(const std::string& path, TTypeLibInfo* lib) noexcept
{
    // Resource 1 is the one id that works for both text files and modules.
    return LoadTypeLibResource(path, 1, lib);
}

// Writes the plain text form, which LoadTypeLibResource recognizes by its first line.
void SaveTypeLibFile(const TTypeLibInfo& lib, const std::string& path)
{
    WriteFileAtomically(path, SerializeTypeLib(lib));
}

// --- Registration -----------------------------------------------------------------

namespace {
// Registry keys hold version and locale numbers in lowercase hex without padding, while the text
// form uses decimal: version 1.10 is stored under "1.a".
std::string Hex(std::uint32_t v)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%x", v);
    return buf;
}

// Relative to the classes root: lookups use it as it stands, and registration puts it below
// Software\Classes through Classes().
std::string VersionKey(const GUID& libid, std::uint16_t major, std::uint16_t minor)
{
    return "TypeLib\\" + GUIDToString(libid) + "\\" + Hex(major) + "." + Hex(minor);
}

TRootKey RootFor(bool perUser)
{
    return perUser ? TRootKey::CurrentUser : TRootKey::LocalMachine;
}
std::string Classes(const std::string& key)
{
    return "Software\\Classes\\" + key;
}

// Registry failures of the type-library calls answer TYPE_E_REGISTRYACCESS.
template <class F>
HRESULT RegistryCall(F&& body) noexcept
{
    // The inner catch has to sit inside SafeCall, so that the replacement exception is still
    // turned into an HRESULT and stored message. Other exceptions pass through with their own
    // codes.
    return SafeCall([&] {
        try {
            body();
        } catch (const ERegistryError& e) {
            throw EOleSysError(e.Message(), TYPE_E_REGISTRYACCESS);
        }
    });
}
} // namespace

HRESULT RegisterTypeLib(TRegistryFile& reg, const TTypeLibInfo& lib, const std::string& path,
                        const std::string& helpDir, bool perUser) noexcept
{
    return RegistryCall([&] {
        const TRootKey root = RootFor(perUser);
        const std::string ver = Classes(VersionKey(lib.LibID, lib.MajorVersion, lib.MinorVersion));
        reg.SetString(root, ver, "", lib.HelpString);
        // The file path is the default value of the platform key; for locale 0x409 on Win32 that
        // is <version>\409\win32. QueryPathOfRegTypeLib reads it back from there.
        reg.SetString(root, ver + "\\" + Hex(lib.LCID) + "\\" + SysKindName(lib.SysKind), "", path);
        reg.SetString(root, ver + "\\FLAGS", "", "0");
        reg.SetString(root, ver + "\\HELPDIR", "", helpDir);
    });
}

HRESULT RegisterTypeLib(const TTypeLibInfo& lib, const std::string& path, const std::string& helpDir,
                        bool perUser) noexcept
{
    return RegistryCall([&] {
        // OleCheck turns a failed result of the inner call back into an exception, so that it
        // leaves the update callback as one; RegistryCall then returns the same code and message.
        TRegistryFile::UpdateDefault(
            [&](TRegistryFile& reg) { OleCheck(RegisterTypeLib(reg, lib, path, helpDir, perUser)); });
    });
}

HRESULT UnRegisterTypeLib(TRegistryFile& reg, const GUID& libid, std::uint16_t major, std::uint16_t minor,
                          std::uint32_t lcid, TSysKind sysKind, bool perUser) noexcept
{
    // Works upwards from the platform key to the locale, version and library keys, removing each
    // parent only when nothing else uses it. The order matters, since each test looks at what the
    // previous deletion left.
    return RegistryCall([&] {
        const TRootKey root = RootFor(perUser);
        const std::string libKey = Classes("TypeLib\\" + GUIDToString(libid));
        const std::string ver = Classes(VersionKey(libid, major, minor));
        const std::string lcidKey = ver + "\\" + Hex(lcid);
        reg.DeleteKey(root, lcidKey + "\\" + SysKindName(sysKind));
        if (reg.KeyExists(root, lcidKey) && reg.SubKeys(root, lcidKey).empty())
            reg.DeleteKey(root, lcidKey);
        if (reg.KeyExists(root, ver)) {
            bool otherLocales = false;
            for (const std::string& sub : reg.SubKeys(root, ver)) {
                std::string upper = sub;
                for (char& c : upper)
                    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                // RegisterTypeLib writes FLAGS and HELPDIR for each version, so they do not count
                // as use. Any other subkey is taken as a locale: with 0 and 409 registered,
                // removing 409 keeps the version key because 0 remains.
                if (upper != "FLAGS" && upper != "HELPDIR")
                    otherLocales = true;
            }
            if (!otherLocales)
                reg.DeleteKey(root, ver);
        }
        if (reg.KeyExists(root, libKey) && reg.SubKeys(root, libKey).empty())
            reg.DeleteKey(root, libKey);
    });
}

HRESULT UnRegisterTypeLib(const GUID& libid, std::uint16_t major, std::uint16_t minor, std::uint32_t lcid,
                          TSysKind sysKind, bool perUser) noexcept
{
    return RegistryCall([&] {
        TRegistryFile::UpdateDefault(
            [&](TRegistryFile& reg) { OleCheck(UnRegisterTypeLib(reg, libid, major, minor, lcid, sysKind, perUser)); });
    });
}

HRESULT QueryPathOfRegTypeLib(const TRegistryFile& reg, const GUID& libid, std::uint16_t major, std::uint16_t minor,
                              std::uint32_t lcid, std::string* path) noexcept
{
    if (!path)
        return E_POINTER;
    return RegistryCall([&] {
        // Cleared first, so that a failed lookup leaves an empty path rather than an old one.
        path->clear();
        const std::string ver = VersionKey(libid, major, minor);
        // Tries the wanted locale, then the neutral one: for 0x409 the keys "409" and "0". With
        // lcid 0 the same key is merely tried twice.
        for (std::uint32_t l : {lcid, 0u}) {
            const std::string lcidKey = ver + "\\" + Hex(l);
            if (!reg.KeyExists(TRootKey::ClassesRoot, lcidKey))
                continue;
            // Puts win32 and win64 ahead of whatever other platforms exist. The subkeys may repeat
            // these two, which does no harm, since the first non-empty path ends the search.
            std::vector<std::string> kinds = {"win32", "win64"};
            for (const std::string& sub : reg.SubKeys(TRootKey::ClassesRoot, lcidKey))
                kinds.push_back(sub);
            for (const std::string& kind : kinds)
                if (auto p = reg.GetString(TRootKey::ClassesRoot, lcidKey + "\\" + kind); p && !p->empty()) {
                    *path = *p;
                    return;
                }
        }
        // Reached when neither locale gives a non-empty path. RegistryCall replaces only
        // ERegistryError, so this code reaches the caller unchanged.
        throw EOleSysError("Type library " + GUIDToString(libid) + " version " + Hex(major) + "." + Hex(minor) +
                               " is not registered",
                           TYPE_E_LIBNOTREGISTERED);
    });
}

HRESULT QueryPathOfRegTypeLib(const GUID& libid, std::uint16_t major, std::uint16_t minor, std::uint32_t lcid,
                              std::string* path) noexcept
{
    if (!path)
        return E_POINTER;
    // The opened registry is a temporary that lives until the inner call returns. SafeCall passes
    // on that call's HRESULT, and its error information stays stored.
    return SafeCall(
        [&] { return QueryPathOfRegTypeLib(TRegistryFile::OpenDefault(), libid, major, minor, lcid, path); });
}

} // namespace com
