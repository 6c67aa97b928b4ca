/*
 * Checks the module's type library by comparing what a loader reports with the class table and
 * with fixed identifiers. One helper holds the expectations, and three tests feed it the same kind
 * of library description from different sources: the in-memory description, the running test
 * program's own file and the built module. A difference that shows up in just one of them
 * therefore points at that source. The last test covers the failing path, with a file that holds
 * no library.
 */
#include "frame/ClassRegistry.h"
#include "frame/ComServer.h"
#include "frame/TypeLibrary.h"

#include "platform/com/TypeLib.h"
#include "platform/host/MainController.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// The library as a loader sees it, checked against the class table.
void ExpectKadrefLibrary(const com::TTypeLibInfo& lib)
{
    EXPECT_EQ(lib.Name, "Kadref");
    EXPECT_EQ(lib.HelpString, "Kadref Library");
    EXPECT_EQ(com::GUIDToString(lib.LibID), "{3166B6C1-2E66-4A97-8210-7BD3E759338D}");
    EXPECT_EQ(lib.MajorVersion, 1);
    EXPECT_EQ(lib.MinorVersion, 0);
    EXPECT_EQ(lib.LCID, 0u);
    EXPECT_EQ(lib.SysKind, com::TSysKind::Win32);
    ASSERT_EQ(lib.Imports.size(), 1u);
    EXPECT_EQ(lib.Imports[0].Name, "maincontroller.tlb");
    // The literal pins the published identifier, while the next check ties it to the host's
    // constant, so a change to either one is noticed.
    EXPECT_EQ(com::GUIDToString(lib.Imports[0].LibID), "{0D9DC269-3797-4586-9097-D2D086BA5FD8}");
    EXPECT_EQ(lib.Imports[0].LibID, host::LIBID_MainController);
    EXPECT_EQ(lib.Imports[0].MajorVersion, 1);
    EXPECT_EQ(lib.Imports[0].MinorVersion, 0);

    auto table = frame::CoClassTable();
    // The loop below indexes both lists with one counter, so a size mismatch has to stop the
    // helper here. The assertion returns from this helper only, not from the test that called it.
    ASSERT_EQ(lib.CoClasses.size(), table.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        // Position matters as well as content: entry i of the library must be entry i of the
        // table.
        const com::TTypeLibCoClass& coClass = lib.CoClasses[i];
        SCOPED_TRACE(table[i].CoClassName);
        EXPECT_EQ(coClass.Name, table[i].CoClassName);
        EXPECT_EQ(coClass.ClassID, table[i].ClassID);
        EXPECT_TRUE(coClass.CanCreate());
        EXPECT_EQ(coClass.MajorVersion, 1);
        EXPECT_EQ(coClass.MinorVersion, 0);
        EXPECT_EQ(coClass.HelpString, "");
        EXPECT_EQ(coClass.DefaultInterface, frame::DefaultInterfaceID(table[i].DefaultInterface));
        EXPECT_EQ(coClass.DefaultInterfaceName, frame::DefaultInterfaceName(table[i].DefaultInterface));
    }

    // The host interfaces by their own identifiers, and how many coclasses name each.
    const struct {
        const char* Name;
        const char* ID;
        int CoClasses;
    } interfaces[] = {
        {"IClientObject", "{FCB772D7-A6DB-4492-AD72-F520D25AAB32}", 63},
        {"IDocument", "{797E538F-01E6-4A30-ADA9-7C59F042038A}", 68},
        {"IReference", "{0FE98B3F-ED3C-4608-90AD-C7BC034430AF}", 63},
    };
    // The interface is matched by name and its identifier is then compared, so a coclass with the
    // right name but a wrong identifier still counts and is reported separately. The expected
    // counts add up to 63 + 68 + 63 = 194.
    for (const auto& i : interfaces) {
        int count = 0;
        for (const com::TTypeLibCoClass& coClass : lib.CoClasses) {
            if (coClass.DefaultInterfaceName != i.Name)
                continue;
            ++count;
            EXPECT_EQ(com::GUIDToString(coClass.DefaultInterface), i.ID) << coClass.Name;
        }
        EXPECT_EQ(count, i.CoClasses) << i.Name;
    }
}

TEST(TypeLibrary, DescribesEveryCoClassWithItsDefaultInterface)
{
    ExpectKadrefLibrary(com::TTypeLibInfo::FromDesc(frame::TypeLibraryDesc()));
}

TEST(TypeLibrary, LoadsFromTheFileThatCarriesIt)
{
    // This test program links the library resource as the module does.
    const std::string self = frame::ModuleFileName();
    ASSERT_FALSE(self.empty());
    com::TTypeLibInfo lib;
    // Fatal on failure, because the checks that follow would otherwise run on a description that
    // was not loaded.
    ASSERT_EQ(com::LoadTypeLib(self, &lib), com::S_OK);
    ExpectKadrefLibrary(lib);
}

TEST(TypeLibrary, LoadsFromTheBuiltModule)
{
    const char* build = std::getenv("KADREF_BUILD");
    if (!build)
        GTEST_SKIP() << "KADREF_BUILD not set";
    const std::filesystem::path module = std::filesystem::path(build) / "lib" / "libkadref.so";
    if (!std::filesystem::exists(module))
        GTEST_SKIP() << module << " is not built";
    com::TTypeLibInfo lib;
    ASSERT_EQ(com::LoadTypeLib(module.string(), &lib), com::S_OK);
    ExpectKadrefLibrary(lib);
}

TEST(TypeLibrary, AFileWithoutTheLibraryDoesNotLoad)
{
    const auto path = std::filesystem::temp_directory_path() / "kadref-no-typelib.bin";
    // The stream is a temporary that is destroyed at the end of this statement, so the text is
    // flushed and the file closed before the loader opens it.
    std::ofstream(path) << "not a module";
    com::TTypeLibInfo lib;
    EXPECT_TRUE(com::FAILED(com::LoadTypeLib(path.string(), &lib)));
    std::filesystem::remove(path);
}

} // namespace
