// The lists of the register's small books as a user meets them: each book
// opens from its module and its reference object over its store, the
// read-only books offer no way to change a record, the GIS GMP roles can be
// neither created nor deleted, countries show three-digit codes,
// credentials sort their codes by number and copy a row, and the
// accounting-book bindings show the chosen organization's bindings of the
// current budget.
#include "books/organizations/CountryList_Form.h"
#include "books/organizations/CredentialsKindList_Form.h"
#include "books/organizations/CredentialsList_Form.h"
#include "books/organizations/IMNSList_Form.h"
#include "books/organizations/JudicalAuthorityList_Form.h"
#include "books/organizations/LicTypeList_Form.h"
#include "books/organizations/OrgBookCaptionList_Form.h"
#include "books/organizations/OrgBookList_Form.h"
#include "books/organizations/OrgRoleList_Form.h"
#include "books/organizations/OrgStatusList_Form.h"
#include "books/organizations/OrgTypeList_Form.h"
#include "books/organizations/RoleGisGmpList_Form.h"

#include "tests/support/BookSession.h"

#include "platform/deskpack/StdDocumentForm.h"
#include "platform/deskpack/StdListForm.h"
#include "platform/deskpack/SysDM.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using testsupport::Find;
using testsupport::Press;
using testsupport::TObjectKind;
using testsupport::WindowOf;

// Opens the register's small books through a test session and compares what their windows show
// with the rows held by the test server. A module is opened first and its list window is taken
// from it; a reference window over the same book, or a card opened by an action, is then compared
// with that list. The fixture keeps the last opened module, so looking up a card under it concerns
// the newest book. The column check works differently: it creates each form on its own, without a
// module. Refused actions are checked twice, by the state of the action and by the absence of a
// request to the server.
class SmallBookListsTest : public testsupport::TBookSession {
protected:
    // Returns the window as a reference, so a window of another type makes the cast throw and
    // fails the test at once. A second call overwrites the module field, and later searches for a
    // child card then look under the new book.
    deskpack::TStdListForm& OpenList(const std::string& refName, const std::string& params = {})
    {
        module = OpenModule(refName, params);
        return dynamic_cast<deskpack::TStdListForm&>(WindowOf(module.Get()));
    }
    // The values of the field in the order the list shows its rows.
    static std::vector<std::string> Column(deskpack::TStdListForm& list, const std::string& field)
    {
        std::vector<std::string> values;
        // Walks the dataset itself and leaves it past the last row, so a caller that needs a
        // certain row must call Locate afterwards. DisplayText gives the formatted text, not the
        // raw value.
        for (list.cds->First(); !list.cds->Eof(); list.cds->Next())
            values.push_back(list.cds->FieldByName(field).DisplayText());
        return values;
    }

    // Holds a counted reference to the module while a test works with its window and child cards.
    com::ComPtr<host::IClientObject> module;
};

// The columns a list shows, with their labels; "-" marks a hidden column.
struct TColumnCase {
    const char* Field;
    const char* Label;
    bool Shown;
};

// The form type is the template argument, so a wrong label is traced to its form by the name put
// into the trace. Columns are found by field name; their order is not checked.
template <class TList>
void ExpectColumns(const std::vector<TColumnCase>& columns)
{
    auto list = vcl::CreateForm<TList>();
    SCOPED_TRACE(list->Name());
    // The name lookups below would not notice an extra column, so the count is compared as well.
    EXPECT_EQ(list->Grid->Columns().Count(), static_cast<int>(columns.size()));
    for (const TColumnCase& c : columns) {
        grid::TGridColumn& column = list->Grid->ColumnByName(c.Field);
        EXPECT_EQ(list->Grid->ColumnCaption(column), c.Label) << c.Field;
        EXPECT_EQ(column.Visible(), c.Shown) << c.Field;
    }
}

TEST_F(SmallBookListsTest, EveryListShowsItsColumnsWithTheirLabels)
{
    using namespace organizations;
    ExpectColumns<TOrgRoleListForm>(
        {{"ID", "Номер", true}, {"VERSION", "Версия", false}, {"CAPTION", "Наименование", true}});
    ExpectColumns<TLicTypeListForm>({{"ID", "Ключ", false},
                                     {"VERSION", "Версия", false},
                                     {"CAPTION", "Название", true},
                                     {"DESCRIPTION", "Описание", true},
                                     {"ISSUER", "Выдающая организация", true}});
    ExpectColumns<TIMNSListForm>({{"ID", "Ключ", false},
                                  {"VERSION", "Версия", false},
                                  {"CODE", "Код ИМНС", true},
                                  {"DESCRIPTION", "Наименование", true}});
    ExpectColumns<TOrgBookCaptionListForm>(
        {{"ID", "Ключ", false}, {"VERSION", "Версия", false}, {"CAPTION", "Название", true}});
    ExpectColumns<TOrgStatusListForm>({{"ID", "Номер", false},
                                       {"VERSION", "Версия", false},
                                       {"CODE", "Код", true},
                                       {"CAPTION", "Наименование", true}});
    ExpectColumns<TJudicalAuthorityListForm>({{"ID", "Ключ", false},
                                              {"VERSION", "Версия", false},
                                              {"NAME", "Наименование", true},
                                              {"POSTAL_ADDRESS", "Адрес", true},
                                              {"EMAIL", "Электронный адрес", true},
                                              {"PHONE", "Телефон", true}});
    ExpectColumns<TCountryListForm>(
        {{"ID", "Код", true}, {"VERSION", "Версия", false}, {"CAPTION", "Наименование", true}});
    ExpectColumns<TRoleGisGmpListForm>(
        {{"ID", "Ключ", false}, {"VERSION", "Версия", false}, {"NAME", "Наименование", true}});
    ExpectColumns<TOrgTypeListForm>({{"ID", "Номер", true},
                                     {"VERSION", "Версия", false},
                                     {"CODE", "Код", true},
                                     {"CAPTION", "Наименование", true}});
    // The kind takes two columns with one label: the hidden key and the shown caption. Only the
    // Shown flag tells them apart for the user.
    ExpectColumns<TCredentialsListForm>({{"ID", "Номер", false},
                                         {"VERSION", "Версия", false},
                                         {"CODE", "Код", true},
                                         {"CAPTION", "Наименование полномочий", true},
                                         {"CREDENTIALS_KIND_ID", "Вид полномочия", false},
                                         {"CREDENTIALS_KIND_CAPTION", "Вид полномочия", true}});
    ExpectColumns<TCredentialsKindListForm>({{"ID", "Номер", true},
                                             {"VERSION", "Версия", false},
                                             {"CODE", "Код", true},
                                             {"CAPTION", "Наименование вида полномочия", true}});
    // The caption, the accounting book and the organization each have a hidden key and a visible
    // text column. The budget has its key alone, since the list already keeps to one budget.
    ExpectColumns<TOrgBookListForm>({{"ID", "Ключ", false},
                                     {"VERSION", "Версия", false},
                                     {"BUDGET_ID", "Бюджет", false},
                                     {"BOOK_CAPTION_ID", "Заголовок", false},
                                     {"ACCBOOK_ID", "Бухгалтерская книга", false},
                                     {"ORG_ID", "Организация", false},
                                     {"Caption", "Заголовок", true},
                                     {"AccBookCaption", "Бухгалтерская книга", true},
                                     {"OrgCaption", "Организация", true}});
}

TEST_F(SmallBookListsTest, EveryBookOpensFromItsModuleAndReferenceOverItsRecordsWithItsCaption)
{
    // HasReference and HasDocument say whether a class is registered for that kind of object.
    // ReadOnly concerns the visibility of New, Edit and Delete, so ROLEGISGMP has false here: its
    // actions are shown, and the next test finds New and Delete disabled.
    struct Case {
        const char* RefName;
        const char* Caption;
        bool HasReference;
        bool HasDocument;
        bool ReadOnly;
    };
    const Case cases[] = {
        {"ORGROLE", "Роли организаций", true, true, false},
        {"LICTYPE", "Виды лицензий", true, true, false},
        {"IMNS", "Справочник ИМНС", true, true, false},
        {"ORGBOOKCAPT", "Заголовки привязки бухкниг к организациям", true, true, false},
        {"ORGSTATUS", "Статусы организаций", true, false, true},
        {"JUDICAL_AUTHORITY", "Справочник судебных и налоговых органов", true, true, false},
        {"COUNTRY", "Страны", true, true, false},
        {"ROLEGISGMP", "Роли участников ГИС ГМП", true, false, false},
        {"ORGTYPE", "Типы организаций", true, false, true},
        {"CREDENTIALS", "Полномочия", true, true, false},
        {"CREDENTIALS_KIND", "Виды полномочий", true, false, true},
        {"ORGBOOK", "Привязка бухгалтерских книг к организациям", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.RefName);
        // An empty class name means nothing is registered. Without a module the window cannot be
        // opened, so this check ends the whole test, while the two below only record a failure.
        ASSERT_NE(kernel->CoClassFor(TObjectKind::Module, c.RefName), "");
        EXPECT_EQ(kernel->CoClassFor(TObjectKind::Reference, c.RefName) != "", c.HasReference);
        EXPECT_EQ(kernel->CoClassFor(TObjectKind::Document, c.RefName) != "", c.HasDocument);

        auto& list = OpenList(c.RefName);
        EXPECT_EQ(list.Caption(), c.Caption);
        EXPECT_EQ(list.RefName(), c.RefName);
        const auto records = server.AppServer().RecordCount(c.RefName);
        // Guards the comparison below, which an empty book would pass as 0 against 0.
        EXPECT_GT(records, 0) << "the sample data has no rows";
        if (std::string(c.RefName) != "ORGBOOK") { // the bindings show the current budget's
            EXPECT_EQ(list.cds->RecordCount(), records);
        }
        EXPECT_FALSE(list.SelectMode());

        // Read-only books neither show nor allow New, Edit and Delete.
        for (vcl::TAction* action : {list.NewAction, list.EditAction, list.DeleteAction}) {
            // Update lets the action work out its state before it is read.
            action->Update();
            EXPECT_EQ(action->Visible(), !c.ReadOnly) << action->Name();
            if (c.ReadOnly) {
                EXPECT_FALSE(action->Enabled()) << action->Name();
            }
        }
        int shownItems = 0;
        // The qualified name picks the menu that belongs to the window parts class.
        vcl::TPopupMenu* menu = list.deskpack::TStdRefWindowParts::PopupMenu;
        for (int i = 0; i < menu->Items().Count(); ++i)
            if (menu->Items().Items(i)->Visible())
                ++shownItems;
        // Both directions are checked: an editable book shows at least three items, and a
        // read-only one shows fewer than three.
        EXPECT_EQ(shownItems >= 3, !c.ReadOnly) << "the pop-up menu offers the record actions";
        if (c.ReadOnly) {
            // Calling Execute directly goes past the hidden menu and buttons, so this shows that
            // the action itself refuses. No card and no delete request may result.
            EXPECT_FALSE(list.NewAction->Execute());
            EXPECT_FALSE(list.EditAction->Execute());
            EXPECT_FALSE(list.DeleteAction->Execute());
            EXPECT_EQ(testsupport::FindChild(module.Get(), "Insert"), nullptr);
            EXPECT_TRUE(RequestsTo("REFERENCE", "delete").empty());
        }

        if (c.HasReference) {
            // The same book opened as a reference comes up for choosing, unlike the module's
            // window. Comparing the DataStore results shows that both windows read one store and
            // not two equal copies.
            auto ref = OpenReference(c.RefName);
            ASSERT_EQ(ref->Show(), com::S_OK);
            auto& chooser = dynamic_cast<deskpack::TStdListForm&>(WindowOf(ref.Get()));
            EXPECT_TRUE(chooser.SelectMode());
            EXPECT_EQ(chooser.cds->DataStore(), list.cds->DataStore()) << "one shared store";
            EXPECT_EQ(chooser.Caption(), c.Caption);
        }
    }
}

TEST_F(SmallBookListsTest, TheGisGmpRolesCanBeNeitherCreatedNorDeleted)
{
    // With this right present, a disabled action below comes from the book and not from what the
    // user may do.
    ASSERT_TRUE(deskpack::SysDM().HasSysRight("References.All")) << "the user could change any book";
    auto& list = OpenList("ROLEGISGMP");
    list.NewAction->Update();
    EXPECT_FALSE(list.NewAction->Enabled());
    EXPECT_FALSE(list.DeleteAction->Enabled());
    EXPECT_FALSE(list.DeleteAction->Execute());
    EXPECT_FALSE(list.NewAction->Execute());
    EXPECT_TRUE(RequestsTo("REFERENCE", "delete").empty());
    EXPECT_EQ(server.AppServer().RecordCount("ROLEGISGMP"), list.cds->RecordCount());

    // Chosen by ID from its reference.
    auto ref = OpenReference("ROLEGISGMP");
    // Starts as false, so a call that succeeds without reporting a match still fails the check.
    host::WordBool found = false;
    ASSERT_EQ(ref->Select("ID", rtl::Variant(2LL), &found), com::S_OK);
    EXPECT_TRUE(found);
}

TEST_F(SmallBookListsTest, CountriesShowTheirCodesWithThreeDigits)
{
    auto& list = OpenList("COUNTRY");
    // Locate takes the number 51, while the row shows 051: the zeros belong to the display text
    // only.
    ASSERT_TRUE(list.cds->Locate("ID", rtl::Variant(51LL)));
    EXPECT_EQ(list.cds->FieldByName("ID").DisplayText(), "051");
    EXPECT_EQ(list.cds->FieldByName("ID").AsLargeInt(), 51) << "the value stays the number";
    ASSERT_TRUE(list.cds->Locate("ID", rtl::Variant(643LL)));
    EXPECT_EQ(list.cds->FieldByName("ID").DisplayText(), "643");
    EXPECT_EQ(list.Grid->ColumnCaption(list.Grid->ColumnByName("ID")), "Код");

    struct Case {
        const char* Code;
        const char* Shown;
    };
    // Shorter codes are filled with zeros on the left to three characters, so 4 gives 004 and an
    // empty code gives 000. A longer code such as 1234 is kept whole.
    for (const Case& c :
         {Case{"4", "004"}, Case{"12", "012"}, Case{"398", "398"}, Case{"", "000"}, Case{"1234", "1234"}})
        EXPECT_EQ(organizations::CountryCodeText(c.Code), c.Shown) << c.Code;
}

TEST_F(SmallBookListsTest, CredentialCodesSortByTheirNumberAndACopyOpensANewCardWithTheRow)
{
    // The cast to the book's own form is needed for its kind caption field, which is read below.
    auto& list = dynamic_cast<organizations::TCredentialsListForm&>(OpenList("CREDENTIALS"));
    // Codes are texts: sorted as texts 101 would come before 11 and 2. The
    // column shows the ascending mark, so the first click turns it down.
    list.Grid->TitleClick(list.Grid->ColumnByName("CODE"));
    // Sorted downwards as texts, the codes would run 3, 2, 11, 101, 1.
    EXPECT_EQ(Column(list, "CODE"), (std::vector<std::string>{"101", "11", "3", "2", "1"}));
    list.Grid->TitleClick(list.Grid->ColumnByName("CODE"));
    EXPECT_EQ(Column(list, "CODE"), (std::vector<std::string>{"1", "2", "3", "11", "101"}));

    // Reading the column left the dataset at its end, so the row has to be found again before its
    // kind is read and before it is copied.
    ASSERT_TRUE(list.cds->Locate("ID", rtl::Variant(2LL)));
    EXPECT_EQ(list.cdsCREDENTIALS_KIND_CAPTION->AsString(), "Полномочия главного распорядителя бюджетных средств");

    EXPECT_TRUE(list.CopyAction->Visible());
    Press(list, "CopyAction");
    auto& card = dynamic_cast<deskpack::TStdDocumentForm&>(WindowOf(testsupport::Child(module.Get(), "Insert").Get()));
    EXPECT_TRUE(card.GetIsNew());
    EXPECT_TRUE(card.IsCopy());
    EXPECT_EQ(Find<vcl::TEdit>(card, "edtNameEdit").Text(),
              "Распределение бюджетных ассигнований и лимитов бюджетных обязательств");
    // The copy takes the row's name but not its version, as the record is a new one.
    EXPECT_EQ(card.Record().getAttribute("VERSION"), "");

    // Other books keep the copy action hidden: the user cannot press it.
    auto& roles = OpenList("ORGROLE");
    EXPECT_FALSE(roles.CopyAction->Visible());
    // Press acts as the user would and throws for a hidden action.
    EXPECT_ANY_THROW(Press(roles, "CopyAction"));
    // The module field now holds the roles' module, so the card opened from the credentials above
    // is not found here.
    EXPECT_EQ(testsupport::FindChild(module.Get(), "Insert"), nullptr);
}

TEST_F(SmallBookListsTest, BindingsShowTheChosenOrganizationsBindingsOfTheCurrentBudget)
{
    // The expected IDs below hold for budget 12 only, so another current budget ends the test
    // here.
    ASSERT_EQ(deskpack::SysDM().CurrentBudgetID(), 12);
    auto& list = dynamic_cast<organizations::TOrgBookListForm&>(OpenList("ORGBOOK"));
    // Reads the list afresh on each call and gathers a set, so the checks after each filter change
    // do not depend on row order.
    auto ids = [&] {
        std::set<std::string> shown;
        for (const std::string& id : Column(list, "ID"))
            shown.insert(id);
        return shown;
    };
    EXPECT_EQ(ids(), (std::set<std::string>{"1", "2", "3"})) << "bindings of budget 12 only";

    list.edtOrg->SetValue(rtl::Variant(std::string("1")), "Департамент финансов Вологодской области");
    EXPECT_EQ(ids(), (std::set<std::string>{"1", "2"}));
    // The two filters work together: the organization leaves bindings 1 and 2, and the caption
    // then leaves only 2.
    list.edtCaption->SetValue(rtl::Variant(2LL), "Книга обязательств");
    EXPECT_EQ(ids(), (std::set<std::string>{"2"}));
    // The last call of ids ran to the end of the dataset, so the row is located before its lookup
    // texts are read.
    ASSERT_TRUE(list.cds->Locate("ID", rtl::Variant(2LL)));
    EXPECT_EQ(list.cdsCaption->AsString(), "Книга обязательств");
    EXPECT_EQ(list.cdsAccBookCaption->AsString(), "Забалансовые счета");
    EXPECT_EQ(list.cdsOrgCaption->AsString(), "Департамент финансов Вологодской области");

    // A new binding opened from the filtered list names the organization and the caption.
    Press(list, "NewAction");
    auto& card = dynamic_cast<deskpack::TStdDocumentForm&>(WindowOf(testsupport::Child(module.Get(), "Insert").Get()));
    EXPECT_EQ(card.Record().getAttribute("ORG_ID"), "1");
    EXPECT_EQ(card.Record().getAttribute("BOOK_CAPTION_ID"), "2");
    EXPECT_EQ(rtl::VarToStr(Find<deskpack::TReferenceEdit>(card, "edtOrg").KeyValue()), "1");
    // Closes this card, so that the later search for the Insert child finds the second card and
    // not this one.
    Press(card, "actCancel");

    list.edtCaption->Clear();
    list.edtOrg->Clear();
    EXPECT_EQ(ids(), (std::set<std::string>{"1", "2", "3"}));
    Press(list, "NewAction");
    auto& empty = dynamic_cast<deskpack::TStdDocumentForm&>(WindowOf(testsupport::Child(module.Get(), "Insert").Get()));
    EXPECT_EQ(empty.Record().getAttribute("ORG_ID"), "");
    // An absent attribute would also read as an empty text, so its presence is checked separately.
    EXPECT_TRUE(empty.Record().hasAttribute("ORG_ID")) << "written empty when no organization is chosen";
}

} // namespace
