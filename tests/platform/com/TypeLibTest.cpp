/*
 * Follows a type library along its route: a compile-time description is serialized to text, the
 * text sits in a module's resource or in a ".tlb" file, and LoadTypeLib parses it back into a
 * TTypeLibInfo that must equal the description. Damaged texts and files have to be refused with an
 * error that names the cause. Registration is checked on TRegistryFile objects and once on the
 * default registry file, which KADREF_REGISTRY moves into the fixture's temporary folder. Custom
 * data is compiled into this test program itself and read back through /proc/self/exe, which ties
 * that test to Linux.
 */
#include "platform/com/ComServer.h"
#include "platform/com/Registry.h"
#include "platform/com/SafeCall.h"
#include "platform/com/TypeLib.h"

#include "tests/support/TempFolder.h"
#include "testmodule/TestThing.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

using namespace com;

namespace {

// The build supplies the path as a macro. The tests here read the module as a file and do not call
// its entry points.
const std::string TestModulePath = KADREF_COM_TESTMODULE;

// The serializer runs at compile time, so the module can embed its result.
constexpr std::size_t CompileTimeSize = SerializedTypeLibSize(comtest::TestTypeLib);
// A floor that catches a serializer producing next to nothing; the exact size is compared with the
// run-time text in the first test.
static_assert(CompileTimeSize > 100);

struct TypeLibTest : ::testing::Test {
    // GoogleTest constructs the fixture anew for each test, so no test sees files written by
    // another.
    TempFolder Dir;
    void SetUp() override { ClearErrorInfo(); }
};

TEST_F(TypeLibTest, SerializedTextParsesBackToTheSameLibrary)
{
    const TTypeLibInfo expected = TTypeLibInfo::FromDesc(comtest::TestTypeLib);
    ASSERT_EQ(expected.CoClasses.size(), 3u);
    const std::string text = SerializeTypeLib(expected);
    // The overload for the run-time structure and the one for the compile-time description must
    // agree byte for byte, otherwise an embedded library and a saved one would differ.
    EXPECT_EQ(text, SerializeTypeLib(comtest::TestTypeLib));
    EXPECT_EQ(text.size(), CompileTimeSize);
    const TTypeLibInfo parsed = ParseTypeLib(text);
    EXPECT_EQ(parsed, expected);
    // Help text with a tab and a backslash survives the field escaping.
    EXPECT_EQ(parsed.FindCoClass("BrokenThing")->HelpString, "Всегда отказывает\tс табуляцией\\");
    EXPECT_TRUE(parsed.FindCoClass(comtest::CLSID_TestThing)->CanCreate());
    EXPECT_EQ(parsed.Imports.at(0).LibID, comtest::LIBID_Imported);

    // The name combines what escaping can get wrong: a real line break, which unescaped would
    // split the library line in two, a carriage return, and a backslash followed by the letter t,
    // which must not come back as a tab. 65535 is the largest version number that fits in 16 bits.
    TTypeLibInfo odd = expected;
    odd.Name = "line\nbreak\r\\t";
    odd.LCID = 0x419;
    odd.SysKind = TSysKind::Win64;
    odd.MajorVersion = 65535;
    EXPECT_EQ(ParseTypeLib(SerializeTypeLib(odd)), odd);
}

TEST_F(TypeLibTest, MalformedTextIsRefused)
{
    const std::string good = SerializeTypeLib(comtest::TestTypeLib);
    // A valid header and library line without the closing "end". Cases built on it add one
    // offending line, so a refusal can be put down to that line.
    const std::string lib = "KADREF-TYPELIB 1\nlibrary\tL\tH\t{5B0C7E10-2F4A-4D6E-9A13-6C0E44712B90}\t1.0\t0\t1\n";
    // The coclass cases break one field each: a CLSID that is no GUID, a version "1" without its
    // minor part, flags of 99999999999, which do not fit in 32 bits, and a name with the unknown
    // escape \x in it.
    const std::string cases[] = {
        "",
        "KADREF-TYPELIB 2\n",
        good.substr(0, good.size() - 4),                                                   // truncated: no end line
        good + "extra\n",                                                                  // text after the end
        lib + "library\tL\tH\t{5B0C7E10-2F4A-4D6E-9A13-6C0E44712B90}\t1.0\t0\t1\nend\n",   // two libraries
        "KADREF-TYPELIB 1\nimport\tx\t{5B0C7E10-2F4A-4D6E-9A13-6C0E44712B90}\t1.0\nend\n", // import first
        lib + "coclass\tA\t{bad}\t1.0\t2\t{5B0C7E10-2F4A-4D6E-9A13-6C0E44712B90}\tI\t\nend\n",
        lib + "coclass\tA\t{5B0C7E10-2F4A-4D6E-9A13-6C0E44712B90}\t1\t2\t{5B0C7E10-2F4A-4D6E-9A13-6C0E44712B90}"
              "\tI\t\nend\n",
        lib + "coclass\tA\t{5B0C7E10-2F4A-4D6E-9A13-6C0E44712B90}\t1.0\t99999999999\t{5B0C7E10-2F4A-4D6E-9A13-"
              "6C0E44712B90}\tI\t\nend\n",
        lib + "coclass\tA\\x\t{5B0C7E10-2F4A-4D6E-9A13-6C0E44712B90}\t1.0\t2\t{5B0C7E10-2F4A-4D6E-9A13-6C0E44712B90}"
              "\tI\t\nend\n",
        lib + "interface\tI\nend\n",
        "KADREF-TYPELIB 1\nlibrary\tL\tH\t{5B0C7E10-2F4A-4D6E-9A13-6C0E44712B90}\t1.0\t0\t7\nend\n", // sys kind
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        EXPECT_THROW(ParseTypeLib(text), rtl::EConvertError);
    }
}

TEST_F(TypeLibTest, LoadTypeLibReadsTheResourceFromTheModuleFile)
{
    TTypeLibInfo lib;
    // The message calls PeekErrorInfo twice, which works because peeking keeps the record;
    // GetErrorInfo in its place would leave nothing for the second call.
    ASSERT_EQ(LoadTypeLib(TestModulePath, &lib), S_OK) << (PeekErrorInfo() ? PeekErrorInfo()->Description : "");
    EXPECT_EQ(lib, TTypeLibInfo::FromDesc(comtest::TestTypeLib));
    EXPECT_EQ(lib.Name, "KadrefTest");
    // The module carries no library under id 2, and asking for it fails instead of falling back to
    // the one just loaded.
    EXPECT_EQ(LoadTypeLibResource(TestModulePath, 2, &lib), TYPE_E_CANTLOADLIBRARY);

    // A ".tlb" file of the serialized library loads the same way.
    SaveTypeLibFile(lib, Dir.File("test.tlb"));
    // A separate variable, so that contents left from the resource load cannot pass for the result
    // of the file load.
    TTypeLibInfo fromFile;
    ASSERT_EQ(LoadTypeLib(Dir.File("test.tlb"), &fromFile), S_OK);
    EXPECT_EQ(fromFile, lib);
}

TEST_F(TypeLibTest, FilesWithoutAUsableLibraryFailWithPathAndReason)
{
    std::ifstream in(TestModulePath, std::ios::binary);
    const std::string image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A stream that failed to open yields an empty string, and damaged copies made from that would
    // prove nothing about the loader.
    ASSERT_GT(image.size(), 4096u);
    Dir.Write("truncated.so", image.substr(0, image.size() / 2));
    Dir.Write("text.txt", "hello");
    // An ELF header whose section table lies beyond the end of the file.
    std::string tiny(64, '\0');
    // The literal is split because in "\x7fELF" the E would be read as a further hex digit of the
    // escape.
    tiny.replace(0, 6,
                 "\x7f"
                 "ELF\x02\x01");
    // The 64-bit section table offset starts at 0x28, lowest byte first, so 0x10 in its second
    // byte gives 0x1000 = 4096, far beyond the 64 bytes of this file.
    tiny[0x29] = 0x10; // section table at 0x1000
    tiny[0x3A] = 64;   // entry size
    tiny[0x3C] = 1;    // one section
    Dir.Write("tiny.so", tiny);
    // The resource section with a damaged record.
    std::string damaged = image;
    // The explicit length takes the marker as eight bytes, whether or not a zero follows them.
    const std::size_t magic = damaged.find(std::string(ResourceMagic, 8));
    ASSERT_NE(magic, std::string::npos);
    damaged[magic + 16] = '\xFF'; // record length beyond the section
    damaged[magic + 17] = '\xFF';
    Dir.Write("damaged.so", damaged);
    // Libraries built without the resource: the COM layer itself.
    const std::string plain = ModuleFileNameOf(reinterpret_cast<const void*>(&com::OleCheck));

    struct TCase {
        std::string Path;
        std::string Reason;
    };
    const TCase cases[] = {
        {Dir.File("missing.so"), "No such file"},
        {Dir.File("text.txt"), "not an ELF file"},
        {Dir.File("tiny.so"), "truncated"},
        {Dir.File("truncated.so"), ""},
        {Dir.File("damaged.so"), "truncated"},
        {plain, "no type library resources"},
        {Dir.Path(), ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Path);
        TTypeLibInfo lib;
        EXPECT_EQ(LoadTypeLib(c.Path, &lib), TYPE_E_CANTLOADLIBRARY);
        // Takes the record instead of peeking, so the next case cannot pass on the message of this
        // one.
        std::optional<TErrorInfo> info = GetErrorInfo();
        ASSERT_TRUE(info);
        EXPECT_NE(info->Description.find(c.Path), std::string::npos) << info->Description;
        EXPECT_NE(info->Description.find(c.Reason), std::string::npos) << info->Description;
    }
}

// --- Registration -------------------------------------------------------------------

std::set<std::string> AllKeys(const TRegistryFile& reg, TRootKey root, const std::string& key = {})
{
    // Collects full paths by recursion: a key A with a subkey B yields "A" and "A\B". Names at the
    // top level get no leading backslash.
    std::set<std::string> out;
    for (const std::string& sub : reg.SubKeys(root, key)) {
        const std::string path = key.empty() ? sub : key + "\\" + sub;
        out.insert(path);
        for (const std::string& k : AllKeys(reg, root, path))
            out.insert(k);
    }
    return out;
}

TEST_F(TypeLibTest, RegisterWritesTheLibraryKeysAndUnregisterRemovesThem)
{
    TTypeLibInfo lib = TTypeLibInfo::FromDesc(comtest::TestTypeLib);
    // 10 is written as "a", so the version key is "a.1". A version below 10 looks the same in both
    // bases and would not show the difference.
    lib.MajorVersion = 10; // versions are written in hexadecimal
    lib.MinorVersion = 1;
    for (bool perUser : {true, false}) {
        SCOPED_TRACE(perUser);
        const TRootKey root = perUser ? TRootKey::CurrentUser : TRootKey::LocalMachine;
        // Created inside the loop, so the machine-wide pass starts without the keys that the
        // per-user pass left behind.
        TRegistryFile reg;
        ASSERT_EQ(RegisterTypeLib(reg, lib, "/opt/k/libtest.so", "/opt/k", perUser), S_OK);
        const std::string v = "Software\\Classes\\TypeLib\\{5B0C7E10-2F4A-4D6E-9A13-6C0E44712B90}\\a.1";
        EXPECT_EQ(reg.GetString(root, v), "Kadref Test Library");
        EXPECT_EQ(reg.GetString(root, v + "\\0\\win32"), "/opt/k/libtest.so");
        EXPECT_EQ(reg.GetString(root, v + "\\FLAGS"), "0");
        EXPECT_EQ(reg.GetString(root, v + "\\HELPDIR"), "/opt/k");
        std::string path;
        EXPECT_EQ(QueryPathOfRegTypeLib(reg, lib.LibID, 10, 1, 0x419, &path), S_OK); // neutral locale found
        EXPECT_EQ(path, "/opt/k/libtest.so");

        // Another version of the library stays when this one goes.
        TTypeLibInfo other = lib;
        other.MajorVersion = 2;
        ASSERT_EQ(RegisterTypeLib(reg, other, "/opt/k/old.so", "/opt/k", perUser), S_OK);
        ASSERT_EQ(UnRegisterTypeLib(reg, lib.LibID, 10, 1, 0, TSysKind::Win32, perUser), S_OK);
        EXPECT_EQ(QueryPathOfRegTypeLib(reg, lib.LibID, 10, 1, 0, &path), TYPE_E_LIBNOTREGISTERED);
        EXPECT_EQ(QueryPathOfRegTypeLib(reg, lib.LibID, 2, 1, 0, &path), S_OK);
        EXPECT_EQ(path, "/opt/k/old.so");

        ASSERT_EQ(UnRegisterTypeLib(reg, lib.LibID, 2, 1, 0, TSysKind::Win32, perUser), S_OK);
        // Once its last version is gone, the key named by the library's GUID goes too. The parents
        // stay, because other libraries register under the same TypeLib key.
        EXPECT_EQ(AllKeys(reg, root),
                  (std::set<std::string>{"Software", "Software\\Classes", "Software\\Classes\\TypeLib"}));
        // Unregistering what is not registered changes nothing and succeeds.
        EXPECT_EQ(UnRegisterTypeLib(reg, lib.LibID, 2, 1, 0, TSysKind::Win32, perUser), S_OK);
    }
}

TEST_F(TypeLibTest, RegistrationOnTheDefaultFileReportsRegistryFailures)
{
    // The overloads without a TRegistryFile argument work on the default file. The variable has to
    // be set before the first of them runs, so that the test does not touch the user's real
    // registry.
    TempEnv env("KADREF_REGISTRY", Dir.File("registry.reg"));
    const TTypeLibInfo lib = TTypeLibInfo::FromDesc(comtest::TestTypeLib);
    ASSERT_EQ(RegisterTypeLib(lib, TestModulePath, Dir.Path(), true), S_OK);
    std::string path;
    EXPECT_EQ(QueryPathOfRegTypeLib(lib.LibID, 1, 0, 0, &path), S_OK);
    EXPECT_EQ(path, TestModulePath);
    ASSERT_EQ(UnRegisterTypeLib(lib.LibID, 1, 0, 0, TSysKind::Win32, true), S_OK);
    EXPECT_EQ(QueryPathOfRegTypeLib(lib.LibID, 1, 0, 0, &path), TYPE_E_LIBNOTREGISTERED);

    // A corrupt registry file: the failure is TYPE_E_REGISTRYACCESS and the file stays as it was.
    Dir.Write("registry.reg", "garbage");
    EXPECT_EQ(RegisterTypeLib(lib, TestModulePath, Dir.Path(), true), TYPE_E_REGISTRYACCESS);
    // Peeks, so that the record is still there for the next line, which takes it.
    ASSERT_TRUE(PeekErrorInfo());
    EXPECT_NE(GetErrorInfo()->Description.find(Dir.File("registry.reg")), std::string::npos);
    EXPECT_EQ(Dir.Read("registry.reg"), "garbage");
}

} // namespace

// Custom data: named texts of a class, in the library's text and in records of
// their own that any unit of a module adds to its library resource.
KADREF_TYPELIB_RESOURCE_ID(comtest::TestTypeLib, 7);
// These records carry the same id 7 as the library resource above, and it is the id the test below
// loads.
KADREF_TYPELIB_CUSTDATA_ID("TestThing", "ReferenceName", "THING", 7);
// The tab and the line break in the value are the characters that separate fields and lines in the
// text form, so they come back intact only if the record is escaped.
KADREF_TYPELIB_CUSTDATA_ID("BrokenThing", "Note", "tab\there, line\nthere", 7);
KADREF_TYPELIB_CUSTDATA_ID("TestThing", "Colour", "синий", 7);

namespace {

TEST_F(TypeLibTest, CustomDataRecordsOfAModuleJoinItsLibrary)
{
    TTypeLibInfo lib;
    // This path is the running test program, where the macros above put the library and its
    // records; the separate test module is not involved.
    ASSERT_EQ(LoadTypeLibResource("/proc/self/exe", 7, &lib), S_OK)
        << (PeekErrorInfo() ? PeekErrorInfo()->Description : "");
    const TTypeLibCoClass* thing = lib.FindCoClass("TestThing");
    ASSERT_NE(thing, nullptr);
    ASSERT_NE(thing->FindCustData("ReferenceName"), nullptr);
    EXPECT_EQ(*thing->FindCustData("ReferenceName"), "THING");
    EXPECT_EQ(*thing->FindCustData("Colour"), "синий");
    // "Note" was given to BrokenThing, so a lookup on TestThing must not find it.
    EXPECT_EQ(thing->FindCustData("Note"), nullptr);
    EXPECT_EQ(*lib.FindCoClass("BrokenThing")->FindCustData("Note"), "tab\there, line\nthere");
    // Without them it is the library described.
    TTypeLibInfo plain = lib;
    for (TTypeLibCoClass& c : plain.CoClasses)
        c.CustData.clear();
    EXPECT_EQ(plain, TTypeLibInfo::FromDesc(comtest::TestTypeLib));

    // They survive a ".tlb" file.
    SaveTypeLibFile(lib, Dir.File("custom.tlb"));
    TTypeLibInfo fromFile;
    ASSERT_EQ(LoadTypeLib(Dir.File("custom.tlb"), &fromFile), S_OK);
    EXPECT_EQ(fromFile, lib);
}

TEST_F(TypeLibTest, CustomDataOfAnUnknownClassOrGivenTwiceIsRefused)
{
    const TTypeLibInfo base = TTypeLibInfo::FromDesc(comtest::TestTypeLib);
    const std::string cases[] = {
        "custdata\tNoSuchThing\tReferenceName\tX\n", // a class the library does not declare
        "custdata\tTestThing\tReferenceName\tX\ncustdata\tTestThing\tReferenceName\tY\n", // twice
        "custdata\tTestThing\tReferenceName\n",                                           // no value
        "custdata\tTestThing\t\tX\n",                                                     // no name
        "coclass\tTestThing\tReferenceName\tX\n",                                         // not a custdata line
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        // AddCustDataText edits the library in place. Starting from a fresh copy keeps data added
        // by one text from causing the refusal of the next.
        TTypeLibInfo lib = base;
        EXPECT_THROW(AddCustDataText(lib, text), rtl::EConvertError);
        // The same lines inside a library's text.
        std::string whole = SerializeTypeLib(base);
        // The serialized text closes with "end" and a line break, four characters, so the lines go
        // in just before the end line; placed after it they would be refused as trailing text,
        // whatever they said.
        whole.insert(whole.size() - 4, text);
        EXPECT_THROW(ParseTypeLib(whole), rtl::EConvertError);
    }
    TTypeLibInfo lib = base;
    // The blank line between the records is skipped, and "A" may appear twice because names have
    // to be unique within one class, not across the library.
    AddCustDataText(lib, "custdata\tTestThing\tA\t1\n\ncustdata\tBrokenThing\tA\t2\n");
    EXPECT_EQ(*lib.FindCoClass("TestThing")->FindCustData("A"), "1");
    EXPECT_EQ(*lib.FindCoClass("BrokenThing")->FindCustData("A"), "2");
}

} // namespace
