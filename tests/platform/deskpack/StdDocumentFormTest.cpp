// The card cycle: open a record, check, write, send, report, close or stay.
#include "WindowTestSupport.h"

#include "platform/deskpack/StdDocumentForm.h"
#include "platform/nucpack/NError.h"
#include "platform/vcl/User.h"

#include <gtest/gtest.h>

namespace {

using namespace wintest;

// Drives a small card with one text box and one check box through its whole cycle against a fake
// host. CardTest::OpenCard has a module open a document object, whose window is the card; the
// record then comes in through XMLToForm. Saving runs Validate, FormToXML and the request in that
// order, takes over the ID and VERSION of the answer and reports to the module. The card logs its
// calls, and chosen attribute or text values make it refuse at a given step, so the tests can
// check that a refusal leaves record, input and mode as they were.
class TTestCard : public deskpack::TStdDocumentForm {
public:
    explicit TTestCard(vcl::TComponent* AOwner = nullptr) : TStdDocumentForm(AOwner)
    {
        // The card is the owner of both controls, so the pointers kept here need no delete.
        edtName = new vcl::TEdit(this);
        edtName->SetName("edtName");
        edtName->SetParent(this);
        chkActive = new vcl::TCheckBox(this);
        chkActive->SetName("chkActive");
        chkActive->SetParent(this);
        SetNewCaption("Новая запись");
        SetEditCaption("Редактирование записи");
        SetViewCaption("Просмотр записи");
    }
    vcl::TEdit* edtName;
    vcl::TCheckBox* chkActive;
    int ValidateCount = 0;
    std::vector<std::string> Calls;
    // IsCopy is noted at each read because a paste changes it just for the duration of the read;
    // afterwards the temporary value could not be observed.
    std::vector<bool> CopyFlagWhileReading;

    // Called for an opened record and for a pasted one; IsPasting tells the two apart. The call is
    // logged before a refusal can be thrown, so refused reads are counted too.
    void XMLToForm(xml::Element& e) override
    {
        TStdDocumentForm::XMLToForm(e);
        Calls.push_back(IsPasting() ? "paste" : "read");
        CopyFlagWhileReading.push_back(IsCopy());
        // This refusal comes before either control is touched, in contrast to REFUSE below, which
        // throws once both are filled.
        if (e.getAttribute("ACTIVE") == "x")
            throw rtl::EConvertError("Неверное значение атрибута ACTIVE: \"x\"");
        edtName->SetText(e.getAttribute("NAME"));
        chkActive->SetChecked(e.getAttribute("ACTIVE") == "1");
        // A refusal after the controls were filled (as an access check does).
        if (e.getAttribute("REFUSE") == "view")
            SetCurMode(deskpack::cmView);
        // Sets the modified flag before throwing, so that a card that failed to restore it would
        // be noticed.
        if (!e.getAttribute("REFUSE").empty()) {
            SetIsModified(true);
            throw nucpack::ENError("Нет доступа к записи", nucpack::NERR_INPUT);
        }
    }
    // Adds the two edited attributes to the element it is given. Attributes it does not know stay
    // untouched, which is how EXTRA reaches the server in a later test.
    void FormToXML(xml::Element& e) override
    {
        TStdDocumentForm::FormToXML(e);
        Calls.push_back("write");
        e.setAttribute("NAME", edtName->Text());
        e.setAttribute("ACTIVE", chkActive->Checked() ? "1" : "0");
    }
    void Validate() override
    {
        TStdDocumentForm::Validate();
        ++ValidateCount;
        Calls.push_back("validate");
        // Trimmed first, so a name made of blanks is refused like an empty one.
        if (rtl::Trim(edtName->Text()).empty()) {
            // Focus moves only if the box can take it; the refusal is thrown in either case.
            if (edtName->CanFocus())
                SetActiveControl(edtName);
            throw nucpack::ENError("Заполните наименование", nucpack::NERR_INPUT);
        }
        // Typing "abort" gives a way to stop the save with the exception that is not reported to
        // the user.
        if (edtName->Text() == "abort")
            throw rtl::EAbort("");
    }
};

class CardTest : public ::testing::Test, public TWindowTest {
protected:
    // A document object whose window is the card, opened by a module.
    void OpenCard(const std::string& record)
    {
        module = MakeModule();
        // Runs while OpenChildDocument creates the object, so it must be installed before that
        // call. The window has to exist by then, because the record is passed to it next.
        Kernel.OnNewDocument = [this](TFakeDocument& d) {
            auto c = vcl::CreateForm<TTestCard>();
            c->Init("BOOK", d.AsObject());
            // Taken before the move: the document object then owns the window, and card stays a
            // plain pointer to it.
            card = c.get();
            d.Window = std::move(c);
        };
        // "Edit_5" is the child's name whatever ID the record has; events arrive under it as
        // SenderName.
        com::ComPtr<host::IDocument> doc = deskpack::OpenChildDocument(module->AsObject(), "BOOK", "Edit_5",
                                                                       xml::LoadXMLDocument(record).documentElement());
        docObj = Kernel.LastDocument;
        // A failed ASSERT leaves this helper alone, not the test that called it.
        ASSERT_TRUE(card);
    }
    // Returns a copy, so each call shows the events received up to that moment.
    std::vector<TReceivedEvent> ModuleEvents() const { return module->Received; }

    com::ComPtr<TFakeModule> module;
    com::ComPtr<TFakeDocument> docObj;
    TTestCard* card = nullptr;
};

TEST_F(CardTest, OpenReadsTheRecordAndCaptionsByMode)
{
    OpenCard(R"(<BOOK ID="5" VERSION="3" NAME="Первая" ACTIVE="1" DocAction="Edit"/>)");
    EXPECT_EQ(card->edtName->Text(), "Первая");
    EXPECT_TRUE(card->chkActive->Checked());
    EXPECT_EQ(card->ID(), 5);
    EXPECT_EQ(card->Version(), 3);
    EXPECT_FALSE(card->GetIsNew());
    EXPECT_TRUE(card->Visible());
    EXPECT_EQ(card->Caption(), "Редактирование записи");
    EXPECT_EQ(docObj->Sinks.size(), 1u);

    // The same card takes a second record: ID, caption and text are replaced, and the absent NAME
    // empties the box instead of leaving the old text.
    card->SetRecordXML(R"(<BOOK DocAction="Insert"/>)");
    EXPECT_LT(card->ID(), 0) << "a new record without an ID gets a fresh negative one";
    EXPECT_TRUE(card->GetIsNew());
    EXPECT_EQ(card->Caption(), "Новая запись");
    EXPECT_EQ(card->edtName->Text(), "");

    card->SetCurMode(deskpack::cmView);
    EXPECT_EQ(card->Caption(), "Просмотр записи");
}

TEST_F(CardTest, ValidateRefusalKeepsTheCardAndItsInputAndSendsNothing)
{
    OpenCard(R"(<BOOK ID="-4" NAME="" DocAction="Insert"/>)");
    card->chkActive->SetChecked(true);
    // The answer to the message box has to be arranged before the click that raises it.
    User.ExpectExactMessage("Заполните наименование", vcl::IDOK);
    EXPECT_FALSE(card->OKClick());
    User.Verify();
    ASSERT_EQ(User.Messages().size(), 1u);
    EXPECT_EQ(User.Messages()[0].Flags, 0x10u);
    EXPECT_TRUE(card->Visible());
    EXPECT_TRUE(card->chkActive->Checked());
    EXPECT_EQ(card->ActiveControl(), card->edtName);
    EXPECT_TRUE(Kernel.Requests.empty());
    EXPECT_TRUE(ModuleEvents().empty());
    EXPECT_EQ(card->Calls.back(), "validate") << "FormToXML does not run after a refusal";
}

TEST_F(CardTest, AbortIsSilentAndKeepsTheCard)
{
    // The record's own name is "abort", so Validate throws EAbort with no typing needed.
    OpenCard(R"(<BOOK ID="5" VERSION="1" NAME="abort" DocAction="Edit"/>)");
    EXPECT_FALSE(card->OKClick());
    EXPECT_TRUE(User.Messages().empty());
    EXPECT_TRUE(card->Visible());
    EXPECT_TRUE(Kernel.Requests.empty());
}

TEST_F(CardTest, ServerErrorIsShownAndKeepsTheCardWithItsInput)
{
    OpenCard(R"(<BOOK ID="5" VERSION="1" NAME="Старое" DocAction="Edit"/>)");
    Kernel.Refuse("REFERENCE/update", "Запись была изменена другим пользователем. Обновите данные.");
    card->edtName->SetText("Новое");
    User.ExpectMessage("Запись была изменена другим пользователем", vcl::IDOK);
    EXPECT_FALSE(card->OKClick());
    User.Verify();
    EXPECT_TRUE(card->Visible());
    EXPECT_EQ(card->edtName->Text(), "Новое");
    // No answer with a new version came, so the card still holds the one it opened with.
    EXPECT_EQ(card->Version(), 1);
    EXPECT_TRUE(ModuleEvents().empty());
    // The record the card holds is still the one it opened.
    EXPECT_EQ(xml::LoadXMLDocument(card->GetRecordXML()).documentElement().getAttribute("NAME"), "Старое");
}

TEST_F(CardTest, OkOnNewRecordInsertsReportsAndCloses)
{
    OpenCard(R"(<BOOK ID="-9" NAME="" EXTRA="x" DocAction="Insert"/>)");
    // 10000000001 does not fit into 32 bits, so an ID cut short on the way would be noticed below.
    Kernel.Answer("REFERENCE/insert", R"(<RESULT ID="10000000001" VERSION="1"/>)");
    card->edtName->SetText("Ставка");
    EXPECT_TRUE(card->OKClick());

    auto inserts = Kernel.RequestsOf("REFERENCE/insert");
    ASSERT_EQ(inserts.size(), 1u);
    EXPECT_EQ(inserts[0].getAttribute("ref_name"), "BOOK");
    // The request element carries ref_name, and the record travels as its child.
    xml::Element sent = inserts[0].firstChild();
    EXPECT_EQ(sent.nodeName(), "BOOK");
    EXPECT_EQ(sent.getAttribute("ID"), "-9");
    EXPECT_EQ(sent.getAttribute("NAME"), "Ставка");
    EXPECT_EQ(sent.getAttribute("EXTRA"), "x") << "attributes the card does not edit travel on";
    EXPECT_FALSE(sent.hasAttribute("DocAction")) << "the card's own attribute is not sent";

    EXPECT_FALSE(card->Visible());
    EXPECT_EQ(card->ID(), 10000000001);
    EXPECT_FALSE(card->GetIsNew());
    ASSERT_EQ(ModuleEvents().size(), 1u);
    EXPECT_EQ(ModuleEvents()[0].Event, 0u);
    EXPECT_EQ(ModuleEvents()[0].SenderName, "Edit_5");
    // The record the card gives out combines both sources: ID and VERSION from the answer, NAME
    // from the controls.
    xml::Element saved = xml::LoadXMLDocument(card->GetRecordXML()).documentElement();
    EXPECT_EQ(saved.getAttribute("ID"), "10000000001");
    EXPECT_EQ(saved.getAttribute("VERSION"), "1");
    EXPECT_EQ(saved.getAttribute("NAME"), "Ставка");
    // Validate, then FormToXML, then the request.
    std::vector<std::string> order(card->Calls.end() - 2, card->Calls.end());
    EXPECT_EQ(order, (std::vector<std::string>{"validate", "write"}));
}

TEST_F(CardTest, ApplyKeepsTheCardOpenAndUpdatesWithTheNewVersion)
{
    OpenCard(R"(<BOOK ID="5" VERSION="3" NAME="А" DocAction="Edit"/>)");
    int version = 3;
    // Plays a server with version counting: it expects the version it last gave out, then answers
    // with the next. Two applies go 3 to 4 to 5, and a card that kept sending 3 would fail at the
    // second.
    Kernel.Answers["REFERENCE/update"] = [&](const xml::Element& r) {
        EXPECT_EQ(r.firstChild().getAttribute("VERSION"), std::to_string(version));
        ++version;
        return "<RESULT ID=\"5\" VERSION=\"" + std::to_string(version) + "\"/>";
    };
    card->edtName->SetText("Б");
    EXPECT_TRUE(card->ApplyClick());
    EXPECT_TRUE(card->Visible());
    EXPECT_EQ(card->Version(), 4);
    card->edtName->SetText("В");
    EXPECT_TRUE(card->ApplyClick());
    EXPECT_EQ(card->Version(), 5);
    EXPECT_EQ(Kernel.RequestsOf("REFERENCE/update").size(), 2u);
    // One event for each successful apply, although the card did not close.
    EXPECT_EQ(ModuleEvents().size(), 2u);
}

TEST_F(CardTest, InsertThenApplyAgainUpdatesTheInsertedRecord)
{
    // The record has no ID; the first apply swaps the temporary one for 77, and that decides that
    // the second is an update.
    OpenCard(R"(<BOOK DocAction="Insert" NAME="Н"/>)");
    Kernel.Answer("REFERENCE/insert", R"(<RESULT ID="77" VERSION="1"/>)");
    Kernel.Answer("REFERENCE/update", R"(<RESULT ID="77" VERSION="2"/>)");
    EXPECT_TRUE(card->ApplyClick());
    EXPECT_TRUE(card->ApplyClick());
    ASSERT_EQ(Kernel.RequestsOf("REFERENCE/insert").size(), 1u);
    auto updates = Kernel.RequestsOf("REFERENCE/update");
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0].firstChild().getAttribute("ID"), "77");
    // The version sent is the 1 from the insert's answer; the 2 comes back later, with the
    // update's own answer.
    EXPECT_EQ(updates[0].firstChild().getAttribute("VERSION"), "1");
}

TEST_F(CardTest, ApplyOfANewRecordCaptionsItAsEditedOnceItHasItsStoredID)
{
    OpenCard(R"(<BOOK DocAction="Insert" NAME="Н"/>)");
    ASSERT_EQ(card->Caption(), "Новая запись");

    // A refused save leaves the record new, and so its caption.
    card->edtName->SetText("");
    User.ExpectExactMessage("Заполните наименование", vcl::IDOK);
    EXPECT_FALSE(card->ApplyClick());
    EXPECT_EQ(card->Caption(), "Новая запись");
    // The second refusal comes from the server, after validation has passed, so both places where
    // a save can stop are covered.
    Kernel.Refuse("REFERENCE/insert", "Сервер недоступен");
    card->edtName->SetText("Н");
    User.ExpectMessage("Сервер недоступен", vcl::IDOK);
    EXPECT_FALSE(card->ApplyClick());
    User.Verify();
    EXPECT_TRUE(card->GetIsNew());
    EXPECT_EQ(card->Caption(), "Новая запись");

    // Replaces the refusal set for the same request, so the third attempt goes through.
    Kernel.Answer("REFERENCE/insert", R"(<RESULT ID="77" VERSION="1"/>)");
    EXPECT_TRUE(card->ApplyClick());
    EXPECT_EQ(card->ID(), 77);
    EXPECT_EQ(card->Caption(), "Редактирование записи");
}

TEST_F(CardTest, ViewModeDisablesInputAndSaving)
{
    OpenCard(R"(<BOOK ID="5" VERSION="1" NAME="А" DocAction="Edit"/>)");
    card->SetCurMode(deskpack::cmView);
    // The two kinds of control are locked differently: the text box turns read-only and stays
    // enabled, while the check box is disabled.
    EXPECT_TRUE(card->edtName->ReadOnly());
    EXPECT_FALSE(card->chkActive->Enabled());
    EXPECT_FALSE(card->actOK->Enabled());
    EXPECT_FALSE(card->actApply->Enabled());
    EXPECT_TRUE(card->CancelButton->Enabled());
    // Called directly, past the disabled action; the save must be refused here as well.
    EXPECT_FALSE(card->OKClick());
    EXPECT_TRUE(Kernel.Requests.empty());

    card->SetCurMode(deskpack::cmEdit);
    EXPECT_FALSE(card->edtName->ReadOnly());
    EXPECT_TRUE(card->chkActive->Enabled());
    EXPECT_TRUE(card->actOK->Enabled());
}

TEST_F(CardTest, ViewModeGivesBackOnlyWhatItChanged)
{
    OpenCard(R"(<BOOK ID="5" VERSION="1" NAME="А" DocAction="Edit"/>)");
    card->edtName->SetReadOnly(true); // the book's own choice
    card->SetCurMode(deskpack::cmView);
    card->SetCurMode(deskpack::cmEdit);
    // The box was read-only before view mode began and has to stay so. A card that simply unlocked
    // everything on the way back would fail here.
    EXPECT_TRUE(card->edtName->ReadOnly());
    EXPECT_TRUE(card->chkActive->Enabled());
}

TEST_F(CardTest, SubRecordCardHandsItsRecordBackWithoutTheServer)
{
    OpenCard(R"(<BOOK ID="-3" DocAction="Insert"/>)");
    // For a line that is part of a larger record: OK still reports to the opener, which can fetch
    // the record from the card.
    card->SetSaveToServer(false);
    card->edtName->SetText("Строка");
    EXPECT_TRUE(card->OKClick());
    EXPECT_TRUE(Kernel.Requests.empty());
    EXPECT_EQ(ModuleEvents().size(), 1u);
    xml::Element rec = xml::LoadXMLDocument(card->GetRecordXML()).documentElement();
    // No server gave it an ID, so the temporary -3 stays.
    EXPECT_EQ(rec.getAttribute("ID"), "-3");
    EXPECT_EQ(rec.getAttribute("NAME"), "Строка");
}

TEST_F(CardTest, CancelClosesWithoutSaving)
{
    OpenCard(R"(<BOOK ID="5" VERSION="1" NAME="А" DocAction="Edit"/>)");
    card->edtName->SetText("Б");
    // Goes through the action, as a user's click would, instead of calling a method of the card.
    vcl::user::Execute(*card->actCancel);
    EXPECT_FALSE(card->Visible());
    EXPECT_TRUE(Kernel.Requests.empty());
    EXPECT_EQ(card->ValidateCount, 0);
}

TEST_F(CardTest, LoadReadsTheRecordFromTheServer)
{
    // Opened as a new record on purpose, so that Load has to change the state as well as the data.
    OpenCard(R"(<BOOK DocAction="Insert"/>)");
    Kernel.Answer("REFERENCE/get", R"(<BOOK ID="12" VERSION="7" NAME="С сервера"/>)");
    card->Load(12);
    auto gets = Kernel.RequestsOf("REFERENCE/get");
    ASSERT_EQ(gets.size(), 1u);
    EXPECT_EQ(gets[0].getAttribute("ref_name"), "BOOK");
    EXPECT_EQ(gets[0].getAttribute("ID"), "12");
    EXPECT_EQ(card->edtName->Text(), "С сервера");
    EXPECT_EQ(card->Version(), 7);
    // The server's answer has no DocAction; the card marks the loaded record as one to edit.
    EXPECT_EQ(card->DocAction(), "Edit");
}

TEST_F(CardTest, PasteFillsTheCardInPasteStateAndKeepsTheRecordID)
{
    OpenCard(R"(<BOOK ID="5" VERSION="1" NAME="А" DocAction="Edit"/>)");
    xml::Element copied = xml::LoadXMLDocument(R"(<BOOK ID="99" NAME="Скопировано" ACTIVE="1"/>)").documentElement();
    card->Paste(copied);
    EXPECT_EQ(card->Calls.back(), "paste");
    EXPECT_FALSE(card->IsPasting());
    EXPECT_TRUE(card->IsModified());
    EXPECT_EQ(card->edtName->Text(), "Скопировано");
    // The pasted ID 99 is dropped. Taking it over would make the next save write to another
    // record.
    EXPECT_EQ(card->ID(), 5);
    // The pasted record is read as a copy (the card keeps its own owner
    // identifiers then); afterwards the card is no copy.
    EXPECT_EQ(card->CopyFlagWhileReading, (std::vector<bool>{false, true}));
    EXPECT_FALSE(card->IsCopy());

    // A record opened as a copy stays one, also after a paste.
    card->SetRecordXML(R"(<BOOK ID="-7" NAME="Копия" IsCopy="1" DocAction="Insert"/>)");
    EXPECT_TRUE(card->IsCopy());
    card->Paste(copied);
    EXPECT_TRUE(card->IsCopy());
    // In order: the first open, its paste, the open of the copy, its paste. Only the first read
    // was not done as a copy.
    EXPECT_EQ(card->CopyFlagWhileReading, (std::vector<bool>{false, true, true, true}));
}

TEST_F(CardTest, RecordTextThatIsNotXmlIsRefusedAndTheCardKeepsItsRecord)
{
    OpenCard(R"(<BOOK ID="5" VERSION="1" NAME="А" DocAction="Edit"/>)");
    // The three refusals get further each time: text that does not parse, an ID that is not a
    // number, and a valid record that XMLToForm itself rejects.
    EXPECT_THROW(card->SetRecordXML("<BOOK ID="), xml::EXMLError);
    EXPECT_THROW(card->SetRecordXML(R"(<BOOK ID="пять" DocAction="Edit"/>)"), rtl::EConvertError);
    EXPECT_EQ(card->ID(), 5);
    EXPECT_EQ(card->edtName->Text(), "А");
    // A record the card refuses to read leaves its record, ID and VERSION.
    EXPECT_THROW(card->SetRecordXML(R"(<BOOK ID="6" VERSION="9" NAME="Б" ACTIVE="x" DocAction="Edit"/>)"),
                 rtl::EConvertError);
    EXPECT_EQ(card->ID(), 5);
    EXPECT_EQ(card->Version(), 1);
    EXPECT_EQ(xml::LoadXMLDocument(card->GetRecordXML()).documentElement().getAttribute("NAME"), "А");
}

TEST_F(CardTest, ARecordRefusedAfterTheControlsWereFilledLeavesTheCardAsItWas)
{
    OpenCard(R"(<BOOK ID="5" VERSION="1" NAME="А" ACTIVE="0" DocAction="Edit"/>)");
    // The user's input, not saved yet.
    card->edtName->SetText("Правка");
    // "1" throws straight after filling the controls, while "view" switches the mode first, so the
    // mode has to be restored too.
    for (const char* refusal : {"1", "view"}) {
        SCOPED_TRACE(refusal);
        const std::string record =
            std::string(R"(<BOOK ID="6" VERSION="9" NAME="Б" ACTIVE="1" DocAction="Edit" REFUSE=")") + refusal + "\"/>";
        EXPECT_THROW(card->SetRecordXML(record), nucpack::ENError);
        EXPECT_EQ(card->ID(), 5);
        EXPECT_EQ(card->Version(), 1);
        // XMLToForm set the flag before it threw, so false means that it was put back.
        EXPECT_FALSE(card->IsModified());
        EXPECT_EQ(card->CurMode(), deskpack::cmEdit);
        // The text to restore is the unsaved input, not the name in the record the card holds;
        // reading the old record again would lose it.
        EXPECT_EQ(card->edtName->Text(), "Правка");
        EXPECT_FALSE(card->chkActive->Checked());
    }
    // A pasted record refused in the same way.
    xml::Element copied =
        xml::LoadXMLDocument(R"(<BOOK ID="99" NAME="Скопировано" ACTIVE="1" REFUSE="1"/>)").documentElement();
    // Pasting needs the same restore as opening, here with the input still unsaved.
    EXPECT_THROW(card->Paste(copied), nucpack::ENError);
    EXPECT_EQ(card->edtName->Text(), "Правка");
    EXPECT_FALSE(card->chkActive->Checked());
    EXPECT_FALSE(card->IsModified());

    // A save writes the card's own record with the user's input.
    Kernel.Answer("REFERENCE/update", R"(<RESULT ID="5" VERSION="2"/>)");
    ASSERT_TRUE(card->ApplyClick());
    const xml::Element sent = Kernel.RequestsOf("REFERENCE/update").at(0).firstChild();
    EXPECT_EQ(sent.getAttribute("ID"), "5");
    EXPECT_EQ(sent.getAttribute("VERSION"), "1");
    EXPECT_EQ(sent.getAttribute("NAME"), "Правка");
    // The refused record had checked the box; 0 shows that nothing of it reaches the server.
    EXPECT_EQ(sent.getAttribute("ACTIVE"), "0");
}

TEST_F(CardTest, StoreNewAndStoreChangedSendWithoutTheDialog)
{
    OpenCard(R"(<BOOK ID="5" VERSION="2" NAME="А" DocAction="Edit"/>)");
    Kernel.Answer("REFERENCE/update", R"(<RESULT ID="5" VERSION="3"/>)");
    Kernel.Answer("REFERENCE/insert", R"(<RESULT ID="6" VERSION="1"/>)");
    // Called on the document object and not on the card, as a host would; OleCheck turns a failed
    // result into an exception.
    com::OleCheck(docObj->StoreChanged());
    EXPECT_EQ(card->Version(), 3);
    com::OleCheck(docObj->StoreNew());
    auto inserts = Kernel.RequestsOf("REFERENCE/insert");
    ASSERT_EQ(inserts.size(), 1u);
    EXPECT_LT(std::stoll(inserts[0].firstChild().getAttribute("ID")), 0) << "stored as new: a new ID";
    // A version belongs to the stored record, so the one sent as new goes without it, although the
    // card held 3 a moment before.
    EXPECT_FALSE(inserts[0].firstChild().hasAttribute("VERSION"));
    EXPECT_EQ(card->ID(), 6);
    // Neither of the two stores reports to the opener, unlike OK and apply.
    EXPECT_TRUE(ModuleEvents().empty());
}

} // namespace

namespace {

TEST(CardHelpers, ARefusalFocusesTheControlAndRaisesItsKind)
{
    auto card = vcl::CreateForm<deskpack::TStdDocumentForm>();
    auto* edit = new vcl::TEdit(card.get());
    edit->SetParent(card.get());
    // The window is shown first so that the edit box is able to take the focus.
    card->Show();
    try {
        deskpack::RefuseInput(*card, edit, "Заполните код", deskpack::TRefusal::ENError);
        FAIL();
    } catch (const nucpack::ENError& e) {
        EXPECT_EQ(e.Code(), nucpack::NERR_INPUT);
        EXPECT_STREQ(e.what(), "Заполните код");
    }
    EXPECT_EQ(card->ActiveControl(), edit);
    // Focus is moved off the edit box first; otherwise the last check could not tell an untouched
    // focus from one set again.
    card->SetActiveControl(card->OKButton);
    try {
        deskpack::RefuseInput(*card, nullptr, "Введите код", deskpack::TRefusal::Exception);
        // Stands first because handlers are tried in order: one for a base type ahead of it would
        // accept the wrong kind.
        FAIL();
    } catch (const nucpack::ENError&) {
        FAIL() << "a plain exception was due";
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Введите код");
    }
    EXPECT_EQ(card->ActiveControl(), card->OKButton) << "no focus moved";
}

// Each table entry ties an attribute to a control, and its optional third value asks for trimming.
// The first entry leaves it out and keeps its blanks; the second trims when reading and when
// writing.
TEST(CardHelpers, TextAttributesAreReadAndWrittenAsTheTableSays)
{
    auto card = vcl::CreateForm<deskpack::TStdDocumentForm>();
    auto* plain = new vcl::TEdit(card.get());
    auto* trimmed = new vcl::TMemo(card.get());
    xml::Document doc;
    xml::Element record = doc.appendChild(doc.createElement("R"));
    record.setAttribute("A", "  a  ");
    record.setAttribute("B", "  b  ");
    deskpack::ReadTextAttrs(record, {{"A", plain}, {"B", trimmed, true}});
    EXPECT_EQ(plain->Text(), "  a  ");
    EXPECT_EQ(trimmed->Text(), "b");
    // Also empties the box for the write below.
    deskpack::ReadTextAttrs(record, {{"MISSING", plain}});
    EXPECT_EQ(plain->Text(), "") << "a missing attribute reads as empty";
    trimmed->SetText(" c ");
    deskpack::WriteTextAttrs(record, {{"A", plain}, {"B", trimmed, true}});
    // Empty text is written as an empty attribute. The old value "  a  " is overwritten and the
    // attribute is not removed.
    EXPECT_TRUE(record.hasAttribute("A"));
    EXPECT_EQ(record.getAttribute("A"), "");
    EXPECT_EQ(record.getAttribute("B"), "c");
}

} // namespace
