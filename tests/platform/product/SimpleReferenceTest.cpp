/*
 * Checks a reference card with one edit and a list with one column, both set up at run time
 * through Init. The card test goes from record XML into the edit, through Validate, and back to
 * XML with FormToXML. The list test puts the form over a store made in ClientDM() and looks at the
 * rows and visible columns. Each test puts a scripted user agent in scope before it creates a
 * form.
 */
#include "platform/product/SimpleReference.h"

#include "tests/platform/product/ProductTestSupport.h"

#include "platform/vcl/Forms.h"
#include "platform/vcl/UserAgent.h"

#include <gtest/gtest.h>

using namespace product;

TEST(SimpleReferenceDocument, OneEditOfTheFieldWithItsLengthAndCheck)
{
    producttest::TProductTest t;
    vcl::TScriptedUserAgent agent;
    vcl::TUserAgentScope scope(agent);
    auto card = vcl::CreateForm<TfrmSimpleReferenceDocument>();
    card->Init("STOCKEXCHANGE", nullptr, "Биржа", "NAME", 5);
    EXPECT_EQ(card->edtValue->MaxLength(), 5);
    card->SetRecordXML(R"(<STOCKEXCHANGE ID="7" VERSION="2" NAME="ММВБ"/>)");
    EXPECT_EQ(card->edtValue->Text(), "ММВБ");
    EXPECT_EQ(card->GetFormCaption(), "Биржа");

    card->edtValue->SetText("   ");
    try {
        card->Validate();
        FAIL() << "an empty value passed";
    } catch (const nucpack::ENError& e) {
        // The message names the field by its default caption, because SetFieldCaption has not been
        // called yet.
        EXPECT_EQ(std::string(e.what()), "Заполните поле \"Наименование\"");
        EXPECT_EQ(e.Code(), nucpack::NERR_INPUT);
    }
    card->SetFieldCaption("Биржа");
    EXPECT_EQ(card->lblValue->Caption(), "Биржа:");
    EXPECT_THROW(card->Validate(), nucpack::ENError);

    card->edtValue->SetText("Шестьсим"); // from code the edit does not cut
    // Eight letters against a limit of 5: Validate has to check the length itself.
    EXPECT_THROW(card->Validate(), nucpack::ENError);
    // The blanks around the text are cut before it is written. СПБ takes 6 bytes in UTF-8 and
    // still passes the limit of 5, so the length counts characters.
    card->edtValue->SetText(" СПБ ");
    card->Validate();
    xml::Document doc = xml::LoadXMLDocument("<STOCKEXCHANGE/>");
    xml::Element e = doc.documentElement();
    card->FormToXML(e);
    EXPECT_EQ(e.getAttribute("NAME"), "СПБ");
}

TEST(SimpleReferenceList, OneColumnOverTheStore)
{
    producttest::TProductTest t;
    t.Kernel.Answer(
        "DATASTORE/STOCKEXCHANGE",
        R"(<DATA RECORD_COUNT="2"><ROW ID="1" VERSION="1" NAME="ММВБ"/><ROW ID="2" VERSION="1" NAME="СПБ"/></DATA>)");
    deskpack::SysDM().SetSysRight(deskpack::RightReferencesAll);
    vcl::TScriptedUserAgent agent;
    vcl::TUserAgentScope scope(agent);
    nucpack::TNDataStore& store = ClientDM().Store("StockExchange", [](nucpack::TNDataStore& s) {
        s.SetProviderName("STOCKEXCHANGE");
        s.AddField("ID", nucpack::ftLargeint);
        s.AddField("VERSION", nucpack::ftLargeint);
        s.AddField("NAME", nucpack::ftString, 255);
        s.SetKeyFields("ID");
    });
    auto list = vcl::CreateForm<TfrmSimpleReferenceList>();
    // Without a store Init throws, and the same form can still be initialized with one afterwards.
    EXPECT_THROW(list->Init("STOCKEXCHANGE", nullptr, "", nullptr, "Биржи", "NAME", 255, false), nucpack::ENError);
    list->Init("STOCKEXCHANGE", nullptr, "", &store, "Биржи", "NAME", 255, false);
    EXPECT_EQ(list->Caption(), "Биржи");
    EXPECT_EQ(list->cds->RecordCount(), 2);
    const auto shown = list->Grid->Columns().VisibleColumns();
    // The store has three fields, but ID and VERSION must not become visible columns.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->FieldName(), "NAME");
    EXPECT_EQ(shown[0]->Title().Caption, SSimpleFieldCaption);
    // Rows count from 0, so row 1 is the second record.
    EXPECT_EQ(list->Grid->CellValueText(1, *shown[0]), "СПБ");
}
