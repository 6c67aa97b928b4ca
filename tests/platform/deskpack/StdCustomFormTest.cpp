// Child objects of a window's object: creation through the host, reuse,
// detach on failure, the record a child card gets, and the merge of its row.
#include "WindowTestSupport.h"

#include "platform/nucpack/NDataStore.h"
#include "platform/nucpack/NError.h"

#include <gtest/gtest.h>

namespace {

using namespace wintest;

// Opens child objects through a fake host and moves rows between a data store and the records of
// child cards. For children, the opening functions look the name up in the module, create and
// attach an object if there is none, pass it a record or a selection and show it; the fakes log
// each step for the checks. For rows, MakeChildRecord turns a store row into the record a card
// edits, and MergeChildRow puts the edited record back. The two halves share no state: MergeTest
// needs no host.
class ChildObjectTest : public ::testing::Test, public TWindowTest {
protected:
    // Base classes are constructed before members, so what TWindowTest sets up exists by the time
    // the module is made.
    com::ComPtr<TFakeModule> module = MakeModule();
    xml::Element Record(const std::string& text) { return xml::LoadXMLDocument(text).documentElement(); }
};

TEST_F(ChildObjectTest, DocumentChildIsCreatedGivenItsRecordShownAndWatched)
{
    com::ComPtr<host::IDocument> doc = deskpack::OpenChildDocument(
        module->AsObject(), "GOODS", "GoodsRealNew_5;7", Record(R"(<GOODS ID="-1" DocAction="Insert"/>)"), "A=1");
    ASSERT_TRUE(doc);
    // ASSERT rather than EXPECT, because the next line indexes into the list.
    ASSERT_EQ(Kernel.Created.size(), 1u);
    const auto& c = Kernel.Created[0];
    EXPECT_EQ(c.Kind, "document");
    EXPECT_EQ(c.ObjName, "GOODS");
    EXPECT_EQ(c.ChildName, "GoodsRealNew_5;7");
    EXPECT_EQ(c.Params, "A=1");
    EXPECT_EQ(c.Parent, module->AsObject());
    TFakeDocument& d = *Kernel.LastDocument;
    ASSERT_EQ(d.Records.size(), 1u);
    EXPECT_EQ(Record(d.Records[0]).getAttribute("DocAction"), "Insert");
    EXPECT_EQ(d.ShowCount, 1);
    ASSERT_EQ(d.Sinks.size(), 1u);
    // The opener's object is registered as the child's event sink, and once only; a second entry
    // would deliver each event twice.
    EXPECT_EQ(d.Sinks[0], module->AsObject());
    EXPECT_TRUE(module->HasChild("goodsrealnew_5;7")) << "children are found without regard to case";
}

TEST_F(ChildObjectTest, SecondRequestUnderTheSameNameReusesTheChild)
{
    deskpack::OpenChildDocument(module->AsObject(), "GOODS", "Edit", Record(R"(<GOODS ID="1" DocAction="Edit"/>)"));
    // Holds its own reference, so the first child can still be examined after the second request.
    // That request differs in letter case alone and must not replace it.
    com::ComPtr<TFakeDocument> first = Kernel.LastDocument;
    deskpack::OpenChildDocument(module->AsObject(), "GOODS", "EDIT", Record(R"(<GOODS ID="2" DocAction="Edit"/>)"));
    EXPECT_EQ(Kernel.Created.size(), 1u);
    // The reused child receives the second record as well and is shown again, rather than merely
    // being returned.
    EXPECT_EQ(first->Records.size(), 2u);
    EXPECT_EQ(Record(first->Records[1]).getAttribute("ID"), "2");
    EXPECT_EQ(first->ShowCount, 2);
}

TEST_F(ChildObjectTest, FailureWhileOpeningDetachesTheChildAndPassesTheError)
{
    struct TCase {
        const char* What;
        std::function<void(TFakeDocument&)> Break;
        const char* Message;
    };
    // The two cases fail at different steps, taking the record and showing the window, and both
    // must end with the child detached.
    const TCase cases[] = {
        {"record refused", [](TFakeDocument& d) { d.FailSetRecord = true; }, "Запись не принята"},
        {"show failed", [](TFakeDocument& d) { d.FailShow = true; }, "Окно не показано"},
    };
    for (const TCase& tc : cases) {
        SCOPED_TRACE(tc.What);
        Kernel.OnNewDocument = tc.Break;
        try {
            deskpack::OpenChildDocument(module->AsObject(), "GOODS", "Insert", Record("<GOODS/>"));
            // ADD_FAILURE does not return, so the detach checks below and the remaining case still
            // run.
            ADD_FAILURE() << "no error";
        } catch (const rtl::Exception& e) {
            EXPECT_STREQ(e.what(), tc.Message);
        }
        EXPECT_FALSE(module->HasChild("Insert"));
        ASSERT_FALSE(module->SetChildCalls.empty());
        // HasChild would also be false for a child that had never been attached; the last recorded
        // call shows that the detach itself took place.
        EXPECT_EQ(module->SetChildCalls.back(), (std::pair<std::string, bool>{"Insert", false}));
    }
    // After a failure the next request creates a new child.
    Kernel.OnNewDocument = nullptr;
    deskpack::OpenChildDocument(module->AsObject(), "GOODS", "Insert", Record("<GOODS/>"));
    // Two failed attempts and this one: neither failed child was reused.
    EXPECT_EQ(Kernel.Created.size(), 3u);
    EXPECT_TRUE(module->HasChild("Insert"));
}

TEST_F(ChildObjectTest, CreationFailurePassesTheHostsMessage)
{
    Kernel.FailCreate = true;
    try {
        deskpack::OpenChildReference(module->AsObject(), "ORG", "OrgRef");
        FAIL() << "no error";
    } catch (const rtl::Exception& e) {
        // The message names the object, ORG, not the child name OrgRef.
        EXPECT_STREQ(e.what(), "Объект не создан: ORG");
    }
    EXPECT_FALSE(module->HasChild("OrgRef"));
}

TEST_F(ChildObjectTest, ChildOfAnotherKindUnderTheNameIsRefused)
{
    deskpack::OpenChildReference(module->AsObject(), "ORG", "Child");
    // The name leads to an existing reference, which cannot serve as a document. The call raises
    // an error instead of replacing the child.
    EXPECT_THROW(deskpack::OpenChildDocument(module->AsObject(), "ORG", "Child", Record("<ORG/>")),
                 rtl::EInvalidOperation);
}

TEST_F(ChildObjectTest, ReferenceChildIsAskedToPreselectBeforeItShows)
{
    deskpack::OpenChildReference(module->AsObject(), "ORG", "OrgRef", "MULTISELECT=1", "ID", rtl::Variant("3,7"));
    TFakeReference& r = *Kernel.LastReference;
    ASSERT_EQ(r.Selects.size(), 1u);
    // The value list goes to the child in one call and is not split at the comma.
    EXPECT_EQ(r.Selects[0], (std::pair<std::string, std::string>{"ID", "3,7"}));
    EXPECT_EQ(r.ShowCount, 1);
    // Without a value nothing is preselected.
    deskpack::OpenChildReference(module->AsObject(), "ORG", "OrgRef", "", "ID", rtl::Variant::Null());
    // Still one selection but two shows: the second call reuses the child, and a Null value skips
    // the selection alone.
    EXPECT_EQ(r.Selects.size(), 1u);
    EXPECT_EQ(r.ShowCount, 2);
}

TEST_F(ChildObjectTest, WindowWithoutObjectCannotOpenChildren)
{
    EXPECT_THROW(deskpack::OpenChildDocument(nullptr, "GOODS", "Insert", Record("<GOODS/>")), rtl::EInvalidOperation);
}

// ---- records for child cards and the merge of their rows

class MergeTest : public ::testing::Test {
protected:
    MergeTest()
    {
        store->AddField("ID", nucpack::ftLargeint);
        store->AddField("NAME", nucpack::ftString, 50);
        store->AddField("CODE", nucpack::ftString, 10);
        // The key is CODE, not ID, so rows with different IDs still collide if their codes are
        // equal.
        store->SetKeyFields("CODE");
        store->AddXMLRow(Row(R"(<ROW ID="1" NAME="Первая" CODE="A"/>)"));
        store->AddXMLRow(Row(R"(<ROW ID="2" NAME="Вторая" CODE="B"/>)"));
    }
    static xml::Element Row(const std::string& text) { return xml::LoadXMLDocument(text).documentElement(); }
    vcl::TOwnedPtr<nucpack::TNDataStore> store = vcl::MakeComponent<nucpack::TNDataStore>();
};

TEST_F(MergeTest, ChildRecordOfAnExistingRowCarriesTheRowAndEdit)
{
    // Rows are addressed in three ways here: GetRowID(1) turns the zero-based index 1 into the
    // store's own row ID, while the ID attribute is plain data, 2 for this row.
    xml::Element rec = deskpack::MakeChildRecord("LINE", store.get(), store->GetRowID(1));
    EXPECT_EQ(rec.nodeName(), "LINE");
    EXPECT_EQ(rec.getAttribute("ID"), "2");
    EXPECT_EQ(rec.getAttribute("NAME"), "Вторая");
    EXPECT_EQ(rec.getAttribute("DocAction"), "Edit");

    // Row ID 0 stands for no row and gives a record to insert. Its temporary ID is negative and
    // differs from call to call, so several unsaved lines can be told apart.
    xml::Element fresh = deskpack::MakeChildRecord("LINE", store.get(), 0);
    EXPECT_LT(std::stoll(fresh.getAttribute("ID")), 0);
    EXPECT_EQ(fresh.getAttribute("DocAction"), "Insert");
    xml::Element another = deskpack::MakeChildRecord("LINE", store.get(), 0);
    EXPECT_NE(fresh.getAttribute("ID"), another.getAttribute("ID"));
}

TEST_F(MergeTest, NewRowIsAppendedAndExistingRowOverwrittenByRowID)
{
    // Taken before the append; the row ID must still lead to the same row afterwards.
    const std::int64_t second = store->GetRowID(1);
    int index = deskpack::MergeChildRow(*store, Row(R"(<LINE ID="-5" NAME="Новая" CODE="C" DocAction="Insert"/>)"), 0);
    // The store began with two rows, so the appended one has index 2.
    EXPECT_EQ(index, 2);
    EXPECT_EQ(store->GetAsString(2, "NAME"), "Новая");
    index = deskpack::MergeChildRow(*store, Row(R"(<LINE ID="2" NAME="Изменена" CODE="B"/>)"), second);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(store->GetAsString(1, "NAME"), "Изменена");
    // Two rows plus one appended; the overwrite added none.
    EXPECT_EQ(store->GetRecordCount(), 3);
}

TEST_F(MergeTest, RowGoneMeanwhileRaisesTheErrorNamingItsRowID)
{
    const std::int64_t second = store->GetRowID(1);
    // From here on the saved row ID refers to a row that no longer exists.
    store->DeleteRow(1);
    struct TCase {
        std::string Message, Expected;
    };
    // The message is a template: %d is replaced by the missing row ID, both in the default text
    // and in one given by the caller.
    const TCase cases[] = {
        {deskpack::SRowIDNotFound, "Не найдена запись в провайдере данных с RowID = " + std::to_string(second)},
        {"Запись для продукции не найдена: %d", "Запись для продукции не найдена: " + std::to_string(second)},
    };
    for (const TCase& tc : cases) {
        try {
            deskpack::MergeChildRow(*store, Row(R"(<LINE ID="2" NAME="X" CODE="B"/>)"), second, tc.Message);
            ADD_FAILURE() << "no error";
        } catch (const nucpack::ENError& e) {
            EXPECT_EQ(e.what(), tc.Expected);
            EXPECT_EQ(e.Code(), nucpack::NERR_INPUT);
        }
    }
    EXPECT_EQ(store->GetRecordCount(), 1) << "nothing was added instead";
    EXPECT_THROW(deskpack::MakeChildRecord("LINE", store.get(), second), nucpack::ENError);
}

TEST_F(MergeTest, DuplicateUnderTheUniqueKeyIsRefusedWithTheBooksMessage)
{
    // The handler replaces the message text and leaves the flag as it was passed; the violation is
    // still raised.
    store->OnIndexViolation = [](nucpack::TNDataStore&, const nucpack::TNIndex&, const nucpack::TNRow&,
                                 std::string& message,
                                 bool&) { message = "Строка с такими параметрами уже существует в списке."; };
    try {
        // CODE "A" belongs to the first row already. The new ID -8 does not help, since ID is not
        // part of the key.
        deskpack::MergeChildRow(*store, Row(R"(<LINE ID="-8" NAME="Дубль" CODE="A"/>)"), 0);
        FAIL() << "no error";
    } catch (const nucpack::EIndexViolation& e) {
        EXPECT_STREQ(e.what(), "Строка с такими параметрами уже существует в списке.");
    }
    // The refused row is not left behind in the store.
    EXPECT_EQ(store->GetRecordCount(), 2);
}

TEST_F(ChildObjectTest, EventsReachTheOpenerThroughTheObject)
{
    com::ComPtr<TFakeModule> parent = MakeModule("PARENT");
    // With no parent set the event goes nowhere and raises no error.
    deskpack::DispatchObjectEvent(module->AsObject(), 0, rtl::Variant(1));
    EXPECT_TRUE(parent->Received.empty());
    module->Parent = parent->AsObject();
    // The parent sees this name as the sender.
    module->Name = "Child";
    deskpack::DispatchObjectEvent(module->AsObject(), 4, rtl::Variant("x"));
    ASSERT_EQ(parent->Received.size(), 1u);
    EXPECT_EQ(parent->Received[0].SenderName, "Child");
    EXPECT_EQ(parent->Received[0].Event, 4u);
    // A null object is accepted and ignored, unlike in OpenChildDocument, which raises an error
    // for it.
    deskpack::DispatchObjectEvent(nullptr, 0, rtl::Variant());
}

} // namespace
