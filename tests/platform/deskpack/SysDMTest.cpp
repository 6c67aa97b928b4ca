/*
 * Runs the object returned by SysDM() against a scripted kernel: a test sets XML answers by
 * request name, calls getters, and compares the typed results and often the number of requests
 * sent. SetUp supplies a default set of answers, and a test that needs another one replaces it
 * before the getter that reads it. The counts matter as much as the values, because they show what
 * is kept after the first read. Seeding through the Set... methods is the other way in and sends
 * no request.
 */
#include "DeskTestSupport.h"

#include "platform/nucpack/NError.h"
#include "platform/rtl/DateUtils.h"

#include <gtest/gtest.h>

using namespace deskpack;

namespace {

class SysDMTest : public ::testing::Test, public desktest::TDeskTest {
protected:
    void SetUp() override
    {
        Kernel.Answer("SYSTEM/get_session", R"(<SESSION USER_ID="7" USER_NAME="Иванов" BUDGET_ID="12")"
                                            R"( BUDGET_NAME="Областной" WORK_DATE="01.12.2026" FINYEAR="2026")"
                                            R"( PREFIX="3"/>)");
        // The second parameter is present with an empty value, so the tests can tell that case
        // from a name that is absent altogether.
        Kernel.Answer("SYSTEM/get_params", R"(<DATA><PARAM NAME="org.require_taxcode" VALUE="1"/>)"
                                           R"(<PARAM NAME="planning.full" VALUE=""/></DATA>)");
        Kernel.Answer("SYSTEM/get_rights", R"(<DATA><RIGHT NAME="References.All"/></DATA>)");
        Kernel.Answer("SYSTEM/get_abilities", R"(<DATA><ABILITY NAME="IgnoreAllException"/></DATA>)");
        // This answer is computed, since the level depends on the OBJECT attribute of the request.
        // The comparison is exact: a request for "goodsreal" in lower case would get level 0.
        Kernel.Answers["SYSTEM/get_access"] = [](const xml::Element& r) {
            const std::string obj = r.getAttribute("OBJECT");
            return std::string("<RESULT LEVEL=\"") + (obj == "GOODSREAL" ? "3" : obj == "ORG" ? "1" : "0") + "\"/>";
        };
    }
};

TEST_F(SysDMTest, SessionIsReadOnceFromTheServer)
{
    EXPECT_EQ(SysDM().CurrentUserID(), 7);
    EXPECT_EQ(SysDM().CurrentUserName(), "Иванов");
    EXPECT_EQ(SysDM().CurrentBudgetID(), 12);
    EXPECT_EQ(SysDM().FinYear(), 2026);
    EXPECT_EQ(SysDM().InstallationPrefix(), 3);
    EXPECT_EQ(SysDM().WorkingDate(), rtl::EncodeDate(2026, 12, 1));
    // Six getters of different types have run by now, and all were served from one request.
    EXPECT_EQ(Kernel.Count("SYSTEM/get_session"), 1);

    // Refresh must make the session be read again. The getter below runs before the count is
    // checked, so the test accepts a reload at once or on next use.
    SysDM().Refresh();
    EXPECT_EQ(SysDM().CurrentBudgetID(), 12);
    EXPECT_EQ(Kernel.Count("SYSTEM/get_session"), 2);
}

TEST_F(SysDMTest, FinancialYearFollowsTheWorkingDateWhenTheServerGivesNone)
{
    // Replaces the default answer before anything has read the session. FINYEAR is missing, so the
    // year comes from WORK_DATE: 15.03.2025 gives 2025. A BUDGET_ID of 0 is passed on as 0.
    Kernel.Answer("SYSTEM/get_session", R"(<SESSION USER_ID="1" BUDGET_ID="0" WORK_DATE="15.03.2025" PREFIX="1"/>)");
    EXPECT_EQ(SysDM().FinYear(), 2025);
    EXPECT_EQ(SysDM().CurrentBudgetID(), 0);
}

TEST_F(SysDMTest, SysParamValueGivesTheTextOrTheDefaultWhateverTheFlag)
{
    struct Case {
        const char* Name;
        const char* Default;
        const char* Expected;
    } cases[] = {
        {"org.require_taxcode", "0", "1"}, {"ORG.REQUIRE_TAXCODE", "", "1"},    // names without regard to case
        {"planning.full", "", ""},                                              // set but empty: the default
        {"planning.full", "0", "0"},       {"gisgmp.module.enabled", "0", "0"}, // absent
        {"gisgmp.module.enabled", "", ""},
    };
    // Six cases with both flag values make twelve calls. Each pair must agree, which shows that
    // the flag has no influence on the text returned here.
    for (const Case& c : cases)
        for (bool flag : {false, true})
            EXPECT_EQ(SysDM().GetSysParamValue(c.Name, flag, c.Default), c.Expected) << c.Name << " flag " << flag;
    // Names that are absent must not cause another read; the one loaded set answers for them too.
    EXPECT_EQ(Kernel.Count("SYSTEM/get_params"), 1);
}

TEST_F(SysDMTest, RightsAbilitiesAndAccess)
{
    EXPECT_TRUE(SysDM().HasSysRight("References.All"));
    EXPECT_TRUE(SysDM().HasSysRight("references.all"));
    EXPECT_FALSE(SysDM().HasSysRight("References.Org"));
    EXPECT_TRUE(SysDM().HasAbility("IgnoreAllException"));
    EXPECT_FALSE(SysDM().HasAbility("Purposefulgrant.MayChangeAmountControls"));

    EXPECT_EQ(SysDM().ObjectAccessLevel("GOODSREAL"), 3);
    // The kernel would answer 0 for this spelling, so 3 can come only if the name is matched
    // without regard to case before a request is made.
    EXPECT_EQ(SysDM().ObjectAccessLevel("goodsreal"), 3);
    EXPECT_EQ(SysDM().ObjectAccessLevel("ORG"), 1);
    EXPECT_EQ(Kernel.Count("SYSTEM/get_access"), 2); // once per object name
}

TEST_F(SysDMTest, ReferenceAccessModeFollowsTheRightAndTheAccessLevel)
{
    // With "References.All" every reference may be changed.
    EXPECT_EQ(SysDM().GetReferenceAccessMode("ORG"), ramDelete | ramCreate);

    // The call above has already used the granted right, so the kept state is dropped first. The
    // kernel would still grant "References.All"; the seeded false has to win over that answer for
    // the level to decide.
    SysDM().Reset();
    SysDM().SetSysRight("References.All", false);
    EXPECT_EQ(SysDM().GetReferenceAccessMode("GOODSREAL"), ramDelete | ramCreate); // level 3
    EXPECT_EQ(SysDM().GetReferenceAccessMode("ORG"), 0);                           // level 1: view
    EXPECT_EQ(SysDM().GetReferenceAccessMode("ORG") & ramSelect, 0);
}

TEST_F(SysDMTest, AFailedReadPassesOnAndIsTriedAgain)
{
    Kernel.Refuse("SYSTEM/get_params", "Сервер недоступен");
    try {
        SysDM().GetSysParamValue("org.require_taxcode", false, "0");
        // FAIL ends the test when nothing is thrown. An exception of another type is not caught
        // below, and gtest reports it as a failure.
        FAIL() << "expected the server's error";
    } catch (const nucpack::ENServerError& e) {
        EXPECT_STREQ(e.what(), "Сервер недоступен");
    }
    // The failed read must not be remembered as an empty set of parameters: the call below would
    // then return its default "0" instead of "1".
    Kernel.Answer("SYSTEM/get_params", R"(<DATA><PARAM NAME="org.require_taxcode" VALUE="1"/></DATA>)");
    EXPECT_EQ(SysDM().GetSysParamValue("org.require_taxcode", false, "0"), "1");
}

TEST_F(SysDMTest, SeededValuesNeedNoServer)
{
    // With no answers left, the values below can come only from the setters.
    Kernel.Answers.clear();
    TSysSession s;
    s.BudgetID = 44;
    s.UserID = 2;
    s.Prefix = 9;
    SysDM().SetSession(s);
    SysDM().SetSysParam("planning.full", "1");
    SysDM().SetAbility("X");
    SysDM().SetObjectAccessLevel("REFINRATE", 4);
    EXPECT_EQ(SysDM().CurrentBudgetID(), 44);
    EXPECT_EQ(SysDM().InstallationPrefix(), 9);
    EXPECT_EQ(SysDM().GetSysParamValue("planning.full", false, ""), "1");
    // Seeded names follow the same rule as names from the server: "X" is found as "x", and
    // "REFINRATE" as "RefinRate".
    EXPECT_TRUE(SysDM().HasAbility("x"));
    EXPECT_EQ(SysDM().ObjectAccessLevel("RefinRate"), 4);
    EXPECT_TRUE(Kernel.Requests.empty());
}

TEST_F(SysDMTest, HostObjectsAndDomainsAreStoresOfTheServer)
{
    // One name occurs with two types, so a caption is found by name and type together. The second
    // literal uses the delimiter x because its caption ends in a bracket followed by a quote,
    // which would close a plain raw string early.
    Kernel.Answer("DATASTORE/HOSTOBJECT", R"(<DATA RECORD_COUNT="3">)"
                                          R"x(<ROW NAME="PERIODICBUDGCODE" OBJ_TYPE="0" CAPTION="Коды (модуль)"/>)x"
                                          R"(<ROW NAME="PERIODICBUDGCODE" OBJ_TYPE="1" CAPTION="Выбор кода"/>)"
                                          R"(<ROW NAME="ORG" OBJ_TYPE="2" CAPTION="Организация"/></DATA>)");
    EXPECT_EQ(SysDM().GetHostObjectCaption("PERIODICBUDGCODE", HostObjReference), "Выбор кода");
    EXPECT_EQ(SysDM().GetHostObjectCaption("periodicbudgcode", HostObjModule), "Коды (модуль)");
    // ORG exists only with type 2, so asking for the module gives an empty caption and no
    // exception.
    EXPECT_EQ(SysDM().GetHostObjectCaption("ORG", HostObjModule), "");
    EXPECT_EQ(Kernel.Count("DATASTORE/HOSTOBJECT"), 1);

    Kernel.Answer("DATASTORE/DOMEN", R"(<DATA RECORD_COUNT="2"><ROW ID="1" VERSION="1" CAPTION="Область"/>)"
                                     R"(<ROW ID="2" VERSION="1" PARENT_ID="1" CAPTION="Город"/></DATA>)");
    nucpack::TNDataStore& domen = SysDM().Domen();
    EXPECT_FALSE(domen.Active()); // a data set bound to it opens it
    domen.Open();
    ASSERT_EQ(domen.GetRecordCount(), 2);
    // Rows count from 0: row 1 is the record with ID 2, whose parent is record 1.
    EXPECT_EQ(domen.GetValue(1, "PARENT_ID").AsInt64(), 1);
    // Repeated calls must return the same store, so that whatever is bound to it stays valid.
    EXPECT_EQ(&SysDM().Domen(), &domen);
}

} // namespace
