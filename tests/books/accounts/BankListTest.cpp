// The bank list as a user works with it: what it shows, the filter panel
// filtering at once, the type list and the active flag, the saved
// settlement kind, the reset of the filter, and the reference object's own
// lookups.
#include "books/accounts/BankList_Form.h"

#include "tests/support/BookSession.h"

#include "platform/deskpack/UserSettings.h"
#include "platform/product/ProductDM.h"
#include "platform/rtl/Classes.h"
#include "platform/vcl/User.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using accounts::TBankListForm;
using testsupport::Press;
using testsupport::TypeInto;
using testsupport::WindowOf;

// A bank of the store as the tests look at it.
struct TBank {
    // All are the store's texts. Active stays raw, so a bank without the mark ("") can be told
    // from an inactive one ("0").
    std::string Bic, Account, Type, Name, Active;
};

// Works the bank list through its controls and holds what it shows against the store behind it.
// Shown() reads the list's filtered data set, while CountStored() walks the whole store with a
// predicate, so most expectations are worked out from the data rather than written as numbers. The
// window belongs to module, which is filled by OpenList(), or to a reference opened by the test
// itself.
class BankListTest : public testsupport::TBookSession {
protected:
    TBankListForm& OpenList(const std::string& params = {})
    {
        module = OpenModule("BANK", params);
        return dynamic_cast<TBankListForm&>(WindowOf(module.Get()));
    }

    // Reads by row handle and looks fields up by name, so the same code serves the list's data set
    // and the shared store.
    static TBank BankAt(nucpack::TNDataStore& store, nucpack::TNRowHandle h)
    {
        const auto text = [&](const char* name) { return store.HandleAsString(h, store.FieldIndexByName(name)); };
        return {text("BIC"), text("CORACCOUNT"), text("BANK_TYPE"), text("DESCRIPTION"), text("IS_ACTIVE")};
    }
    // The banks the list shows, in its order.
    static std::vector<TBank> Shown(TBankListForm& list)
    {
        std::vector<TBank> banks;
        // HandleAt goes by the position in the list, after filtering and sorting, not by the row's
        // place in the store.
        for (int i = 0; i < list.cds->RecordCount(); ++i)
            banks.push_back(BankAt(*list.cds->DataStore(), list.cds->HandleAt(i)));
        return banks;
    }
    // How many banks of the store the predicate takes.
    static int CountStored(const std::function<bool(const TBank&)>& take)
    {
        // The shared store is not narrowed by the list's filter, so inactive banks and unticked
        // types are counted here as well.
        nucpack::TNDataStore& store = product::QEL2StdDM().Banks();
        int n = 0;
        for (int row = 0; row < store.GetRecordCount(); ++row)
            n += take(BankAt(store, store.HandleOf(row))) ? 1 : 0;
        return n;
    }
    // Searching backwards from position 0 can only match at the very start, which makes this a
    // prefix test.
    static bool StartsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

    com::ComPtr<host::IClientObject> module;
};

TEST_F(BankListTest, TheListShowsActiveBanksWithMaskedAccountsTickedSwitchesAndACountFooter)
{
    auto& list = OpenList();
    EXPECT_EQ(list.Caption(), "Банки");
    // A bank without the mark counts as active, as it does in the filter, hence the comparison
    // with "0" rather than "1".
    const int active = CountStored([](const TBank& b) { return b.Active != "0"; });
    // Keeps the comparisons below from passing on an empty or nearly empty store.
    ASSERT_GT(active, 10);
    EXPECT_EQ(list.cds->RecordCount(), active);
    EXPECT_LT(active, static_cast<int>(server.AppServer().RecordCount("BANK"))) << "the sample has inactive banks";

    struct Column {
        const char* Field;
        const char* Label;
        bool Shown;
    };
    const Column columns[] = {{"ID", "Номер", false},
                              {"VERSION", "Версия", false},
                              {"BIC", "БИК", true},
                              {"CORACCOUNT", "Коррсчет", true},
                              {"INTUSE", "Внутрирегиональные", true},
                              {"CONTACTFIO", "ФИО контактного лица", true}};
    for (const Column& c : columns) {
        EXPECT_EQ(list.cds->FieldByName(c.Field).DisplayLabel(), c.Label);
        EXPECT_EQ(list.Grid->ColumnShown(list.Grid->ColumnByName(c.Field)), c.Shown) << c.Field;
    }
    // ID and VERSION have columns that are hidden, whereas IS_ACTIVE has no column at all.
    EXPECT_EQ(list.Grid->Columns().FindColumn("IS_ACTIVE"), nullptr);

    // The account through its mask; a cash centre has none.
    ASSERT_TRUE(list.cds->Locate("BIC", rtl::Variant("044525101")));
    EXPECT_EQ(list.cdsCORACCOUNT->DisplayText(), "30101.810.8.0000.0025101");
    ASSERT_TRUE(list.cds->Locate("BIC", rtl::Variant("044583001")));
    EXPECT_EQ(list.cdsCORACCOUNT->DisplayText(), "");

    // INTUSE and EXTUSE as check boxes: ticked for anything but 0.
    const int row = list.Grid->RowOfID(list.cds->GetRowID());
    // The grid row is found through the ID of the record just located, and it must exist before
    // its cells are asked for.
    ASSERT_GE(row, 0);
    auto& intUse = list.Grid->ColumnByName("INTUSE");
    auto& extUse = list.Grid->ColumnByName("EXTUSE");
    EXPECT_EQ(list.Grid->CellParams(row, intUse).CheckState, grid::TCheckBoxState::cbChecked);
    ASSERT_TRUE(list.cds->Locate("BIC", rtl::Variant("044106001"))); // intra-regional only
    const int rkc = list.Grid->RowOfID(list.cds->GetRowID());
    EXPECT_EQ(list.Grid->CellParams(rkc, intUse).CheckState, grid::TCheckBoxState::cbChecked);
    EXPECT_EQ(list.Grid->CellParams(rkc, extUse).CheckState, grid::TCheckBoxState::cbUnchecked);

    EXPECT_EQ(list.Grid->FooterText(list.Grid->ColumnByName("BIC")), "Всего: " + std::to_string(active));
    // A closed data set is opened for its count.
    list.cds->Close();
    EXPECT_EQ(list.Grid->FooterText(list.Grid->ColumnByName("BIC")), "Всего: " + std::to_string(active));
    // Asking for the footer text has opened the data set again, and it stays open.
    EXPECT_TRUE(list.cds->Active());
}

TEST_F(BankListTest, ThePanelFiltersAtOnceAsTheUserTypes)
{
    struct Case {
        const char* Control;
        const char* Text;
        std::function<bool(const TBank&)> Expected;
    };
    // Each predicate restates what the filter should take. Banks without a BIC pass a BIC prefix,
    // spaces around the typed text are ignored, and "банк" finds "Банк". TBank has no settlement
    // name, so the "санкт" case recognises its banks by their BIC prefix 04403.
    const Case cases[] = {
        {"BicEdit", "0445", [](const TBank& b) { return b.Bic.empty() || StartsWith(b.Bic, "0445"); }},
        {"BicEdit", " 04903 ", [](const TBank& b) { return StartsWith(b.Bic, "04903"); }},
        {"NameEdit", "банк", [](const TBank& b) { return StartsWith(b.Name, "Банк"); }},
        {"NameEdit", "ркц", [](const TBank& b) { return StartsWith(b.Name, "РКЦ"); }},
        {"AccountEdit", "3010181080", [](const TBank& b) { return StartsWith(b.Account, "3010181080"); }},
        {"CityEdit", "санкт", [](const TBank& b) { return b.Bic.rfind("04403", 0) == 0; }},
    };
    auto& list = OpenList();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Control) + " \"" + c.Text + "\"");
        // No refresh is pressed afterwards: typing alone has to change the rows.
        TypeInto(list, c.Control, c.Text);
        const std::vector<TBank> shown = Shown(list);
        const int expected = CountStored([&](const TBank& b) { return b.Active != "0" && c.Expected(b); });
        // The count and the check of each row belong together: the first catches banks left out,
        // the second catches wrong ones let in.
        EXPECT_EQ(static_cast<int>(shown.size()), expected);
        for (const TBank& b : shown)
            EXPECT_TRUE(c.Expected(b)) << b.Bic << " " << b.Name;
        // The list stays open for all cases, so a text left here would narrow the next one too.
        testsupport::Find<vcl::TCustomEdit>(list, c.Control).SetText("");
    }
    EXPECT_EQ(list.cds->RecordCount(), CountStored([](const TBank& b) { return b.Active != "0"; }));
}

TEST_F(BankListTest, TheAccountFilterTakesTheDigitsWithoutTheMasksDots)
{
    auto& list = OpenList();
    TypeInto(list, "AccountEdit", "30101810800000025101");
    EXPECT_EQ(list.AccountEdit->EditText(), "30101.810.8.0000.0025101");
    // Stored accounts are bare digits, so a prefix with the mask's dots in it would match no bank.
    EXPECT_EQ(list.BankFilter()->CorAccountText, "30101810800000025101");
    const std::vector<TBank> shown = Shown(list);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].Bic, "044525101");
}

TEST_F(BankListTest, UntickingActiveShowsTheInactiveBanksOnly)
{
    auto& list = OpenList();
    EXPECT_TRUE(list.chkIsActive->Checked());
    EXPECT_TRUE(list.chkIsActive->Enabled());
    // Goes through the user's action on the box, so the list has to filter again by itself.
    vcl::user::SetChecked(*list.chkIsActive, false);
    const int inactive = CountStored([](const TBank& b) { return b.Active == "0"; });
    // There must be some inactive banks, or the loop below would check nothing.
    ASSERT_GT(inactive, 1);
    EXPECT_EQ(list.cds->RecordCount(), inactive);
    for (const TBank& b : Shown(list))
        EXPECT_EQ(b.Active, "0") << b.Bic;
}

TEST_F(BankListTest, TheTypeListIsSortedAndAllTickedAndAnUntickedTypeIsLeftOutOnTheNextFiltering)
{
    auto& list = OpenList();
    std::vector<std::string> items;
    for (int i = 0; i < list.TypeBox->Items().Count(); ++i) {
        items.push_back(list.TypeBox->Items()[i]);
        EXPECT_TRUE(list.TypeBox->Checked(i)) << items.back();
    }
    EXPECT_EQ(items, (std::vector<std::string>{"АКБ", "БАНК", "ГРКЦ", "КБ", "НКО", "РКЦ"}));

    vcl::user::ClickCheck(*list.TypeBox, "КБ");
    // Unticking a type does not filter by itself. It takes this refresh, or another change of the
    // panel, to apply it.
    Press(list, "RefreshAction");
    EXPECT_EQ(list.cds->RecordCount(), CountStored([](const TBank& b) { return b.Active != "0" && b.Type != "КБ"; }));
    for (const TBank& b : Shown(list))
        EXPECT_NE(b.Type, "КБ");

    // A settlement kind filters at once: the one bank in a пгт is of the
    // unticked type.
    vcl::user::Choose(*list.CityTypeBox, "пгт");
    EXPECT_EQ(list.cds->RecordCount(), 0);

    // The filter's reset ticks every type again and chooses no settlement kind.
    Press(list, "act_RestoreFilter");
    // The reset has to empty the box and the filter's text together, or the box would show no kind
    // while rows were still left out by it.
    EXPECT_EQ(list.CityTypeBox->ItemIndex(), -1);
    EXPECT_EQ(list.CityTypeBox->Text(), "");
    EXPECT_EQ(list.TypeBox->CheckedCount(), list.TypeBox->Items().Count());
    EXPECT_TRUE(list.BankFilter()->CityTypeText.empty());
    EXPECT_EQ(list.BankFilter()->BankTypes.size(), 6u);
}

TEST_F(BankListTest, RestoreAllResetsTheFilterAndShowsTheRowsAgain)
{
    auto& list = OpenList();
    vcl::user::ClickCheck(*list.TypeBox, "РКЦ");
    vcl::user::Choose(*list.CityTypeBox, "г");
    TypeInto(list, "NameEdit", "ркц");
    // The unticked type takes effect when the settlement kind is chosen. The name then asks for
    // banks starting with РКЦ, whose type has just been left out, so no row remains before the
    // reset.
    EXPECT_EQ(list.cds->RecordCount(), 0);

    list.RestoreAll();
    EXPECT_EQ(list.TypeBox->CheckedCount(), list.TypeBox->Items().Count());
    EXPECT_EQ(list.NameEdit->Text(), "");
    // Every type, every name and settlement again; active or not as the
    // reset left the flag.
    const bool active = list.chkIsActive->Checked();
    EXPECT_EQ(list.cds->RecordCount(), CountStored([&](const TBank& b) { return (b.Active != "0") == active; }));
    EXPECT_EQ(list.CityTypeBox->ItemIndex(), -1);
    EXPECT_TRUE(list.BankFilter()->CityTypeText.empty());
}

TEST_F(BankListTest, InSelectionTheActiveFlagCannotBeChangedNorResetAndTheReferenceFindsBanksOfAnyType)
{
    auto ref = OpenReference("BANK");
    ASSERT_EQ(ref->Show(), com::S_OK);
    auto& list = dynamic_cast<TBankListForm&>(WindowOf(ref.Get()));
    // Opened through a reference, the list is there to pick a bank from, and that mode locks the
    // active box.
    EXPECT_TRUE(list.SelectMode());
    EXPECT_FALSE(list.chkIsActive->Enabled());
    EXPECT_TRUE(list.chkIsActive->Checked());
    Press(list, "act_RestoreFilter");
    EXPECT_TRUE(list.chkIsActive->Checked()) << "the user could not tick it again";
    EXPECT_EQ(list.cds->RecordCount(), CountStored([](const TBank& b) { return b.Active != "0"; }));

    // The window leaves out an unticked type; the reference's own lookups
    // find its banks, inactive ones too.
    vcl::user::ClickCheck(*list.TypeBox, "КБ");
    Press(list, "RefreshAction");
    // This bank is of the unticked type, so the window's data set no longer holds it, while the
    // reference below still finds it.
    EXPECT_FALSE(list.cds->Locate("BIC", rtl::Variant("044525232")));
    // FindRecord is reached through the concrete class. The pointer cast gives null on a wrong
    // type, which the next line catches before it is used.
    auto* bankRef = dynamic_cast<accounts::TBankReference*>(ref.Get());
    ASSERT_NE(bankRef, nullptr);
    EXPECT_EQ(rtl::VarToStr(bankRef->FindRecord("BIC", rtl::Variant("044525232"))), "4");
    EXPECT_EQ(rtl::VarToStr(bankRef->FindRecord("BIC", rtl::Variant("044525716"))), "6") << "an inactive bank";
    // A BIC that no bank has gives a null value, not an error.
    EXPECT_TRUE(rtl::VarIsNull(bankRef->FindRecord("BIC", rtl::Variant("000000000"))));
}

TEST_F(BankListTest, TheReferencesLookupsKeepTheParametersCase)
{
    struct Case {
        const char* Params;
        bool Found;
    };
    // The bank of BIC 044525187 is "Банк «Столичный расчётный» (АО)".
    const Case cases[] = {{"DESCRIPTION=БАНК", true},
                          {"DESCRIPTION=Банк", false},
                          {"BIC=0445", true},
                          {"BIC=0440", false},
                          {"IS_ACTIVE=0", true}};
    // The row's text is upper-cased but the parameter is not, so "БАНК" matches the name and
    // "Банк" cannot. The texts narrow the lookup, as "0440" shows by finding nothing, while the
    // active flag does not: IS_ACTIVE=0 still finds the bank.
    for (const Case& c : cases) {
        // A new reference is opened for each case because the parameters are handed over when it
        // is created.
        auto ref = OpenReference("BANK", c.Params);
        auto* bankRef = dynamic_cast<accounts::TBankReference*>(ref.Get());
        ASSERT_NE(bankRef, nullptr);
        EXPECT_EQ(!rtl::VarIsNull(bankRef->FindRecord("BIC", rtl::Variant("044525187"))), c.Found) << c.Params;
    }
}

TEST_F(BankListTest, TheSettlementKindIsSavedByItsIndexAndAnUnreadableIndexChoosesNothing)
{
    {
        auto& list = OpenList();
        vcl::user::Choose(*list.CityTypeBox, "пгт");
        const int index = list.CityTypeBox->ItemIndex();
        ASSERT_GE(index, 0);
        rtl::TStringList saved;
        list.GetFormParams(saved);
        // The position in the box is stored, not the kind's name, so a saved index only means the
        // same kind while the list keeps its order.
        EXPECT_EQ(saved.Values("CityTypeIndex"), std::to_string(index));
        list.SaveParams();
        // The window is destroyed here, and the block ends with it so that its reference cannot be
        // used afterwards.
        kernel->CloseAll();
    }
    auto& list = OpenList();
    EXPECT_EQ(list.CityTypeBox->Text(), "пгт");
    // The restored choice must reach the filter as well as the box, and in upper case, because the
    // filter compares it with the row's upper-cased kind.
    EXPECT_EQ(list.BankFilter()->CityTypeText, "ПГТ");

    struct Case {
        const char* Saved;
        int Index;
    };
    // The order matters: the first case chooses entry 1, so the next one proves that an unreadable
    // index clears the choice rather than leaving it. 99 lies past the end of the list and is
    // treated the same way.
    const Case cases[] = {{"CityTypeIndex=1", 1},
                          {"CityTypeIndex=abc", -1},
                          {"CityTypeIndex=", -1},
                          {"CityTypeIndex=99", -1},
                          {"Other=1", -1}};
    for (const Case& c : cases) {
        rtl::TStringList saved;
        saved.Add(c.Saved);
        list.SetFormParams(saved);
        EXPECT_EQ(list.CityTypeBox->ItemIndex(), c.Index) << c.Saved;
    }
}

} // namespace

namespace {

// Has no helpers of its own, because these checks are about whether a list window exists at all.
class BankParamsTest : public testsupport::TBookSession {};

TEST_F(BankParamsTest, UnreadableCallParametersFailTheHostsInitAndLeaveNoWindow)
{
    com::ComPtr<host::IReference> failed;
    // The quote is opened and never closed, so the text cannot be read as parameters. The kernel
    // is called directly here to see the failure as a result code.
    EXPECT_TRUE(com::FAILED(kernel->CreateReference("BANK", nullptr, "BankRef", "\"BIC=0445,IS_ACTIVE=0", &failed)));
    // A failed start must not leave a half-made list among the screen's forms.
    EXPECT_EQ(vcl::Screen().FindForm<TBankListForm>(), nullptr);
    // The same kind of bad text given to the module comes back as an exception from the helper.
    EXPECT_THROW(OpenClass("BankModule", "\"BIC=0445"), rtl::Exception);
    EXPECT_EQ(vcl::Screen().FindForm<TBankListForm>(), nullptr);
    // The counterpart: with the quote closed around the first pair the text is readable. The
    // window exists as soon as the reference is opened, without a call of Show.
    ASSERT_TRUE(OpenReference("BANK", "\"BIC=0445\",IS_ACTIVE=0"));
    EXPECT_NE(vcl::Screen().FindForm<TBankListForm>(), nullptr);
}

} // namespace
