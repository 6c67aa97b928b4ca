// The refinancing-rate book as a user works with it: the list from the
// module and from the reference object, the card's checks, saving, server
// refusals and captions; and the book pattern's child-object rules through
// the book's own objects.
#include "books/execution/RefinRateDocument_Form.h"
#include "books/execution/RefinRateList_Form.h"

#include "tests/support/BookSession.h"

#include "frame/ClassRegistry.h"
#include "platform/deskpack/StdCustomForm.h"
#include "platform/nucpack/NError.h"
#include "platform/nucpack/NucUtils.h"
#include "platform/product/ProductDM.h"
#include "platform/vcl/User.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using execution::Tfrm_RefinRateList;
using execution::TRefinRateDocumentForm;
using ::testing::HasSubstr;
using testsupport::Find;
using testsupport::Press;
using testsupport::TypeInto;
using testsupport::WindowOf;

// Shared steps for the book's tests. OpenList fills the module member, and NewCard and EditCard
// look up their cards as children of that module, so the list has to be opened first.
class RefinRateTest : public testsupport::TBookSession {
protected:
    // The module's list, shown.
    Tfrm_RefinRateList& OpenList(const std::string& params = {})
    {
        // Counted on the server rather than in the list, so comparing the list with it is a real
        // check that the rows arrived.
        kSampleRates = static_cast<int>(server.AppServer().RecordCount("REFINRATE"));
        EXPECT_GT(kSampleRates, 1) << "the sample data has no rates";
        module = OpenModule("REFINRATE", params);
        // A cast to a reference throws when the window is of another class, so a wrong form ends
        // the test here instead of giving a null pointer.
        return dynamic_cast<Tfrm_RefinRateList&>(WindowOf(module.Get()));
    }
    // New in the list: the card of the new record.
    TRefinRateDocumentForm& NewCard(Tfrm_RefinRateList& list)
    {
        // The new record's card is the module's child named "Insert", which is how it is found
        // once the action has run.
        Press(list, "NewAction");
        return dynamic_cast<TRefinRateDocumentForm&>(WindowOf(testsupport::Child(module.Get(), "Insert").Get()));
    }
    // Edit in the list on the row with this ID.
    TRefinRateDocumentForm& EditCard(Tfrm_RefinRateList& list, std::int64_t id)
    {
        // The edit action works on the list's current row, so the row has to be located first.
        EXPECT_TRUE(list.cds->Locate("ID", rtl::Variant(static_cast<long long>(id))));
        Press(list, "EditAction");
        // The child's name is derived from the ID, for example "Edit_7" for row 7, so each row's
        // card can be found separately.
        return dynamic_cast<TRefinRateDocumentForm&>(
            WindowOf(testsupport::Child(module.Get(), Tfrm_RefinRateList::EditChildName(id)).Get()));
    }

    // Types the card's three fields as a person would.
    static void TypeCard(TRefinRateDocumentForm& card, std::string_view date, std::string_view rate,
                         std::string_view description)
    {
        // TypeInto also leaves each field, so exit checks run here: a date that does not exist
        // throws before the rate is typed.
        TypeInto(card, "deDateId", date);
        TypeInto(card, "neRate", rate);
        TypeInto(card, "eDescription", description);
    }

    // Keeps the module object referenced for the whole test, and serves as the parent under which
    // the cards are looked up.
    com::ComPtr<host::IClientObject> module;
    // The rates of the sample data.
    int kSampleRates = 0;
};

// ---- the host's classes ------------------------------------------------------------

TEST_F(RefinRateTest, TheHostFindsTheBooksClassesByReferenceNameAndTheRegistryCreatesThem)
{
    struct Case {
        testsupport::TObjectKind Kind;
        const char* CoClass;
        const char* ObjectClass;
    };
    // One row for each kind of object the host can ask for. The class names are compared exactly,
    // so the spelling in each row matters.
    const Case cases[] = {
        {testsupport::TObjectKind::Module, "RefinRateModule", "TRefinRateModule"},
        {testsupport::TObjectKind::Reference, "RefinRateReference", "TRefinRateReference"},
        // The document's COM class is spelled differently from its object class.
        {testsupport::TObjectKind::Document, "RefinrateDocument", "TRefinRateDocument"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(testsupport::ReferenceNameOfClass(c.CoClass), "REFINRATE");
        // The book is asked for in mixed case here, while its reference name is in capitals.
        EXPECT_EQ(kernel->CoClassFor(c.Kind, "RefinRate"), c.CoClass);
        const frame::TCoClassInfo* info = frame::FindCoClassByName(c.CoClass);
        // Asserted because the next line reads through the pointer.
        ASSERT_NE(info, nullptr) << c.CoClass;
        EXPECT_STREQ(info->ObjectClassName, c.ObjectClass);
        EXPECT_NE(frame::FindObjectClass(c.ObjectClass), nullptr) << c.ObjectClass << " is not registered";
    }
    // An unknown book gives an empty class name rather than an error.
    EXPECT_EQ(kernel->CoClassFor(testsupport::TObjectKind::Document, "NOSUCHBOOK"), "");

    // By ProgID the host tells the object the reference name of its class.
    auto obj = OpenClass("Kadref.RefinRateModule", "A=1");
    std::string objName;
    ASSERT_EQ(obj->Get_ObjName(&objName), com::S_OK);
    EXPECT_EQ(objName, "REFINRATE");
    // The pointer form of the cast gives null both for a missing window and for one of another
    // class, so one check covers both.
    EXPECT_NE(dynamic_cast<Tfrm_RefinRateList*>(testsupport::FindWindowOf(obj.Get())), nullptr);
}

TEST_F(RefinRateTest, ModuleAndReferenceOpenTheSameListWithTheSelectionFlagOffAndOn)
{
    // The same parameter string goes to both objects, and each list must hand it back unchanged
    // through CallParams.
    const std::string params = "BUDGET_ID=12,MODE=1";
    auto mod = OpenModule("REFINRATE", params);
    auto& modList = dynamic_cast<Tfrm_RefinRateList&>(WindowOf(mod.Get()));

    auto ref = OpenReference("REFINRATE", params);
    // The reference object makes its window when it is first shown.
    ASSERT_EQ(ref->Show(), com::S_OK);
    auto& refList = dynamic_cast<Tfrm_RefinRateList&>(WindowOf(ref.Get()));

    // Module and reference each have a window of their own, although the checks at the end show
    // that they share one data store.
    EXPECT_NE(&modList, &refList);
    for (Tfrm_RefinRateList* list : {&modList, &refList}) {
        EXPECT_EQ(list->RefName(), "REFINRATE");
        EXPECT_EQ(list->CallParams(), params);
        EXPECT_TRUE(list->Visible());
        EXPECT_EQ(list->Caption(), "Ставка рефинансирования");
    }
    EXPECT_EQ(modList.GetObj(), mod.Get());
    // The smart pointer holds the reference interface, so it is converted to the base interface
    // before the two addresses are compared.
    EXPECT_EQ(refList.GetObj(), static_cast<host::IClientObject*>(ref.Get()));
    // Selection mode is what separates the two lists: it comes with the reference panel, which the
    // module's list hides.
    EXPECT_FALSE(modList.SelectMode());
    EXPECT_FALSE(modList.ReferencePanel->Visible());
    EXPECT_TRUE(refList.SelectMode());
    EXPECT_TRUE(refList.ReferencePanel->Visible());

    // Both are bound to the one shared store of the client data module.
    EXPECT_EQ(modList.cds->DataStore(), &product::ClientDM().RefinRates());
    EXPECT_EQ(refList.cds->DataStore(), &product::ClientDM().RefinRates());
}

TEST_F(RefinRateTest, TheReferenceHandsTheChosenRateBackThroughEventZero)
{
    auto ref = OpenReference("REFINRATE");
    auto recorder = com::MakeComObject<testsupport::TEventRecorder>();
    // The sink is attached before the choice is made, otherwise the event would go uncounted.
    ASSERT_EQ(ref->AddNotifySink(recorder.Get()), com::S_OK);
    ASSERT_EQ(ref->Show(), com::S_OK);
    auto& list = dynamic_cast<Tfrm_RefinRateList&>(WindowOf(ref.Get()));
    EXPECT_TRUE(list.SelectButton->Visible());

    ASSERT_TRUE(list.cds->Locate("ID", rtl::Variant(3LL)));
    Press(list, "SelectButton");
    // The choice is announced by the saved event, exactly once. The caller then reads the chosen
    // row from the reference object by field name.
    EXPECT_EQ(recorder->Count(host::EVENT_SAVED), 1);
    rtl::Variant id, rate;
    ASSERT_EQ(ref->Get_FieldValues("ID", &id), com::S_OK);
    ASSERT_EQ(ref->Get_FieldValues("RATE", &rate), com::S_OK);
    EXPECT_EQ(rtl::VarToStr(id), "3");
    // Compared as a number, so the check does not depend on how the rate is written as text.
    EXPECT_DOUBLE_EQ(rtl::VarToDoubleDef(rate, 0), 10.5);
    EXPECT_TRUE(RequestsTo("REFERENCE").empty()) << "choosing a row sends nothing";
}

TEST_F(RefinRateTest, TheReferenceCanBeShownModallyAndChosenFrom)
{
    auto ref = OpenReference("REFINRATE");
    // The answer is prepared before ShowModal, because that call does not return until the window
    // is closed. The handler plays the user: it picks row 3, presses the select button and ends
    // the dialog with mrOk.
    user.OnModal("frm_RefinRateList", [this](vcl::TCustomForm& form) {
        auto& list = dynamic_cast<Tfrm_RefinRateList&>(form);
        EXPECT_TRUE(list.Modal());
        EXPECT_TRUE(list.cds->Locate("ID", rtl::Variant(3LL)));
        Press(list, "SelectButton");
        return vcl::mrOk;
    });
    std::int32_t result = 0;
    ASSERT_EQ(ref->ShowModal(&result), com::S_OK) << "a list shown by its Init is shown again modally";
    rtl::Variant id;
    ASSERT_EQ(ref->Get_FieldValues("ID", &id), com::S_OK);
    // The chosen row can still be read after the modal window has ended.
    EXPECT_EQ(rtl::VarToStr(id), "3");
}

TEST_F(RefinRateTest, TheListShowsTheSampleRatesWithItsLabelsAndHiddenKeys)
{
    auto& list = OpenList();
    EXPECT_EQ(list.cds->RecordCount(), kSampleRates);
    const auto loads = RequestsTo("REFINRATE", "load");
    // Opening the list must ask the server for the rows once. The assertion also protects the
    // access to the first request below.
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(testsupport::RequestAttr(loads[0], "provider"), "REFINRATE");

    struct Column {
        const char* Field;
        const char* Label;
        bool Shown;
    };
    const Column columns[] = {
        {"ID", "Ключ", false},         {"VERSION", "Версия", false},      {"RATEDATE", "Дата", true},
        {"RATE", "Коэффициент", true}, {"DESCRIPTION", "Описание", true},
    };
    // The hidden ID and VERSION are still fields of the data set with labels of their own; they
    // are just not shown as columns.
    for (const Column& c : columns) {
        EXPECT_EQ(list.cds->FieldByName(c.Field).DisplayLabel(), c.Label);
        EXPECT_EQ(list.Grid->ColumnShown(list.Grid->ColumnByName(c.Field)), c.Shown) << c.Field;
    }
    // The same limit as the MaxLength of the card's description edit, so a text that fits the edit
    // also fits the field.
    EXPECT_EQ(list.cds->FieldByName("DESCRIPTION").Size(), 255);

    ASSERT_TRUE(list.cds->Locate("ID", rtl::Variant(1LL)));
    EXPECT_EQ(list.cdsRATEDATE->DisplayText(), "14.09.2012");
    EXPECT_DOUBLE_EQ(list.cdsRATE->AsFloat(), 8.25);
}

// A list that notes, each time it is asked for its store's parameters,
// whether the rows were already asked of the server.
class TProbeRateList : public Tfrm_RefinRateList {
public:
    // Keeps a reference to the test's server, which therefore has to outlive the form.
    TProbeRateList(testsupport::TScriptedServer& server) : FServer(server) {}
    // The inherited step runs first, then the number of loads so far is noted, and then the budget
    // is set. An entry of 0 means that the parameters were asked for before any rows were.
    void SetParamsDataStore() override
    {
        Tfrm_RefinRateList::SetParamsDataStore();
        LoadsBefore.push_back(FServer.RequestsTo("REFINRATE", "load").size());
        cds->DataStore()->GetParam("BUDGET_ID").SetAsString(Budget);
    }
    // One entry for each call, in call order. The first entry is the one that tells whether the
    // parameters came in time.
    std::vector<std::size_t> LoadsBefore;
    std::string Budget = "12";

private:
    testsupport::TScriptedServer& FServer;
};

TEST_F(RefinRateTest, TheStoreParametersAreSetBeforeTheRowsAreLoaded)
{
    module = OpenModule("REFINRATE");
    // The store is shared, and opening the module's list has already filled it. Closing it makes
    // the probe's list load the rows again, so the order of the steps can be seen.
    product::ClientDM().RefinRates().Close();
    // Drops the load made by the module's list, so the counts below belong to the probe alone.
    server.ClearRequests();

    auto probe = vcl::CreateForm<TProbeRateList>(server);
    probe->Init("REFINRATE", module.Get(), "", false);
    // Asserted first because front() on an empty vector is undefined.
    ASSERT_FALSE(probe->LoadsBefore.empty());
    EXPECT_EQ(probe->LoadsBefore.front(), 0u) << "the rows were loaded before the parameters were set";
    const auto loads = RequestsTo("REFINRATE", "load");
    ASSERT_EQ(loads.size(), 1u);
    // The budget set in the override has to appear in the load request itself, which shows that it
    // was in place when the request was built.
    EXPECT_THAT(loads[0], HasSubstr("NAME=\"BUDGET_ID\" VALUE=\"12\""));
    // The sample rates carry no budget, so the parameter leaves none.
    EXPECT_EQ(probe->cds->RecordCount(), 0);
}

// ---- the card ------------------------------------------------------------------------

TEST_F(RefinRateTest, TheCardIsLaidOutAsDesigned)
{
    // Created directly, without a record, so the checks see the form as designed. That is why the
    // caption is the general one and the rate shows "0".
    auto card = vcl::CreateForm<TRefinRateDocumentForm>();
    EXPECT_EQ(card->Caption(), "Ставка рефинансирования");
    EXPECT_EQ(card->neRate->Text(), "0");
    EXPECT_EQ(card->eDescription->MaxLength(), 255);
    struct Label {
        const char* Name;
        const char* Caption;
        vcl::TWinControl* Control;
    };
    const Label labels[] = {{"lblDate", "Дата:", card->deDateId},
                            {"lblRate", "Ставка:", card->neRate},
                            {"lblDescription", "Описание:", card->eDescription}};
    for (const Label& l : labels) {
        auto& label = Find<vcl::TLabel>(*card, l.Name);
        EXPECT_EQ(label.Caption(), l.Caption);
        // Each label must lead to the edit beside it, compared by address.
        EXPECT_EQ(label.FocusControl(), l.Control);
    }
    // Checks the class of the control as well as its name, since the date and number edits have
    // behaviour that a plain edit lacks.
    EXPECT_NE(dynamic_cast<nucpack::TNDateEdit*>(&Find<>(*card, "deDateId")), nullptr);
    EXPECT_NE(dynamic_cast<controls::TQzNumEdit*>(&Find<>(*card, "neRate")), nullptr);
}

TEST_F(RefinRateTest, NewOpensAnEmptyCardCaptionedAsNew)
{
    auto& list = OpenList();
    auto& card = NewCard(list);
    EXPECT_TRUE(card.Visible());
    EXPECT_EQ(card.Caption(), "Новая ставка рефинансирования");
    // A new record has a negative ID until the server has stored it.
    EXPECT_LT(card.ID(), 0);
    EXPECT_TRUE(card.GetIsNew());
    EXPECT_EQ(card.deDateId->Text(), "");
    EXPECT_EQ(card.eDescription->Text(), "");
}

TEST_F(RefinRateTest, ApplyOnANewRateStoresItAndCaptionsTheCardAsEdited)
{
    auto& list = OpenList();
    auto& card = NewCard(list);
    TypeCard(card, "01.06.2025", "20", "Ставка с июня");
    Press(card, "ApplyButton");
    EXPECT_TRUE(card.Visible());
    // The positive ID shows that the card took over the one given when the record was stored. From
    // here on it counts as an existing record, which also changes the caption.
    EXPECT_GT(card.ID(), 0);
    EXPECT_EQ(card.Caption(), "Редактирование ставки рефинансирования");
    EXPECT_EQ(server.AppServer().RecordCount("REFINRATE"), kSampleRates + 1);

    // Applied again, the stored rate is changed, not stored a second time.
    TypeInto(card, "neRate", "19");
    // Leaves just the second Apply in the log: one update and no insert.
    server.ClearRequests();
    Press(card, "ApplyButton");
    EXPECT_TRUE(RequestsTo("REFERENCE", "insert").empty());
    EXPECT_EQ(RequestsTo("REFERENCE", "update").size(), 1u);
    EXPECT_EQ(card.Caption(), "Редактирование ставки рефинансирования");
}

TEST_F(RefinRateTest, AnIncompleteCardRefusesToSaveAndKeepsTheInput)
{
    struct Case {
        const char* Date;
        const char* Rate;
        const char* Message;
        const char* Focus;
    };
    // The date is checked before the rate: with both empty, as in the second case, the message and
    // the focus are about the date.
    const Case cases[] = {
        {"", "7.5", "Заполните дату", "deDateId"},
        {"", "", "Заполните дату", "deDateId"},
        {"01.02.2025", "", "Укажите ставку", "neRate"},
    };
    auto& list = OpenList();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("date \"") + c.Date + "\" rate \"" + c.Rate + "\"");
        auto& card = NewCard(list);
        TypeCard(card, c.Date, c.Rate, "Проверка");
        // Puts the focus on a field that no case expects, so finding it on the date or the rate
        // proves that the refusal moved it.
        vcl::user::Focus(*card.eDescription);
        // Requests from opening the list and the card are dropped, so an empty log below means
        // that the refused save sent nothing.
        server.ClearRequests();

        // The expected message is announced before the key is pressed, and AllDone afterwards
        // confirms that it did appear.
        ExpectMessage(c.Message);
        Press(card, "actOK"); // Ctrl+Enter: the focus stays in the description
        EXPECT_TRUE(user.AllDone());
        EXPECT_TRUE(card.Visible());
        EXPECT_EQ(card.ActiveControl(), &Find<vcl::TWinControl>(card, c.Focus));
        EXPECT_EQ(card.deDateId->Text(), c.Date);
        EXPECT_EQ(card.neRate->GetAsString(), c.Rate);
        EXPECT_EQ(card.eDescription->Text(), "Проверка");
        EXPECT_TRUE(Requests().empty()) << Requests().front();
        EXPECT_EQ(list.cds->RecordCount(), kSampleRates);
        // Closes the card so that the next round begins with a new one from the same list.
        Press(card, "actCancel");
        EXPECT_FALSE(card.Visible());
    }
}

TEST_F(RefinRateTest, TypingLeavesTheFieldSoItsExitCheckRuns)
{
    auto& list = OpenList();
    auto& card = NewCard(list);
    // A short date is written out in full when the field is left.
    TypeInto(card, "deDateId", "1.6.2026");
    // The day and month get their leading zeros: "1.6.2026" becomes "01.06.2026".
    EXPECT_EQ(card.deDateId->Text(), "01.06.2026");
    EXPECT_NE(card.ActiveControl(), card.deDateId);
    // A date that does not exist is refused on leaving, and the focus stays.
    try {
        // The exit check throws through TypeInto, so the line after it is reached just when the
        // date was wrongly accepted.
        TypeInto(card, "deDateId", "31.02.2026");
        ADD_FAILURE() << "the field was left with a date that does not exist";
    } catch (const rtl::EConvertError& e) {
        EXPECT_STREQ(e.what(), "\"31.02.2026\" не является правильной датой");
    }
    EXPECT_EQ(card.ActiveControl(), card.deDateId);
    // The wrong text stays in the field, so the user can correct it instead of typing it again.
    EXPECT_EQ(card.deDateId->Text(), "31.02.2026");
}

TEST_F(RefinRateTest, ADateThatIsNoDateIsRefusedRatherThanSavedEmpty)
{
    auto& list = OpenList();
    auto& card = NewCard(list);
    // Set directly instead of typed, so the field's exit check does not run and the wrong date is
    // still there when OK is pressed. The save has to find it by itself.
    card.deDateId->SetText("31.02.2025");
    TypeInto(card, "neRate", "7");
    server.ClearRequests();
    ExpectMessage("31.02.2025");
    Press(card, "actOK");
    EXPECT_TRUE(card.Visible());
    EXPECT_EQ(card.ActiveControl(), card.deDateId);
    // Saving an empty date in place of the unreadable one would show up here as an insert.
    EXPECT_TRUE(RequestsTo("REFERENCE", "insert").empty());
}

TEST_F(RefinRateTest, AValidNewRateIsInsertedReportedAndShownInTheList)
{
    auto& list = OpenList();
    auto& card = NewCard(list);
    auto recorder = com::MakeComObject<testsupport::TEventRecorder>();
    auto child = testsupport::Child(module.Get(), "Insert");
    // The sink goes on the card's object, not on the module, and has to be there before OK sends
    // the event.
    ASSERT_EQ(child->AddNotifySink(recorder.Get()), com::S_OK);

    // Typed the way a person would, with a one-digit month and a decimal comma. The request below
    // must carry "15.03.2025" and "9.5".
    TypeCard(card, "15.3.2025", "9,5", "Решение Совета директоров");
    server.ClearRequests();
    Press(card, "OKButton");

    const auto inserts = RequestsTo("REFERENCE", "insert");
    ASSERT_EQ(inserts.size(), 1u);
    EXPECT_EQ(testsupport::RequestAttr(inserts[0], "ref_name"), "REFINRATE");
    EXPECT_EQ(testsupport::RecordAttr(inserts[0], "RATEDATE"), "15.03.2025");
    EXPECT_EQ(testsupport::RecordAttr(inserts[0], "RATE"), "9.5");
    EXPECT_EQ(testsupport::RecordAttr(inserts[0], "DESCRIPTION"), "Решение Совета директоров");
    // DocAction tells a card how to open its record; it must not travel to the server as part of
    // the data.
    EXPECT_THAT(inserts[0], ::testing::Not(HasSubstr("DocAction")));

    EXPECT_FALSE(card.Visible());
    EXPECT_EQ(recorder->Count(host::EVENT_SAVED), 1);
    // The negative ID of the new card has been replaced by the stored one, which is used below to
    // find the record on the server and in the list.
    EXPECT_GT(card.ID(), 0);

    // The server keeps it and the list shows it, current.
    auto stored = server.AppServer().FindRecord("REFINRATE", card.ID());
    // Asserted because the record is read through the optional on the next line.
    ASSERT_TRUE(stored.has_value());
    EXPECT_THAT(stored->Attrs, HasSubstr("RATE=\"9.5\""));
    EXPECT_EQ(list.cds->RecordCount(), kSampleRates + 1);
    // No Locate comes before this, so it also checks that the list has moved to the new row by
    // itself.
    EXPECT_EQ(list.cdsID->AsLargeInt(), card.ID());
    EXPECT_EQ(list.cdsRATEDATE->DisplayText(), "15.03.2025");
    EXPECT_EQ(list.cdsDESCRIPTION->AsString(), "Решение Совета директоров");
}

TEST_F(RefinRateTest, AServerRefusalKeepsTheCardAndItsInputAndNothingIsLost)
{
    auto& list = OpenList();
    auto& card = NewCard(list);
    TypeCard(card, "01.04.2025", "21", "Ключевая ставка");
    server.ClearRequests();

    // The failure is used up by one request: the first OK is refused and the second one goes
    // through.
    server.Fail("REFERENCE", "insert", "Нет связи с базой данных");
    ExpectMessage("Нет связи с базой данных");
    Press(card, "OKButton");
    EXPECT_TRUE(card.Visible());
    EXPECT_EQ(card.deDateId->Text(), "01.04.2025");
    EXPECT_EQ(card.neRate->GetAsString(), "21");
    EXPECT_EQ(card.eDescription->Text(), "Ключевая ставка");
    // The request did reach the server and was refused there, so neither the server's count nor
    // the list's may have grown.
    EXPECT_EQ(RequestsTo("REFERENCE", "insert").size(), 1u);
    EXPECT_EQ(server.AppServer().RecordCount("REFINRATE"), kSampleRates);
    EXPECT_EQ(list.cds->RecordCount(), kSampleRates);

    // Pressing OK again saves the same input once.
    Press(card, "OKButton");
    EXPECT_FALSE(card.Visible());
    // Two inserts were sent, the refused one and the repeated one, but just one record was added.
    EXPECT_EQ(RequestsTo("REFERENCE", "insert").size(), 2u);
    EXPECT_EQ(server.AppServer().RecordCount("REFINRATE"), kSampleRates + 1);
    EXPECT_EQ(list.cds->RecordCount(), kSampleRates + 1);
}

TEST_F(RefinRateTest, EditChangesTheStoredRateWithItsVersion)
{
    auto& list = OpenList();
    auto& card = EditCard(list, 5);
    EXPECT_EQ(card.Caption(), "Редактирование ставки рефинансирования");
    EXPECT_EQ(card.deDateId->Text(), "18.09.2017");
    EXPECT_EQ(card.neRate->GetAsString(), "8.5");
    EXPECT_EQ(card.eDescription->Text(), "Ключевая ставка Банка России, решение Совета директоров от 15.09.2017");

    TypeInto(card, "neRate", "8.75");
    server.ClearRequests();
    Press(card, "OKButton");
    const auto updates = RequestsTo("REFERENCE", "update");
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(testsupport::RecordAttr(updates[0], "ID"), "5");
    // The request carries the version the row was read with, 1, and the server raises it to 2 as
    // it stores the change.
    EXPECT_EQ(testsupport::RecordAttr(updates[0], "VERSION"), "1");
    EXPECT_EQ(testsupport::RecordAttr(updates[0], "RATE"), "8.75");
    EXPECT_EQ(server.AppServer().FindRecord("REFINRATE", 5)->Version, 2);
    // Finds the row again by its ID, so the check does not depend on which row is current after
    // the save.
    ASSERT_TRUE(list.cds->Locate("ID", rtl::Variant(5LL)));
    EXPECT_DOUBLE_EQ(list.cdsRATE->AsFloat(), 8.75);
    // An edit replaces the row in place, so the count stays as it was.
    EXPECT_EQ(list.cds->RecordCount(), kSampleRates);
}

TEST_F(RefinRateTest, OnlyANegativeIDIsANewRecord)
{
    struct Case {
        const char* ID;
        const char* Caption;
    };
    // Zero is the boundary: it counts as an existing record, and just the ID below it gets the
    // caption of a new one.
    const Case cases[] = {
        {"-7", "Новая ставка рефинансирования"},
        {"0", "Редактирование ставки рефинансирования"},
        {"3", "Редактирование ставки рефинансирования"},
    };
    for (const Case& c : cases) {
        // DocAction is "Edit" in all three records, so the caption can differ because of the ID
        // alone.
        const std::string record = std::string("<REFINRATE ID=\"") + c.ID +
                                   "\" VERSION=\"1\" RATEDATE=\"01.01.2020\" RATE=\"6.25\" "
                                   "DESCRIPTION=\"Указание\" DocAction=\"Edit\"/>";
        auto doc = OpenDocument("REFINRATE", record);
        auto& card = dynamic_cast<TRefinRateDocumentForm&>(WindowOf(doc.Get()));
        EXPECT_EQ(card.Caption(), c.Caption) << "ID " << c.ID;
        EXPECT_EQ(card.deDateId->Text(), "01.01.2020");
        EXPECT_EQ(card.neRate->GetAsString(), "6.25");
        EXPECT_EQ(card.eDescription->Text(), "Указание");
        // Closes this round's document before the next one opens; the card must not be used after
        // this.
        kernel->CloseAll();
    }
}

// ---- child objects (the pattern, through the book's objects) -----------------------

TEST_F(RefinRateTest, EditingTheSameRowTwiceReusesItsCard)
{
    auto& list = OpenList();
    auto& first = EditCard(list, 7);
    // Taken after the first card is open, so an unchanged number later means that the second Edit
    // created no object.
    const auto created = kernel->Creations().size();
    auto& second = EditCard(list, 7);
    // Same address, same form: the open card was found under its child name and brought back.
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(kernel->Creations().size(), created);
    EXPECT_EQ(kernel->Creations().back().ChildName, "Edit_7");
    // The card's parent is the module object, which is what makes the lookup by child name
    // possible.
    EXPECT_EQ(kernel->Creations().back().Parent, module.Get());

    // Another row gets a card of its own.
    auto& other = EditCard(list, 8);
    EXPECT_NE(&other, &first);
    EXPECT_EQ(kernel->Creations().size(), created + 1);
}

TEST_F(RefinRateTest, AChildThatCannotOpenItsRecordIsDetached)
{
    module = OpenModule("REFINRATE");
    xml::Document doc;
    xml::Element record = doc.appendChild(doc.createElement("REFINRATE"));
    record.setAttribute("ID", "4");
    record.setAttribute("RATE", "десять"); // the number edit refuses this text
    record.setAttribute("DocAction", "Edit");
    EXPECT_THROW(deskpack::OpenChildDocument(module.Get(), "REFINRATE", "Edit_4", record), std::exception);
    // The failed child must not stay registered. Since an existing child is reused by name, a
    // later edit of row 4 would otherwise find the broken one.
    EXPECT_EQ(testsupport::FindChild(module.Get(), "Edit_4"), nullptr);

    // An unknown book: nothing is created nor registered.
    EXPECT_THROW(deskpack::OpenChildDocument(module.Get(), "NOSUCHBOOK", "Insert", record), std::exception);
    EXPECT_EQ(testsupport::FindChild(module.Get(), "Insert"), nullptr);
}

TEST_F(RefinRateTest, AChildsAnswerForARowDeletedMeanwhileNamesTheRowID)
{
    // A card with rates as detail rows: the row whose card is open goes
    // before the card answers.
    nucpack::TNDataStore detail;
    // A small store built by hand stands in for the detail rows, with the fields the rate card
    // needs and two rows, IDs 1 and 2.
    detail.AddField("ID", nucpack::ftLargeint);
    detail.AddField("RATEDATE", nucpack::ftDateTime);
    detail.AddField("RATE", nucpack::ftFloat);
    for (const char* id : {"1", "2"}) {
        xml::Document d;
        xml::Element row = d.appendChild(d.createElement("ROW"));
        row.setAttribute("ID", id);
        row.setAttribute("RATE", "5");
        detail.AddXMLRow(row, false);
    }
    // Rows are numbered from zero, so this is the second row, the one with ID 2. The row ID
    // identifies the row in the store and is separate from its ID field.
    const std::int64_t rowId = detail.GetRowID(1);

    module = OpenModule("REFINRATE");
    // Given a store and a row, the record is filled from that row and marked for editing.
    xml::Element record = deskpack::MakeChildRecord("REFINRATE", &detail, rowId);
    EXPECT_EQ(record.getAttribute("DocAction"), "Edit");
    EXPECT_EQ(record.getAttribute("ID"), "2");
    // The child is named after the row ID, not after the ID field, so its answer can be matched to
    // the row it came from.
    auto child = deskpack::OpenChildDocument(module.Get(), "REFINRATE", "Edit_" + std::to_string(rowId), record);
    auto& card = dynamic_cast<TRefinRateDocumentForm&>(WindowOf(child.Get()));
    EXPECT_EQ(card.neRate->GetAsString(), "5");

    // Removes the row the open card was made from, while the test keeps its row ID.
    detail.DeleteRow(1);
    // Without a store the record starts without a source row, and the rate is added as the card's
    // answer.
    xml::Element answer = deskpack::MakeChildRecord("REFINRATE", nullptr, 0);
    answer.setAttribute("RATE", "6");
    try {
        // The merge looks for the row by its row ID. As that row is gone it must throw, with the
        // missing row ID in the message, and not write to the remaining row.
        deskpack::MergeChildRow(detail, answer, rowId);
        FAIL() << "the vanished row was not reported";
    } catch (const nucpack::ENError& e) {
        EXPECT_EQ(std::string(e.what()), "Не найдена запись в провайдере данных с RowID = " + std::to_string(rowId));
        // Reported as an input error, a code that callers can tell apart without reading the text.
        EXPECT_EQ(e.Code(), nucpack::NERR_INPUT);
    }
    // Just the first row is left: the refused answer was not added as a new row.
    EXPECT_EQ(detail.GetRecordCount(), 1);
}

} // namespace

namespace {

// Runs on a session whose book holds no rates, so it does not use the helpers above, which expect
// sample data.
class EmptyRefinRateTest : public testsupport::TEmptyBookSession {};

TEST_F(EmptyRefinRateTest, TheFirstRateOfAnEmptyBookAppearsInTheEmptyList)
{
    auto module = OpenModule("REFINRATE");
    auto& list = dynamic_cast<Tfrm_RefinRateList&>(WindowOf(module.Get()));
    EXPECT_EQ(list.cds->RecordCount(), 0);
    // Without a current row there is nothing to edit, so the action is disabled while New still
    // works.
    EXPECT_FALSE(list.EditAction->Enabled());

    Press(list, "NewAction");
    // The same lookup as for a filled book: the new card is the module's "Insert" child.
    auto& card = dynamic_cast<TRefinRateDocumentForm&>(WindowOf(testsupport::Child(module.Get(), "Insert").Get()));
    TypeInto(card, "deDateId", "01.12.2026");
    TypeInto(card, "neRate", "16");
    Press(card, "OKButton");
    EXPECT_FALSE(card.Visible());
    // Asserted because the next check reads the current row, which exists just when the list has
    // one.
    ASSERT_EQ(list.cds->RecordCount(), 1);
    // The ID in the list and the ID in the card must agree, so the row shown is the record that
    // was stored.
    EXPECT_EQ(list.cdsID->AsLargeInt(), card.ID());
    EXPECT_EQ(server.AppServer().RecordCount("REFINRATE"), 1);
}

} // namespace
