// The receiver frame over a row of its owner: an organization and its
// accounts chosen through the pickers fill the kept fields, the owner's own
// changes of the key fields are followed, a loaded record is shown as it is,
// and the pickers get the allowed account types and the receiver.
#include "platform/product/OrgEditUFK_Frame.h"

#include "tests/support/DeskFixture.h"
#include "tests/support/FakeObjects.h"

#include "platform/product/ProductDM.h"
#include "platform/rtl/Classes.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/User.h"
#include "platform/vcl/UserAgent.h"
#include "platform/xml/XmlDom.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using product::Tfr_OrgEditUFK;

// A picker the frame opened: it keeps what it was asked and answers one row.
class TPicker : public testfakes::TFakeClientObject<host::IReference> {
public:
    // Column values of the chosen row; a test fills them before it reports the choice to the
    // frame.
    std::map<std::string, std::string> Row;
    std::vector<std::string> Selected; // "FIELDS=VALUE" of each Select

    // Reports the row as found whatever is asked, so the tests judge preselection by the recorded
    // text, such as "ID=113".
    com::HRESULT Select(const std::string& fieldNames, const rtl::Variant& values, host::WordBool* found) override
    {
        Selected.push_back(fieldNames + "=" + rtl::VarToStr(values));
        *found = host::WordTrue;
        return com::S_OK;
    }
    com::HRESULT Get_FieldNames(std::string* names) override
    {
        *names = "ID";
        return com::S_OK;
    }
    com::HRESULT Get_FieldValues(const std::string& name, rtl::Variant* value) override
    {
        // A column the test left out reads as null with a successful result, like an empty column
        // of a real row.
        auto it = Row.find(name);
        *value = it == Row.end() ? rtl::Variant::Null() : rtl::Variant(it->second);
        return com::S_OK;
    }
    com::HRESULT Get_ReadOnly(host::WordBool* readOnly) override
    {
        *readOnly = host::WordFalse;
        return com::S_OK;
    }
    // Accepted and forgotten: Get_ReadOnly goes on answering false.
    com::HRESULT Set_ReadOnly(host::WordBool) override { return com::S_OK; }
};

// The host's side: every picker opened, with its parameters.
class TPickerKernel : public testfakes::TFakeKernel {
public:
    struct TOpened {
        std::string RefName, ChildName, Params;
        // Holds a reference of its own, so the picker can still be examined and filled after the
        // call that opened it.
        com::ComPtr<TPicker> Picker;
    };
    std::vector<TOpened> Opened;

    com::HRESULT CreateReference(const std::string& objName, host::IClientObject* parent, const std::string& childName,
                                 const std::string& params, host::IReference** ref) override
    {
        // The picker is initialized before it is recorded and handed out. The list keeps one
        // reference and the caller receives another through CopyTo.
        auto picker = com::MakeComObject<TPicker>();
        picker->Init(this, parent, objName, childName, params);
        Opened.push_back({objName, childName, params, picker});
        return picker.As<host::IReference>().CopyTo(ref);
    }
};

// The kept fields, in the frame's order.
constexpr const char* kFields[] = {
    "REC_ID",          "REC_TAXCODE",    "REC_NAME",        "REC_KPP",        "REC_OKATO",   "REC_FACE_ACC_ID",
    "REC_ACC_ID",      "REC_FACE_ACC",   "REC_BIC",         "REC_CORACCOUNT", "REC_B_NAME",  "REC_FILIAL_NAME",
    "REC_FILIAL_CODE", "REC_UFK_ACC_ID", "REC_UFK_ACCOUNT", "REC_UFK_NAME",   "REC_ACCOUNT", "REC_BANK_ID"};

// The members at the end are built in their declared order before the constructor body runs: the
// form precedes the components it owns, and the agent precedes its scope. The desk, declared
// first, is destroyed last, after the form and the frame on it.
class OrgEditUFKFrameTest : public ::testing::Test {
protected:
    OrgEditUFKFrameTest()
    {
        // Done here and again in the destructor, so that the product modules carry nothing over
        // from one test to the next.
        product::ResetProductModules();
        auto& k = desk.Kernel;
        // Organization 1 keeps the accounts of the others. Of the allowed kinds 1, 5 and 8,
        // organization 5 has two accounts, 6 has one and 7 has none; the tests rest on these
        // counts. OKATO is given for 5 alone.
        k.Answer("DATASTORE/ORG", R"(<DATA RECORD_COUNT="4">
            <ROW ID="1" VERSION="1" CAPTION="УФК по Вологодской области" TAXCODE="3525000001" KPP="352501001"/>
            <ROW ID="5" VERSION="1" CAPTION="Департамент здравоохранения" TAXCODE="3525000005" KPP="352501005" OKATO="19401000000"/>
            <ROW ID="6" VERSION="1" CAPTION="Школа № 5" TAXCODE="3525000006" KPP="352501006"/>
            <ROW ID="7" VERSION="1" CAPTION="ООО «Север»" TAXCODE="3525000007"/></DATA>)");
        // Accounts 113, 129 and 122 lead through KEEPERACC_ID to account 101, which gives bank 12
        // and branch 3. Account 140 stands at bank 13 directly and is of kind 2, outside the
        // allowed kinds.
        k.Answer("DATASTORE/ORGACCOUNT", R"(<DATA RECORD_COUNT="5">
            <ROW ID="101" VERSION="1" ORG_ID="1" ORGACCTYPE_ID="2" ACCOUNT_NUMBER="40102810000000010001" BANK_ID="12" FILIAL_ID="3"/>
            <ROW ID="113" VERSION="1" ORG_ID="5" ORGACCTYPE_ID="1" ACCOUNT_NUMBER="01301000050" KEEPER_ID="1" KEEPERACC_ID="101"/>
            <ROW ID="129" VERSION="1" ORG_ID="5" ORGACCTYPE_ID="8" ACCOUNT_NUMBER="04302000050" KEEPER_ID="1" KEEPERACC_ID="101"/>
            <ROW ID="122" VERSION="1" ORG_ID="6" ORGACCTYPE_ID="5" ACCOUNT_NUMBER="03301000060" KEEPER_ID="1" KEEPERACC_ID="101"/>
            <ROW ID="140" VERSION="1" ORG_ID="6" ORGACCTYPE_ID="2" ACCOUNT_NUMBER="40702810000000000140" BANK_ID="13"/></DATA>)");
        // Bank 12 has no CORACCOUNT, so the rows expected for treasury accounts lack
        // REC_CORACCOUNT.
        k.Answer("DATASTORE/BANK", R"(<DATA RECORD_COUNT="2">
            <ROW ID="12" VERSION="1" BIC="041909001" DESCRIPTION="Отделение Вологда"/>
            <ROW ID="13" VERSION="1" BIC="044525101" CORACCOUNT="30101810800000025101" DESCRIPTION="АКБ «Северный кредит»"/></DATA>)");
        k.Answer(
            "DATASTORE/FILIAL",
            R"(<DATA RECORD_COUNT="1"><ROW ID="3" VERSION="1" BANK_ID="12" NAME="Операционный офис" CODE="0301"/></DATA>)");

        owner->Kernel = &k;
        for (const char* name : kFields) {
            const std::string n = name;
            // The ending decides the type: REC_UFK_ACC_ID becomes a large integer of size 0,
            // REC_UFK_ACCOUNT a string of 255.
            const bool id = n == "REC_ID" || n.ends_with("_ID");
            store->AddField(name, id ? nucpack::ftLargeint : nucpack::ftString, id ? 0 : 255);
        }
        set->SetDataStore(store);
        source->SetDataSet(set);
        frame->SetParent(form.get());
        frame->edtAccount->SetRefParams(rtl::CallParamsText({{"ACC_Types", "1,5,8"}}));
        // Steps below type into this edit and press its button, so it is made writable, enabled
        // and visible, and keeps text as typed.
        frame->edtRecAccount->SetTypedText(true);
        frame->edtRecAccount->SetReadOnly(false);
        frame->edtRecAccount->SetEnabled(true);
        frame->edtRecAccount->SetVisible(true);
        form->Show();
    }
    ~OrgEditUFKFrameTest() override { product::ResetProductModules(); }

    // The row (attributes of a ROW element) and the frame bound to it.
    void Open(const std::string& rowAttrs = {}, int roleMask = 0)
    {
        // Without attributes the element is an empty ROW, which gives a row with every field
        // empty.
        xml::Document doc = xml::LoadXMLDocument("<ROW " + rowAttrs + "/>");
        store->AddXMLRow(doc.documentElement(), false);
        set->Open();
        set->First();
        // The names are passed by position, so the order of kFields must match the parameters of
        // Init. The row is already open and current at this point, so the frame meets a loaded
        // record rather than a change.
        frame->Init(owner->AsObject(), source, kFields[0], kFields[1], kFields[2], kFields[3], kFields[4], kFields[5],
                    kFields[6], kFields[7], kFields[8], kFields[9], kFields[10], kFields[11], kFields[12], kFields[13],
                    kFields[14], kFields[15], kFields[16], kFields[17], false, roleMask);
        frame->SetAllowedAccountTypes({1, 5, 8});
    }
    std::string Text(const char* field) { return set->FieldByName(field).AsString(); }
    // Leaves out empty fields, null or not. Comparing the whole map therefore also proves that no
    // other kept field was filled.
    std::map<std::string, std::string> Fields()
    {
        std::map<std::string, std::string> all;
        for (const char* name : kFields)
            if (!Text(name).empty())
                all[name] = Text(name);
        return all;
    }
    // The user presses the edit's button and the picker hands back the row.
    TPickerKernel::TOpened& Choose(deskpack::TReferenceEdit& edit, std::map<std::string, std::string> row)
    {
        // The click makes the frame ask the kernel for a picker, which then stands last in Opened.
        vcl::user::Click(*edit.Button());
        EXPECT_FALSE(desk.Kernel.Opened.empty()) << "no picker opened";
        TPickerKernel::TOpened& opened = desk.Kernel.Opened.back();
        // The row has to be in place before the event, because the frame reads the columns while
        // it handles the notification.
        opened.Picker->Row = std::move(row);
        bool handled = false;
        frame->NotifyEvent(opened.Picker->AsObject(), host::EVENT_SAVED, rtl::Variant(), handled);
        EXPECT_TRUE(handled);
        return opened;
    }

    testfakes::TDeskFixture<TPickerKernel> desk;
    vcl::TScriptedUserAgent agent;
    vcl::TUserAgentScope agentScope{agent};
    com::ComPtr<testfakes::TEventRecorder> owner = com::MakeComObject<testfakes::TEventRecorder>();
    vcl::TOwnedPtr<vcl::TForm> form = vcl::CreateForm<vcl::TForm>();
    // Owned by the form, as are the data set, source and frame below; none of them is deleted by
    // the fixture.
    nucpack::TNDataStore* store = new nucpack::TNDataStore(form.get());
    nucpack::TNDataSet* set = new nucpack::TNDataSet(form.get());
    vcl::TDataSource* source = new vcl::TDataSource(form.get());
    Tfr_OrgEditUFK* frame = new Tfr_OrgEditUFK(form.get());
};

using TFields = std::map<std::string, std::string>;

// What choosing organization 5 alone leaves in the row: its own details and no account.
const TFields kDepartment = {{"REC_ID", "5"},
                             {"REC_TAXCODE", "3525000005"},
                             {"REC_NAME", "Департамент здравоохранения"},
                             {"REC_KPP", "352501005"},
                             {"REC_OKATO", "19401000000"}};

// Values in the second map win over the first; base is a copy, so the shared constant stays as it
// was.
TFields With(TFields base, const TFields& more)
{
    for (const auto& [name, value] : more)
        base[name] = value;
    return base;
}

// The account kept on the treasury's account 101 at bank 12.
TFields KeptOnTreasury(const std::string& id, const std::string& number)
{
    // Account 101 appears twice, as the receiver's account and as the treasury's own. REC_UFK_NAME
    // is the caption of the keeper, organization 1.
    return {{"REC_FACE_ACC_ID", id},     {"REC_FACE_ACC", number},
            {"REC_ACC_ID", "101"},       {"REC_ACCOUNT", "40102810000000010001"},
            {"REC_BIC", "041909001"},    {"REC_B_NAME", "Отделение Вологда"},
            {"REC_BANK_ID", "12"},       {"REC_FILIAL_NAME", "Операционный офис"},
            {"REC_FILIAL_CODE", "0301"}, {"REC_UFK_NAME", "УФК по Вологодской области"},
            {"REC_UFK_ACC_ID", "101"},   {"REC_UFK_ACCOUNT", "40102810000000010001"}};
}

TEST_F(OrgEditUFKFrameTest, ChoicesFillTheKeptFieldsAndClearingTheTaxpayerNumberEmptiesThem)
{
    Open();
    // The steps run on one row, each starting from what the one before left, so their order
    // matters. Act runs in the loop below, while Expected is worked out when the array is built.
    struct Step {
        const char* What;
        std::function<void()> Act;
        TFields Expected;
    };
    const Step steps[] = {
        {"an organization with two accounts of the kinds",
         [&] {
             // Accounts 113 and 129 both fit the allowed kinds, so neither is taken for the user.
             Choose(*frame->edtINN, {{"ID", "5"}});
         },
         kDepartment},
        {"its personal account",
         [&] {
             // One ID fills twelve fields: 113 leads to treasury account 101, that to bank 12 and
             // branch 3.
             Choose(*frame->edtAccount, {{"ID", "113"}});
         },
         With(kDepartment, KeptOnTreasury("113", "01301000050"))},
        {"another organization with one account of the kinds: it is taken",
         [&] {
             // Account 140 is of kind 2, which leaves 122 as the one candidate. OKATO of the
             // former organization must go as well, since this one has none.
             Choose(*frame->edtINN, {{"ID", "6"}});
         },
         With({{"REC_ID", "6"}, {"REC_TAXCODE", "3525000006"}, {"REC_NAME", "Школа № 5"}, {"REC_KPP", "352501006"}},
              KeptOnTreasury("122", "03301000060"))},
        {"a receiver's account typed over names no stored account",
         [&] { vcl::user::TypeInto(*frame->edtRecAccount, "40702810000000000999"); },
         [] {
             // Only the number changes and the link to a stored account goes; the bank, the
             // personal account and the treasury's fields stay.
             TFields f = With(
                 {{"REC_ID", "6"}, {"REC_TAXCODE", "3525000006"}, {"REC_NAME", "Школа № 5"}, {"REC_KPP", "352501006"}},
                 KeptOnTreasury("122", "03301000060"));
             f["REC_ACCOUNT"] = "40702810000000000999";
             f.erase("REC_ACC_ID");
             return f;
         }()},
        {"the bank account chosen from the receiver's accounts",
         [&] {
             Choose(*frame->edtRecAccount, {{"ID", "140"}, {"ACCOUNT_NUMBER", "40702810000000000140"}});
         },
         [] {
             TFields f = With(
                 {{"REC_ID", "6"}, {"REC_TAXCODE", "3525000006"}, {"REC_NAME", "Школа № 5"}, {"REC_KPP", "352501006"}},
                 KeptOnTreasury("122", "03301000060"));
             // The chosen account replaces the receiver's account and bank, while the personal
             // account 122 and the treasury's fields still point to 101.
             f["REC_ACC_ID"] = "140";
             f["REC_ACCOUNT"] = "40702810000000000140";
             f["REC_BIC"] = "044525101";
             f["REC_CORACCOUNT"] = "30101810800000025101";
             f["REC_B_NAME"] = "АКБ «Северный кредит»";
             f["REC_BANK_ID"] = "13";
             // Account 140 has no FILIAL_ID, so the branch of the former account may not linger.
             f.erase("REC_FILIAL_NAME");
             f.erase("REC_FILIAL_CODE");
             return f;
         }()},
        {"the taxpayer number cleared",
         [&] {
             vcl::user::Focus(*frame->edtINN);
             // One Backspace in the focused edit empties the whole number, not its last digit, and
             // with it every kept field.
             vcl::user::PressKey(*frame->edtINN, vcl::VK_BACK);
         },
         {}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.What);
        s.Act();
        EXPECT_EQ(Fields(), s.Expected);
    }
    EXPECT_EQ(frame->edtINN->Text(), "");
}

TEST_F(OrgEditUFKFrameTest, ThePickersGetTheAllowedAccountTypesTheReceiverAndTheRoleMask)
{
    // The last argument is the role mask given to Init; it comes back below as DEFAULTROLEMASK.
    Open("REC_ID=\"5\" REC_FACE_ACC_ID=\"113\"", 8704);
    struct Case {
        const char* What;
        bool Near;
        std::vector<int> Types;
        const char* EditParams;
        const char* Expected;
    };
    // ORG_ID is added while near accounts are off, which limits the picker to the receiver's own.
    // The frame's kinds replace ACC_Types alone: MULTISELECT=0 stays beside the new 7. An empty
    // list of kinds leaves the edit's text as it is.
    const Case cases[] = {
        {"the receiver's own accounts", false, {1, 5, 8}, "\"ACC_Types=1,5,8\"", "\"ACC_Types=1,5,8\",ORG_ID=5"},
        {"near accounts", true, {1, 5, 8}, "\"ACC_Types=1,5,8\"", "\"ACC_Types=1,5,8\""},
        {"the frame's types over the edit's",
         true,
         {7},
         "\"ACC_Types=1,5,8\",MULTISELECT=0",
         "ACC_Types=7,MULTISELECT=0"},
        {"the edit's types when none are set", true, {}, "ACC_Types=2", "ACC_Types=2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        frame->SetAllowNearAccounts(c.Near);
        frame->SetAllowedAccountTypes(c.Types);
        frame->edtAccount->SetRefParams(c.EditParams);
        owner->Children.clear();
        vcl::user::Click(*frame->edtAccount->Button());
        // Stops the test here, since back() must not be called on an empty list.
        ASSERT_FALSE(desk.Kernel.Opened.empty());
        const auto& opened = desk.Kernel.Opened.back();
        EXPECT_EQ(opened.RefName, "ORGACCOUNT");
        EXPECT_EQ(opened.ChildName, "edtAccount");
        EXPECT_EQ(opened.Params, c.Expected);
        EXPECT_EQ(opened.Picker->Selected, std::vector<std::string>{"ID=113"}) << "the current account preselected";
        // Also leaves the list empty after the last case, so the count of one below belongs to the
        // organization picker alone.
        desk.Kernel.Opened.clear();
    }

    frame->edtINN->SetRefParams("ROLEMASK=795136");
    vcl::user::Click(*frame->edtINN->Button());
    ASSERT_EQ(desk.Kernel.Opened.size(), 1u);
    EXPECT_EQ(desk.Kernel.Opened[0].RefName, "ORG");
    // The edit's own ROLEMASK is kept and the mask from Init is added under another name, so
    // neither overrides the other.
    EXPECT_EQ(desk.Kernel.Opened[0].Params, "ROLEMASK=795136,DEFAULTROLEMASK=8704");
    EXPECT_EQ(desk.Kernel.Opened[0].Picker->Selected, std::vector<std::string>{"ID=5"});
}

TEST_F(OrgEditUFKFrameTest, AnotherOrganizationsAccountKeepsTheReceiverOnlyWithNearAccounts)
{
    for (const bool nearAccounts : {true, false}) {
        SCOPED_TRACE(nearAccounts ? "near accounts" : "own accounts only");
        desk.Kernel.Opened.clear();
        owner->Children.clear();
        // The first pass has not opened the set yet. The old row must be gone before Open, or
        // First would stand on the row of the previous pass.
        if (set->Active())
            set->Close();
        store->Clear();
        Open("REC_ID=\"6\" REC_TAXCODE=\"3525000006\" REC_NAME=\"Школа № 5\"");
        frame->SetAllowNearAccounts(nearAccounts);
        // Account 113 belongs to organization 5 while the row names 6. With near accounts the
        // receiver stays 6; without them it becomes the account's owner, 5.
        Choose(*frame->edtAccount, {{"ID", "113"}});
        EXPECT_EQ(Text("REC_FACE_ACC"), "01301000050");
        EXPECT_EQ(Text("REC_ID"), nearAccounts ? "6" : "5");
        EXPECT_EQ(Text("REC_TAXCODE"), nearAccounts ? "3525000006" : "3525000005");
    }
}

TEST_F(OrgEditUFKFrameTest, ALoadedRecordIsShownAsItIsAndTheOwnersChangesAreFollowed)
{
    // The name differs from the stored caption and no bank has this BIC, so any refill or clearing
    // during loading would show in the comparison.
    Open("REC_ID=\"5\" REC_NAME=\"Прежнее имя\" REC_FACE_ACC_ID=\"113\" REC_BIC=\"000000000\"");
    EXPECT_EQ(
        Fields(),
        (TFields{{"REC_ID", "5"}, {"REC_NAME", "Прежнее имя"}, {"REC_FACE_ACC_ID", "113"}, {"REC_BIC", "000000000"}}));
    // The number is looked up from account 113 for display, though REC_FACE_ACC in the row stays
    // empty.
    EXPECT_EQ(frame->edtAccount->Text(), "01301000050");
    EXPECT_EQ(frame->edtName->Text(), "Прежнее имя");

    struct Step {
        const char* Field;
        const char* Value;
        TFields Changed; // beyond the field itself; "" for a cleared one
    };
    // The steps build on each other. A BIC that no bank has clears the bank fields but stays
    // itself. Setting REC_ID to 5 again is still a change: the old name gives way to the stored
    // one, while account 113 remains until the next step replaces it.
    const Step steps[] = {
        {"REC_BIC",
         "044525101",
         {{"REC_CORACCOUNT", "30101810800000025101"}, {"REC_B_NAME", "АКБ «Северный кредит»"}, {"REC_BANK_ID", "13"}}},
        {"REC_BIC", "999999999", {{"REC_CORACCOUNT", ""}, {"REC_B_NAME", ""}, {"REC_BANK_ID", ""}}},
        // The same organization keeps its accounts.
        {"REC_ID",
         "5",
         {{"REC_TAXCODE", "3525000005"},
          {"REC_NAME", "Департамент здравоохранения"},
          {"REC_KPP", "352501005"},
          {"REC_OKATO", "19401000000"}}},
        {"REC_FACE_ACC_ID",
         "129",
         {{"REC_FACE_ACC", "04302000050"},
          {"REC_ACC_ID", "101"},
          {"REC_ACCOUNT", "40102810000000010001"},
          {"REC_BIC", "041909001"},
          {"REC_B_NAME", "Отделение Вологда"},
          {"REC_BANK_ID", "12"},
          {"REC_FILIAL_NAME", "Операционный офис"},
          {"REC_FILIAL_CODE", "0301"},
          {"REC_UFK_NAME", "УФК по Вологодской области"},
          {"REC_UFK_ACC_ID", "101"},
          {"REC_UFK_ACCOUNT", "40102810000000010001"}}},
        // An organization without accounts of the kinds: the former ones go.
        {"REC_ID",
         "7",
         {{"REC_TAXCODE", "3525000007"},
          {"REC_NAME", "ООО «Север»"},
          {"REC_KPP", ""},
          {"REC_OKATO", ""},
          {"REC_FACE_ACC_ID", ""},
          {"REC_FACE_ACC", ""},
          {"REC_ACC_ID", ""},
          {"REC_ACCOUNT", ""},
          {"REC_BIC", ""},
          {"REC_B_NAME", ""},
          {"REC_BANK_ID", ""},
          {"REC_FILIAL_NAME", ""},
          {"REC_FILIAL_CODE", ""},
          {"REC_UFK_NAME", ""},
          {"REC_UFK_ACC_ID", ""},
          {"REC_UFK_ACCOUNT", ""}}},
    };
    // Called once; the row stays in editing through all the steps.
    set->Edit();
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.Field) + "=" + s.Value);
        // Taken before the write, so a field that the step does not list must keep its value.
        TFields expected = Fields();
        expected[s.Field] = s.Value;
        // An empty value means the field must vanish from the map, because Fields() leaves empty
        // ones out.
        for (const auto& [name, value] : s.Changed)
            if (*value.c_str())
                expected[name] = value;
            else
                expected.erase(name);
        // Writes to the data set directly, past the edits, as the owner would; the frame has to
        // notice the change by itself.
        set->FieldByName(s.Field).SetAsString(s.Value);
        EXPECT_EQ(Fields(), expected);
    }
}

TEST_F(OrgEditUFKFrameTest, SwitchesLeaveTheTreasuryBodyAndTheAccountsAlone)
{
    Open("REC_ID=\"5\" REC_FACE_ACC_ID=\"113\" REC_FACE_ACC=\"01301000050\" REC_UFK_NAME=\"Прежнее УФК\"");
    // Covers the treasury's account too, not just its name: REC_UFK_ACC_ID stays empty below
    // although 129 leads to account 101.
    frame->SetFillUFKName(false);
    frame->SetClearAccountsOnOrgChange(false);
    set->Edit();
    set->FieldByName("REC_FACE_ACC_ID").SetAsString("129");
    EXPECT_EQ(Text("REC_FACE_ACC"), "04302000050");
    EXPECT_EQ(Text("REC_UFK_NAME"), "Прежнее УФК");
    EXPECT_EQ(Text("REC_UFK_ACC_ID"), "");
    // Organization 7 has no accounts, so with clearing on this would empty the account fields;
    // here 129 stays though it belongs to organization 5.
    set->FieldByName("REC_ID").SetAsString("7");
    EXPECT_EQ(Text("REC_NAME"), "ООО «Север»");
    EXPECT_EQ(Text("REC_FACE_ACC_ID"), "129") << "the accounts stay";
}

TEST_F(OrgEditUFKFrameTest, LocalOrganizationsComeThroughTheirButtonsWhileTheFrameIsEditable)
{
    Open("REC_ID=\"5\" REC_FACE_ACC_ID=\"113\" REC_ACCOUNT=\"40102810000000010001\"");
    struct Case {
        bool Enabled, ReadOnly, Expected;
    };
    // The button works only when it is switched on and the frame is not read-only.
    for (const Case& c : {Case{true, false, true}, Case{true, true, false}, Case{false, false, false}}) {
        frame->SetLocalOrgBtnEnabled(c.Enabled);
        frame->SetReadOnly(c.ReadOnly);
        // Going out of read-only and back must neither switch on a button that was switched off
        // nor leave one enabled in a read-only frame.
        frame->SetReadOnly(false);
        frame->SetReadOnly(c.ReadOnly);
        EXPECT_EQ(frame->btnLocalOrg->Enabled(), c.Expected);
        frame->SetReadOnly(false);
    }
    frame->SetLocalOrgBtnEnabled(true);
    vcl::user::Click(*frame->btnLocalOrg);
    ASSERT_EQ(desk.Kernel.Opened.size(), 1u);
    EXPECT_EQ(desk.Kernel.Opened[0].RefName, "LOCALORG");
    auto& picker = *desk.Kernel.Opened[0].Picker;
    // The row has no ID, since a local organization is known by its details alone.
    picker.Row = {{"TAXCODE", "3525999999"}, {"CAPTION", "Местная организация"}, {"KPP", "352599999"}};
    bool handled = false;
    frame->NotifyEvent(picker.AsObject(), host::EVENT_SAVED, rtl::Variant(), handled);
    EXPECT_TRUE(handled);
    // REC_ID and both accounts of the loaded record are gone; nothing of the former receiver stays
    // beside the local one.
    EXPECT_EQ(Fields(),
              (TFields{{"REC_TAXCODE", "3525999999"}, {"REC_NAME", "Местная организация"}, {"REC_KPP", "352599999"}}));
}

} // namespace
