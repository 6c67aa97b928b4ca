// The bank card: its checks in their order, captions, the record written
// in the table's order, a long region that survives a save, value boxes,
// and a server's refusal that keeps the input.
#include "books/accounts/BankDocument_Form.h"
#include "books/accounts/BankList_Form.h"

#include "tests/support/BookSession.h"

#include "platform/vcl/VclUtils.h"
#include "platform/xml/XmlDom.h"

#include <algorithm>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using accounts::TBankDocumentForm;
using ::testing::HasSubstr;
using testsupport::Find;
using testsupport::Press;
using testsupport::TypeInto;
using testsupport::WindowOf;

// Opens the bank card from a record's XML text, fills it through its controls as a user would, and
// compares three things: the form, the requests it sent and the record the server holds. The
// record goes in with its DocAction, Insert or Edit, and comes out as an insert or update request
// to the REFERENCE object. A refused save must leave the card open and the server unchanged. The
// document object stays in doc while the card is in use.
class BankDocumentTest : public testsupport::TBookSession {
protected:
    TBankDocumentForm& OpenCard(const std::string& record)
    {
        // Puts the new document into doc, and the window is then looked up from it. The cast to a
        // reference throws if the window is of another class, so no caller gets a wrong card.
        doc = OpenDocument("BANK", record);
        return dynamic_cast<TBankDocumentForm&>(WindowOf(doc.Get()));
    }
    TBankDocumentForm& NewCard() { return OpenCard("<BANK DocAction=\"Insert\"/>"); }
    // Bank 2 of the sample data, as the list hands it to its card.
    TBankDocumentForm& StoredCard(const std::string& extra = {}, const std::string& region = "Москва",
                                  const std::string& version = "1")
    {
        // VERSION has to match the server's for a save to be taken. A taken save raises it, so a
        // card opened after one needs "2". The region and the extra attributes are pasted in
        // unescaped and must not hold quotes or other XML signs.
        return OpenCard("<BANK ID=\"2\" VERSION=\"" + version +
                        "\" BIC=\"044525101\" CORACCOUNT=\"30101810800000025101\" "
                        "BANK_TYPE=\"АКБ\" STATUS=\"Действует\" DESCRIPTION=\"АКБ «Северный кредит» (ПАО)\" "
                        "CITY_TYPE=\"г\" CITY_NAME=\"Москва\" ZIP=\"101000\" ADDRESS=\"Мясницкая ул., 14\" "
                        "REGION=\"" +
                        region + "\" INTUSE=\"1\" EXTUSE=\"0\" IS_ACTIVE=\"1\" " + extra + " DocAction=\"Edit\"/>");
    }
    com::ComPtr<host::IDocument> doc;
};

TEST_F(BankDocumentTest, TheChecksRefuseInTheirOrderAndKeepTheInput)
{
    struct Case {
        const char* What;
        const char* Bic;
        const char* Account;
        const char* Type;
        const char* City;
        const char* Message; // nullptr: saved
        const char* Focus;
    };
    // Some rows break two rules to fix the order. With neither BIC nor city the BIC is reported,
    // so it is checked first. The ГРКЦ account "3" is also incomplete, yet the cash-centre message
    // wins. The РКЦ account ends in 001 like its BIC 044583001, so the digit rule cannot be what
    // refuses it. Three spaces count as no settlement name.
    const Case cases[] = {
        {"last three digits equal", "044525101", "30101810800000025101", "АКБ", "Москва", nullptr, nullptr},
        {"one digit different there", "044525101", "30101810800000025102", "АКБ", "Москва",
         "Последние три цифры коррсчета должны совпадать с последними тремя цифрами БИК", "AccountEdit"},
        {"an RKC with an account", "044583001", "30101810800000083001", "РКЦ", "Москва",
         "Для рассчетно-кассовых центров корсчет не должен быть заполнен", "AccountEdit"},
        {"a GRKC with any account", "044525000", "3", "ГРКЦ", "Москва",
         "Для рассчетно-кассовых центров корсчет не должен быть заполнен", "AccountEdit"},
        {"an RKC without an account", "044583001", "", "РКЦ", "Москва", nullptr, nullptr},
        {"an account typed in part", "044525101", "30101810", "АКБ", "Москва", "Неправильно заполнен коррсчет",
         "AccountEdit"},
        {"no BIC", "", "30101810800000025101", "АКБ", "Москва", "Неправильно заполнен БИК", "BicEdit"},
        {"a BIC typed in part", "04452", "", "АКБ", "Москва", "Неправильно заполнен БИК", "BicEdit"},
        {"no BIC and no city", "", "", "АКБ", "", "Неправильно заполнен БИК", "BicEdit"},
        {"no settlement name", "044525101", "30101810800000025101", "АКБ", "", "Введите название населенного пункта",
         "CityEdit"},
        {"a blank settlement name", "044525101", "", "КБ", "   ", "Введите название населенного пункта", "CityEdit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        auto& card = NewCard();
        TypeInto(card, "BicEdit", c.Bic);
        TypeInto(card, "AccountEdit", c.Account);
        TypeInto(card, "TypeBox", c.Type);
        TypeInto(card, "CityEdit", c.City);
        TypeInto(card, "NameEdit", "Проверочный банк");
        // Forgets what opening the card sent, so the requests counted below come from the OK
        // button.
        server.ClearRequests();
        // The expected message has to be announced before the press, because the card shows it
        // while the press is still running.
        if (c.Message)
            ExpectMessage(c.Message);
        Press(card, "OKButton");
        EXPECT_TRUE(user.AllDone());
        if (c.Message) {
            EXPECT_TRUE(card.Visible());
            // The refusal puts the focus on the control at fault. Addresses are compared, so it
            // must be that very control.
            EXPECT_EQ(card.ActiveControl(), &Find<vcl::TWinControl>(card, c.Focus));
            EXPECT_TRUE(RequestsTo("REFERENCE", "insert").empty());
            // The text must stay as typed: the blank name is still three spaces, not trimmed to
            // nothing by the check.
            EXPECT_EQ(card.CityEdit->Text(), c.City);
            EXPECT_EQ(card.TypeBox->Text(), c.Type);
            EXPECT_EQ(card.NameEdit->Text(), "Проверочный банк");
            // OK would run the same checks and refuse again, so the card is left by Cancel.
            Press(card, "actCancel");
        } else {
            EXPECT_FALSE(card.Visible());
            const auto inserts = RequestsTo("REFERENCE", "insert");
            // Stops here on a wrong count, since the next lines read the first element.
            ASSERT_EQ(inserts.size(), 1u);
            EXPECT_EQ(testsupport::RecordAttr(inserts[0], "BIC"), c.Bic);
            EXPECT_EQ(testsupport::RecordAttr(inserts[0], "CORACCOUNT"), c.Account);
        }
        kernel->CloseAll();
    }
}

TEST_F(BankDocumentTest, CaptionsNameANewBankOrTheBicOfTheEditedOneAlsoAfterApply)
{
    auto& stored = StoredCard();
    EXPECT_EQ(stored.Caption(), "Редактирование банка БИК 044525101");
    // The stored card is gone after this, so its reference must not be used further down.
    kernel->CloseAll();

    auto& card = NewCard();
    EXPECT_EQ(card.Caption(), "Новый банк");
    EXPECT_EQ(card.ActiveControl(), card.BicEdit);
    EXPECT_EQ(card.BicEdit->EditMask(), accounts::BicMask);
    EXPECT_EQ(card.AccountEdit->EditMask(), accounts::CorAccountMask);
    // A whole BIC and a settlement name are enough to save: the account and the type stay empty
    // here.
    TypeInto(card, "BicEdit", "049205805");
    TypeInto(card, "CityEdit", "Казань");
    Press(card, "ApplyButton");
    EXPECT_TRUE(card.Visible());
    // Apply saves without closing, and the card takes over the ID the record got. From then on it
    // counts as an edited bank, which is why the caption changes too.
    EXPECT_GT(card.ID(), 0);
    EXPECT_EQ(card.Caption(), "Редактирование банка БИК 049205805");
}

TEST_F(BankDocumentTest, TheRecordIsReadIntoItsControlsAndWrittenBackInTheTablesOrder)
{
    auto& card = StoredCard();
    EXPECT_EQ(card.BicEdit->Text(), "044525101");
    // EditText holds the mask's dots, while the record came in, and goes out below, as twenty bare
    // digits.
    EXPECT_EQ(card.AccountEdit->EditText(), "30101.810.8.0000.0025101");
    EXPECT_EQ(card.TypeBox->Text(), "АКБ");
    EXPECT_EQ(card.CityTypeBox->Text(), "г");
    EXPECT_EQ(card.Zip->Text(), "101000");
    EXPECT_TRUE(card.IntUse->Checked());
    EXPECT_FALSE(card.ExtUse->Checked());
    EXPECT_TRUE(card.chkIsActive->Checked());
    // The record had no CONTACTFIO attribute, and a missing one is read as empty text.
    EXPECT_EQ(card.ContractFIO->Text(), "");
    TypeInto(card, "ContractFIO", "Орлова А. В.");

    server.ClearRequests();
    Press(card, "OKButton");
    const auto updates = RequestsTo("REFERENCE", "update");
    ASSERT_EQ(updates.size(), 1u);
    // Despite its name this holds the request the card sent. The record is the first child of its
    // root.
    xml::Document reply;
    ASSERT_TRUE(reply.loadXML(updates[0]));
    const xml::Element record = reply.documentElement().firstChild();
    std::vector<std::string> names;
    for (xml::Attribute a : record.attributes())
        names.push_back(a.name());
    const std::vector<std::string> table = {"BIC",       "CORACCOUNT", "BANK_TYPE", "STATUS",  "DESCRIPTION",
                                            "CITY_TYPE", "CITY_NAME",  "ZIP",       "ADDRESS", "REGION",
                                            "INTUSE",    "EXTUSE",     "IS_ACTIVE", "PHONE",   "FAX",
                                            "EMAIL",     "REGN",       "CONTACTFIO"};
    std::vector<std::string> own;
    // Keeps the table's own attributes in the order they were written and drops the others.
    // Comparing the result with the table then proves two things at once: none of the eighteen is
    // missing and none is out of place.
    for (const std::string& name : names)
        if (std::find(table.begin(), table.end(), name) != table.end())
            own.push_back(name);
    EXPECT_EQ(own, table);
    EXPECT_EQ(record.getAttribute("CORACCOUNT"), "30101810800000025101") << "stored without the dots";
    EXPECT_EQ(record.getAttribute("INTUSE"), "1");
    EXPECT_EQ(record.getAttribute("EXTUSE"), "0");
    // An empty field is written as an empty attribute. Since getAttribute may not tell that from a
    // missing one, the name comparison above is what shows it is there.
    EXPECT_EQ(record.getAttribute("FAX"), "");
    EXPECT_EQ(record.getAttribute("CONTACTFIO"), "Орлова А. В.");
}

TEST_F(BankDocumentTest, ARegionLongerThanTheCardTakesSurvivesASave)
{
    const std::string region = "Республика Северная Осетия-Ал";
    // Counts characters, not bytes: a Cyrillic letter takes two bytes in UTF-8, so the string's
    // size would be larger. One more letter makes the thirty used below.
    ASSERT_EQ(vcl::detail::CharCount(region), 29);
    const std::string thirty = region + "а";
    auto& card = StoredCard();
    // Text set by the program is not cut to the box's MaxLength of ten, so all thirty characters
    // reach the save.
    card.Region->SetText(thirty);
    server.ClearRequests();
    Press(card, "OKButton");
    const auto updates = RequestsTo("REFERENCE", "update");
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(testsupport::RecordAttr(updates[0], "REGION"), thirty);
    EXPECT_THAT(server.AppServer().FindRecord("BANK", 2)->Attrs, HasSubstr("REGION=\"" + thirty + "\""));
    kernel->CloseAll();

    // Opened again, it is shown whole; typing is held to ten characters.
    auto& again = StoredCard({}, thirty, "2");
    // Loading a stored value does not cut it either. Only typing does: of the eighteen characters
    // typed below, the first ten stay.
    EXPECT_EQ(again.Region->Text(), thirty);
    EXPECT_EQ(again.Region->MaxLength(), 10);
    TypeInto(again, "Region", "Краснодарский край");
    EXPECT_EQ(again.Region->Text(), "Краснодарс");
}

TEST_F(BankDocumentTest, TheValueBoxesOfferTheListsOfTheDataModuleSorted)
{
    auto& card = NewCard();
    const auto items = [](const vcl::TComboBox* box) { return box->Items().ToVector(); };
    EXPECT_EQ(items(card.TypeBox), (std::vector<std::string>{"АКБ", "БАНК", "ГРКЦ", "КБ", "НКО", "РКЦ"}));
    EXPECT_EQ(items(card.StatusBox), (std::vector<std::string>{"Действует", "Ликвидация", "Отозвана"}));
    EXPECT_EQ(items(card.CityTypeBox).size(), 6u);
    // Only the first entry is checked, which is enough to see that the list is filled and where it
    // starts.
    EXPECT_EQ(items(card.Region).front(), "Краснодар");
    EXPECT_EQ(card.TypeBox->Style(), vcl::TComboBoxStyle::csDropDown) << "typed text is taken too";
}

TEST_F(BankDocumentTest, AServerRefusalIsShownAndTheInputKept)
{
    // Another user changed the bank meanwhile: the card's VERSION is stale.
    auto& card = StoredCard();
    // Runs an update straight on the server, past the card. It carries version 1, is taken and
    // raises the record to 2, while the open card still holds 1.
    server.AppServer().Handle(
        "<REFERENCE action=\"update\" ref_name=\"BANK\"><BANK ID=\"2\" VERSION=\"1\" BIC=\"044525101\"/></REFERENCE>");
    TypeInto(card, "NameEdit", "АКБ «Северный кредит» (АО)");
    ExpectMessage("Запись была изменена другим пользователем");
    Press(card, "OKButton");
    EXPECT_TRUE(user.AllDone());
    EXPECT_TRUE(card.Visible());
    EXPECT_EQ(card.NameEdit->Text(), "АКБ «Северный кредит» (АО)");
    EXPECT_EQ(card.BicEdit->Text(), "044525101");
    // Still 2: had the card's save been taken, the version would have gone up again.
    EXPECT_EQ(server.AppServer().FindRecord("BANK", 2)->Version, 2);
}

} // namespace
