// The cards of the register's small books as a user fills them in: the
// checks refuse with their messages and focus and send nothing, the accepted
// input reaches the server as the books write it (trimmed or as typed),
// typed keys become the records' IDs, and a key that is taken is refused by
// the server with the card left open.
#include "books/organizations/CountryDocument_Form.h"
#include "books/organizations/CredentialsDocument_Form.h"
#include "books/organizations/IMNSDocument_Form.h"
#include "books/organizations/JudicalAuthorityDocument_Form.h"
#include "books/organizations/LicTypeDocument_Form.h"
#include "books/organizations/OrgBookCaptionDocument_Form.h"
#include "books/organizations/OrgBookDocument_Form.h"
#include "books/organizations/OrgRoleDocument_Form.h"

#include "tests/support/BookSession.h"

#include "platform/deskpack/ReferenceEdit.h"
#include "platform/deskpack/StdDocumentForm.h"
#include "platform/deskpack/StdListForm.h"
#include "platform/rtl/StrUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using testsupport::Find;
using testsupport::Press;
using testsupport::RecordAttr;
using testsupport::TypeInto;
using testsupport::WindowOf;

// What the user puts into a control: typed (and left) into an edit; a
// reference edit takes the key as a choice would; a name starting with "!"
// gets the text set from code (more than the user could type).
using TInput = std::vector<std::pair<std::string, std::string>>;
using TAttrs = std::vector<std::pair<std::string, std::string>>;

// Fixture for the cards. Open puts a card into doc and Fill enters the input by control name, so
// one table can drive cards of different classes through their common base form.
class SmallBookCardsTest : public testsupport::TBookSession {
protected:
    // Opens a card on the given record XML; its DocAction says whether the record is new or
    // stored. The member doc is replaced with each call, so a test finishes with one card before
    // opening the next.
    deskpack::TStdDocumentForm& Open(const std::string& refName, const std::string& record)
    {
        doc = OpenDocument(refName, record);
        return dynamic_cast<deskpack::TStdDocumentForm&>(WindowOf(doc.Get()));
    }
    // Enters the pairs in the order given, choosing the way of entry by the name's prefix and the
    // control's class. A name must not be empty, as its first character is read.
    static void Fill(deskpack::TStdDocumentForm& card, const TInput& input)
    {
        for (const auto& [name, text] : input) {
            if (name.front() == '!') {
                // The prefix is cut off before the search: "!mCaption" fills mCaption. Setting the
                // text from code gets past the length limit that typing would meet.
                Find<vcl::TCustomEdit>(card, name.substr(1)).SetText(text);
            } else if (auto* ref = dynamic_cast<deskpack::TReferenceEdit*>(card.FindComponent(name))) {
                // The same string serves as key and as shown text. An empty string stands for no
                // choice and sets Null.
                ref->SetValue(text.empty() ? rtl::Variant::Null() : rtl::Variant(text), text);
            } else {
                TypeInto(card, name, text);
            }
        }
    }

    // Keeps the open card's document; a picker opened from the card is looked up as its child.
    com::ComPtr<host::IDocument> doc;
};

// Shared by the three refusals of a role number in the table below.
const char* const kRoleRange = organizations::SOrgRoleRange;

// The controls of a card with the captions of their labels.
template <class TCard>
void ExpectLabels(const char* Caption, const std::vector<std::pair<const char*, const char*>>& controls)
{
    // The form is created without a document or a server record, so what is compared is its
    // design-time state.
    auto card = vcl::CreateForm<TCard>();
    SCOPED_TRACE(card->Name());
    EXPECT_EQ(card->Caption(), Caption);
    for (const auto& [name, label] : controls) {
        auto& control = Find<vcl::TWinControl>(*card, name);
        bool found = false;
        // A label belongs to a control through its FocusControl, not through its position or name,
        // so a label that lost this link counts as missing.
        for (vcl::TComponent* c : deskpack::OwnedComponents(*card))
            if (auto* l = dynamic_cast<vcl::TLabel*>(c); l && l->FocusControl() == &control) {
                // The comparison is exact: the "&" of an access key and a trailing blank, as in
                // "Код: ", are part of the expected caption.
                EXPECT_EQ(l->Caption(), label) << name;
                found = true;
            }
        // Without this a control whose label is not linked would pass, since the loop above would
        // compare nothing.
        EXPECT_TRUE(found) << name << " has no label";
    }
}

// Holds the captions, labels, limits and reference names that the other tests and the stored
// records rely on. A renamed control fails here too, because controls are found by name.
TEST_F(SmallBookCardsTest, EveryCardHasItsControlsWithTheirLabels)
{
    using namespace organizations;
    ExpectLabels<TLicTypeDocumentForm>(
        "Вид лицензии",
        {{"NameEdit", "Название:"}, {"mDescription", "Описание:"}, {"IssuerEdit", "Выдающая организация:"}});
    // This form has no caption of its own when created, hence the empty string.
    ExpectLabels<TIMNSDocumentForm>("", {{"edtCode", "Код ИМНС"}, {"edtDescription", "Наименование ИМНС"}});
    ExpectLabels<TOrgBookCaptionDocumentForm>("Заголовок привязки бухкниги к организации",
                                              {{"edtCaption", "Заголовок:"}});
    ExpectLabels<TJudicalAuthorityDocumentForm>("Судебный или налоговый орган", {{"edtName", "Наименование"},
                                                                                 {"edtPostalAddress", "Почтовый адрес"},
                                                                                 {"edtEmail", "Электронный адрес"},
                                                                                 {"edtPhone", "Телефон"}});
    ExpectLabels<TOrgRoleDocumentForm>("Роль организации", {{"NumberEdit", "&Номер:"}, {"NameEdit", "Н&аименование:"}});
    ExpectLabels<TCountryDocumentForm>("Страна", {{"edtKod", "Код: "}, {"mCaption", "Наименование: "}});
    ExpectLabels<TCredentialsDocumentForm>(
        "Полномочие",
        {{"edtNumberEdit", "&Код:"}, {"edtNameEdit", "Н&аименование:"}, {"edtCredentialsKind", "Вид полномочия:"}});
    ExpectLabels<TOrgBookDocumentForm>(
        "Привязка книг к организации",
        {{"edtCaption", "Заголовок:"}, {"edtOrg", "Организация:"}, {"edtBook", "Бухгалтерская книга:"}});

    // The second part checks properties of single controls that a label cannot show.
    auto lic = vcl::CreateForm<TLicTypeDocumentForm>();
    EXPECT_EQ(lic->NameEdit->MaxLength(), 100);
    EXPECT_EQ(lic->mDescription->MaxLength(), 255);
    EXPECT_EQ(lic->IssuerEdit->RefName(), "ORG");
    // The issuer is keyed by the organization's description and not by its ID, which is why a
    // licence type ends up storing a name.
    EXPECT_EQ(lic->IssuerEdit->KeyFieldName(), "DESCRIPTION");
    auto country = vcl::CreateForm<TCountryDocumentForm>();
    EXPECT_EQ(country->edtKod->EditMask(), "999;0;_");
    // The same 512 at which a longer name set from code is cut on saving.
    EXPECT_EQ(country->mCaption->MaxLength(), 512);
    auto credential = vcl::CreateForm<TCredentialsDocumentForm>();
    EXPECT_EQ(credential->edtCredentialsKind->RefName(), "CREDENTIALS_KIND");
    // Three characters for the code, which also becomes the record's ID.
    EXPECT_EQ(credential->edtNumberEdit->MaxLength(), 3);
    auto binding = vcl::CreateForm<TOrgBookDocumentForm>();
    EXPECT_EQ(binding->edtBook->RefName(), "ACCBOOK");
    EXPECT_EQ(binding->edtCaption->RefName(), "ORGBOOKCAPT");
}

// One table for eight books. Each case opens a card, fills it and presses OK, then takes one of
// two paths: without an Action the card must refuse and stay open, with one it must send a single
// request and close.
TEST_F(SmallBookCardsTest, EachCardChecksItsInputAndWritesTheRecordAsItsBookSays)
{
    // Message and Action are independent. Only a message means a refusal, only an action a plain
    // save, and both together a save after a warning.
    struct Case {
        const char* Name;
        const char* RefName;
        const char* Record;
        // May be empty, which presses OK on an untouched card.
        TInput Input;
        // Refused: the message and the control that gets the focus.
        const char* Message;
        // Null leaves the focus unchecked, as for the role range refusals.
        const char* Focus;
        // Saved: the request's action and the record's attributes.
        const char* Action = nullptr;
        // Lists just the attributes a case is about; others in the request are not compared. The
        // defaults let a refused case end after Focus.
        TAttrs Sent = {};
    };
    // 600 characters, past the limit of 512, so the case can compare the sent caption with the
    // first 512.
    const std::string longName = rtl::StringOfChar('n', 600);
    // Neighbouring cases mark the borders. Role numbers 30 and 61 are refused while 31 and 60 are
    // saved, so the range is 31 to 60, and a stored role 5 is refused even when only its name
    // changes. Trimming differs by field: the inspectorate keeps its blanks, the authority trims
    // the name but not the e-mail, the licence type trims the issuer but not the caption. The last
    // case sends BUDGET_ID 12 although the record came with 13: the current budget wins.
    const std::vector<Case> cases = {
        {"tax inspectorate code of blanks",
         "IMNS",
         R"(<IMNS DocAction="Insert"/>)",
         {{"edtCode", "   "}, {"edtDescription", "Инспекция"}},
         "Поле \"Код ИМНС\" должно быть заполнено",
         "edtCode"},
        {"tax inspectorate name of blanks",
         "IMNS",
         R"(<IMNS DocAction="Insert"/>)",
         {{"edtCode", "3525"}, {"edtDescription", "  "}},
         "Поле \"Наименование ИМНС\" должно быть заполнено",
         "edtDescription"},
        {"tax inspectorate written as typed",
         "IMNS",
         R"(<IMNS DocAction="Insert"/>)",
         {{"edtCode", " 3525 "}, {"edtDescription", " Инспекция "}},
         nullptr,
         nullptr,
         "insert",
         {{"CODE", " 3525 "}, {"DESCRIPTION", " Инспекция "}}},
        {"judicial authority without a name",
         "JUDICAL_AUTHORITY",
         R"(<JUDICAL_AUTHORITY DocAction="Insert"/>)",
         {{"edtName", "   "}, {"edtPhone", "1"}},
         "Наименование должно быть заполнено",
         "edtName"},
        {"judicial authority name trimmed",
         "JUDICAL_AUTHORITY",
         R"(<JUDICAL_AUTHORITY DocAction="Insert"/>)",
         {{"edtName", "  Арбитражный суд  "}, {"edtEmail", " a@b.example"}},
         nullptr,
         nullptr,
         "insert",
         {{"NAME", "Арбитражный суд"}, {"EMAIL", " a@b.example"}}},
        {"licence type without a name",
         "LICTYPE",
         R"(<LICTYPE DocAction="Insert"/>)",
         {{"mDescription", "Описание"}},
         "Введите название вида лицензии",
         "NameEdit"},
        {"licence type issuer trimmed",
         "LICTYPE",
         R"(<LICTYPE DocAction="Insert"/>)",
         {{"NameEdit", " Вид "}, {"IssuerEdit", " Департамент "}},
         nullptr,
         nullptr,
         "insert",
         {{"CAPTION", " Вид "}, {"ISSUER", "Департамент"}}},
        {"binding caption empty",
         "ORGBOOKCAPT",
         R"(<ORGBOOKCAPT DocAction="Insert"/>)",
         {},
         "Введите заголовок",
         "edtCaption"},
        {"binding caption",
         "ORGBOOKCAPT",
         R"(<ORGBOOKCAPT DocAction="Insert"/>)",
         {{"edtCaption", "Доп. книга"}},
         nullptr,
         nullptr,
         "insert",
         {{"CAPTION", "Доп. книга"}}},
        {"role 30 is a system role",
         "ORGROLE",
         R"(<ORGROLE DocAction="Insert"/>)",
         {{"NumberEdit", "30"}, {"NameEdit", "Своя"}},
         kRoleRange,
         nullptr},
        {"role 61 is past the user roles",
         "ORGROLE",
         R"(<ORGROLE DocAction="Insert"/>)",
         {{"NumberEdit", "61"}, {"NameEdit", "Своя"}},
         kRoleRange,
         nullptr},
        {"role 31 saved with its number as ID",
         "ORGROLE",
         R"(<ORGROLE DocAction="Insert"/>)",
         {{"NumberEdit", "31"}, {"NameEdit", "Своя роль"}},
         nullptr,
         nullptr,
         "insert",
         {{"ID", "31"}, {"CAPTION", "Своя роль"}, {"FUNCAT_NAME", "OrgRoles"}}},
        {"role 60 saved",
         "ORGROLE",
         R"(<ORGROLE DocAction="Insert"/>)",
         {{"NumberEdit", "60"}},
         nullptr,
         nullptr,
         "insert",
         {{"ID", "60"}}},
        {"a stored role is held to the range as well",
         "ORGROLE",
         R"(<ORGROLE DocAction="Edit" ID="5" VERSION="1" CAPTION="Орган Федерального казначейства"/>)",
         {{"NameEdit", "Казначейство"}},
         kRoleRange,
         nullptr},
        {"country code 000",
         "COUNTRY",
         R"(<COUNTRY DocAction="Insert"/>)",
         {{"edtKod", "000"}, {"mCaption", "Где-то"}},
         "Пустой код страны, повторите ввод!",
         "edtKod"},
        {"country without a code",
         "COUNTRY",
         R"(<COUNTRY DocAction="Insert"/>)",
         {{"mCaption", "Где-то"}},
         "Пустой код страны, повторите ввод!",
         "edtKod"},
        {"country without a name",
         "COUNTRY",
         R"(<COUNTRY DocAction="Insert"/>)",
         {{"edtKod", "4"}, {"mCaption", "   "}},
         "Пустое наименование, повторите ввод!",
         "mCaption"},
        {"country 004 written as 4",
         "COUNTRY",
         R"(<COUNTRY DocAction="Insert"/>)",
         {{"edtKod", "4"}, {"mCaption", "  Афганистан "}},
         nullptr,
         nullptr,
         "insert",
         {{"ID", "4"}, {"CAPTION", "Афганистан"}}},
        {"country name cut to 512 with a warning",
         "COUNTRY",
         R"(<COUNTRY DocAction="Insert"/>)",
         {{"edtKod", "10"}, {"!mCaption", longName}},
         "Название страны превышает максимальное (512) и будет обрезано.",
         nullptr,
         "insert",
         {{"ID", "10"}, {"CAPTION", longName.substr(0, 512)}}},
        {"stored country renamed",
         "COUNTRY",
         R"(<COUNTRY DocAction="Edit" ID="112" VERSION="1" CAPTION="Беларусь"/>)",
         {{"mCaption", "Республика Беларусь"}},
         nullptr,
         nullptr,
         "update",
         {{"ID", "112"}, {"CAPTION", "Республика Беларусь"}}},
        {"credential 12 stored as ID 12",
         "CREDENTIALS",
         R"(<CREDENTIALS DocAction="Insert"/>)",
         {{"edtNumberEdit", "12"}, {"edtNameEdit", "Полномочие"}, {"edtCredentialsKind", "2"}},
         nullptr,
         nullptr,
         "insert",
         {{"ID", "12"}, {"CODE", "12"}, {"CAPTION", "Полномочие"}, {"CREDENTIALS_KIND_ID", "2"}}},
        {"binding without a caption",
         "ORGBOOK",
         R"(<ORGBOOK DocAction="Insert"/>)",
         {{"edtOrg", "1"}, {"edtBook", "1"}},
         "Введите заголовок",
         "edtCaption"},
        {"binding without an organization",
         "ORGBOOK",
         R"(<ORGBOOK DocAction="Insert"/>)",
         {{"edtCaption", "1"}, {"edtBook", "1"}},
         "Введите организацию",
         "edtOrg"},
        {"binding without a book",
         "ORGBOOK",
         R"(<ORGBOOK DocAction="Insert"/>)",
         {{"edtCaption", "1"}, {"edtOrg", "2"}},
         "Введите бухгалтерскую книгу",
         "edtBook"},
        {"binding of the current budget",
         "ORGBOOK",
         R"(<ORGBOOK DocAction="Insert" BUDGET_ID="13"/>)",
         {{"edtCaption", "2"}, {"edtOrg", "2"}, {"edtBook", "3"}},
         nullptr,
         nullptr,
         "insert",
         {{"BOOK_CAPTION_ID", "2"}, {"ORG_ID", "2"}, {"ACCBOOK_ID", "3"}, {"BUDGET_ID", "12"}}},
    };
    for (const Case& c : cases) {
        // Adds the case's name to each failure below.
        SCOPED_TRACE(c.Name);
        auto& card = Open(c.RefName, c.Record);
        Fill(card, c.Input);
        // Cleared after filling, so requests made while opening the card or choosing a value are
        // not taken for the result of OK.
        server.ClearRequests();
        // Announced before the press, because the message appears while OK is being handled.
        if (c.Message)
            ExpectMessage(c.Message);
        Press(card, "OKButton");
        // Fails if an announced message never came; otherwise a missing warning would go unnoticed
        // in a case that saves.
        EXPECT_TRUE(user.AllDone());
        if (c.Focus) {
            // Compares the control itself, so the focus must be on exactly that one.
            EXPECT_EQ(card.ActiveControl(), &Find<vcl::TWinControl>(card, c.Focus));
        }
        // For a refused case the result is not used; the empty string merely avoids building a
        // string from null.
        const auto sent = RequestsTo("REFERENCE", c.Action ? c.Action : "");
        if (!c.Action) {
            // Stricter than looking for an insert: no request of any kind may go out. The first
            // request is printed only when the check fails, so front() is not called on an empty
            // list.
            EXPECT_TRUE(Requests().empty()) << Requests().front();
            EXPECT_TRUE(card.Visible()) << "a refused card stays open";
            for (const auto& [name, text] : c.Input) {
                // Only plain edits are compared. Other controls, such as memos and reference
                // edits, give null here and are skipped.
                if (auto* edit = dynamic_cast<vcl::TEdit*>(card.FindComponent(name))) {
                    EXPECT_EQ(edit->Text(), text) << name << " keeps the input";
                }
            }
            // Closes the refused card, which would otherwise still be open when the next case
            // starts.
            Press(card, "actCancel");
            continue;
        }
        // The checks below index the first request. A failure here ends the whole test, not only
        // this case.
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(testsupport::RequestAttr(sent[0], "ref_name"), c.RefName);
        // For an inserted role, country or credential this includes the ID, showing that the typed
        // number became the key: "31" for role 31, "4" for country 004.
        for (const auto& [name, value] : c.Sent)
            EXPECT_EQ(RecordAttr(sent[0], name), value) << name;
        EXPECT_FALSE(card.Visible()) << "a saved card closes";
    }
}

// Takes one role through insert and update, then a second through the server's refusal, a
// corrected number and reopening. The number may be typed only while the role is new, because it
// becomes the ID.
TEST_F(SmallBookCardsTest, ARoleNumberIsTypedForANewRoleOnlyAndATakenOneIsRefusedByTheServer)
{
    auto& card =
        dynamic_cast<organizations::TOrgRoleDocumentForm&>(Open("ORGROLE", R"(<ORGROLE DocAction="Insert"/>)"));
    EXPECT_EQ(card.Caption(), "Новая роль организации");
    EXPECT_FALSE(card.NumberEdit->ReadOnly());
    EXPECT_EQ(card.ActiveControl(), card.NumberEdit);
    // A new role starts at 0, which lies outside the allowed range, so a number has to be typed.
    EXPECT_EQ(card.NumberEdit->Text(), "0");
    EXPECT_EQ(card.NumberEdit->MaxLength(), 2);
    TypeInto(card, "NumberEdit", "31");
    TypeInto(card, "NameEdit", "Участник закупок");
    // Apply saves and leaves the card open, so the change from new to stored can be watched on the
    // same card.
    Press(card, "ApplyButton");
    ASSERT_TRUE(server.AppServer().FindRecord("ORGROLE", 31).has_value());
    // The card took the typed number as its ID and from here on behaves as a stored role: the
    // caption names 31 and the number is locked.
    EXPECT_EQ(card.ID(), 31);
    EXPECT_EQ(card.Caption(), "Редактирование роли организации 31");
    EXPECT_TRUE(card.NumberEdit->ReadOnly());
    // Applied again, the stored role is changed, not inserted a second time.
    TypeInto(card, "NameEdit", "Участник закупок (44-ФЗ)");
    // Drops the insert of the first Apply; otherwise the check for no insert would find it.
    server.ClearRequests();
    Press(card, "ApplyButton");
    EXPECT_TRUE(RequestsTo("REFERENCE", "insert").empty());
    ASSERT_EQ(RequestsTo("REFERENCE", "update").size(), 1u);
    EXPECT_EQ(RecordAttr(RequestsTo("REFERENCE", "update")[0], "ID"), "31");
    Press(card, "actCancel");

    // A second new role numbered 31: the server refuses, the card keeps its input.
    auto& again =
        dynamic_cast<organizations::TOrgRoleDocumentForm&>(Open("ORGROLE", R"(<ORGROLE DocAction="Insert"/>)"));
    TypeInto(again, "NumberEdit", "31");
    TypeInto(again, "NameEdit", "Другая");
    // The number 31 is within the range, so the card lets it through and the refusal comes from
    // the server, which stored that role above.
    ExpectMessage("Запись с таким ID уже существует: ORGROLE ID=31");
    Press(again, "OKButton");
    EXPECT_TRUE(again.Visible());
    // If the card took itself for stored after a refused insert, the number would be locked and
    // the next OK would send an update for a record that does not exist.
    EXPECT_TRUE(again.GetIsNew()) << "the refused role is still new";
    EXPECT_EQ(again.Caption(), "Новая роль организации");
    // Correcting the number on the same card is enough; the name typed before the refusal is still
    // there and goes out with it.
    TypeInto(again, "NumberEdit", "32");
    server.ClearRequests();
    Press(again, "OKButton");
    EXPECT_FALSE(again.Visible());
    ASSERT_EQ(RequestsTo("REFERENCE", "insert").size(), 1u);
    // Finds the name in the stored attributes; value() throws if role 32 was not stored at all.
    EXPECT_EQ(server.AppServer().FindRecord("ORGROLE", 32).value().Attrs.find("Другая") != std::string::npos, true);

    // A stored role keeps its number; its caption names it.
    auto& stored = dynamic_cast<organizations::TOrgRoleDocumentForm&>(
        Open("ORGROLE", R"(<ORGROLE DocAction="Edit" ID="32" VERSION="1" CAPTION="Другая"/>)"));
    EXPECT_EQ(stored.Caption(), "Редактирование роли организации 32");
    EXPECT_TRUE(stored.NumberEdit->ReadOnly());
    EXPECT_EQ(stored.ActiveControl(), stored.NameEdit);
    // Typing into the read-only number has no effect: after 45 is typed the value is still 32.
    TypeInto(stored, "NumberEdit", "45");
    EXPECT_EQ(stored.NumberEdit->AsInteger(), 32);
}

// The code is a number in the record and three digits on the screen. It is open for a new country
// only, since it serves as the record's ID.
TEST_F(SmallBookCardsTest, ACountryCodeIsTypedForANewCountryOnlyAndShownWithThreeDigits)
{
    auto& card =
        dynamic_cast<organizations::TCountryDocumentForm&>(Open("COUNTRY", R"(<COUNTRY DocAction="Insert"/>)"));
    EXPECT_EQ(card.Caption(), "Новая страна");
    EXPECT_TRUE(card.edtKod->Enabled());
    EXPECT_EQ(card.edtKod->Color(), vcl::clWindow);
    EXPECT_EQ(card.ActiveControl(), card.edtKod);
    // TypeInto also leaves the control, and leaving is what pads "4" to "004".
    TypeInto(card, "edtKod", "4");
    EXPECT_EQ(card.edtKod->Text(), "004") << "padded on leaving the code";
    TypeInto(card, "mCaption", "Афганистан");
    Press(card, "OKButton");
    EXPECT_FALSE(card.Visible());
    // Looked up under 4: the padding zeros do not reach the key.
    ASSERT_TRUE(server.AppServer().FindRecord("COUNTRY", 4).has_value());

    auto& stored = dynamic_cast<organizations::TCountryDocumentForm&>(
        Open("COUNTRY", R"(<COUNTRY DocAction="Edit" ID="4" VERSION="1" CAPTION="Афганистан"/>)"));
    // A code loaded from the record is padded as well, without being typed or left.
    EXPECT_EQ(stored.edtKod->Text(), "004");
    // Unlike the role's number, which turns read-only, the stored country's code is disabled and
    // takes the button colour, so the focus starts on the name.
    EXPECT_FALSE(stored.edtKod->Enabled());
    EXPECT_EQ(stored.edtKod->Color(), vcl::clBtnFace);
    EXPECT_EQ(stored.Caption(), "Редактирование страны \"Афганистан\"");
    EXPECT_EQ(stored.ActiveControl(), stored.mCaption);
    Press(stored, "actCancel");

    // A code that is taken: the server's refusal, the card open with its input.
    auto& taken = Open("COUNTRY", R"(<COUNTRY DocAction="Insert"/>)");
    // Country 51 was not added by this test; the server already holds it, so the insert collides.
    TypeInto(taken, "edtKod", "51");
    TypeInto(taken, "mCaption", "Ещё одна Армения");
    ExpectMessage("Запись с таким ID уже существует: COUNTRY ID=51");
    Press(taken, "OKButton");
    EXPECT_TRUE(taken.Visible());
    // The caption is a memo here, hence the search by that class.
    EXPECT_EQ(Find<vcl::TMemo>(taken, "mCaption").Text(), "Ещё одна Армения");
    // Still new, so a retry with another code would again be an insert.
    EXPECT_TRUE(taken.GetIsNew());
}

// The typed code is written twice, as the record's ID and as its CODE. A taken code is therefore a
// taken ID, and the server refuses it in the same words as for the other books.
TEST_F(SmallBookCardsTest, ANewCredentialTakesItsCodeAsItsIdAndATakenCodeIsRefused)
{
    auto& card = dynamic_cast<organizations::TCredentialsDocumentForm&>(
        Open("CREDENTIALS", R"(<CREDENTIALS DocAction="Insert"/>)"));
    EXPECT_EQ(card.Caption(), "Новое полномочие");
    EXPECT_EQ(card.ActiveControl(), card.edtNumberEdit);
    // Credential 11 is already on the server.
    TypeInto(card, "edtNumberEdit", "11");
    TypeInto(card, "edtNameEdit", "Повтор");
    ExpectMessage("Запись с таким ID уже существует: CREDENTIALS ID=11");
    Press(card, "OKButton");
    EXPECT_TRUE(card.Visible());
    EXPECT_TRUE(card.GetIsNew());
    // The refused card is reused: a free code is all it needs, as the name is kept.
    TypeInto(card, "edtNumberEdit", "12");
    Press(card, "ApplyButton");
    // After Apply the card carries the new ID and its caption switches to editing; this caption
    // does not include the code, unlike the role's.
    EXPECT_EQ(card.ID(), 12);
    EXPECT_EQ(card.Caption(), "Редактирование полномочия");
    auto stored = server.AppServer().FindRecord("CREDENTIALS", 12);
    ASSERT_TRUE(stored.has_value());
    // Checks the second copy of the code in the stored attributes.
    EXPECT_NE(stored->Attrs.find("CODE=\"12\""), std::string::npos);

    auto& edit = dynamic_cast<organizations::TCredentialsDocumentForm&>(Open(
        "CREDENTIALS",
        R"(<CREDENTIALS DocAction="Edit" ID="2" VERSION="1" CODE="2" CAPTION="Распределение" CREDENTIALS_KIND_ID="2"/>)"));
    EXPECT_EQ(edit.Caption(), "Редактирование полномочия");
    // For a stored credential the focus starts on the name, not on the code.
    EXPECT_EQ(edit.ActiveControl(), edit.edtNameEdit);
    // The record holds just the kind's key 2; the card has to look up the text shown for it.
    EXPECT_EQ(edit.edtCredentialsKind->Text(), "Полномочия главного распорядителя бюджетных средств");
}

// Chooses an issuer through the real picker and follows the name into the request. As the issuer
// is keyed by description, the record holds the full name and does not point to the organization.
TEST_F(SmallBookCardsTest, ALicenceTypeKeepsTheChosenIssuersFullNameNotItsId)
{
    auto& card =
        dynamic_cast<organizations::TLicTypeDocumentForm&>(Open("LICTYPE", R"(<LICTYPE DocAction="Insert"/>)"));
    EXPECT_EQ(card.Caption(), "Новый вид лицензии");
    EXPECT_EQ(card.ActiveControl(), card.NameEdit);
    TypeInto(card, "NameEdit", "Фармацевтическая деятельность");
    card.IssuerEdit->OpenReference();
    // The picker is a child of the card's document and is named after the control that opened it.
    auto picker = testsupport::Child(doc.Get(), "IssuerEdit");
    auto& orgs = dynamic_cast<deskpack::TStdListForm&>(WindowOf(picker.Get()));
    // The row is found by ID, yet the edit below must show the name and not 2.
    ASSERT_TRUE(orgs.cds->Locate("ID", rtl::Variant(2LL)));
    // Select hands the current row back to the reference edit.
    Press(orgs, "SelectButton");
    EXPECT_EQ(card.IssuerEdit->Text(), "Управление Федерального казначейства по Вологодской области");
    // Opening and using the picker may have sent requests; only those of OK should be counted.
    server.ClearRequests();
    Press(card, "OKButton");
    const auto inserts = RequestsTo("REFERENCE", "insert");
    ASSERT_EQ(inserts.size(), 1u);
    // The name in the request, not the ID 2, proves which field of the chosen row is stored.
    EXPECT_EQ(RecordAttr(inserts[0], "ISSUER"), "Управление Федерального казначейства по Вологодской области");

    auto& stored = dynamic_cast<organizations::TLicTypeDocumentForm&>(Open(
        "LICTYPE",
        R"(<LICTYPE DocAction="Edit" ID="1" VERSION="1" CAPTION="Медицинская деятельность" ISSUER=" Департамент "/>)"));
    EXPECT_EQ(stored.Caption(), "Редактирование вида лицензии \"Медицинская деятельность\"");
    // The stored issuer has blanks around it and comes out trimmed as the key on loading: "
    // Департамент " becomes "Департамент".
    EXPECT_EQ(rtl::VarToStr(stored.IssuerEdit->KeyValue()), "Департамент");
}

} // namespace
