/*
 * Shows the local organizations as a filtered list and opens the card of a chosen one. The window
 * works on the shared store from LocalOrgStore, and its own row filter, FFilter, decides row by
 * row what is seen. Control values reach that filter only through SetParamsDataStore, while the
 * change handlers merely ask the framework to filter again. Editing does not use the list row: the
 * record is fetched from the server and handed to a child document. Movement keys typed in the
 * search edit are posted back to the window, which passes them to the grid.
 */
#include "books/accounts/LocalOrgList_Form.h"

#include "frame/ClassRegistry.h"
#include "platform/deskpack/FormBuilder.h"
#include "platform/deskpack/SysDM.h"
#include "platform/nucpack/NDText.h"
#include "platform/nucpack/NucUtils.h"
#include "platform/nucpack/NucXML.h"
#include "platform/product/OrgStores.h"
#include "platform/product/ProductDM.h"
#include "platform/product/RegisterStores.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/StrUtils.h"

namespace accounts {

using nucpack::TNField;

nucpack::TNDataStore& LocalOrgStore()
{
    // Hands out the data module's own store by reference, so the window's data set and
    // TLocalOrgReference work on the same rows.
    return product::QEL2StdDM().LocalOrgs();
}

// The numbers match the item positions in cmbPersonage, where item 0 is blank, so a change to one
// list must be made in the other too.
std::string PersonageText(std::int64_t Personage)
{
    switch (Personage) {
    case 1: return "Юр.лицо";
    case 2: return "Физ.лицо";
    case 3: return "Нерезидент";
    default: return {};
    }
}

// ---- the row filter

void TLocalOrgFilter::Filter(nucpack::TNDataStore& Store, int Row, bool& Accept)
{
    // The tests run in turn and the first that fails ends the method. Accept is only ever set to
    // false, so a refusal made before this call stands.
    const nucpack::TNRowHandle h = Store.HandleOf(Row);
    // The field is looked up by name at each use, so a store without a field raises an error, but
    // only once a condition that reads that field is set.
    const auto upper = [&](const char* Name) {
        return std::string(Store.HandleUpperText(h, nucpack::FieldIndexOrRaise(Store, Name)));
    };
    const auto contains = [](const std::string& Text, const std::string& Part) {
        return Text.find(Part) != std::string::npos;
    };
    if (!TaxCode.empty() && !contains(upper("TAXCODE"), TaxCode)) {
        Accept = false;
        return;
    }
    if (!Kpp.empty() && !contains(upper("KPP"), Kpp)) {
        Accept = false;
        return;
    }
    if (!CaptionUpper.empty() && !contains(upper("CAPTION"), CaptionUpper)) {
        Accept = false;
        return;
    }
    // The number is compared as text: with Personage 2 the row passes only if its PERSONAGE reads
    // "2".
    if (Personage >= 1 && Personage <= 3 &&
        Store.HandleAsString(h, nucpack::FieldIndexOrRaise(Store, "PERSONAGE")) != std::to_string(Personage)) {
        Accept = false;
        return;
    }
    if (!Territories.empty()) {
        // A row without a territory is treated as territory 0, so a list such as "0,7" lets
        // through both the rows of territory 7 and those that have none.
        std::string territory = Store.HandleAsString(h, nucpack::FieldIndexOrRaise(Store, "TERRITORY_ID"));
        if (territory.empty())
            territory = "0";
        if (!deskpack::IsInCommaList(Territories, territory)) {
            Accept = false;
            return;
        }
    }
    if (State == 0 || State == 1) {
        const int field = nucpack::FieldIndexOrRaise(Store, "CLOSE_DATE");
        // Only whole days are compared. With a working date of 45000.0, a close date of 45000.75
        // is cut to 45000 and already counts as closed, while 45001.0 is still open. A null or
        // zero date means not closed.
        const bool closed = !Store.HandleIsNull(h, field) && Store.HandleFloat(h, field) != 0 &&
                            static_cast<long long>(Store.HandleFloat(h, field)) <= static_cast<long long>(WorkDate);
        // State 1 wants closed to be true and state 0 wants it false, so one comparison serves
        // both: a closed row under state 0 gives true != false and is refused.
        if (closed != (State == 1)) {
            Accept = false;
            return;
        }
    }
    if (!SearchUpper.empty() && !contains(upper("DESCRIPTION"), SearchUpper) &&
        !contains(upper("CAPTION"), SearchUpper))
        Accept = false;
}

// ---- the window

TLocalOrgList::TLocalOrgList(vcl::TComponent* AOwner) : TStdListForm(AOwner)
{
    // Builds the data set, the filter panel and the handlers in an order that matters, because
    // each later step uses pointers set by an earlier one.
    SetName("LocalOrgList");
    SetCaption("Локальные организации");
    cds->SetDataStore(&LocalOrgStore());
    // Both lookup sets must exist before AddFields, since the lookup columns take these pointers
    // by value. They are opened later, in Init.
    cdsCountry = deskpack::AddDataSet(*this, "cdsCountry", product::CountryStore());
    cdsTerritory = deskpack::AddDataSet(*this, "cdsTerritory", product::TerritoryStore());

    using deskpack::Field;
    using deskpack::Lookup;
    AddFields({
        Field(cdsID, "ID", "ID").Hidden(),
        Field(cdsVERSION, "VERSION", "VERSION").Hidden(),
        Field(cdsTAXCODE, "TAXCODE", "ИНН").Size(12),
        Field(cdsKPP, "KPP", "КПП").Size(9),
        Field(cdsCAPTION, "CAPTION", "Краткое название").Size(255).CountFooter("Всего: "),
        Field(cdsDESCRIPTION, "DESCRIPTION", "Официальное название").Size(2000),
        Field(cdsPERSONAGE, "PERSONAGE", "Признак"),
        Field(cdsLAW_ADDRESS, "LAW_ADDRESS", "Юридический адрес").Size(300),
        Field(cdsPOSTAL_ADDRESS, "POSTAL_ADDRESS", "Почтовый адрес").Size(300),
        Field(cdsPHONE, "PHONE", "Телефон/факс").Size(100),
        Field(cdsWEBSITE, "WEBSITE", "Сайт учреждения").Size(2000),
        Field(cdsEMAIL, "EMAIL", "Адрес электронной почты").Size(2000),
        Field(cdsPROP_FORM, "PROP_FORM", "Форма собственности").Size(200),
        Field(cdsOKPO, "OKPO", "ОКПО").Size(20),
        Field(cdsOKONH, "OKONH", "ОКВЭД").Size(20),
        Field(cdsOKOPF, "OKOPF", "ОКОПФ").Size(20),
        Field(cdsORGSTATUS_CAPTION, "ORGSTATUS_CAPTION", "Статус организации").Size(255),
        Lookup(cdsCOUNTRY_CAPTION, "COUNTRY_CAPTION", "Страна организации", "COUNTRY_ID", cdsCountry, "CAPTION")
            .Size(512),
        Lookup(cdsTERRITORY_CAPTION, "TERRITORY_CAPTION", "Территория", "TERRITORY_ID", cdsTerritory, "CAPTION")
            .Size(255),
        Field(cdsCLOSE_DATE, "CLOSE_DATE", "Закрыта"),
        Field(cdsOPEN_DATE, "OPEN_DATE", "Открыта"),
        Field(cdsCOUNTRY_ID, "COUNTRY_ID", "COUNTRY_ID").NoColumn(),
        Field(cdsORGSTATUS_ID, "ORGSTATUS_ID", "ORGSTATUS_ID").NoColumn(),
        Field(cdsTERRITORY_ID, "TERRITORY_ID", "TERRITORY_ID").NoColumn(),
    });
    // Can only be bound after AddFields, which fills in the cdsPERSONAGE pointer.
    cdsPERSONAGE->OnGetText = deskpack::Bind(this, &TLocalOrgList::cdsPERSONAGEGetText);

    deskpack::TFormBuilder ui(*this, pnl_StdListFilter);
    edtTaxcode = ui.Edit("edtTaxcode", "ИНН:", 12);
    edtKPP = ui.Edit("edtKPP", "КПП:", 9);
    edtCaption = ui.Edit("edtCaption", "Краткое название:", 255);
    cmbPersonage = ui.Combo("cmbPersonage", "Признак:", {"", "Юр.лицо", "Физ.лицо", "Нерезидент"});
    // No item is chosen at first; SetParamsDataStore turns -1, like the blank item 0, into "no
    // test".
    cmbPersonage->SetItemIndex(-1);
    // The item positions are the filter's State values, 0 open, 1 closed and 2 all, so reordering
    // the items would change what the filter does.
    cmbDate = ui.Combo("cmbDate", "Состояние:", {"Открытые", "Закрытые", "Все"});
    cmbDate->SetItemIndex(2);
    edtTerritoryEdit = ui.RefEdit(
        "edtTerritoryEdit", "Территория:", {"TERRITORY", "ID", "CAPTION", "MULTISELECT=1", &product::TerritoryStore()});

    edtSearchEdit = ui.On(ReferencePanel).Edit("edtSearchEdit", "Найти:");
    edtSearchEdit->SetHint("Поиск по коду организации, краткому названию, официальному названию");
    edtSearchEdit->SetShowHint(true);

    edtSearchEdit->OnChange = deskpack::Bind(this, &TLocalOrgList::edtSearchEditChange);
    edtSearchEdit->OnKeyDown = deskpack::Bind(this, &TLocalOrgList::edtSearchEditKeyDown);
    // The cast gives the list one element type, as the territory picker is declared as a
    // TReferenceEdit.
    for (vcl::TEdit* e : {edtTaxcode, edtKPP, edtCaption, static_cast<vcl::TEdit*>(edtTerritoryEdit)})
        e->OnChange = deskpack::Bind(this, &TLocalOrgList::FilterChange);
    for (vcl::TComboBox* c : {cmbPersonage, cmbDate})
        c->OnChange = deskpack::Bind(this, &TLocalOrgList::FilterChange);
    EditAction->OnExecute = deskpack::BindShowingErrors(this, &TLocalOrgList::EditActionExecute);
    // A double click edits through the action too, so that the card gets the accounts.
    Grid->OnDblClick = deskpack::ShowingErrors([this] {
        // In selection a double click picks the row. Otherwise it goes through the action, and a
        // disabled action makes the click do nothing.
        if (SelectMode())
            SelectRecord();
        else if (EditAction->Enabled())
            EditAction->Execute();
    });
}

TLocalOrgList::~TLocalOrgList()
{
    // The framework holds a pointer to FFilter, a member that is destroyed before the base class
    // is, so it must be detached here first.
    SetOwnRowFilter(nullptr);
}

void TLocalOrgList::Init(const std::string& RefName, host::IClientObject* Obj, const std::string& Params,
                         bool SelectMode)
{
    edtTerritoryEdit->SetClientObject(Obj);
    // The country and territory columns look their captions up in them.
    cdsCountry->Open();
    cdsTerritory->Open();
    SetOwnRowFilter(&FFilter);
    TStdListForm::Init(RefName, Obj, Params, SelectMode);
    // The parameters are read as name=value pairs: "TAXCODE=123,KPP=45" puts 123 and 45 into the
    // two edits. A name that is absent leaves its edit empty, which means no test.
    rtl::TStringList params;
    params.SetCommaText(Params);
    edtTaxcode->SetText(params.Values("TAXCODE"));
    edtKPP->SetText(params.Values("KPP"));
    ApplyFilter();
}

void TLocalOrgList::FormShow(vcl::TObject* Sender)
{
    TStdListForm::FormShow(Sender);
    ReferencePanel->SetVisible(true);
    if (!SelectMode()) {
        if (SelectButton) {
            vcl::TComponentDeleter{}(SelectButton);
            // Cleared so that showing the window again does not delete the button a second time.
            SelectButton = nullptr;
        }
        RefCancelAction->SetCaption("Закрыть");
        RefCancelButton->SetCaption("Закрыть");
    } else if (edtSearchEdit->CanFocus()) {
        edtSearchEdit->SetFocus();
    }
    // The filter panel opens with the window.
    if (!pnl_StdListFilter->Visible())
        FilterPnlAction->Execute();
    ApplyFilter();
    cmbDate->SetItemIndex(2);
}

void TLocalOrgList::SetParamsDataStore()
{
    // Copies the controls into FFilter, bringing each to the form TLocalOrgFilter compares with.
    // Caption and search text are upper-cased here because the filter upper-cases only the row's
    // side.
    TStdListForm::SetParamsDataStore();
    FFilter.TaxCode = edtTaxcode->Text();
    FFilter.Kpp = edtKPP->Text();
    FFilter.CaptionUpper = nucpack::nd::UpperText(edtCaption->Text());
    FFilter.Personage = cmbPersonage->ItemIndex() >= 1 ? cmbPersonage->ItemIndex() : 0;
    // The picker allows several territories, so its key may be a comma list. An empty picker gives
    // "", which switches the test off.
    FFilter.Territories = !edtTerritoryEdit->Text().empty() && !edtTerritoryEdit->IsEmpty()
                              ? rtl::VarToStr(edtTerritoryEdit->KeyValue())
                              : std::string();
    const int state = cmbDate->ItemIndex();
    // Anything but the first two items, including -1 for no choice, means all organizations.
    FFilter.State = state == 0 || state == 1 ? state : 2;
    FFilter.WorkDate = deskpack::SysDM().WorkingDate();
    FFilter.SearchUpper = nucpack::nd::UpperText(edtSearchEdit->Text());
}

void TLocalOrgList::ApplyFilter()
{
    FilterControlClick(nullptr);
}

void TLocalOrgList::FilterChange(vcl::TObject* Sender)
{
    FilterControlClick(Sender);
}

void TLocalOrgList::edtSearchEditChange(vcl::TObject*)
{
    ApplyFilter();
}

void TLocalOrgList::edtSearchEditKeyDown(vcl::TObject*, std::uint16_t& Key, vcl::TShiftState Shift)
{
    // Up, Down, Page Up and Page Down go to the grid only without modifiers, and Home and End only
    // with Ctrl. Plain Home and End stay with the edit, where they move the caret.
    const bool plainMove =
        Shift == 0 && (Key == vcl::VK_PRIOR || Key == vcl::VK_NEXT || Key == vcl::VK_UP || Key == vcl::VK_DOWN);
    const bool ctrlEnds = Shift == vcl::ssCtrl && (Key == vcl::VK_HOME || Key == vcl::VK_END);
    if (!plainMove && !ctrlEnds)
        return;
    // The key travels in WParam and the shift state in LParam; Dispatch unpacks them in the same
    // way.
    PostMessage(WM_GRIDKEY, Key, static_cast<std::intptr_t>(Shift));
    // Zeroing the key marks it as handled, so the edit does not act on it as well.
    Key = 0;
}

void TLocalOrgList::Dispatch(vcl::TMessage& Message)
{
    if (Message.Msg == WM_GRIDKEY) {
        // A local copy is needed because the message holds the key in a wider type. The message
        // ends here and is not passed on to the framework.
        std::uint16_t key = static_cast<std::uint16_t>(Message.WParam);
        Grid->DoKeyDown(key, static_cast<vcl::TShiftState>(Message.LParam));
        return;
    }
    TStdListForm::Dispatch(Message);
}

void TLocalOrgList::EditActionExecute(vcl::TObject*)
{
    // Without a current row there is no ID to ask for.
    if (!cds->Active() || cds->IsEmpty())
        return;
    const std::int64_t id = cdsID->AsLargeInt();
    xml::Element request = nucpack::NewRequest("REFERENCE", "get");
    request.setAttribute("ref_name", RefName());
    request.setAttribute("ID", id);
    // The root element of the reply is the record itself. It is marked as an edit before it goes
    // to the child, whose name is derived from the ID.
    const xml::Document reply = nucpack::ParseResult(nucpack::ExecXML(deskpack::WindowKernel(*this), request));
    xml::Element record = reply.documentElement();
    record.setAttribute("DocAction", "Edit");
    OpenChildDocument(GetDocumentName(), EditChildName(id), record);
}

void TLocalOrgList::cdsPERSONAGEGetText(TNField* Sender, std::string& Text, bool)
{
    // Null is tested first, so it shows as blank without being read as a number. An unknown number
    // also shows as blank, through PersonageText.
    Text = Sender->IsNull() ? std::string() : PersonageText(Sender->AsLargeInt());
}

KADREF_REGISTER_OBJECT_CLASS(TLocalOrgModule);
KADREF_REGISTER_OBJECT_CLASS(TLocalOrgReference);

} // namespace accounts
