// The classifier correspondence rules: the list of the current budget's
// rules with its filter and unique key, and the rule card with its pickers'
// parameters, the industry-code setting and its checks.
#include "books/classification/AuBuVornitClassifiersRulesDocument_Form.h"
#include "books/classification/AuBuVornitClassifiersRulesList_Form.h"

#include "tests/support/BookSession.h"

#include "platform/deskpack/SysDM.h"
#include "platform/rtl/Variant.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

namespace {

using classification::TAuBuVornitClassifiersRulesDocumentForm;
using classification::TAuBuVornitClassifiersRulesListForm;
using testsupport::RecordAttr;
using testsupport::WindowOf;

// Insert record that fills what the card requires except FSR_ID and GRANTINVESTMENT_ID. The
// subsidy test sets those two itself, so no other missing field can refuse the save before the
// pair is judged.
constexpr const char* kNewRule7 = R"(<AUBUVORNITCLASSIFIERSRULES DocAction="Insert" )"
                                  R"(MANAGER_ID="5" ORG_ID="7" ORG_ACC_ID="115" KESR_CODE="211" )"
                                  R"(KVR_CODE="111" INDUSTRYCODE_ID="23012" ISACTIVE="1"/>)";
// Complete stored rule opened in edit mode. Its industry code 23012 differs from 23011, the code a
// new card gets when industry codes are off, so a test can tell a kept value from a default.
constexpr const char* kRule7 = R"(<AUBUVORNITCLASSIFIERSRULES DocAction="Edit" ID="23101" VERSION="1" )"
                               R"(BUDGET_ID="12" MANAGER_ID="5" ORG_ID="7" ORG_ACC_ID="115" KESR_CODE="211" )"
                               R"(KVR_CODE="111" INDUSTRYCODE_ID="23012" FSR_ID="4" GRANTINVESTMENT_ID="23001" )"
                               R"(ISACTIVE="1"/>)";

// Opens the list and the card and keeps them alive through module and doc. The helpers return
// plain references to the forms, so a test closes a form before it clears or reuses the matching
// pointer, except where two cards are open at once.
class AuBuRulesTest : public testsupport::TBookSession {
protected:
    TAuBuVornitClassifiersRulesListForm& OpenList()
    {
        module = OpenModule("AUBUVORNITCLASSIFIERSRULES");
        // The cast is to a reference, so a window of another class throws std::bad_cast here
        // instead of giving a null pointer to trip over later.
        return dynamic_cast<TAuBuVornitClassifiersRulesListForm&>(WindowOf(module.Get()));
    }
    TAuBuVornitClassifiersRulesDocumentForm& OpenCard(const std::string& record)
    {
        doc = OpenDocument("AUBUVORNITCLASSIFIERSRULES", record);
        return dynamic_cast<TAuBuVornitClassifiersRulesDocumentForm&>(WindowOf(doc.Get()));
    }
    // Walks the dataset from first row to last and leaves the cursor at the end, so a test that
    // needs a certain row must locate it again. The set makes comparisons independent of row
    // order.
    static std::set<std::string> Ids(TAuBuVornitClassifiersRulesListForm& list)
    {
        std::set<std::string> ids;
        for (list.cds->First(); !list.cds->Eof(); list.cds->Next())
            ids.insert(list.cds->FieldByName("ID").AsString());
        return ids;
    }
    void SetIndustryCodes(bool on)
    {
        // The parameter is written before the refresh, so that SysDM can pick up the new value.
        // Tests call this before opening a form.
        server.AppServer().SetParam("industryCodeEnabled", on ? "1" : "0");
        deskpack::SysDM().Refresh();
    }
    com::ComPtr<host::IClientObject> module;
    com::ComPtr<host::IDocument> doc;
};

TEST_F(AuBuRulesTest, TheListLoadsTheCurrentBudgetsRulesByItsFilter)
{
    auto& list = OpenList();
    EXPECT_EQ(list.Caption(), "Правила соответствия классификаторов БУ/АУ (Ворнит)");
    EXPECT_EQ(list.cds->RecordCount(), 12) << "inactive rules too";
    // The last load request is the one caused by opening the list. It has to carry the budget as a
    // filter parameter, so the restriction is made in the request and not only on the client.
    const std::string load = RequestsTo("AUBUVORNITCLASSIFIERSRULES", "load").back();
    EXPECT_NE(load.find(R"(NAME="BUDGET_ID" VALUE="12")"), std::string::npos) << load;
    EXPECT_FALSE(list.cds->DataStore()->GetFieldIndex("KESR_CODE") < 0);

    // The manager name and account number are read from the current row, so the row is located
    // first.
    list.cds->Locate("ID", rtl::Variant(23101LL));
    EXPECT_EQ(list.cdsManagerName->AsString(), "Департамент здравоохранения Вологодской области");
    EXPECT_EQ(list.cdsAccountNumber->AsString(), "02301000070");

    // With no institution or account, asking for active rules drops 23103, 23107 and 23110 from
    // the 12, leaving 9. Active set to false means no restriction rather than inactive rules only:
    // the last case returns 23110 beside the active 23108 and 23109.
    const struct {
        const char* Orgs;
        const char* Accounts;
        bool Active;
        std::set<std::string> Expected;
    } cases[] = {
        {"", "", true, {"23101", "23102", "23104", "23105", "23106", "23108", "23109", "23111", "23112"}},
        {"7,9", "", false, {"23101", "23102", "23103", "23104", "23105", "23106", "23107"}},
        {"7,9", "127", true, {"23105", "23106"}},
        {"", "117", false, {"23108", "23109", "23110"}},
    };
    for (const auto& c : cases) {
        list.chkActive->SetChecked(c.Active);
        // An empty string in the table becomes a Null key, which also removes the value the
        // previous case left in the picker.
        list.edtOrgAcc->SetKeyValue(*c.Accounts ? rtl::Variant(c.Accounts) : rtl::Variant::Null());
        list.edtOrg->SetKeyValue(*c.Orgs ? rtl::Variant(c.Orgs) : rtl::Variant::Null());
        list.RefreshData();
        EXPECT_EQ(Ids(list), c.Expected) << c.Orgs << " / " << c.Accounts << " / " << c.Active;
    }
    // The frame's codes go to the server as lists too.
    list.edtOrg->Clear();
    list.edtOrgAcc->Clear();
    list.chkActive->SetChecked(false);
    // No RefreshData follows, so changing this picker must itself bring the new rows. One string
    // carries two codes, and the active box is off, so the inactive 23103, 23107 and 23110 are
    // expected too.
    list.clsFilter->edtFSR->SetKeyValue(rtl::Variant("5,7"));
    EXPECT_EQ(Ids(list), (std::set<std::string>{"23103", "23106", "23107", "23110", "23111", "23112"}));
}

TEST_F(AuBuRulesTest, ADuplicateRuleIsReportedAndLeftOutWhileTheListGoesOn)
{
    // Rows 1 and 2 differ only in ID and ISACTIVE, so an inactive copy still counts as a
    // duplicate. Row 3 has FSR_ID 5 instead of 4 and is a rule of its own. The earlier row of the
    // pair is the one kept.
    server.AppServer().LoadDataText(R"(<DATA book="AUBUVORNITCLASSIFIERSRULES">
        <ROW ID="1" VERSION="1" BUDGET_ID="12" ORG_ID="7" ORG_ACC_ID="115" KESR_CODE="211" KVR_CODE="111"
             INDUSTRYCODE_ID="23012" FSR_ID="4" GRANTINVESTMENT_ID="23001" ISACTIVE="1"/>
        <ROW ID="2" VERSION="1" BUDGET_ID="12" ORG_ID="7" ORG_ACC_ID="115" KESR_CODE="211" KVR_CODE="111"
             INDUSTRYCODE_ID="23012" FSR_ID="4" GRANTINVESTMENT_ID="23001" ISACTIVE="0"/>
        <ROW ID="3" VERSION="1" BUDGET_ID="12" ORG_ID="7" ORG_ACC_ID="115" KESR_CODE="211" KVR_CODE="111"
             INDUSTRYCODE_ID="23012" FSR_ID="5" GRANTINVESTMENT_ID="23001" ISACTIVE="1"/>
        </DATA>)",
                                    "rules");
    // The message comes up while the list loads its rows, so it has to be expected before the list
    // is opened.
    ExpectMessage(classification::SAuBuRuleDuplicate);
    auto& list = OpenList();
    EXPECT_EQ(Ids(list), (std::set<std::string>{"1", "3"}));
    EXPECT_TRUE(list.Visible());
}

TEST_F(AuBuRulesTest, WithoutIndustryCodesTheListHidesThemAndTheCardTakesTheBudgetsDefault)
{
    for (const bool on : {true, false}) {
        // The setting is changed before the forms open, since their columns and pickers are
        // checked straight after opening.
        SetIndustryCodes(on);
        auto& list = OpenList();
        EXPECT_EQ(list.Grid->ColumnByName("INDUSTRYCODE_ID_LU").Visible(), on);
        EXPECT_EQ(list.clsFilter->edtIndustryCode->ReadOnly(), !on);
        EXPECT_EQ(list.clsFilter->chkIndustryCode->Enabled(), on);

        auto& card = OpenCard(R"(<AUBUVORNITCLASSIFIERSRULES DocAction="Insert"/>)");
        EXPECT_EQ(card.Caption(), "Новое правило соответствия классификаторов БУ/АУ (Ворнит)");
        EXPECT_EQ(card.cmb_IndustryCode->ReadOnly(), !on);
        EXPECT_EQ(card.lblIndustryCode->Enabled(), on);
        // With codes in use the picker starts empty and the user must choose. With codes off it is
        // read-only and already holds 23011, shown as "00".
        EXPECT_EQ(rtl::VarToStr(card.cmb_IndustryCode->KeyValue()), on ? "" : "23011");
        EXPECT_EQ(card.cmb_IndustryCode->Text(), on ? "" : "00");
        // An existing rule keeps its own code.
        auto& stored = OpenCard(kRule7);
        EXPECT_EQ(rtl::VarToStr(stored.cmb_IndustryCode->KeyValue()), "23012");
        stored.cmb_IndustryCode->Clear();
        if (on)
            ExpectMessage("Отраслевой код");
        EXPECT_EQ(stored.ApplyClick(), !on) << "required only when used";
        stored.CancelClick();
        card.CancelClick();
        // The cards and the list are closed and the pending messages handled before the pointers
        // are dropped, so the next pass opens new forms under the other setting.
        list.Close();
        ProcessMessages();
        doc = nullptr;
        module = nullptr;
    }
}

TEST_F(AuBuRulesTest, ThePickersFollowTheInstitutionAndItsFounder)
{
    auto& card = OpenCard(kRule7);
    EXPECT_EQ(card.Caption(), "Редактирование правила соответствия классификаторов БУ/АУ (Ворнит) ID=23101");
    EXPECT_EQ(rtl::VarToStr(card.edtManager->KeyValue()), "5");
    EXPECT_EQ(card.edtOrgAcc->Text(), "02301000070");
    EXPECT_EQ(card.cmb_KESR->Text(), "2.1.1");
    EXPECT_TRUE(card.edtManager->ReadOnly());
    EXPECT_FALSE(card.edtManager->TabStop());

    // The founder comes from the institution: 9 gives 1, so the code pickers are limited to "0,1".
    // Founder 0 leaves the list at 0 alone, without OrgIdReadOnly. Entries whose value contains a
    // comma are quoted, because a comma also separates the entries.
    const struct {
        std::optional<long long> Org;
        const char* Founder;
        const char* AccountParams;
        const char* CodeParams;
    } cases[] = {
        {9, "1", R"("ACC_Types=1,5",ORG_ID=9)", R"(OrgIdReadOnly=1,"ORG_ID_LIST=0,1")"},
        {12, "0", R"("ACC_Types=1,5",ORG_ID=12)", "ORG_ID_LIST=0"},
        {7, "5", R"("ACC_Types=1,5",ORG_ID=7)", R"(OrgIdReadOnly=1,"ORG_ID_LIST=0,5")"},
        {std::nullopt, "0", R"("ACC_Types=1,5")", "ORG_ID_LIST=0"},
    };
    for (const auto& c : cases) {
        // An account is put back before each case, so the empty check below proves that the change
        // of institution cleared it. The card opens with 7 and the cases run 9, 12, 7, none, so
        // each one is a real change.
        card.edtOrgAcc->SetKeyValue(rtl::Variant(115LL));
        if (c.Org)
            card.edtOrg->SetKeyValue(rtl::Variant(*c.Org));
        else
            card.edtOrg->Clear();
        const std::string label = c.Org ? std::to_string(*c.Org) : "none";
        EXPECT_EQ(rtl::VarToStr(card.edtManager->KeyValue()), c.Founder) << label;
        EXPECT_TRUE(card.edtOrgAcc->IsEmpty()) << label << ": the account goes with the institution";
        EXPECT_EQ(card.edtOrgAcc->RefParams(), c.AccountParams) << label;
        EXPECT_EQ(card.cmb_GrantInvestment->RefParams(), c.CodeParams) << label;
        EXPECT_EQ(card.cmb_IndustryCode->RefParams(), c.CodeParams) << label;
        EXPECT_EQ(card.edtOrgAcc->ReadOnly(), !c.Org.has_value()) << label;
    }
}

TEST_F(AuBuRulesTest, TheCardNeedsItsFieldsInOrderAndWritesTheRule)
{
    auto& card = OpenCard(R"(<AUBUVORNITCLASSIFIERSRULES DocAction="Insert" ISACTIVE="1"/>)");
    EXPECT_TRUE(card.chkActive->Checked());
    EXPECT_TRUE(card.edtOrgAcc->ReadOnly()) << "no institution yet";
    // Each step fills one field and names the next one the card asks for, so the table fixes the
    // order of the checks. The first step has no edit and tries the card as it opened.
    const struct {
        deskpack::TReferenceEdit* Edit;
        rtl::Variant Key;
        const char* Missing; // the next field asked for
    } steps[] = {
        {nullptr, {}, "Учреждение"},
        {card.edtOrg, rtl::Variant(7LL), "Лицевой счет учреждения"},
        {card.edtOrgAcc, rtl::Variant(115LL), "КОСГУ"},
        {card.cmb_KESR, rtl::Variant("211"), "КВР"},
        {card.cmb_KVR, rtl::Variant("111"), "КВФО"},
        {card.cmb_FSR, rtl::Variant("6"), "Код субсидии"},
    };
    for (const auto& step : steps) {
        if (step.Edit)
            step.Edit->SetKeyValue(step.Key);
        ExpectMessage(std::string("\"") + step.Missing + "\"");
        EXPECT_FALSE(card.ApplyClick()) << step.Missing;
    }
    EXPECT_TRUE(RequestsTo("REFERENCE", "insert").empty());
    // Subsidy 23002 suits FSR_ID 6, so this save goes through without the mismatch question.
    card.cmb_GrantInvestment->SetKeyValue(rtl::Variant(23002LL));
    ASSERT_TRUE(card.ApplyClick());
    const std::string insert = RequestsTo("REFERENCE", "insert").back();
    // MANAGER_ID, BUDGET_ID and INDUSTRYCODE_ID were not entered in the steps. The card supplies
    // them: manager 5 follows from institution 7.
    const std::pair<const char*, const char*> attrs[] = {
        {"MANAGER_ID", "5"},
        {"ORG_ID", "7"},
        {"ORG_ACC_ID", "115"},
        {"BUDGET_ID", "12"},
        {"KESR_CODE", "211"},
        {"KVR_CODE", "111"},
        {"INDUSTRYCODE_ID", "23011"},
        {"FSR_ID", "6"},
        {"GRANTINVESTMENT_ID", "23002"},
        {"ISACTIVE", "1"},
    };
    for (const auto& [name, value] : attrs)
        EXPECT_EQ(RecordAttr(insert, name), value) << name;
}

TEST_F(AuBuRulesTest, TheSubsidyTypeMustSuitTheKvfoOrTheUserLetsItPass)
{
    // Subsidy types: 23001 0, 23002 1, 23003 2; 99999 is not in the store.
    const struct {
        const char* Fsr;
        long long Subsidy;
        bool Asks;
    } cases[] = {
        {"4", 23001, false}, {"5", 23003, false}, {"6", 23002, false}, {"4", 23003, true},  {"6", 23001, true},
        {"7", 23001, false}, {"7", 23003, false}, {"4", 99999, true},  {"7", 99999, false}, {"4,5", 23003, false},
    };
    for (const auto& c : cases) {
        for (const int answer : {vcl::IDNO, vcl::IDYES}) {
            auto& card = OpenCard(kNewRule7);
            card.cmb_FSR->SetKeyValue(rtl::Variant(c.Fsr));
            card.cmb_GrantInvestment->SetKeyValue(rtl::Variant(c.Subsidy));
            // Earlier passes may have saved a rule. Clearing the log here leaves only what
            // ApplyClick sends, which the check for an insert relies on.
            server.ClearRequests();
            if (c.Asks)
                ExpectMessage(classification::SAuBuRuleFsrMismatch, answer);
            const bool saved = card.ApplyClick();
            const std::string label = std::string(c.Fsr) + "/" + std::to_string(c.Subsidy);
            EXPECT_EQ(saved, !c.Asks || answer == vcl::IDYES) << label;
            EXPECT_EQ(RequestsTo("REFERENCE", "insert").empty(), !saved) << label;
            // A refusal stops silently (no further message), the focus on КВФО.
            if (!saved) {
                EXPECT_EQ(card.ActiveControl(), card.cmb_FSR) << label;
            }
            card.CancelClick();
            ProcessMessages();
            doc = nullptr;
            // Where no question is asked the answer has no effect, so one pass is enough.
            if (!c.Asks)
                break;
        }
    }
}

} // namespace
