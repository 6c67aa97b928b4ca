// The one-table books of budget execution side by side: their classes and
// lists, the columns they show, the captions of their cards and every check
// of their cards, as a user meets them.
#include "tests/books/execution/OneTableBookSession.h"

#include "books/execution/AnnouncementTypeDocument_Form.h"
#include "books/execution/AnyDocTypeDocument_Form.h"
#include "books/execution/BudgMandatePlanRefDocument_Form.h"
#include "books/execution/DirectionExecFormDocument_Form.h"
#include "books/execution/DirectionHeadDocument_Form.h"
#include "books/execution/DocTypeCodeList_Form.h"
#include "books/execution/IncAdminBudgetTuneDocument_Form.h"
#include "books/execution/OperKind_Form.h"
#include "books/execution/PayIndexGroupDocument_Form.h"
#include "books/execution/PermissionNameDocument_Form.h"
#include "books/execution/PlaceOrderMethodDocument_Form.h"
#include "books/execution/SpecNoteList_Form.h"
#include "books/execution/SympSecrExpScheduleList_Form.h"
#include "books/execution/TypeExpScheduleList_Form.h"
#include "books/execution/UniDocTypeDocument_Form.h"

#include "frame/ClassRegistry.h"
#include "platform/nucpack/NError.h"
#include "platform/vcl/User.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

using testsupport::Find;
using testsupport::Press;
using testsupport::TypeInto;
using testsupport::WindowOf;

// Adds nothing to the session class: kernel, server and user come from its bases, as do the
// helpers. Googletest builds a new fixture for each TEST_F, so module and reference carry over
// only between the rows of one test's loop. NewCard reads the module member, so it works on the
// list that OpenList opened last.
class OneTableBooksTest : public onetable::TOneTableSession {};

// ---- classes and lists ---------------------------------------------------------------

TEST_F(OneTableBooksTest, EveryObjectOfTheBooksIsRegisteredUnderItsCoClass)
{
    // Not every book has the usual three objects. IncAdminBudgetTune and BudgMandatePlanRef have
    // no reference here, SympSecrExpSchedule, TypeExpSchedule and SpecNote have no document, and
    // DocTypeCode has a reference alone. An object added to a book is covered here only once its
    // name joins this list.
    const char* coClasses[] = {
        "AnnouncementTypeModule",
        "AnnouncementTypeReference",
        "AnnouncementTypeDocument",
        "DirectionExecFormModule",
        "DirectionExecFormReference",
        "DirectionExecFormDocument",
        "DirectionHeadModule",
        "DirectionHeadReference",
        "DirectionHeadDocument",
        "PermissionNameModule",
        "PermissionNameReference",
        "PermissionNameDocument",
        "OperKindModule",
        "OperKindReference",
        "OperKindDocument",
        "PlaceOrderMethodModule",
        "PlaceOrderMethodReference",
        "PlaceOrderMethodDocument",
        "PayIndexGroupModule",
        "PayIndexGroupReference",
        "PayIndexGroupDocument",
        "IncAdminBudgetTuneModule",
        "IncAdminBudgetTuneDocument",
        "BudgMandatePlanRefModule",
        "BudgMandatePlanRefDocument",
        "UniDocTypeModule",
        "UniDocTypeReference",
        "UniDocTypeDocument",
        "AnyDocTypeModule",
        "AnyDocTypeReference",
        "AnyDocTypeDocument",
        "SympSecrExpScheduleModule",
        "SympSecrExpScheduleReference",
        "TypeExpScheduleModule",
        "TypeExpScheduleReference",
        "SpecNoteModule",
        "SpecNoteReference",
        "DocTypeCodeReference",
    };
    for (const char* coClass : coClasses) {
        // The check takes two steps: the co-class name leads to its info, and the ObjectClassName
        // in that info leads to the class that implements it.
        const frame::TCoClassInfo* info = frame::FindCoClassByName(coClass);
        // Fatal, because info is dereferenced on the next line. A missing implementation class is
        // not fatal there, so one run can report several of them.
        ASSERT_NE(info, nullptr) << coClass;
        EXPECT_NE(frame::FindObjectClass(info->ObjectClassName), nullptr) << coClass << " is not built";
    }
}

// Each book is opened through its module and, where it has one, through its reference while the
// module's list is still open. That overlap is what lets the test compare the two windows and
// their data store.
TEST_F(OneTableBooksTest, ModuleAndReferenceOpenTheBooksListWithItsCaptionNameAndRows)
{
    struct Case {
        const char* RefName; // the name the host creates the objects under
        const char* Caption;
        const char* ListName; // the name the objects give the list
        const char* Provider;
        // False for the books that the host offers no reference object for; the loop then checks
        // the kernel's name lookup instead of opening a picker.
        bool HasReference;
    };
    const Case cases[] = {
        {"ANNOUNCEMENT_TYPE", "Типы уведомлений", "ANNOUNCEMENT_TYPE", "ANNOUNCEMENT_TYPE", true},
        {"DIRECTIONEXECFORM", "Формы исполнения расходных обязательств", "DIRECTIONEXECFORM", "DIRECTIONEXECFORM",
         true},
        {"DIRECTIONHEAD", "Заглавия нормативно-правовых актов", "DIRECTIONHEAD", "DIRECTIONHEAD", true},
        {"PERMISSIONNAME", "Наименования полномочий", "PERMISSIONNAME", "PERMISSIONNAME", true},
        {"OPERKIND", "Виды операций по ЛС", "OPERKIND", "OPERKIND", true},
        {"PLACEORDERMETHOD", "Способы определения поставщиков/подрядчиков/исполнителей", "PLACEORDERMETHOD",
         "PLACEORDERMETHOD", true},
        {"PAYINDEXGROUP", "Группы идентификаторов платежа", "PAYINDEXGROUP", "PAYINDEXGROUP", true},
        {"INC_ADMIN_BUDGET_TUNE", "Настройка бюджетов для репликации проводок", "INC_ADMIN_BUDGET_TUNE",
         "INC_ADMIN_BUDGET_TUNE", false},
        {"BUDGMANDATEPLANREF", "Справочник планирования ПОФ", "BUDGMANDATEPLANREF", "BUDGMANDATEPLANREF", false},
        {"UNIDOCTYPE", "Типы универсальных документов", "UNIDOCTYPE", "UNIDOCTYPE", true},
        {"ANYDOCTYPE", "Типы произвольных документов КЕЛ", "ANYDOCTYPE", "ANYDOCTYPE", true},
        {"SYMPSECREXPSCHEDULE", "Признаки секретности расходных расписаний", "", "SYMPSECREXPSCHEDULE", true},
        {"TYPEEXPSCHEDULE", "Типы расходных расписаний", "", "TYPEEXPSCHEDULE", true},
        {"SPECNOTE", "Специальные указания", "", "SPECNOTE", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.RefName);
        server.ClearRequests();
        // The call passes MODE=1 so that CallParams below can show that the parameters reach the
        // list unchanged.
        auto& list = OpenList(c.RefName, "MODE=1");
        EXPECT_EQ(list.Caption(), c.Caption);
        EXPECT_EQ(list.RefName(), c.ListName);
        EXPECT_EQ(list.CallParams(), "MODE=1");
        EXPECT_FALSE(list.SelectMode());
        // Stops the test on a list without a store, since the next line reads the provider name
        // through this pointer.
        ASSERT_NE(list.cds->DataStore(), nullptr);
        EXPECT_EQ(list.cds->DataStore()->ProviderName(), c.Provider);
        EXPECT_GT(list.cds->RecordCount(), 0) << "the sample rows are shown";
        EXPECT_EQ(server.AppServer().RecordCount(c.Provider) > 0, true);
        if (c.HasReference) {
            // The module's list must still be open here, because the lines below compare the
            // picker with it. SelectMode tells the two apart: false in the module's list, true in
            // the picker.
            auto& picker = OpenPicker(c.RefName);
            // Both variables are declared as the standard list form, but typeid on a reference to
            // a polymorphic object gives the class of the object itself, so this compares the real
            // form classes.
            EXPECT_EQ(typeid(picker), typeid(list));
            EXPECT_TRUE(picker.SelectMode());
            EXPECT_EQ(picker.RefName(), c.ListName);
            // Compares addresses, not contents: two stores with equal rows would fail.
            EXPECT_EQ(picker.cds->DataStore(), list.cds->DataStore()) << "the one shared store";
        } else {
            EXPECT_EQ(kernel->CoClassFor(testsupport::TObjectKind::Reference, c.RefName), "");
        }
        // Ends the row's windows before the next book opens. The list and picker references belong
        // to this row and must not be used after this call.
        kernel->CloseAll();
    }
}

// The expected columns are compared as one vector, so a column that is extra, missing, out of
// order or wrongly labelled fails the row. Hidden columns don't count, as the grid is asked for
// its shown ones.
TEST_F(OneTableBooksTest, TheListsShowTheirColumnsWithTheirLabels)
{
    struct Case {
        const char* RefName;
        std::vector<std::string> Shown; // "FIELD Label" in the grid's order
    };
    const Case cases[] = {
        {"ANNOUNCEMENT_TYPE", {"DESCRIPTION Описание"}},
        {"DIRECTIONEXECFORM", {"CODE Код", "DESCRIPTION Наименование"}},
        {"DIRECTIONHEAD", {"DESCRIPTION Заглавие"}},
        {"PERMISSIONNAME", {"DESCRIPTION Наименование"}},
        {"OPERKIND", {"CODE Код", "DESCRIPTION Описание"}},
        {"PLACEORDERMETHOD", {"ID Код", "CAPTION Описание"}},
        {"PAYINDEXGROUP", {"CAPTION Наименование"}},
        {"INC_ADMIN_BUDGET_TUNE", {"budget_caption Бюджет", "DST_BUDGET_ID Ключ удаленного бюджета"}},
        {"BUDGMANDATEPLANREF", {"KES_CODE КОСГУ", "KOEFF Коэффициент (%)", "DESCRIPTION Комментарий"}},
        {"UNIDOCTYPE", {"ID Код", "NAME Наименование", "DESCRIPTION Описание"}},
        {"ANYDOCTYPE", {"ID Код", "NAME Наименование", "DESCRIPTION Описание"}},
        {"SYMPSECREXPSCHEDULE", {"CODE Код", "DESCRIPTION Наименование"}},
        {"TYPEEXPSCHEDULE", {"CODE Код", "DESCRIPTION Наименование"}},
        {"SPECNOTE", {"ID Код", "DESCRIPTION Наименование"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.RefName);
        auto& list = OpenList(c.RefName);
        std::vector<std::string> shown;
        // Joins the field name and the label from the dataset with one space: field CODE labelled
        // "Код" gives "CODE Код". The comparison is case-sensitive, which is why budget_caption
        // stands in lower case in the table.
        for (const grid::TGridColumn* column : list.Grid->ShownColumns())
            shown.push_back(column->FieldName() + " " + list.cds->FieldByName(column->FieldName()).DisplayLabel());
        EXPECT_EQ(shown, c.Shown);
        kernel->CloseAll();
    }
    // This book has a reference object but no module in the registration list above, so it is
    // opened as a picker, outside the loop that goes through OpenList.
    auto& picker = OpenPicker("DOCTYPECODE");
    EXPECT_EQ(picker.Caption(), "Коды типов документов");
    EXPECT_EQ(picker.cds->FieldByName("CODE").DisplayLabel(), "Код");
    EXPECT_EQ(picker.cds->FieldByName("CAPTION").DisplayLabel(), "Описание");
    EXPECT_EQ(picker.cds->FieldByName("CAPTION").Size(), 1000);
}

// ---- cards -----------------------------------------------------------------------------

TEST_F(OneTableBooksTest, CardControlsCarryTheirLabelsAndLimits)
{
    struct Control {
        const char* Name;
        const char* Label;
        // Compared exactly, so 0 is an expectation too: a card that starts to limit such an edit
        // fails the test.
        int MaxLength; // 0: not limited by the card
    };
    struct Case {
        const char* RefName;
        std::vector<Control> Controls;
    };
    const Case cases[] = {
        {"ANNOUNCEMENT_TYPE", {{"mDescription", "Описание : ", 255}}},
        {"DIRECTIONEXECFORM", {{"eDescription", "Наименование:", 2000}, {"edtCode", "Код", 5}}},
        {"DIRECTIONHEAD", {{"edtDescription", "Заглавие:", 1000}}},
        {"PERMISSIONNAME", {{"edtDescription", "Наименование:", 100}}},
        {"OPERKIND", {{"edtCode", "Код:", 15}, {"edtDescription", "Описание:", 1000}}},
        {"PLACEORDERMETHOD", {{"NumberEdit", "Код:", 20}, {"CaptionEdit", "Описание:", 100}}},
        {"PAYINDEXGROUP", {{"mCaption", "Наименование : ", 245}}},
        {"INC_ADMIN_BUDGET_TUNE", {{"edtBudget", "Бюджет:", 0}, {"neDstBudget", "Ключ удаленного бюджета:", 0}}},
        {"BUDGMANDATEPLANREF",
         {{"edtKES", "КОСГУ", 0}, {"edtKoeff", "Коэффициент (%)", 0}, {"edtDescription", "Комментарий", 255}}},
        {"UNIDOCTYPE",
         {{"edtID", "Код: ", 15}, {"edtName", "Наименование: ", 255}, {"edtDescription", "Описание: ", 255}}},
        {"ANYDOCTYPE",
         {{"edtID", "Код: ", 15}, {"edtName", "Наименование: ", 255}, {"edtDescription", "Описание: ", 255}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.RefName);
        // The card is opened straight from a record, without a list. The record holds nothing but
        // a negative ID, so labels and limits are checked on a card with no field values.
        auto doc = OpenDocument(c.RefName, R"(<R ID="-5"/>)");
        vcl::TCustomForm& card = WindowOf(doc.Get());
        for (const Control& control : c.Controls) {
            auto& edit = Find<vcl::TCustomEdit>(card, control.Name);
            // The label is found by the edit it serves, not by its own name: the loop goes through
            // the components the card owns and takes a label whose FocusControl is this edit.
            // Renaming a label is harmless; cutting its link to the edit leaves the pointer null
            // and fails the assert below.
            const vcl::TLabel* label = nullptr;
            for (vcl::TComponent* component : deskpack::OwnedComponents(card))
                if (auto* l = dynamic_cast<vcl::TLabel*>(component); l && l->FocusControl() == &edit)
                    label = l;
            ASSERT_NE(label, nullptr) << control.Name;
            EXPECT_EQ(label->Caption(), control.Label) << control.Name;
            EXPECT_EQ(edit.MaxLength(), control.MaxLength) << control.Name;
        }
        kernel->CloseAll();
    }
    // The code edits take as many digits as their books' codes have.
    auto uni = OpenDocument("UNIDOCTYPE", R"(<R ID="-5"/>)");
    // Digits is a separate limit from MaxLength: both type books have a MaxLength of 15 on edtID,
    // yet one takes 2 digits and the other 13.
    EXPECT_EQ(dynamic_cast<execution::TUniDocTypeDocumentForm&>(WindowOf(uni.Get())).edtID->Digits(), 2);
    auto any = OpenDocument("ANYDOCTYPE", R"(<R ID="-6"/>)");
    // The arbitrary type's card is reached through the universal type's form class, so it has to
    // be that class or one derived from it; otherwise the cast to a reference throws
    // std::bad_cast.
    EXPECT_EQ(dynamic_cast<execution::TUniDocTypeDocumentForm&>(WindowOf(any.Get())).edtID->Digits(), 13);
    auto supplier = OpenDocument("PLACEORDERMETHOD", R"(<R ID="-7"/>)");
    EXPECT_EQ(dynamic_cast<execution::TPlaceOrderMethodDocumentForm&>(WindowOf(supplier.Get())).NumberEdit->Digits(),
              20);
}

// ---- captions ------------------------------------------------------------------------

TEST_F(OneTableBooksTest, CardsAreCaptionedByTheirBooksNewRecordTest)
{
    struct Case {
        const char* RefName;
        const char* Record;
        const char* Caption;
    };
    // The books draw the line between new and stored differently. With ID 0 a notification type is
    // captioned as new, while a payment index group is captioned as being edited, with its name in
    // quotes. A shared rule for new records would break one of the two.
    const Case cases[] = {
        // Only an ID above 0 is a stored notification type.
        {"ANNOUNCEMENT_TYPE", R"(ID="0" DESCRIPTION="Тип")", "Новый тип уведомления"},
        {"ANNOUNCEMENT_TYPE", R"(ID="-4" DESCRIPTION="Тип")", "Новый тип уведомления"},
        {"ANNOUNCEMENT_TYPE", R"(ID="2" DESCRIPTION="Тип")", "Редактирование типа уведомления"},
        {"PAYINDEXGROUP", R"(ID="-4" CAPTION="Пошлины")", "Новая группа идентификаторов платежа"},
        {"PAYINDEXGROUP", R"(ID="0" CAPTION="Пошлины")", "Редактирование группы идентификаторов платежа \"Пошлины\""},
        {"UNIDOCTYPE", R"(ID="-4" NAME="Акт")", "Новый тип универсальных документов"},
        {"UNIDOCTYPE", R"(ID="5" NAME="Акт")", "Редактирование типа универсальных документов \"Акт\""},
        {"ANYDOCTYPE", R"(ID="-4" NAME="Акт")", "Новый тип произвольных документов КЕЛ"},
        {"ANYDOCTYPE", R"(ID="42" NAME="Акт")", "Редактирование типа произвольных документов КЕЛ \"Акт\""},
        {"OPERKIND", R"(ID="-4" CODE="07")", "Новый вид операции по ЛС"},
        {"OPERKIND", R"(ID="3" CODE="07")", "Вид операции по ЛС"},
        // The others keep their form's caption.
        {"DIRECTIONEXECFORM", R"(ID="-4")", "Форма исполнения расходных обязательств"},
        {"DIRECTIONHEAD", R"(ID="-4")", "Заглавия нормативно-правовых актов"},
        {"PERMISSIONNAME", R"(ID="2")", "Наименование полномочия"},
        {"PLACEORDERMETHOD", R"(ID="2")", "Способ определения поставщика/подрядчика/исполнителя"},
        {"INC_ADMIN_BUDGET_TUNE", R"(ID="-4")", "Настройка бюджета для репликации проводок"},
        {"BUDGMANDATEPLANREF", R"(ID="-4")", "Планирование ПОФ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.RefName) + " " + c.Record);
        // Wraps the row's attributes into a record, for example <R ID="-4" CODE="07"
        // VERSION="1"/>. VERSION is the same for new and stored records, so pairs such as OPERKIND
        // -4 and 3 differ in the ID alone.
        auto doc = OpenDocument(c.RefName, std::string("<R ") + c.Record + " VERSION=\"1\"/>");
        EXPECT_EQ(WindowOf(doc.Get()).Caption(), c.Caption);
        kernel->CloseAll();
    }
    // The operation kind's card in view mode keeps the edit caption.
    auto doc = OpenDocument("OPERKIND", R"(<R ID="3" VERSION="1" CODE="07"/>)");
    auto& card = dynamic_cast<execution::TOperKindForm&>(WindowOf(doc.Get()));
    card.SetCurMode(deskpack::cmView);
    EXPECT_EQ(card.Caption(), "Вид операции по ЛС");
}

// Covers the cards that put the focus in an edit on opening. The test presses and types nothing
// first, so the active control is the card's own choice.
TEST_F(OneTableBooksTest, CardsThatFocusTheirFirstEditDoSoWhenShown)
{
    struct Case {
        const char* RefName;
        const char* Edit;
    };
    const Case cases[] = {
        {"ANNOUNCEMENT_TYPE", "mDescription"},
        {"PAYINDEXGROUP", "mCaption"},
        {"DIRECTIONHEAD", "edtDescription"},
        {"PERMISSIONNAME", "edtDescription"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.RefName);
        auto doc = OpenDocument(c.RefName, R"(<R ID="2" VERSION="1"/>)");
        vcl::TCustomForm& card = WindowOf(doc.Get());
        EXPECT_EQ(card.ActiveControl(), &Find<vcl::TWinControl>(card, c.Edit));
        kernel->CloseAll();
    }
}

// ---- checks --------------------------------------------------------------------------

TEST_F(OneTableBooksTest, ACardThatFailsItsCheckTellsWhyFocusesTheControlAndSendsNothing)
{
    struct Case {
        const char* Name;
        const char* RefName;
        std::vector<std::pair<const char*, const char*>> Typed; // control, text
        const char* Message;
        const char* Focus; // "" when the check moves no focus
        bool KernelError;  // ENError (code -1), else a plain exception
        // Runs before the typing and is empty by default, so a row that needs only typed text can
        // leave it out. It sets what the rows don't type: a chosen budget or KES, or a code of -3.
        std::function<void(vcl::TCustomForm&)> Prepare = {};
    };
    const auto chooseBudget = [](vcl::TCustomForm& card) {
        dynamic_cast<execution::TIncAdminBudgetTuneDocumentForm&>(card).edtBudget->SetValue(rtl::Variant("12"),
                                                                                            "Бюджет");
    };
    // SetValue takes the key and the displayed text apart, here 221 shown as 2.2.1. With KES
    // filled in, the missing coefficient is what the check is left to report.
    const auto chooseKES = [](vcl::TCustomForm& card) {
        dynamic_cast<execution::TBudgMandatePlanRefDocumentForm&>(card).edtKES->SetValue(rtl::Variant("221"), "2.2.1");
    };
    // Most rows fill in the other required field so that one cause remains, as in the supplier
    // method that gets a code but no text. Blanks count as no text. For arbitrary types the code
    // 1234567890123 uses the full 13 digits, so the blank name is what gets refused.
    const Case cases[] = {
        {"notification without text", "ANNOUNCEMENT_TYPE", {{"mDescription", ""}}, "Введите описание", "", false},
        {"notification of blanks", "ANNOUNCEMENT_TYPE", {{"mDescription", "   "}}, "Введите описание", "", false},
        {"operation kind without code",
         "OPERKIND",
         {{"edtDescription", "Перевод"}},
         "Введите код вида операции",
         "edtCode",
         false},
        {"supplier method without code", "PLACEORDERMETHOD", {{"CaptionEdit", "Конкурс"}}, "Введите код", "", false},
        {"supplier method without text", "PLACEORDERMETHOD", {{"NumberEdit", "77"}}, "Введите описание", "", false},
        {"group without name", "PAYINDEXGROUP", {}, "Пустое наименование, повторите ввод !", "mCaption", true},
        {"group of blanks",
         "PAYINDEXGROUP",
         {{"mCaption", "    "}},
         "Пустое наименование, повторите ввод !",
         "mCaption",
         true},
        {"replication without budget",
         "INC_ADMIN_BUDGET_TUNE",
         {{"neDstBudget", "5"}},
         "Бюджет должен быть заполнен!",
         "",
         false},
        {"replication without remote key",
         "INC_ADMIN_BUDGET_TUNE",
         {},
         "Ключ удаленного бюджета должен быть заполнен!",
         "",
         false,
         chooseBudget},
        {"mandate without KES", "BUDGMANDATEPLANREF", {{"edtKoeff", "5"}}, "Необходимо указать КОСГУ!", "", false},
        {"mandate without coefficient",
         "BUDGMANDATEPLANREF",
         {},
         "Необходимо указать коэффициент!",
         "",
         false,
         chooseKES},
        {"universal type without code", "UNIDOCTYPE", {{"edtName", "Акт"}}, "Заполните код", "edtID", true},
        {"universal type of code 0",
         "UNIDOCTYPE",
         {{"edtID", "0"}, {"edtName", "Акт"}},
         "Код должен быть больше нуля",
         "edtID",
         true},
        {"universal type of code -3",
         "UNIDOCTYPE",
         {{"edtName", "Акт"}},
         "Код должен быть больше нуля",
         "edtID",
         true,
         [](vcl::TCustomForm& card) { dynamic_cast<execution::TUniDocTypeDocumentForm&>(card).edtID->SetText("-3"); }},
        {"universal type of blanks",
         "UNIDOCTYPE",
         {{"edtID", "5"}, {"edtName", "   "}},
         "Заполните наименование",
         "edtName",
         true},
        {"arbitrary type without code", "ANYDOCTYPE", {{"edtName", "Акт"}}, "Заполните код", "edtID", true},
        {"arbitrary type of blanks",
         "ANYDOCTYPE",
         {{"edtID", "1234567890123"}, {"edtName", " "}},
         "Заполните наименование",
         "edtName",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto& list = OpenList(c.RefName);
        // Counted before New, so the comparison at the end shows that the refused card left no row
        // behind.
        const int rows = list.cds->RecordCount();
        auto& card = NewCard(list);
        if (c.Prepare)
            c.Prepare(card);
        for (const auto& [control, text] : c.Typed)
            TypeInto(card, control, text);
        // Gives the focus a known start. The blank group types into mCaption and also expects the
        // focus there, so without this step the test could pass though the check had moved
        // nothing.
        vcl::user::Focus(*card.CancelButton);
        // Opening the list and the card may have sent requests; clearing here leaves only what
        // pressing OK causes.
        server.ClearRequests();

        // Has to come before the press, since the message appears during it. AllDone afterwards
        // confirms that the expected message was really met.
        ExpectMessage(c.Message);
        Press(card, "actOK");
        EXPECT_TRUE(user.AllDone());
        EXPECT_TRUE(card.Visible());
        if (*c.Focus) {
            EXPECT_EQ(card.ActiveControl(), &Find<vcl::TWinControl>(card, c.Focus));
        } else {
            EXPECT_EQ(card.ActiveControl(), card.CancelButton) << "the check moves no focus";
        }
        for (const auto& [control, text] : c.Typed) {
            // Input made only of blanks is left out of the comparison, while text such as "Акт"
            // must still stand in its edit after the refusal.
            if (std::string(text).find_first_not_of(' ') != std::string::npos) {
                EXPECT_EQ(Find<vcl::TCustomEdit>(card, control).Text(), text) << control << " keeps the input";
            }
        }
        // Calling front on an empty list is no risk here: googletest evaluates the streamed part
        // only when the expectation fails, and then there is at least one request.
        EXPECT_TRUE(Requests().empty()) << Requests().front();
        EXPECT_EQ(list.cds->RecordCount(), rows);

        // The kind of refusal, asked of the check itself.
        try {
            // The card is still open with the same refused input, so calling the check directly
            // must fail again. This shows the exception's type, which the message on screen
            // doesn't.
            card.Validate();
            ADD_FAILURE() << "the check passed";
        } catch (const nucpack::ENError& e) {
            // ENError is caught ahead of the general exception, so a kernel error can't end up in
            // the handler meant for plain ones.
            EXPECT_TRUE(c.KernelError) << "a kernel error where a plain one was due";
            EXPECT_EQ(e.Code(), nucpack::NERR_INPUT);
            EXPECT_EQ(std::string(e.what()), c.Message);
        } catch (const rtl::Exception& e) {
            EXPECT_FALSE(c.KernelError) << "a plain error where the kernel's was due";
            EXPECT_EQ(std::string(e.what()), c.Message);
        }
        kernel->CloseAll();
    }
}

// Some of these books also appear in the refusal test, such as OPERKIND and PAYINDEXGROUP; here
// they get input that their checks accept.
TEST_F(OneTableBooksTest, CardsWithoutChecksSaveWhatWasTyped)
{
    struct Case {
        const char* RefName;
        std::vector<std::pair<const char*, const char*>> Typed; // control, text = attribute
        // Kept apart from Typed because two cards trim the ends of their text: "  Сборы " is sent
        // as "Сборы". Blanks between words stay.
        std::vector<std::pair<const char*, const char*>> Sent;  // attribute, text
    };
    const Case cases[] = {
        {"DIRECTIONEXECFORM",
         {{"edtCode", "6"}, {"eDescription", "Иные формы"}},
         {{"CODE", "6"}, {"DESCRIPTION", "Иные формы"}}},
        {"DIRECTIONHEAD", {{"edtDescription", "О бюджетном процессе"}}, {{"DESCRIPTION", "О бюджетном процессе"}}},
        {"PERMISSIONNAME", {{"edtDescription", "Опека и попечительство"}}, {{"DESCRIPTION", "Опека и попечительство"}}},
        {"OPERKIND", {{"edtCode", "07"}, {"edtDescription", "Зачет"}}, {{"CODE", "07"}, {"DESCRIPTION", "Зачет"}}},
        {"ANNOUNCEMENT_TYPE",
         {{"mDescription", "  Уведомление о субсидиях  "}},
         {{"DESCRIPTION", "Уведомление о субсидиях"}}},
        {"PAYINDEXGROUP", {{"mCaption", "  Сборы "}}, {{"CAPTION", "Сборы"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.RefName);
        auto& list = OpenList(c.RefName);
        const int rows = list.cds->RecordCount();
        auto& card = NewCard(list);
        for (const auto& [control, text] : c.Typed)
            TypeInto(card, control, text);
        server.ClearRequests();
        Press(card, "OKButton");
        EXPECT_FALSE(card.Visible());
        const auto inserts = RequestsTo("REFERENCE", "insert");
        // Fatal, as the lines below index the first insert. A save that sent the record twice
        // fails here too.
        ASSERT_EQ(inserts.size(), 1u);
        EXPECT_EQ(testsupport::RequestAttr(inserts[0], "ref_name"), c.RefName);
        for (const auto& [attr, text] : c.Sent)
            EXPECT_EQ(testsupport::RecordAttr(inserts[0], attr), text) << attr;
        // The list opened before the save must show the new row without being reopened.
        EXPECT_EQ(list.cds->RecordCount(), rows + 1);
        // The ID is read from the hidden card, so this has to run before CloseAll. RefName also
        // serves as the book's name on the server.
        EXPECT_FALSE(Stored(c.RefName, card.ID()).empty());
        kernel->CloseAll();
    }
}

} // namespace
