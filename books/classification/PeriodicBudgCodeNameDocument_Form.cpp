/*
 * Edits one code of a periodic book together with its history lines, holding the record in str_Doc
 * and the lines in strLines. The document object takes the profile from its call parameters and
 * builds the card with it; the profile adds the coordinate fields before Init runs. Init then
 * derives the names by which the XML methods find the lines and LoadCodeHistory finds the
 * classifier. XMLToForm and FormToXML move record and lines through one XML element, and a change
 * of the code field replaces the lines with approved ones from the classifier.
 */
#include "books/classification/PeriodicBudgCodeNameDocument_Form.h"

#include "frame/ClassRegistry.h"
#include "platform/com/SafeCall.h"
#include "platform/deskpack/CacheManager.h"
#include "platform/deskpack/FormBuilder.h"
#include "platform/deskpack/SysDM.h"
#include "platform/nucpack/NucUtils.h"
#include "platform/nucpack/NucXML.h"
#include "platform/product/Budget_dm.h"
#include "platform/product/Budgetcodeutils.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"

namespace classification {

// Only the fields common to all books are created here; the coordinate fields depend on the
// profile and are added in Loaded.
TPeriodicBudgCodeNameDocumentForm::TPeriodicBudgCodeNameDocumentForm(vcl::TComponent* AOwner,
                                                                     const std::string& ProfileName)
    : TStdDocForm(AOwner), FProfileName(ProfileName)
{
    SetName("PeriodicBudgCodeNameDocumentForm");
    str_Doc->AddField("ID", nucpack::ftLargeint);
    str_Doc->AddField("VERSION", nucpack::ftLargeint);
    str_Doc->AddField("BUDGET_ID", nucpack::ftLargeint);
    str_Doc->SetKeyFields("ID");
    str_Doc->AddIndex("ID", "ID");

    CoordinateForm = new product::TCoordinateForm(this);
    CoordinateForm->SetParent(this);
    CoordinateForm->SetDataSource(cds_Doc_);

    strLines = new nucpack::TNDataStore(this);
    strLines->SetName("strLines");
    strLines->AddField("ID", nucpack::ftLargeint);
    strLines->AddField("VERSION", nucpack::ftLargeint);
    strLines->AddField("CAPTION", nucpack::ftString, 254);
    strLines->AddField("DESCRIPTION", nucpack::ftString, 2000);
    strLines->AddField("BEGIN_DATE", nucpack::ftDateTime);
    strLines->AddField("END_DATE", nucpack::ftDateTime);
    strLines->AddField("CHANGE_DATE", nucpack::ftDateTime);
    strLines->AddField("UNLOAD_DATE", nucpack::ftDateTime);
    strLines->AddField("UNAPPROVED", nucpack::ftLargeint);
    strLines->SetKeyFields("ID");
    strLines->AddIndex("ID", "ID");
    strLines->SetPacketSize(-1);

    fr_Lines = new deskpack::Tfr_List(this);
    fr_Lines->SetName("fr_Lines");
    fr_Lines->SetParent(this);
    // An alias for the data set of the list frame, not a second one; it is pointed at strLines so
    // that the grid shows the lines.
    cdsLines = fr_Lines->cds;
    cdsLines->SetDataStore(strLines);
    cdsLines->SetCheckRequired(true);
    // AddFields wants a pointer to fill for each field. The form keeps none of them, so all
    // entries share this one variable.
    nucpack::TNField* unused = nullptr;
    deskpack::AddFields(*cdsLines, fr_Lines->Grid,
                        {
                            deskpack::Field(unused, "ID", "ID").Hidden(),
                            deskpack::Field(unused, "VERSION", "VERSION").NoColumn(),
                            deskpack::Field(unused, "CAPTION", "Краткое наименование"),
                            deskpack::Field(unused, "DESCRIPTION", "Полное наименование"),
                            deskpack::Field(unused, "BEGIN_DATE", "Начало действия"),
                            deskpack::Field(unused, "END_DATE", "Окончание действия"),
                            deskpack::Field(unused, "CHANGE_DATE", "Последнее изменение"),
                            deskpack::Field(unused, "UNLOAD_DATE", "Дата выгрузки"),
                            deskpack::Field(unused, "UNAPPROVED", "Не утвержден"),
                        });
    const std::pair<const char*, int> widths[] = {
        {"CAPTION", 179}, {"DESCRIPTION", 186}, {"BEGIN_DATE", 157}, {"END_DATE", 175}, {"CHANGE_DATE", 194}};
    // Runs after AddFields, which creates the columns looked up here by name. Columns not listed
    // keep the width they have.
    for (const auto& [name, width] : widths)
        fr_Lines->Grid->ColumnByName(name).SetWidth(width);
}

void TPeriodicBudgCodeNameDocumentForm::AfterConstruction()
{
    // Called here and not in the constructor, where a virtual call would not reach the override of
    // a derived card. It precedes the base step so that the coordinate fields exist by then.
    Loaded();
    TStdDocForm::AfterConstruction();
}

void TPeriodicBudgCodeNameDocumentForm::Loaded()
{
    // Happens only for a card created directly, as the document object refuses an empty profile;
    // such a card has no coordinate fields.
    if (FProfileName.empty())
        return;
    // The order runs from the record's store to the data set and then to the coordinate frame,
    // which reads that data set.
    product::Budget_dm::ApplyProfileToDataStoreFields(*str_Doc, FProfileName);
    product::Budget_dm::ApplyProfileToDataSet(*cds_Doc_, FProfileName);
    CoordinateForm->SetProfile(FProfileName);
}

void TPeriodicBudgCodeNameDocumentForm::Init(const std::string& RefName, host::IClientObject* Obj)
{
    std::string objName;
    if (Obj)
        com::OleCheck(Obj->Get_ObjName(&objName));
    const std::string name = deskpack::SysDM().GetHostObjectCaption(objName, "2");
    SetNewCaption(name + SCaptionNew);
    SetEditCaption(name + SCaptionEdit);
    SetViewCaption(name + SCaptionView);
    TStdDocForm::Init(RefName, Obj);
    // For a reference named "KADM_BOOK" the lines are called "KADM_BOOK_LINE", the prefix is
    // "KADM" and the code field is "KADM_CODE". A name without an underscore gives an empty
    // prefix, and LoadCodeHistory then has no classifier to search.
    FLineRefName = RefName + "_LINE";
    const std::size_t underscore = RefName.find('_');
    FCodePrefix = underscore == std::string::npos ? std::string() : RefName.substr(0, underscore);
    fr_Lines->Init(GetLineRefName(), Obj, "ID", "VERSION");
    // If the profile brings no such field, no handler is set and the lines change only by hand or
    // through XML.
    if (nucpack::TNField* code = cds_Doc_->FindField(FCodePrefix + "_CODE"))
        code->OnChange = [this](nucpack::TNField* Sender) { LoadCodeHistory(Sender); };
}

std::string TPeriodicBudgCodeNameDocumentForm::GetLineRefName()
{
    // Names the book whose card edits a line; the XML name of the lines is FLineRefName, a
    // different thing.
    return PeriodicCodeLineRefName;
}

void TPeriodicBudgCodeNameDocumentForm::XMLToForm(xml::Element& Element)
{
    // A stored code given as a list row, without its lines: its stored
    // record, so that saving keeps the code's history.
    if (!FReadingStored && !GetIsNew() && !IsCopy() && !Element.childByName(FLineRefName)) {
        // Marks the read as running, so that a call coming back here from Load takes the ordinary
        // path below. Otherwise a record answered without lines would start Load again and again.
        FReadingStored = true;
        try {
            Load(ID());
        } catch (...) {
            // Cleared on failure too, or a later list row would be taken as complete and lose its
            // lines.
            FReadingStored = false;
            throw;
        }
        FReadingStored = false;
        return;
    }
    TStdDocForm::XMLToForm(Element);
    ReadDetailFromXML(Element, *strLines, FLineRefName);
    // The data set is opened on the first read only; later reads just refill the store under it.
    if (!cdsLines->Active())
        cdsLines->Open();
}

void TPeriodicBudgCodeNameDocumentForm::FormToXML(xml::Element& Element)
{
    TStdDocForm::FormToXML(Element);
    WriteDetailToXML(Element, *strLines, FLineRefName, FLineRefName);
    // Written last, so the current budget replaces any value the record itself carried.
    Element.setAttribute("BUDGET_ID", std::to_string(deskpack::SysDM().CurrentBudgetID()));
}

void TPeriodicBudgCodeNameDocumentForm::LoadCodeHistory(nucpack::TNField* Field)
{
    // Brackets the whole replacement. C++ has no finally, so EndUpdate is called on both the
    // normal and the failing path.
    strLines->BeginUpdate();
    try {
        // Emptied before the search, so that every way of finding nothing leaves no lines of the
        // previous code.
        strLines->Clear();
        // The classifier of the code: a cached store with a CODE field (none
        // without a prefix or without the field).
        nucpack::TNDataStore* classifier =
            FCodePrefix.empty() ? nullptr : deskpack::CacheManager.FindStore(FCodePrefix);
        if (classifier && !classifier->Active())
            classifier->Open();
        // A missing classifier and one without a CODE field both give -1 and end the search.
        const int codeField = classifier ? classifier->GetFieldIndex("CODE") : -1;
        if (Field && codeField >= 0) {
            nucpack::TNIndex& index = classifier->EnsureIndex({codeField}, false);
            const std::string mask = product::Budgetcodeutils::GetCodeMask(Field->FieldName());
            // The entered text is brought to the form of the mask, filled with '0', before it is
            // compared with the classifier's codes.
            const std::string code = product::Budgetcodeutils::NormalizeCode(mask, Field->AsString(), '0');
            int row = -1;
            if (classifier->FindKey(index.Name(), nucpack::TNRow{rtl::Variant(code)}, row)) {
                // The cached classifier supplies only the ID of the code; its lines are read from
                // the server by that ID.
                xml::Document request;
                request.loadXML("<REFERENCE/>");
                xml::Element root = request.documentElement();
                root.setAttribute("action", "read");
                root.setAttribute("ref_name", FCodePrefix);
                root.setAttribute("ID", classifier->GetAsString(row, "ID"));
                const xml::Document answer = nucpack::ParseResult(nucpack::ExecXML(Kernel(), root));
                // Built from the prefix, unlike this card's own line name: "KADM_LINE" against
                // "KADM_BOOK_LINE". The container and its rows carry the same name.
                const std::string lineName = FCodePrefix + "_LINE";
                const xml::Element container = answer.documentElement().childByName(lineName);
                if (container) {
                    for (const xml::Element& line : container.childNodes()) {
                        // Only a line that states UNAPPROVED as "0" is taken; other nodes and
                        // other values are passed over.
                        if (line.nodeName() != lineName || line.getAttribute("UNAPPROVED") != "0")
                            continue;
                        // The copy gets a new ID and loses its version and master, which belong to
                        // the classifier's record, so that it enters this code as a new line.
                        xml::Element copy = line.cloneNode(true);
                        copy.setAttribute("ID", std::to_string(nucpack::Gen_ID64()));
                        copy.removeAttribute("VERSION");
                        copy.removeAttribute("MASTER_ID");
                        strLines->AddXMLRow(copy);
                    }
                }
            }
        }
    } catch (...) {
        strLines->EndUpdate();
        throw;
    }
    strLines->EndUpdate();
}

void TPeriodicBudgCodeNameDocument::InternalInit()
{
    TStdDocument::InternalInit();
    const std::string profile = rtl::TCallParams(GetParams()).Value("PROFILE_NAME");
    // Checked before the window is created, so a refused call leaves no card behind.
    if (profile.empty())
        throw rtl::Exception(SNoProfileCard);
    // The profile goes in through the constructor because Loaded needs it before Init is called on
    // the finished card.
    OpenWindow(vcl::CreateForm<TPeriodicBudgCodeNameDocumentForm>(nullptr, profile),
               [&](TPeriodicBudgCodeNameDocumentForm& card) { card.Init(ObjName(), AsClientObject()); });
}

KADREF_REGISTER_OBJECT_CLASS(TPeriodicBudgCodeNameDocument);

} // namespace classification
