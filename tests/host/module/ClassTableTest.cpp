// The host's table of the module's classes: the reference name of each class
// is the one the type library gives it, else the naming rule's.
#include "host/Module.h"
#include "platform/host/MainController.h"
#include "platform/host/ReferenceNames.h"

#include <gtest/gtest.h>

namespace hostapp {
namespace {

// Builds a class that may be created from outside, which the table requires before it lists one.
// The tag becomes the last byte of the ClassID and is the one part that differs, so each class in
// a test needs its own tag.
com::TTypeLibCoClass CoClass(const char* name, const com::IID& intf, unsigned char tag)
{
    com::TTypeLibCoClass c;
    c.Name = name;
    c.ClassID = {0x5B0C7E10, 0x2F4A, 0x4D6E, {0x9A, 0x13, 0x6C, 0x0E, 0x44, 0x71, 0x2B, tag}};
    c.MajorVersion = 1;
    c.Flags = com::TYPEFLAG_FCANCREATE;
    c.DefaultInterface = intf;
    return c;
}

TEST(HostClassTable, ClassesServeTheNamesTheLibraryGivesThemElseTheRulesName)
{
    com::TTypeLibInfo lib;
    lib.Name = "Kadref";
    lib.CoClasses = {CoClass("OrgSisterDocument", host::IID_IDocument, 1),
                     CoClass("JudicalAuthorityModule", host::IID_IClientObject, 2),
                     CoClass("JudicalAuthorityReference", host::IID_IReference, 3),
                     CoClass("RefinrateDocument", host::IID_IDocument, 4),
                     CoClass("HiddenThing", host::IID_IDocument, 5)};
    // The library's name replaces the one the rule would give: ORG_SISTER is found and ORGSISTER
    // is not. The next two classes share one name, so a lookup needs the kind as well to tell the
    // module from the reference.
    lib.CoClasses[0].CustData.push_back({std::string(host::ReferenceNameCustData), "ORG_SISTER"});
    lib.CoClasses[1].CustData.push_back({std::string(host::ReferenceNameCustData), "JUDICAL_AUTHORITY"});
    lib.CoClasses[2].CustData.push_back({std::string(host::ReferenceNameCustData), "JUDICAL_AUTHORITY"});
    // Custom data under another key is not a name, so this class falls back to the rule:
    // RefinrateDocument loses its kind suffix and becomes REFINRATE.
    lib.CoClasses[3].CustData.push_back({"Note", "not a name"});
    // Without the can-create flag the class is left out of the table, which makes four entries out
    // of five classes.
    lib.CoClasses[4].Flags = 0;

    const TClassTable table(lib);
    ASSERT_EQ(table.Entries().size(), 4u);
    const struct {
        TObjectKind Kind;
        const char* RefName;
        const char* CoClass; // "" none
    } cases[] = {
        {TObjectKind::Document, "ORG_SISTER", "OrgSisterDocument"},
        {TObjectKind::Document, "org_sister", "OrgSisterDocument"},
        {TObjectKind::Document, "ORGSISTER", ""},
        {TObjectKind::Module, "JUDICAL_AUTHORITY", "JudicalAuthorityModule"},
        {TObjectKind::Reference, "JUDICAL_AUTHORITY", "JudicalAuthorityReference"},
        {TObjectKind::Module, "JUDICALAUTHORITY", ""},
        {TObjectKind::Document, "REFINRATE", "RefinrateDocument"},
        {TObjectKind::Module, "REFINRATE", ""},
        {TObjectKind::Document, "HIDDENTHING", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.RefName);
        const TClassEntry* entry = table.Find(c.Kind, c.RefName);
        // A lookup that finds nothing gives null, which is turned into an empty text to match the
        // "" in the cases.
        EXPECT_EQ(entry ? entry->CoClass : std::string(), c.CoClass);
    }
    // Serves takes no kind: it asks whether the name belongs to a listed class at all, in any
    // letter case.
    EXPECT_TRUE(table.Serves("org_sister"));
    EXPECT_FALSE(table.Serves("ORGSISTER"));
    EXPECT_EQ(table.FindClass("judicalauthoritymodule")->RefName, "JUDICAL_AUTHORITY");
    // Called on the class name alone, with no library at hand, the rule still gives ORGSISTER; the
    // table is where the library's name takes precedence.
    EXPECT_EQ(ReferenceNameOfClass("OrgSisterDocument"), "ORGSISTER"); // the rule alone
}

} // namespace
} // namespace hostapp
