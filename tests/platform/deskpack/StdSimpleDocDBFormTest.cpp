// Cards over a one-row store, required fields, detail containers, and the
// detail list frame with its sub-record cards.
#include "WindowTestSupport.h"

#include "platform/controls/QzDBCtrls.h"
#include "platform/deskpack/FrList.h"
#include "platform/deskpack/ReferenceEdit.h"
#include "platform/deskpack/StdDocForm.h"
#include "platform/deskpack/StdSimpleDocDBForm.h"
#include "platform/nucpack/NDateEdit.h"
#include "platform/nucpack/NError.h"
#include "platform/vcl/User.h"

#include <gtest/gtest.h>

namespace {

using namespace wintest;

// A card with a detail list: the record's lines live in strLines, shown by
// the frame frLines, whose New/Edit open the LINE book's cards.
class TOrderCard : public deskpack::TStdDocForm {
public:
    TOrderCard()
    {
        // The last argument makes NAME the required field of this card. The refusal message quotes
        // the display label set below, not the field name.
        str_Doc->AddField("ID", nucpack::ftLargeint);
        str_Doc->AddField("VERSION", nucpack::ftLargeint);
        str_Doc->AddField("NAME", nucpack::ftString, 100, true);
        str_Doc->AddField("DOCDATE", nucpack::ftDate);
        str_Doc->AddField("NOTE", nucpack::ftString, 255);
        cds_Doc_->FieldByName("NAME").SetDisplayLabel("Наименование");
        deDate = new nucpack::TNDBDateEdit(this);
        deDate->SetName("deDate");
        deDate->SetParent(this);
        deDate->SetDataSource(cds_Doc_);
        deDate->SetDataField("DOCDATE");

        strLines = new nucpack::TNDataStore(this);
        strLines->SetName("strLines");
        strLines->AddField("ID", nucpack::ftLargeint);
        strLines->AddField("CODE", nucpack::ftString, 10);
        strLines->AddField("AMOUNT", nucpack::ftString, 20);
        // CODE is the key, so a second line with a code already in the store raises the index
        // violation. The handler throws, which both stops the row and supplies the text the user
        // sees.
        strLines->SetKeyFields("CODE");
        strLines->OnIndexViolation = [](nucpack::TNDataStore&, const nucpack::TNIndex&, const nucpack::TNRow&,
                                        std::string&, bool&) {
            throw nucpack::ENError("Строка с такими значениями полей уже существует.", nucpack::NERR_INPUT);
        };
        frLines = new deskpack::Tfr_List(this);
        frLines->SetName("frLines");
        frLines->SetParent(this);
        // The frame's dataset works on the same store that the card reads and writes, so a line
        // added through the frame is in the next saved record without any copying.
        frLines->cds->SetDataStore(strLines);
    }
    void Init(const std::string& RefName, host::IClientObject* Obj) override
    {
        TStdDocForm::Init(RefName, Obj);
        // The frame gets the card's own object, which makes the line documents children of this
        // card's document.
        frLines->Init("LINE", Obj, "ID", "VERSION");
    }
    void XMLToForm(xml::Element& e) override
    {
        // The base reads the header fields first, then the lines replace whatever the store held,
        // and only then is the frame's dataset opened over them. A record without LINES leaves the
        // store empty.
        TStdDocForm::XMLToForm(e);
        ReadDetailFromXML(e, *strLines, "LINES");
        frLines->cds->Open();
    }
    void FormToXML(xml::Element& e) override
    {
        TStdDocForm::FormToXML(e);
        // The element may still carry the LINES container of the record that was read. Writing
        // replaces that container, so deleted or changed lines do not return beside the current
        // ones.
        WriteDetailToXML(e, *strLines, "LINES", "LINE");
    }
    // Applies to new records; a record opened for editing keeps the NOTE it came with.
    void SetDefaultValues() override { DocField("NOTE").SetAsString("по умолчанию"); }

    nucpack::TNDBDateEdit* deDate;
    nucpack::TNDataStore* strLines;
    deskpack::Tfr_List* frLines;
};

// The sub-record card of a line.
class TLineCard : public TOneFieldCard {
public:
    // The base creates the edit control, and edtCode is a second name for it. The initializer may
    // read Edit because the base is constructed before the members.
    TLineCard() : TOneFieldCard("edtCode", "CODE") {}
    vcl::TEdit* const edtCode = Edit;
};

class SimpleCardTest : public ::testing::Test, public TWindowTest {
protected:
    SimpleCardTest()
    {
        // The document under test is made directly, while the frame's line documents come from the
        // kernel. The document owns the card, and the raw pointer is good until Window is reset.
        doc = com::MakeComObject<TFakeDocument>();
        doc->Init(&Kernel, opener->AsObject(), "ORDER", "Insert", "");
        auto c = vcl::CreateForm<TOrderCard>();
        card = c.get();
        doc->Window = std::move(c);
        card->Init("ORDER", doc->AsObject());
        // Runs when the frame's New, Copy or Edit makes a document. The line card has to be
        // initialized and placed in Window here, since LineCard() looks for it there.
        Kernel.OnNewDocument = [](TFakeDocument& d) {
            auto line = vcl::CreateForm<TLineCard>();
            line->Init("LINE", d.AsObject());
            d.Window = std::move(line);
        };
    }
    // The card goes while doc, opener and the kernel are still alive, because members and bases
    // are destroyed only after this body has run.
    ~SimpleCardTest() override { doc->Window.reset(); }
    void Open(const std::string& xmlText)
    {
        // A failed result throws here, so a test never goes on with a record the card did not
        // accept.
        com::OleCheck(doc->SetRecordXML(xmlText));
        card->Show();
    }
    // Follows the latest document, so after another New it returns the new card. A test that needs
    // the earlier one must keep its pointer.
    TLineCard* LineCard() const { return dynamic_cast<TLineCard*>(Kernel.LastDocument->Window.get()); }
    std::vector<std::string> Codes() const
    {
        // Read from the store and not from the frame's dataset, so the tests see what would be
        // saved, in row order.
        std::vector<std::string> codes;
        for (int i = 0; i < card->strLines->GetRecordCount(); ++i)
            codes.push_back(card->strLines->GetAsString(i, "CODE"));
        return codes;
    }

    com::ComPtr<TFakeModule> opener = MakeModule("OPENER");
    com::ComPtr<TFakeDocument> doc;
    TOrderCard* card = nullptr;
};

TEST_F(SimpleCardTest, RecordGoesThroughTheOneRowStoreBothWays)
{
    // FOREIGN is no field of the card. It stands for attributes the card does not know and must
    // still send back unchanged.
    Open(R"(<ORDER ID="5" VERSION="2" NAME="Заказ" DOCDATE="14.09.2012" NOTE="старое" FOREIGN="x" DocAction="Edit">
        <LINES><LINE ID="1" CODE="A" AMOUNT="10.5"/><LINE ID="2" CODE="B" AMOUNT="3"/></LINES></ORDER>)");
    EXPECT_EQ(card->str_Doc->GetRecordCount(), 1);
    EXPECT_EQ(card->DocField("NAME").AsString(), "Заказ");
    EXPECT_EQ(card->deDate->Text(), "14.09.2012");
    EXPECT_EQ(Codes(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(card->DocField("NOTE").AsString(), "старое") << "defaults are for new records";

    // The user clears the note and changes the date.
    card->cds_Doc_->Edit();
    // Clearing needs the dataset in edit state, hence the Edit call just before it.
    card->DocField("NOTE").Clear();
    card->deDate->SetText("01.02.2024");
    // The answer is queued before the save that asks for it. It returns version 3, while the
    // request must carry version 2, the one that was read.
    Kernel.Answer("REFERENCE/update", R"(<RESULT ID="5" VERSION="3"/>)");
    ASSERT_TRUE(card->OKClick());
    xml::Element sent = Kernel.RequestsOf("REFERENCE/update").at(0).firstChild();
    EXPECT_EQ(sent.getAttribute("NAME"), "Заказ");
    EXPECT_EQ(sent.getAttribute("DOCDATE"), "01.02.2024");
    // An empty field is sent as no attribute at all. Since unknown attributes are carried over
    // from the old record, the old NOTE has to be removed explicitly and not merely left
    // unwritten.
    EXPECT_FALSE(sent.hasAttribute("NOTE")) << "a cleared field does not come back from the old record";
    EXPECT_EQ(sent.getAttribute("FOREIGN"), "x");
    EXPECT_EQ(sent.getAttribute("VERSION"), "2");
    const auto lines = sent.selectNodes("LINES/LINE");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].getAttribute("AMOUNT"), "3");
    EXPECT_EQ(sent.selectNodes("LINES").size(), 1u) << "the container is replaced, not repeated";
}

TEST_F(SimpleCardTest, NewRecordGetsDefaultsAndRequiredFieldsRefuseTheSave)
{
    // No NAME is given, so the record gets its default note and then fails the required check.
    Open(R"(<ORDER DocAction="Insert"/>)");
    EXPECT_EQ(card->DocField("NOTE").AsString(), "по умолчанию");
    EXPECT_TRUE(card->strLines->GetRecordCount() == 0) << "no container: no lines";
    User.ExpectExactMessage("Не заполнено обязательное поле \"Наименование\"");
    EXPECT_FALSE(card->OKClick());
    User.Verify();
    // The check runs before anything is sent, so a refusal costs no request and the card stays
    // open for correction.
    EXPECT_TRUE(Kernel.Requests.empty());
    EXPECT_TRUE(card->Visible());
}

TEST_F(SimpleCardTest, DetailContainerAbsentClearsTheTable)
{
    Open(R"(<ORDER ID="5" VERSION="1" NAME="З" DocAction="Edit"><LINES><LINE ID="1" CODE="A"/></LINES></ORDER>)");
    EXPECT_EQ(card->strLines->GetRecordCount(), 1);
    // The second record goes into the same card. If the store were not cleared, line A of record 5
    // would be shown, and later saved, under record 6.
    Open(R"(<ORDER ID="6" VERSION="1" NAME="З" DocAction="Edit"/>)");
    EXPECT_EQ(card->strLines->GetRecordCount(), 0);
}

TEST_F(SimpleCardTest, FrameAddsLinesThroughSubRecordCardsWithoutTheServer)
{
    Open(R"(<ORDER ID="5" VERSION="1" NAME="З" DocAction="Edit"><LINES><LINE ID="1" CODE="A"/></LINES></ORDER>)");
    // The action asks the kernel for a child document, the fixture's handler puts a line card into
    // it, and LineCard() picks that card up.
    vcl::user::Execute(*card->frLines->NewAction);
    ASSERT_EQ(Kernel.Created.size(), 1u);
    EXPECT_EQ(Kernel.Created[0].ObjName, "LINE");
    // The child name is built from the frame's name and the action. Edits add the row's ID, as in
    // "frLines_Edit_" followed by the number.
    EXPECT_EQ(Kernel.Created[0].ChildName, "frLines_Insert");
    EXPECT_EQ(Kernel.Created[0].Parent, doc->AsObject());
    TLineCard* line = LineCard();
    ASSERT_TRUE(line);
    EXPECT_FALSE(line->SaveToServer()) << "the frame switched the sub-record card's server save off";
    EXPECT_TRUE(line->GetIsNew());
    line->edtCode->SetText("C");
    ASSERT_TRUE(line->OKClick());
    // Saving the line card only merges its row into strLines; the lines travel to the server with
    // the whole order.
    EXPECT_TRUE(Kernel.Requests.empty());
    EXPECT_EQ(Codes(), (std::vector<std::string>{"A", "C"}));
    // An added line gets a negative ID, so it cannot collide with the positive IDs of loaded lines
    // such as 1.
    EXPECT_LT(card->strLines->GetValue(1, "ID").AsInt64(), 0);
    EXPECT_FALSE(line->Visible());
}

TEST_F(SimpleCardTest, NewLineCardThatAppliesAndThenSavesAddsOneLine)
{
    Open(R"(<ORDER ID="5" VERSION="1" NAME="З" DocAction="Edit"><LINES><LINE ID="1" CODE="A"/></LINES></ORDER>)");
    vcl::user::Execute(*card->frLines->NewAction);
    TLineCard* line = LineCard();
    ASSERT_TRUE(line);
    line->edtCode->SetText("C");
    // Apply stores the line but leaves the card open, so from here on the card must be tied to the
    // row it has just added.
    ASSERT_TRUE(line->ApplyClick());
    EXPECT_EQ(Codes(), (std::vector<std::string>{"A", "C"}));
    line->edtCode->SetText("D");
    // The second Apply has to change that same row from C to D. Treated as another insert, it
    // would leave A, C, D.
    ASSERT_TRUE(line->ApplyClick()) << "no duplicate of the line it added";
    ASSERT_TRUE(line->OKClick());
    EXPECT_EQ(Codes(), (std::vector<std::string>{"A", "D"}));
    // The row and the card share one ID, which shows that the card still stands for the line at
    // index 1.
    EXPECT_EQ(card->strLines->GetAsString(1, "ID"), std::to_string(line->ID()));

    // The next New is a line of its own.
    vcl::user::Execute(*card->frLines->NewAction);
    // LineCard() now means the second card; the pointer line above still names the first one.
    LineCard()->edtCode->SetText("E");
    ASSERT_TRUE(LineCard()->OKClick());
    EXPECT_EQ(Codes(), (std::vector<std::string>{"A", "D", "E"}));
}

TEST_F(SimpleCardTest, FrameEditsALineFoundAgainByRowID)
{
    Open(
        R"(<ORDER ID="5" VERSION="1" NAME="З" DocAction="Edit"><LINES><LINE ID="1" CODE="A"/><LINE ID="2" CODE="B"/></LINES></ORDER>)");
    // Edit works on the current row, so the cursor is moved to line B first. Its RowID is the
    // store's own handle and is separate from the ID attribute, which is 2 here.
    card->frLines->cds->Last();
    const std::int64_t rowId = card->frLines->cds->GetRowID();
    vcl::user::Execute(*card->frLines->EditAction);
    EXPECT_EQ(Kernel.Created.at(0).ChildName, "frLines_Edit_" + std::to_string(rowId));
    TLineCard* line = LineCard();
    EXPECT_EQ(line->edtCode->Text(), "B");
    EXPECT_EQ(line->ID(), 2);
    line->edtCode->SetText("BB");
    ASSERT_TRUE(line->OKClick());
    // The changed line keeps its place: the row is found by RowID and updated, not deleted and
    // appended.
    EXPECT_EQ(Codes(), (std::vector<std::string>{"A", "BB"}));
}

TEST_F(SimpleCardTest, LineGoneWhileItsCardWasOpenKeepsTheCardWithTheError)
{
    Open(
        R"(<ORDER ID="5" VERSION="1" NAME="З" DocAction="Edit"><LINES><LINE ID="1" CODE="A"/><LINE ID="2" CODE="B"/></LINES></ORDER>)");
    card->frLines->cds->Last();
    const std::int64_t rowId = card->frLines->cds->GetRowID();
    vcl::user::Execute(*card->frLines->EditAction);
    // Index 1 is line B, the one being edited. It is removed straight from the store, behind the
    // back of its open card.
    card->strLines->DeleteRow(1);
    TLineCard* line = LineCard();
    // The save looks the row up by the RowID remembered when the card opened. Finding none, it
    // reports that number and must not add the line again as a new one.
    User.ExpectExactMessage("Не найдена запись в провайдере данных с RowID = " + std::to_string(rowId));
    EXPECT_FALSE(line->OKClick());
    User.Verify();
    EXPECT_TRUE(line->Visible());
    EXPECT_EQ(Codes(), (std::vector<std::string>{"A"}));
}

TEST_F(SimpleCardTest, DuplicateLineIsRefusedWithTheBooksMessageAndItsCardStays)
{
    Open(R"(<ORDER ID="5" VERSION="1" NAME="З" DocAction="Edit"><LINES><LINE ID="1" CODE="A"/></LINES></ORDER>)");
    vcl::user::Execute(*card->frLines->NewAction);
    // Code A is already taken by the loaded line, so the merge reaches OnIndexViolation. Its
    // exception becomes the message, OKClick returns false and the store stays as it was.
    LineCard()->edtCode->SetText("A");
    User.ExpectExactMessage("Строка с такими значениями полей уже существует.");
    EXPECT_FALSE(LineCard()->OKClick());
    User.Verify();
    EXPECT_TRUE(LineCard()->Visible());
    EXPECT_EQ(Codes(), (std::vector<std::string>{"A"}));
}

TEST_F(SimpleCardTest, FrameCopyDeleteAndReadOnly)
{
    Open(
        R"(<ORDER ID="5" VERSION="1" NAME="З" DocAction="Edit"><LINES><LINE ID="1" CODE="A" AMOUNT="7"/></LINES></ORDER>)");
    // The handler changes the copy before its card opens. Without a new code the copy would keep A
    // and be refused by the key on saving.
    card->frLines->OnCopyRecord = [](xml::Element& e) { e.setAttribute("CODE", "A2"); };
    vcl::user::Execute(*card->frLines->NewCopyAction);
    xml::Element copied = xml::LoadXMLDocument(Kernel.LastDocument->Records.at(0)).documentElement();
    // A copy keeps the data, such as AMOUNT 7, but not the identity: it gets a negative ID and is
    // opened as an insert.
    EXPECT_LT(std::stoll(copied.getAttribute("ID")), 0);
    EXPECT_EQ(copied.getAttribute("AMOUNT"), "7");
    EXPECT_EQ(copied.getAttribute("DocAction"), "Insert");
    EXPECT_TRUE(LineCard()->IsCopy());
    ASSERT_TRUE(LineCard()->OKClick());
    EXPECT_EQ(Codes(), (std::vector<std::string>{"A", "A2"}));

    User.ExpectMessage("Удалить запись?", vcl::IDYES);
    // Two lines are in the store at this point, A and A2, so one confirmed deletion leaves one.
    vcl::user::Execute(*card->frLines->DeleteAction);
    User.Verify();
    EXPECT_EQ(card->strLines->GetRecordCount(), 1);

    card->SetCurMode(deskpack::cmView);
    // The frame follows the mode of its card. NewRecord then returns without making a document,
    // and the count stays at the one created for the copy.
    EXPECT_TRUE(card->frLines->GetReadOnly());
    card->frLines->NewRecord();
    EXPECT_EQ(Kernel.Created.size(), 1u);
    card->SetCurMode(deskpack::cmEdit);
    EXPECT_FALSE(card->frLines->GetReadOnly());
    // A separate switch from the card's mode: the card is back in edit mode, yet the frame must
    // still refuse a new line.
    card->frLines->SetEditEnabled(false);
    card->frLines->NewRecord();
    EXPECT_EQ(Kernel.Created.size(), 1u);
}

TEST_F(SimpleCardTest, FrameAsksItsCardBeforeALineIsStoredAndTellsItAfterADelete)
{
    Open(R"(<ORDER ID="5" VERSION="1" NAME="З" DocAction="Edit"><LINES><LINE ID="1" CODE="A"/></LINES></ORDER>)");
    std::vector<std::string> seen;
    int deletes = 0;
    // The card may change the line, or stop it silently.
    card->frLines->OnBeforeMerge = [&](xml::Element& Row) {
        // Recorded before the possible stop, so seen holds the refused X as well as the stored C.
        seen.push_back(Row.getAttribute("CODE"));
        if (Row.getAttribute("CODE") == "X")
            rtl::Abort();
        // The handler works on the row about to be merged, so the 9 set here is what ends up in
        // the store.
        Row.setAttribute("AMOUNT", "9");
    };
    card->frLines->OnRowsDeleted = [&](deskpack::Tfr_List*) { ++deletes; };
    vcl::user::Execute(*card->frLines->NewAction);
    LineCard()->edtCode->SetText("X");
    // Abort stops the merge without a message, which is why no message is expected here. The save
    // still has to report failure.
    EXPECT_FALSE(LineCard()->OKClick());
    EXPECT_TRUE(LineCard()->Visible()) << "a stopped line keeps its card open";
    LineCard()->edtCode->SetText("C");
    ASSERT_TRUE(LineCard()->OKClick());
    EXPECT_EQ(seen, (std::vector<std::string>{"X", "C"}));
    EXPECT_EQ(Codes(), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(card->strLines->GetAsString(1, "AMOUNT"), "9");

    // Answering No must leave both the row and the counter alone; OnRowsDeleted follows a deletion
    // that took place, not the question.
    User.ExpectMessage("Удалить запись?", vcl::IDNO);
    vcl::user::Execute(*card->frLines->DeleteAction);
    EXPECT_EQ(deletes, 0) << "nothing was deleted";
    User.ExpectMessage("Удалить запись?", vcl::IDYES);
    vcl::user::Execute(*card->frLines->DeleteAction);
    User.Verify();
    EXPECT_EQ(deletes, 1);
}

TEST_F(SimpleCardTest, ACardHandedItsRecordAsTextGetsEveryByte)
{
    Open(R"(<ORDER ID="5" VERSION="1" NAME="З" DocAction="Edit"/>)");
    // The double space and the space before the closing slash are deliberate. Parsing and writing
    // the text again would normalize them, so equality shows that the string was passed through as
    // it is.
    const std::string text = R"(<LINE DocAction="Insert"  CODE="A" />)";
    deskpack::OpenChildDocumentText(doc->AsObject(), "LINE", "Line", text);
    ASSERT_EQ(Kernel.Created.size(), 1u);
    EXPECT_EQ(Kernel.Created[0].ChildName, "Line");
    EXPECT_EQ(Kernel.LastDocument->Records.at(0), text);
    // The open child is given the next text, no second one is made.
    deskpack::OpenChildDocumentText(doc->AsObject(), "LINE", "Line", "<LINE CODE=\"B\"/>");
    EXPECT_EQ(Kernel.Created.size(), 1u);
    EXPECT_EQ(Kernel.LastDocument->Records.back(), "<LINE CODE=\"B\"/>");
}

// A card whose required organization is chosen with a data-aware reference
// edit, with the book's own wording of the required-field message.
class TPickerCard : public deskpack::TStdSimpleDocDBForm {
public:
    TPickerCard()
    {
        str_Doc->AddField("ID", nucpack::ftLargeint);
        str_Doc->AddField("NAME", nucpack::ftString, 100);
        // The length is 0 because a number needs none; the last argument makes the field required.
        str_Doc->AddField("ORG_ID", nucpack::ftLargeint, 0, true);
        cds_Doc_->FieldByName("ORG_ID").SetDisplayLabel("Организация");
        edtName = new vcl::TEdit(this);
        edtName->SetName("edtName");
        edtName->SetParent(this);
        refOrg = new deskpack::TDBReferenceEdit(this);
        refOrg->SetName("refOrg");
        refOrg->SetParent(this);
        refOrg->SetRefName("ORG");
        // The picker is bound to the required field itself. That binding is the link from an empty
        // ORG_ID to the control that should receive the focus.
        refOrg->SetDataSource(cds_Doc_);
        refOrg->SetDataField("ORG_ID");
    }
    std::string getRequiredMessage(nucpack::TNField* Field) override
    {
        // Only a prefix is added. The base still builds the sentence with the field's label, so
        // the full text is "Укажите: " followed by the usual message.
        return "Укажите: " + deskpack::TStdSimpleDocDBForm::getRequiredMessage(Field);
    }
    vcl::TEdit* edtName;
    deskpack::TDBReferenceEdit* refOrg;
};

class PickerCardTest : public ::testing::Test, public TWindowTest {};

TEST_F(PickerCardTest, EmptyRequiredPickerRefusesTheSaveWithTheFocusOnIt)
{
    com::ComPtr<TFakeModule> opener = MakeModule("OPENER");
    com::ComPtr<TFakeDocument> doc = com::MakeComObject<TFakeDocument>();
    doc->Init(&Kernel, opener->AsObject(), "PICK", "Insert", "");
    auto c = vcl::CreateForm<TPickerCard>();
    TPickerCard* card = c.get();
    doc->Window = std::move(c);
    card->Init("PICK", doc->AsObject());
    com::OleCheck(doc->SetRecordXML(R"(<PICK NAME="Договор" DocAction="Insert"/>)"));
    card->Show();
    // The focus is put on another control on purpose, so finding it on the picker later can only
    // be the work of the check.
    card->SetActiveControl(card->edtName);

    User.ExpectExactMessage("Укажите: Не заполнено обязательное поле \"Организация\"");
    EXPECT_FALSE(card->OKClick());
    User.Verify();
    EXPECT_EQ(card->ActiveControl(), card->refOrg) << "the check puts the focus on the picker";
    EXPECT_TRUE(Kernel.Requests.empty());
    EXPECT_TRUE(card->Visible());

    // Setting the key writes through to ORG_ID, so the same card now passes the check and sends
    // "12".
    card->refOrg->SetKeyValue(rtl::Variant(12));
    Kernel.Answer("REFERENCE/insert", R"(<RESULT ID="40" VERSION="1"/>)");
    ASSERT_TRUE(card->OKClick());
    EXPECT_EQ(Kernel.RequestsOf("REFERENCE/insert").at(0).firstChild().getAttribute("ORG_ID"), "12");
    // The window is released by hand while doc and opener still exist; this fixture has no
    // destructor to do it.
    doc->Window.reset();
}

// A card whose own reading refuses a record after the base has read it into
// the row: REFUSE="1" after its lines and its plain edit were read,
// REFUSE="view" after it switched the card to view mode. While reading it
// marks the card modified, as a book's change handler would.
class TRefusingCard : public deskpack::TStdDocForm {
public:
    TRefusingCard()
    {
        str_Doc->AddField("ID", nucpack::ftLargeint);
        str_Doc->AddField("VERSION", nucpack::ftLargeint);
        str_Doc->AddField("NAME", nucpack::ftString, 100);
        str_Doc->AddField("DOCDATE", nucpack::ftDate);
        edtName = new controls::TQzDBEdit(this);
        edtName->SetName("edtName");
        edtName->SetParent(this);
        edtName->SetDataSource(ds_Doc);
        edtName->SetDataField("NAME");
        deDate = new nucpack::TNDBDateEdit(this);
        deDate->SetName("deDate");
        deDate->SetParent(this);
        deDate->SetDataSource(cds_Doc_);
        deDate->SetDataField("DOCDATE");
        // A plain edit bound to no dataset. Restoring the row does not bring its text back, so a
        // refused record has to be undone in the controls too.
        edtNote = new vcl::TEdit(this);
        edtNote->SetName("edtNote");
        edtNote->SetParent(this);
        strLines = new nucpack::TNDataStore(this);
        strLines->SetName("strLines");
        strLines->AddField("CODE", nucpack::ftString, 10);
    }
    void XMLToForm(xml::Element& e) override
    {
        // The order matters for the tests: when the exception comes, the row, the modified flag,
        // the lines and the note have already been overwritten, and all of them must be put back.
        TStdDocForm::XMLToForm(e);
        SetIsModified(true);
        ReadDetailFromXML(e, *strLines, "LINES");
        edtNote->SetText(e.getAttribute("NOTE"));
        // "view" is also non-empty, so such a record first switches the mode and then falls into
        // the throw below.
        if (e.getAttribute("REFUSE") == "view")
            SetCurMode(deskpack::cmView);
        if (!e.getAttribute("REFUSE").empty())
            throw nucpack::ENError("Нет доступа к записи", nucpack::NERR_INPUT);
    }
    void FormToXML(xml::Element& e) override
    {
        TStdDocForm::FormToXML(e);
        WriteDetailToXML(e, *strLines, "LINES", "LINE");
        // The note is in no dataset field, so it has to be written by hand, just as it is read by
        // hand.
        e.setAttribute("NOTE", edtNote->Text());
    }

    controls::TQzDBEdit* edtName;
    nucpack::TNDBDateEdit* deDate;
    vcl::TEdit* edtNote;
    nucpack::TNDataStore* strLines;
};

class RefusedRecordTest : public ::testing::Test, public TWindowTest {
protected:
    RefusedRecordTest()
    {
        doc = com::MakeComObject<TFakeDocument>();
        doc->Init(&Kernel, opener->AsObject(), "ORDER", "Edit", "");
        auto c = vcl::CreateForm<TRefusingCard>();
        card = c.get();
        doc->Window = std::move(c);
        card->Init("ORDER", doc->AsObject());
    }
    // The card is dropped before doc and the kernel, which outlive this body.
    ~RefusedRecordTest() override { doc->Window.reset(); }
    std::string Lines() const
    {
        // Each code is followed by a semicolon: lines A and B give "A;B;", an empty store gives
        // "".
        std::string codes;
        for (int i = 0; i < card->strLines->GetRecordCount(); ++i)
            codes += card->strLines->GetAsString(i, "CODE") + ";";
        return codes;
    }

    com::ComPtr<TFakeModule> opener = MakeModule("OPENER");
    com::ComPtr<TFakeDocument> doc;
    TRefusingCard* card = nullptr;
};

constexpr const char* KOrder5 = R"(<ORDER ID="5" VERSION="2" NAME="Заказ" DOCDATE="14.09.2012" NOTE="примечание"
    DocAction="Edit"><LINES><LINE CODE="A"/><LINE CODE="B"/></LINES></ORDER>)";

TEST_F(RefusedRecordTest, ARecordRefusedAfterTheRowWasReadLeavesTheCardAsItWas)
{
    // The records fail at different depths. Two throw after the lines and the note were read, one
    // also after the mode change, and "32.13.2020" fails on conversion without any REFUSE.
    const struct {
        const char* Why;
        const char* Record;
    } cases[] = {
        {"the book refuses it", R"(<ORDER ID="6" VERSION="9" NAME="Чужой" DOCDATE="01.01.2020" NOTE="чужое"
            REFUSE="1" DocAction="Edit"><LINES><LINE CODE="X"/></LINES></ORDER>)"},
        {"the book refuses it in view mode", R"(<ORDER ID="6" VERSION="9" NAME="Чужой" NOTE="чужое" REFUSE="view"
            DocAction="Edit"><LINES><LINE CODE="X"/></LINES></ORDER>)"},
        {"its date does not convert", R"(<ORDER ID="6" VERSION="9" NAME="Чужой" DOCDATE="32.13.2020"
            DocAction="Edit"/>)"},
        {"it is a new record refused", R"(<ORDER NAME="Чужой" NOTE="чужое" REFUSE="1" DocAction="Insert"/>)"},
    };
    com::OleCheck(doc->SetRecordXML(KOrder5));
    card->Show();
    // Reading marks the card modified, so the flag is set to a known state first; otherwise a flag
    // left by a refused record could not be told from the first one.
    card->SetIsModified(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Why);
        // The book's exception reaches the caller as a failed result and does not leave
        // SetRecordXML. The same card goes through all the cases, so damage from one would show in
        // the next.
        EXPECT_TRUE(com::FAILED(doc->SetRecordXML(c.Record)));
        EXPECT_EQ(card->ID(), 5);
        EXPECT_EQ(card->Version(), 2);
        EXPECT_FALSE(card->IsModified());
        EXPECT_EQ(card->CurMode(), deskpack::cmEdit);
        ASSERT_EQ(card->str_Doc->GetRecordCount(), 1);
        EXPECT_EQ(card->str_Doc->GetAsString(0, "NAME"), "Заказ");
        EXPECT_EQ(card->DocField("NAME").AsString(), "Заказ");
        // The row must not be left in a half-finished edit or insert after the refusal.
        EXPECT_EQ(card->cds_Doc_->State(), nucpack::TDataSetState::dsBrowse);
        EXPECT_EQ(card->edtName->Text(), "Заказ");
        EXPECT_EQ(card->deDate->Text(), "14.09.2012");
        EXPECT_EQ(card->edtNote->Text(), "примечание");
        EXPECT_EQ(Lines(), "A;B;");
    }

    // What the card saves is its own record.
    Kernel.Answer("REFERENCE/update", R"(<RESULT ID="5" VERSION="3"/>)");
    // Saving is the final proof: a leftover ID 6 or version 9 would go out here and hit another
    // record.
    ASSERT_TRUE(card->ApplyClick());
    const xml::Element sent = Kernel.RequestsOf("REFERENCE/update").at(0).firstChild();
    EXPECT_EQ(sent.getAttribute("ID"), "5");
    EXPECT_EQ(sent.getAttribute("VERSION"), "2");
    EXPECT_EQ(sent.getAttribute("NAME"), "Заказ");
    EXPECT_EQ(sent.getAttribute("DOCDATE"), "14.09.2012");
    EXPECT_EQ(sent.getAttribute("NOTE"), "примечание");
    EXPECT_EQ(sent.selectNodes("LINES/LINE").size(), 2u);
}

TEST_F(RefusedRecordTest, TheUsersPendingInputSurvivesARefusedRecord)
{
    com::OleCheck(doc->SetRecordXML(KOrder5));
    card->Show();
    // Typing into the bound edit puts the dataset into edit state but does not post, so the new
    // name is in the edit buffer and the row still says "Заказ".
    card->edtName->SetText("Правка");
    card->edtNote->SetText("своё");
    card->SetIsModified(true);
    ASSERT_EQ(card->cds_Doc_->State(), nucpack::TDataSetState::dsEdit);

    EXPECT_TRUE(com::FAILED(
        doc->SetRecordXML(R"(<ORDER ID="6" VERSION="9" NAME="Чужой" NOTE="чужое" REFUSE="1" DocAction="Edit"/>)")));
    EXPECT_TRUE(card->IsModified());
    // Restoring must bring back the unfinished edit as well. Putting back only the stored row
    // would lose what the user typed.
    EXPECT_EQ(card->cds_Doc_->State(), nucpack::TDataSetState::dsEdit);
    EXPECT_EQ(card->edtName->Text(), "Правка");
    EXPECT_EQ(card->str_Doc->GetAsString(0, "NAME"), "Заказ") << "the edit is still pending";
    EXPECT_EQ(card->edtNote->Text(), "своё");

    Kernel.Answer("REFERENCE/update", R"(<RESULT ID="5" VERSION="3"/>)");
    // Apply posts the pending name and sends it under ID 5, the record the user was editing.
    ASSERT_TRUE(card->ApplyClick());
    const xml::Element sent = Kernel.RequestsOf("REFERENCE/update").at(0).firstChild();
    EXPECT_EQ(sent.getAttribute("ID"), "5");
    EXPECT_EQ(sent.getAttribute("NAME"), "Правка");
    EXPECT_EQ(sent.getAttribute("NOTE"), "своё");
}

TEST_F(RefusedRecordTest, ANewCardWhoseFirstRecordIsRefusedStaysEmpty)
{
    EXPECT_TRUE(com::FAILED(doc->SetRecordXML(
        R"(<ORDER ID="6" VERSION="9" NAME="Чужой" NOTE="чужое" REFUSE="1" DocAction="Edit"><LINES><LINE
            CODE="X"/></LINES></ORDER>)")));
    // -1 and 0 are what a card without a record reports, so nothing of record 6 has stayed behind.
    EXPECT_EQ(card->ID(), -1);
    EXPECT_EQ(card->Version(), 0);
    EXPECT_FALSE(card->IsModified());
    EXPECT_EQ(card->str_Doc->GetRecordCount(), 0);
    // The dataset has to be closed again and not merely empty, since it was not open before the
    // attempt.
    EXPECT_FALSE(card->cds_Doc_->Active());
    EXPECT_EQ(card->edtName->Text(), "");
    EXPECT_EQ(card->edtNote->Text(), "");
    EXPECT_EQ(Lines(), "");

    // The card reads the next record as any other.
    com::OleCheck(doc->SetRecordXML(KOrder5));
    // The failed first attempt must not block the next one: the card opens its dataset and fills
    // row, controls and lines as usual.
    EXPECT_EQ(card->ID(), 5);
    EXPECT_EQ(card->edtName->Text(), "Заказ");
    EXPECT_EQ(Lines(), "A;B;");
}

TEST_F(RefusedRecordTest, ARefusedPasteLeavesTheCardAsItWas)
{
    com::OleCheck(doc->SetRecordXML(KOrder5));
    card->SetIsModified(false);
    xml::Element copied =
        xml::LoadXMLDocument(
            R"(<ORDER ID="77" NAME="Чужой" NOTE="чужое" REFUSE="1"><LINES><LINE CODE="X"/></LINES></ORDER>)")
            .documentElement();
    // Paste is called directly, so here the exception itself arrives and not a failed result.
    EXPECT_THROW(card->Paste(copied), nucpack::ENError);
    // The pasting state has to be ended on the way out through the exception too, or the card
    // would take its next work for part of a paste.
    EXPECT_FALSE(card->IsPasting());
    EXPECT_FALSE(card->IsModified());
    EXPECT_EQ(card->ID(), 5);
    EXPECT_EQ(card->edtName->Text(), "Заказ");
    EXPECT_EQ(card->edtNote->Text(), "примечание");
    EXPECT_EQ(Lines(), "A;B;");
}

TEST(StdDocFormDetail, WriteAndReadDetailRoundTrip)
{
    auto store = vcl::MakeComponent<nucpack::TNDataStore>();
    store->AddField("ID", nucpack::ftLargeint);
    store->AddField("NAME", nucpack::ftString, 20);
    store->AddXMLRow(xml::LoadXMLDocument(R"(<R ID="1" NAME="а"/>)").documentElement());
    // NAME is left out on purpose, to follow a null through writing and reading.
    store->AddXMLRow(xml::LoadXMLDocument(R"(<R ID="2"/>)").documentElement());
    xml::Element rec = xml::LoadXMLDocument(R"(<DOC ID="9"><ITEMS><OLD/></ITEMS><OTHER/></DOC>)").documentElement();
    // The detail functions are static, so they work on a bare element and store with no card. The
    // old ITEMS content goes, while its neighbour OTHER is untouched.
    deskpack::TStdDocForm::WriteDetailToXML(rec, *store, "ITEMS", "ITEM");
    ASSERT_EQ(rec.selectNodes("ITEMS").size(), 1u);
    EXPECT_EQ(rec.selectNodes("ITEMS/OLD").size(), 0u);
    EXPECT_EQ(rec.selectNodes("ITEMS/ITEM").size(), 2u);
    EXPECT_EQ(rec.selectNodes("OTHER").size(), 1u);

    auto back = vcl::MakeComponent<nucpack::TNDataStore>();
    back->AddField("ID", nucpack::ftLargeint);
    back->AddField("NAME", nucpack::ftString, 20);
    deskpack::TStdDocForm::ReadDetailFromXML(rec, *back, "ITEMS");
    ASSERT_EQ(back->GetRecordCount(), 2);
    EXPECT_EQ(back->GetAsString(0, "NAME"), "а");
    // Row 1, field 1 is the NAME of the second record, both counted from 0. It comes back as null
    // and not as an empty string.
    EXPECT_TRUE(back->IsNull(1, 1));
    // A container that is not there counts as no lines, so the two rows read before are cleared
    // and not kept.
    deskpack::TStdDocForm::ReadDetailFromXML(rec, *back, "NOSUCH");
    EXPECT_EQ(back->GetRecordCount(), 0);
}

} // namespace
