/*
 * Exercises a registry kept in a text file in the regedit export format, and the COM class
 * registration built on it. Many tests use a TRegistryFile without a path and work purely in
 * memory; the others give it a path in a temporary folder and check loading, saving and the locked
 * read-change-write cycle of Update. Class registration writes keys below Software\\Classes of the
 * user or machine root, and lookups read them back through the merged ClassesRoot view. Some tests
 * change process-wide state, namely environment variables, a file size limit and a signal handler.
 */
#include "platform/com/Registry.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

using namespace com;
namespace fs = std::filesystem;

namespace {

// The registration test spells CLSID_A out as text in its expected keys, so the two must be
// changed together.
const CLSID CLSID_A = {0x3271D81D, 0x79DA, 0x4DCB, {0x86, 0x7C, 0x8A, 0xE2, 0x60, 0x87, 0xBD, 0x13}};
const CLSID CLSID_B = {0x3289F4E2, 0xB566, 0x45BA, {0xAD, 0x72, 0xF5, 0x20, 0xD2, 0x5A, 0xAB, 0x32}};

// Every key path below the root, and every value as "key\name=value".
void Collect(const TRegistryFile& reg, TRootKey root, const std::string& key, std::set<std::string>& keys,
             std::set<std::string>& values)
{
    // The unnamed default value is shown as "@", as in the file format. GetString gives nothing
    // for a value that is not a string, which then appears as "?".
    for (const std::string& name : reg.ValueNames(root, key))
        values.insert(key + "\\" + (name.empty() ? "@" : name) + "=" + reg.GetString(root, key, name).value_or("?"));
    for (const std::string& sub : reg.SubKeys(root, key)) {
        // The test for an empty key avoids a leading backslash at the root: "Software", not
        // "\\Software". Parent keys without values are collected too, so leftovers of a deletion
        // show up.
        const std::string path = key.empty() ? sub : key + "\\" + sub;
        keys.insert(path);
        Collect(reg, root, path, keys, values);
    }
}

// Each test gets its own folder. The file at Path() does not exist until something writes it,
// which the class treats as an empty registry.
struct RegistryTest : ::testing::Test {
    TempFolder Dir;
    std::string Path() const { return Dir.File("registry.reg"); }
    void SetUp() override { ClearErrorInfo(); }
};

TEST_F(RegistryTest, ValuesSurviveTheFileRoundTrip)
{
    // Holds quotes, a double backslash and a final backslash. Left unescaped, the final one would
    // swallow the closing quote in the file.
    const std::string tricky = R"(C:\Program Files\"Kadref"\lib.so \\ end\)";
    {
        // The block ends this object's life before the file is read again, so the values checked
        // below come from disk.
        TRegistryFile reg(Path());
        reg.SetString(TRootKey::CurrentUser, "Software\\Kadref", "", "default");
        reg.SetString(TRootKey::CurrentUser, "Software\\Kadref", "Path", tricky);
        reg.SetString(TRootKey::CurrentUser, "Software\\Kadref\\Справочники", "Имя", "Организации «ООО»");
        reg.SetString(TRootKey::CurrentUser, "Software\\Kadref", "Name \"with\" quotes\\", "x");
        reg.SetString(TRootKey::LocalMachine, "Software\\Kadref", "Empty", "");
        reg.CreateKey(TRootKey::LocalMachine, "Software\\Kadref\\EmptyKey");
        EXPECT_TRUE(reg.Modified());
        reg.Save();
        EXPECT_FALSE(reg.Modified());
    }
    TRegistryFile reg(Path());
    EXPECT_EQ(reg.GetString(TRootKey::CurrentUser, "Software\\Kadref"), "default");
    EXPECT_EQ(reg.GetString(TRootKey::CurrentUser, "Software\\Kadref", "Path"), tricky);
    EXPECT_EQ(reg.GetString(TRootKey::CurrentUser, "Software\\Kadref\\Справочники", "Имя"), "Организации «ООО»");
    EXPECT_EQ(reg.GetString(TRootKey::CurrentUser, "Software\\Kadref", "Name \"with\" quotes\\"), "x");
    // An empty string is a value in its own right and differs from a missing one, which gives an
    // empty optional as for "Path" below.
    EXPECT_EQ(reg.GetString(TRootKey::LocalMachine, "Software\\Kadref", "Empty"), "");
    EXPECT_TRUE(reg.KeyExists(TRootKey::LocalMachine, "Software\\Kadref\\EmptyKey"));
    EXPECT_FALSE(reg.GetString(TRootKey::LocalMachine, "Software\\Kadref", "Path"));
    // Loading fills the registry without marking it as changed.
    EXPECT_FALSE(reg.Modified());

    // The file is in the export format, escaped as regedit escapes.
    std::ifstream in(Path());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(text.rfind("Windows Registry Editor Version 5.00\n\n", 0), 0u) << text;
    EXPECT_NE(text.find("[HKEY_CURRENT_USER\\Software\\Kadref]\n@=\"default\"\n"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("Path"="C:\\Program Files\\\"Kadref\"\\lib.so \\\\ end\\")"), std::string::npos) << text;
    EXPECT_NE(text.find("[HKEY_LOCAL_MACHINE\\Software\\Kadref\\EmptyKey]\n"), std::string::npos) << text;
    // Writing what was just read gives the same text, so a load and save without changes does not
    // reorder or reformat the file.
    EXPECT_EQ(reg.SaveToText(), text);
}

TEST_F(RegistryTest, KeyAndValueNamesCompareWithoutCase)
{
    TRegistryFile reg;
    reg.SetString(TRootKey::CurrentUser, "Software\\Справочник", "Значение", "1");
    // Case is folded for Cyrillic as well as Latin letters, so an ASCII-only comparison would not
    // do.
    EXPECT_EQ(reg.GetString(TRootKey::CurrentUser, "SOFTWARE\\СПРАВОЧНИК", "значение"), "1");
    reg.SetString(TRootKey::CurrentUser, "software\\справочник", "ЗНАЧЕНИЕ", "2");
    // One key and one value, with the case of their first creation.
    EXPECT_EQ(reg.SubKeys(TRootKey::CurrentUser, ""), std::vector<std::string>{"Software"});
    EXPECT_EQ(reg.SubKeys(TRootKey::CurrentUser, "Software"), std::vector<std::string>{"Справочник"});
    EXPECT_EQ(reg.ValueNames(TRootKey::CurrentUser, "Software\\Справочник"), std::vector<std::string>{"Значение"});
    EXPECT_EQ(reg.GetString(TRootKey::CurrentUser, "Software\\Справочник", "Значение"), "2");
}

TEST_F(RegistryTest, ClassesRootMergesPerUserOverMachine)
{
    TRegistryFile reg;
    reg.SetString(TRootKey::LocalMachine, "Software\\Classes\\Kadref.Org", "", "machine");
    reg.SetString(TRootKey::LocalMachine, "Software\\Classes\\Kadref.Org\\CLSID", "", "{machine}");
    reg.SetString(TRootKey::LocalMachine, "Software\\Classes\\Kadref.Bank", "", "machine only");
    // This also creates Kadref.Org under the user root, as a parent key with no default value of
    // its own.
    reg.SetString(TRootKey::CurrentUser, "Software\\Classes\\Kadref.Org\\CLSID", "", "{user}");
    reg.SetString(TRootKey::CurrentUser, "Software\\Classes\\Kadref.Unit", "", "user only");

    EXPECT_EQ(reg.GetString(TRootKey::ClassesRoot, "Kadref.Org\\CLSID"), "{user}");
    // The fallback works value by value, not key by key: the user's Kadref.Org exists, yet its
    // missing default value is taken from the machine.
    EXPECT_EQ(reg.GetString(TRootKey::ClassesRoot, "kadref.org"), "machine"); // the user key lacks it
    EXPECT_EQ(reg.GetString(TRootKey::ClassesRoot, "Kadref.Bank"), "machine only");
    EXPECT_EQ(reg.GetString(TRootKey::ClassesRoot, "Kadref.Unit"), "user only");
    // The merged list names Kadref.Org once although both roots have it, and it is sorted by name
    // although Kadref.Org was created first.
    EXPECT_EQ(reg.SubKeys(TRootKey::ClassesRoot, ""),
              (std::vector<std::string>{"Kadref.Bank", "Kadref.Org", "Kadref.Unit"}));

    // Writing through the merged view changes the per-user key where one exists, else the machine's.
    reg.SetString(TRootKey::ClassesRoot, "Kadref.Unit", "", "changed");
    EXPECT_EQ(reg.GetString(TRootKey::CurrentUser, "Software\\Classes\\Kadref.Unit"), "changed");
    reg.SetString(TRootKey::ClassesRoot, "Kadref.New", "", "new");
    EXPECT_EQ(reg.GetString(TRootKey::LocalMachine, "Software\\Classes\\Kadref.New"), "new");
    EXPECT_FALSE(reg.KeyExists(TRootKey::CurrentUser, "Software\\Classes\\Kadref.New"));

    // Deleting through it removes both.
    EXPECT_TRUE(reg.DeleteKey(TRootKey::ClassesRoot, "Kadref.Org"));
    EXPECT_FALSE(reg.KeyExists(TRootKey::CurrentUser, "Software\\Classes\\Kadref.Org"));
    EXPECT_FALSE(reg.KeyExists(TRootKey::LocalMachine, "Software\\Classes\\Kadref.Org"));
    EXPECT_FALSE(reg.DeleteKey(TRootKey::ClassesRoot, "Kadref.Org"));

    // A file section naming HKEY_CLASSES_ROOT is read into the machine part.
    reg.LoadFromText(
        "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CLASSES_ROOT\\Kadref.Org]\r\n@=\"imported\"\r\n");
    // Kadref.Org was deleted from both roots above, so this value can only come from the imported
    // text. The CRLF line ends are accepted too.
    EXPECT_EQ(reg.GetString(TRootKey::LocalMachine, "Software\\Classes\\Kadref.Org"), "imported");
}

TEST_F(RegistryTest, DeleteKeyRemovesTheWholeTreeAndDeleteValueOneValue)
{
    TRegistryFile reg;
    reg.SetString(TRootKey::CurrentUser, "A\\B\\C", "v", "1");
    reg.SetString(TRootKey::CurrentUser, "A\\B", "w", "2");
    reg.SetString(TRootKey::CurrentUser, "A\\D", "", "3");
    // "W" removes the value stored as "w", so the second call finds nothing and returns false.
    EXPECT_TRUE(reg.DeleteValue(TRootKey::CurrentUser, "A\\B", "W"));
    EXPECT_FALSE(reg.DeleteValue(TRootKey::CurrentUser, "A\\B", "w"));
    // Deleting a key's last value does not delete the key.
    EXPECT_TRUE(reg.KeyExists(TRootKey::CurrentUser, "A\\B"));
    EXPECT_TRUE(reg.DeleteKey(TRootKey::CurrentUser, "a\\b"));
    EXPECT_FALSE(reg.KeyExists(TRootKey::CurrentUser, "A\\B\\C"));
    EXPECT_EQ(reg.SubKeys(TRootKey::CurrentUser, "A"), std::vector<std::string>{"D"});
    // An empty path means the root itself, which cannot be deleted.
    EXPECT_THROW(reg.DeleteKey(TRootKey::CurrentUser, ""), ERegistryError);
}

TEST_F(RegistryTest, ImportSyntaxAndOtherValueTypesAreKept)
{
    TRegistryFile reg;
    // Entries take effect in order. "Gone"=- removes the value set one line earlier, and the
    // section with the minus sign removes the key built just above it. The value after that
    // section is skipped; applying it would bring the key back. The hex data runs over two lines
    // joined by a trailing backslash.
    reg.LoadFromText("\xEF\xBB\xBFWindows Registry Editor Version 5.00\n"
                     "\n"
                     "; a comment\n"
                     "[HKEY_CURRENT_USER\\Software\\Kadref]\n"
                     "\"Count\"=dword:0000002a\n"
                     "\"Blob\"=hex:01,02,\\\n"
                     "  03,04\n"
                     "\"Gone\"=\"x\"\n"
                     "\"Gone\"=-\n"
                     "\n"
                     "[HKEY_CURRENT_USER\\Software\\Old]\n"
                     "@=\"old\"\n"
                     "[-HKEY_CURRENT_USER\\Software\\Old]\n"
                     "@=\"ignored\"\n");
    EXPECT_FALSE(reg.KeyExists(TRootKey::CurrentUser, "Software\\Old"));
    EXPECT_FALSE(reg.ValueExists(TRootKey::CurrentUser, "Software\\Kadref", "Gone"));
    EXPECT_TRUE(reg.ValueExists(TRootKey::CurrentUser, "Software\\Kadref", "Count"));
    // The value exists but is a dword, so the string getter returns nothing instead of converting
    // it.
    EXPECT_FALSE(reg.GetString(TRootKey::CurrentUser, "Software\\Kadref", "Count")); // not a string
    const std::string text = reg.SaveToText();
    EXPECT_NE(text.find("\"Count\"=dword:0000002a\n"), std::string::npos) << text;
    // The continued hex data is written back on one line with its bytes unchanged.
    EXPECT_NE(text.find("\"Blob\"=hex:01,02,03,04\n"), std::string::npos) << text;

    // A file written by Windows' own editor (UTF-16 with a byte-order mark) reads too.
    std::u16string wide =
        u"Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Ключ]\r\n@=\"Значение\"\r\n";
    // FF FE marks UTF-16 with the low byte first, so the loop appends the low byte before the high
    // one: the first letter of the key, U+041A, becomes 1A 04.
    std::string bytes = "\xFF\xFE";
    for (char16_t c : wide) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    reg.LoadFromText(bytes);
    EXPECT_EQ(reg.GetString(TRootKey::CurrentUser, "ключ"), "Значение");
}

TEST_F(RegistryTest, MalformedFilesAreRefusedNamingFileAndLine)
{
    struct TCase {
        const char* Text;
        int Line;
    };
    // Covers the header, section lines, key paths, quoting, escapes and value types. Doubled
    // backslashes in a key path are an error because they leave an empty key name between them.
    // The last case ends in the middle of continued hex data and is reported at the line where
    // that value starts.
    const TCase cases[] = {
        {"REGEDIT5\n", 1},
        {"Windows Registry Editor Version 5.00\n\n@=\"value outside a key\"\n", 3},
        {"Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\A\n", 3},
        {"Windows Registry Editor Version 5.00\n\n[HKEY_NOWHERE\\A]\n", 3},
        {"Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\A\\\\B]\n", 3},
        {"Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\A]\n\"open=\"x\"\n", 3},
        {"Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\A]\n\"v\"=\"unterminated\n", 3},
        {"Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\A]\n\"v\"=\"bad \\q escape\"\n", 3},
        {"Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\A]\n\"v\"=\"x\" trailing\n", 3},
        {"Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\A]\n\"v\"=strange:1\n", 3},
        {"Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\A]\n\"v\" \"x\"\n", 3},
        {"Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\A]\n\"v\"=hex:01,\\\n", 3},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        {
            // The inner block closes the stream, so the text is on disk before the registry reads
            // it.
            std::ofstream out(Path(), std::ios::trunc);
            out << c.Text;
        }
        try {
            // The constructor does the parsing, so a malformed file never yields a usable object.
            TRegistryFile reg(Path());
            ADD_FAILURE() << "accepted";
        } catch (const ERegistryError& e) {
            EXPECT_EQ(e.ErrorCode(), REGDB_E_READREGDB);
            EXPECT_NE(e.Message().find(Path()), std::string::npos) << e.Message();
            EXPECT_NE(e.Message().find("line " + std::to_string(c.Line) + ":"), std::string::npos) << e.Message();
        }
    }
}

TEST_F(RegistryTest, MissingFileIsEmptyAndUnreadableFileIsAnError)
{
    // The folder "nothing" does not exist either. That counts as an empty registry, not as an
    // error.
    TRegistryFile missing(Dir.File("nothing/here.reg"));
    EXPECT_TRUE(missing.SubKeys(TRootKey::ClassesRoot, "").empty());
    EXPECT_FALSE(missing.Modified());

    // A folder where the file should be cannot be read.
    fs::create_directory(Dir.File("folder.reg"));
    try {
        TRegistryFile reg(Dir.File("folder.reg"));
        FAIL() << "a folder was read as a registry";
    } catch (const ERegistryError& e) {
        EXPECT_NE(e.Message().find(Dir.File("folder.reg")), std::string::npos) << e.Message();
    }
}

TEST_F(RegistryTest, UpdateNeverOverwritesAFileItCouldNotParse)
{
    // The key line is valid and only the value after it is broken. A parser that kept what it had
    // read so far could save a shortened file over this one.
    const std::string corrupt = "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Keep]\n@=\"unterminated\n";
    {
        std::ofstream out(Path());
        out << corrupt;
    }
    bool ran = false;
    // Update reads and parses the file before it calls the function, so on a parse error the
    // callback never runs and nothing is written.
    EXPECT_THROW(TRegistryFile::Update(Path(),
                                       [&](TRegistryFile& reg) {
                                           ran = true;
                                           reg.SetString(TRootKey::CurrentUser, "X", "", "y");
                                       }),
                 ERegistryError);
    EXPECT_FALSE(ran);
    EXPECT_EQ(Dir.Read("registry.reg"), corrupt);
    // Nor does a registration through the default file.
    TempEnv env("KADREF_REGISTRY", Path());
    // This overload takes no registry object and works on the default file, which the variable now
    // points at the corrupt one. The error has to reach the caller.
    EXPECT_THROW(RegisterInprocServer(CLSID_A, "Kadref.A", "A", "/lib/a.so", true), ERegistryError);
    EXPECT_EQ(Dir.Read("registry.reg"), corrupt);
}

TEST_F(RegistryTest, FailedSaveKeepsTheOriginalFile)
{
    TRegistryFile reg(Path());
    reg.SetString(TRootKey::CurrentUser, "Software\\Kadref", "", "original");
    reg.Save();
    const std::string original = Dir.Read("registry.reg");

    // The next save is larger than the process may write: the write fails midway.
    reg.SetString(TRootKey::CurrentUser, "Software\\Kadref", "Big", std::string(64 * 1024, 'x'));
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // By default SIGXFSZ ends the process. When it is ignored, the oversized write returns an
    // error that Save can report.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise the
    // soft one again afterwards.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool raised = false;
    try {
        reg.Save();
    } catch (const ERegistryError& e) {
        raised = true;
        EXPECT_EQ(e.ErrorCode(), REGDB_E_WRITEREGDB);
        EXPECT_NE(e.Message().find(Path()), std::string::npos) << e.Message();
    }
    // The limit covers every file the process writes, so it is lifted before the checks and the
    // second save.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_TRUE(raised);
    // After a failed save the changes still count as unsaved, so a later Save writes them.
    EXPECT_TRUE(reg.Modified());
    EXPECT_EQ(Dir.Read("registry.reg"), original);
    // No temporary file is left behind.
    EXPECT_EQ(Dir.Entries(), std::vector<std::string>{"registry.reg"});
    // Once the disk takes it again, the save goes through.
    reg.Save();
    // Opens the file afresh, so the size is that of the value on disk and not of the one in
    // memory.
    EXPECT_EQ(TRegistryFile(Path()).GetString(TRootKey::CurrentUser, "Software\\Kadref", "Big")->size(), 64u * 1024);
}

TEST_F(RegistryTest, ValuesThatTheFormatCannotHoldAreRefused)
{
    TRegistryFile reg;
    // The format holds one entry per line, so a line break in a value or name could not be read
    // back.
    EXPECT_THROW(reg.SetString(TRootKey::CurrentUser, "A", "", "two\nlines"), ERegistryError);
    EXPECT_THROW(reg.SetString(TRootKey::CurrentUser, "A", "na\rme", "x"), ERegistryError);
    EXPECT_THROW(reg.SetString(TRootKey::CurrentUser, "A\\\\B", "", "x"), ERegistryError);
    // The root itself takes no values; a key path is required.
    EXPECT_THROW(reg.SetString(TRootKey::CurrentUser, "", "", "x"), ERegistryError);
    // The arguments are checked before anything is stored, so a refused call leaves no half-made
    // key behind.
    EXPECT_FALSE(reg.Modified());
}

TEST_F(RegistryTest, ConcurrentUpdatesDoNotLoseEachOthersKeys)
{
    // Six processes with five rounds each make 30 separate updates of one file. If Update did not
    // keep others out from reading until the file is replaced, two writers could start from the
    // same content and the later one would drop the other's value.
    constexpr int Writers = 6;
    std::vector<pid_t> children;
    for (int i = 0; i < Writers; ++i) {
        // Processes are used instead of threads, so the writers share nothing but the file.
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int status = 0;
            try {
                for (int round = 0; round < 5; ++round)
                    TRegistryFile::Update(Path(), [&](TRegistryFile& reg) {
                        reg.SetString(TRootKey::CurrentUser, "Writers\\W" + std::to_string(i),
                                      "R" + std::to_string(round), "done");
                    });
            } catch (...) {
                // An exception must not leave this block, or the child would go on into the test
                // framework's code. It is turned into an exit status for the parent.
                status = 1;
            }
            // Ends the child at once, without running the rest of the test, the fixture's cleanup
            // or exit handlers, which belong to the parent.
            _exit(status);
        }
        children.push_back(pid);
    }
    // All children are waited for before the file is read. A child ended by a signal counts as a
    // failure too.
    for (pid_t pid : children) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    TRegistryFile reg(Path());
    for (int i = 0; i < Writers; ++i)
        EXPECT_EQ(reg.ValueNames(TRootKey::CurrentUser, "Writers\\W" + std::to_string(i)).size(), 5u) << i;
}

// --- Class registration ------------------------------------------------------------

TEST_F(RegistryTest, RegisterInprocServerWritesTheClassAndProgIDKeys)
{
    TRegistryFile reg;
    RegisterInprocServer(reg, CLSID_A, "Kadref.OrgModule", "OrgModule Object", "/opt/kadref/libkadref.so", true);
    const std::string c = "Software\\Classes\\CLSID\\{3271D81D-79DA-4DCB-867C-8AE26087BD13}";
    std::set<std::string> keys, values;
    Collect(reg, TRootKey::CurrentUser, "", keys, values);
    // Comparing the whole set also catches values that should not have been written. The link runs
    // both ways: the class key names its ProgID, and the ProgID key names the class.
    EXPECT_EQ(values, (std::set<std::string>{
                          c + "\\@=OrgModule Object",
                          c + "\\InprocServer32\\@=/opt/kadref/libkadref.so",
                          c + "\\ProgID\\@=Kadref.OrgModule",
                          "Software\\Classes\\Kadref.OrgModule\\@=OrgModule Object",
                          "Software\\Classes\\Kadref.OrgModule\\CLSID\\@={3271D81D-79DA-4DCB-867C-8AE26087BD13}",
                      }));
    // Single threading model: no ThreadingModel value at all. Nothing machine-wide.
    EXPECT_FALSE(reg.ValueExists(TRootKey::CurrentUser, c + "\\InprocServer32", "ThreadingModel"));
    EXPECT_TRUE(reg.SubKeys(TRootKey::LocalMachine, "").empty());

    // With the per-user flag off, the keys go to the machine root. The checks below read them
    // through the merged view.
    RegisterInprocServer(reg, CLSID_B, "Kadref.Apartment", "Apt", "/opt/kadref/libkadref.so", false, "Apartment");
    EXPECT_EQ(
        reg.GetString(TRootKey::ClassesRoot, "CLSID\\" + GUIDToString(CLSID_B) + "\\InprocServer32", "ThreadingModel"),
        "Apartment");
    EXPECT_TRUE(reg.KeyExists(TRootKey::LocalMachine, "Software\\Classes\\Kadref.Apartment"));

    CLSID found{};
    // The lookup ignores case and finds both classes, although one is registered for the user and
    // the other for the machine.
    EXPECT_EQ(CLSIDFromProgID(reg, "kadref.orgmodule", &found), S_OK);
    EXPECT_EQ(found, CLSID_A);
    EXPECT_EQ(CLSIDFromProgID(reg, "Kadref.Apartment", &found), S_OK);
    EXPECT_EQ(found, CLSID_B);
    // A GUID in braces is accepted in place of a ProgID and is simply converted. This one equals
    // neither registered class, so success does not depend on a registration.
    EXPECT_EQ(CLSIDFromProgID(reg, "{3289F4E2-B566-45BA-ADC7-8C678A28E696}", &found), S_OK);
    std::string progId;
    EXPECT_EQ(ProgIDFromCLSID(reg, CLSID_A, &progId), S_OK);
    EXPECT_EQ(progId, "Kadref.OrgModule");
    std::string path;
    EXPECT_EQ(InprocServerPathOf(reg, CLSID_A, &path), S_OK);
    EXPECT_EQ(path, "/opt/kadref/libkadref.so");
}

TEST_F(RegistryTest, LookupsOfUnknownNamesFailWithErrorInformation)
{
    TRegistryFile reg;
    // Starts as a valid id, so finding GUID_NULL afterwards shows that the failed lookup cleared
    // it.
    CLSID found = CLSID_A;
    // A ProgID is a single key name. The empty text would address the root of the classes view and
    // the one with a backslash a nested key, so both are refused like an unknown name.
    for (const char* bad : {"Kadref.Nothing", "", "Kadref\\Sub", "{not-a-guid}"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(CLSIDFromProgID(reg, bad, &found), CO_E_CLASSSTRING);
        EXPECT_EQ(found, GUID_NULL);
        ASSERT_TRUE(PeekErrorInfo());
        EXPECT_NE(GetErrorInfo()->Description.find(bad), std::string::npos);
    }
    std::string text;
    // Looking up by class id reports an unregistered class, a different code than for a bad ProgID
    // above.
    EXPECT_EQ(ProgIDFromCLSID(reg, CLSID_A, &text), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(InprocServerPathOf(reg, CLSID_A, &text), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(CLSIDFromProgID(reg, "x", nullptr), E_POINTER);
}

TEST_F(RegistryTest, UnregisterLeavesNoKeyOfTheClassBehind)
{
    // Both roots are tested, since registration and removal must choose the same one from the
    // flag.
    for (bool perUser : {true, false}) {
        SCOPED_TRACE(perUser);
        const TRootKey root = perUser ? TRootKey::CurrentUser : TRootKey::LocalMachine;
        TRegistryFile reg;
        // Something unrelated that must stay.
        reg.SetString(root, "Software\\Classes\\CLSID\\" + GUIDToString(CLSID_B), "", "other");
        RegisterInprocServer(reg, CLSID_A, "Kadref.OrgModule", "OrgModule Object", "/lib/k.so", perUser, "Apartment");
        UnregisterInprocServer(reg, CLSID_A, "Kadref.OrgModule", perUser);
        std::set<std::string> keys, values;
        Collect(reg, root, "", keys, values);
        // The parent keys survive because they are shared with the unrelated class. The class key
        // with its subkeys and the whole ProgID key are gone.
        EXPECT_EQ(keys, (std::set<std::string>{"Software", "Software\\Classes", "Software\\Classes\\CLSID",
                                               "Software\\Classes\\CLSID\\" + GUIDToString(CLSID_B)}));
        // The one value left is "other", the default value of the unrelated class.
        EXPECT_EQ(values.size(), 1u);
    }
}

TEST_F(RegistryTest, UnregisterKeepsAProgIDAnotherClassHasTakenOver)
{
    TRegistryFile reg;
    RegisterInprocServer(reg, CLSID_A, "Kadref.Shared", "A", "/lib/a.so", true);
    // Registering the second class under the same ProgID redirects that ProgID from CLSID_A to
    // CLSID_B.
    RegisterInprocServer(reg, CLSID_B, "Kadref.Shared", "B", "/lib/b.so", true);
    // Removal has to compare the class the ProgID points to with the one being removed. Deleting
    // the ProgID by name alone would make CLSID_B unreachable through it.
    UnregisterInprocServer(reg, CLSID_A, "Kadref.Shared", true);
    CLSID found{};
    EXPECT_EQ(CLSIDFromProgID(reg, "Kadref.Shared", &found), S_OK);
    EXPECT_EQ(found, CLSID_B);
    EXPECT_FALSE(reg.KeyExists(TRootKey::ClassesRoot, "CLSID\\" + GUIDToString(CLSID_A)));
}

TEST_F(RegistryTest, DefaultFileFollowsTheEnvironment)
{
    {
        // The default path is taken from KADREF_REGISTRY if set, then from XDG_CONFIG_HOME, then
        // from .config below HOME. The calls here without a registry object each go through that
        // file, so the lookup sees the registration only because it was saved.
        TempEnv reg("KADREF_REGISTRY", Path());
        EXPECT_EQ(TRegistryFile::DefaultPath(), Path());
        RegisterInprocServer(CLSID_A, "Kadref.OrgModule", "OrgModule Object", "/lib/k.so", true);
        CLSID found{};
        EXPECT_EQ(CLSIDFromProgID("Kadref.OrgModule", &found), S_OK);
        EXPECT_EQ(found, CLSID_A);
        UnregisterInprocServer(CLSID_A, "Kadref.OrgModule", true);
        EXPECT_EQ(CLSIDFromProgID("Kadref.OrgModule", &found), CO_E_CLASSSTRING);
    }
    // A null value unsets the variable. Without this, a setting in the tester's own environment
    // would win over the ones tried below.
    TempEnv noReg("KADREF_REGISTRY", nullptr);
    {
        TempEnv xdg("XDG_CONFIG_HOME", Dir.Path());
        EXPECT_EQ(TRegistryFile::DefaultPath(), Dir.Path() + "/kadref/registry.reg");
    }
    TempEnv noXdg("XDG_CONFIG_HOME", nullptr);
    // Only the resulting path text is compared, so this folder need not exist.
    TempEnv home("HOME", "/home/someone");
    EXPECT_EQ(TRegistryFile::DefaultPath(), "/home/someone/.config/kadref/registry.reg");
}

} // namespace
