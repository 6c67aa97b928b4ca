/*
 * Shows the bank book's window, turns its filter panel into a row filter and gives other books a
 * way to look up a bank. The constructor lays out the fields and the panel, Init makes the filter
 * and installs it, and LoadParams fills the two value boxes. A change in a bound control goes
 * through EditChange111 to the framework, and SetParamsDataStore copies the controls into the
 * filter that the row test reads. The window and the reference each make a TBankFilter of their
 * own.
 */
#include "books/accounts/BankList_Form.h"

#include "frame/ClassRegistry.h"
#include "platform/deskpack/FormBuilder.h"
#include "platform/deskpack/StdDM.h"
#include "platform/nucpack/NDText.h"
#include "platform/product/ProductDM.h"
#include "platform/rtl/StrUtils.h"
#include "platform/vcl/Mask.h"

#include <algorithm>

namespace accounts {

using nucpack::TNField;

nucpack::TNDataStore& BankStore()
{
    return product::QEL2StdDM().Banks();
}

TBankListForm::TBankListForm(vcl::TComponent* AOwner) : TStdListForm(AOwner)
{
    SetName("BankListForm");
    SetCaption("Банки");
    cds->SetDataStore(&BankStore());

    // ---- fields and columns, in the grid's order
    using deskpack::Field;
    // The handlers and column settings below need what this call makes: cdsCORACCOUNT is used
    // through the pointer set here, and INTUSE and EXTUSE are looked up as grid columns by name.
    AddFields({
        Field(cdsID, "ID", "Номер").Hidden(),
        Field(cdsVERSION, "VERSION", "Версия").Hidden(),
        Field(cdsBIC, "BIC", "БИК").Size(9).CountFooter(SBankCountFooter),
        Field(cdsCORACCOUNT, "CORACCOUNT", "Коррсчет"),
        Field(cdsBANK_TYPE, "BANK_TYPE", "Тип").Size(10),
        Field(cdsSTATUS, "STATUS", "Статус"),
        Field(cdsDESCRIPTION, "DESCRIPTION", "Название").Size(255),
        Field(cdsCITY_TYPE, "CITY_TYPE", "Тип НП").Size(10),
        Field(cdsCITY_NAME, "CITY_NAME", "Название НП").Size(30),
        Field(cdsZIP, "ZIP", "Индекс").Size(6),
        Field(cdsADDRESS, "ADDRESS", "Адрес").Size(40),
        Field(cdsREGION, "REGION", "Регион").Size(40),
        Field(cdsINTUSE, "INTUSE", "Внутрирегиональные"),
        Field(cdsEXTUSE, "EXTUSE", "Межрегиональные"),
        Field(cdsPHONE, "PHONE", "Телефон").Size(40),
        Field(cdsFAX, "FAX", "Факс").Size(40),
        Field(cdsEMAIL, "EMAIL", "E-mail").Size(40),
        Field(cdsREGN, "REGN", "Лицензия").Size(10),
        Field(cdsCONTACTFIO, "CONTACTFIO", "ФИО контактного лица").Size(50),
        Field(cdsIS_ACTIVE, "IS_ACTIVE", "IS_ACTIVE").NoColumn(),
    });
    cdsCORACCOUNT->OnGetText = deskpack::Bind(this, &TBankListForm::cdsCORACCOUNTGetText);
    for (const char* name : {"INTUSE", "EXTUSE"})
        Grid->ColumnByName(name).SetCheckboxes(true);
    // The columns are found by name, so reordering the field list leaves each handler on its
    // column; the numbers in the handlers' names play no part.
    Grid->ColumnByName("INTUSE").OnGetCellParams = deskpack::Bind(this, &TBankListForm::GridColumns12GetCellParams);
    Grid->ColumnByName("EXTUSE").OnGetCellParams = deskpack::Bind(this, &TBankListForm::GridColumns14GetCellParams);
    Grid->OnGetFooterParams = deskpack::Bind(this, &TBankListForm::GridGetFooterParams);

    // ---- the filter panel
    deskpack::TFormBuilder ui(*this, pnl_StdListFilter);
    BicEdit = ui.Add<controls::TQzMaskEdit>("BicEdit", "БИК:");
    AccountEdit = ui.Add<controls::TQzMaskEdit>("AccountEdit", "Коррсчет:");
    // The length limits of the text controls follow the sizes of the fields they are compared
    // with: 255 for DESCRIPTION, 10 for CITY_TYPE and 30 for CITY_NAME.
    NameEdit = ui.Edit("NameEdit", "Название:", 255);
    gbCity = ui.Add<vcl::TGroupBox>("gbCity");
    gbCity->SetCaption("Населенный пункт");
    // Controls added from here on go into the group box, until the builder is turned back to the
    // panel.
    ui.On(gbCity);
    CityTypeBox = ui.Add<vcl::TComboBox>("CityTypeBox", "Тип:");
    CityTypeBox->SetStyle(vcl::TComboBoxStyle::csDropDown);
    CityTypeBox->SetSorted(true);
    CityTypeBox->SetMaxLength(10);
    CityEdit = ui.Edit("CityEdit", "Название:", 30);
    ui.On(pnl_StdListFilter);
    chkIsActive = ui.CheckBox("chkIsActive", "Активный");
    chkIsActive->SetChecked(true);
    TypeBox = ui.Add<vcl::TCheckListBox>("TypeBox", "Тип:");

    // The list's type is spelled out because the controls are of different classes, and a bare
    // braced list of such pointers has no single type to deduce.
    for (vcl::TCustomEdit* edit :
         std::initializer_list<vcl::TCustomEdit*>{NameEdit, CityTypeBox, CityEdit, BicEdit, AccountEdit})
        edit->OnChange = deskpack::Bind(this, &TBankListForm::EditChange111);
    chkIsActive->OnClick = deskpack::Bind(this, &TBankListForm::EditChange111);

    OnCreate = deskpack::Bind(this, &TBankListForm::FormCreate);
}

TBankListForm::~TBankListForm()
{
    // FormDestroy: the filter goes with the window, after the list stopped
    // calling it.
    SetOwnRowFilter(nullptr);
    FFilter.reset();
}

void TBankListForm::FormCreate(vcl::TObject*)
{
    AccountEdit->SetEditMask(CorAccountMask);
}

// ---- opening

void TBankListForm::Init(const std::string& RefName, host::IClientObject* Obj, const std::string& Params,
                         bool SelectMode)
{
    if (!FFilter)
        FFilter = std::make_unique<TBankFilter>(Params, SelectMode);
    FFilter->TestTypesAndActive = true;
    // Whatever the base Init calls back finds the filter in place; without one, SetParamsDataStore
    // would leave the panel's values uncopied.
    InstallFilter();
    chkIsActive->SetEnabled(!SelectMode);
    TStdListForm::Init(RefName, Obj, Params, SelectMode);
}

void TBankListForm::InstallFilter()
{
    SetOwnRowFilter(FFilter.get());
}

void TBankListForm::LoadParams()
{
    product::TQEL2StdDM& dm = product::QEL2StdDM();
    nucpack::TNDataStore& values = dm.BankValues();
    if (values.Active())
        values.Refresh();
    else
        values.Open();
    CityTypeBox->Items().BeginUpdate();
    CityTypeBox->Items().Clear();
    for (const std::string& kind : dm.CityTypes())
        CityTypeBox->Items().Add(kind);
    CityTypeBox->Items().EndUpdate();
    FillTypeBox();
    // The saved settings come after the boxes are filled: SetFormParams checks the saved index
    // against the number of items, so with CityTypeBox still empty every index would be dropped to
    // -1.
    TStdListForm::LoadParams();
}

void TBankListForm::FillTypeBox()
{
    std::vector<std::string> types = product::QEL2StdDM().BankTypes();
    std::sort(types.begin(), types.end());
    TypeBox->Items().BeginUpdate();
    TypeBox->Items().Clear();
    for (const std::string& type : types)
        TypeBox->Items().Add(type);
    TypeBox->Items().EndUpdate();
    // Earlier ticks do not survive a refill: a type the user had unticked comes back ticked.
    for (int i = 0; i < TypeBox->Items().Count(); ++i)
        TypeBox->SetChecked(i, true);
}

void TBankListForm::GetFormParams(rtl::TStringList& List)
{
    TStdListForm::GetFormParams(List);
    List.Add("CityTypeIndex=" + std::to_string(CityTypeBox->ItemIndex()));
}

void TBankListForm::SetFormParams(const rtl::TStringList& List)
{
    TStdListForm::SetFormParams(List);
    int index = -1;
    if (List.IndexOfName("CityTypeIndex") >= 0)
        index = rtl::StrToIntDef(rtl::Trim(List.Values("CityTypeIndex")), -1);
    // A missing, unreadable or outdated index means no choice: with 8 kinds in the box, a saved 7
    // selects the last one and a saved 8 gives -1.
    CityTypeBox->SetItemIndex(index >= 0 && index < CityTypeBox->Items().Count() ? index : -1);
}

bool TBankListForm::NeedSaveFilterControl(vcl::TControl* Control)
{
    if (Control == CityTypeBox)
        return false;
    return TStdListForm::NeedSaveFilterControl(Control);
}

bool TBankListForm::IsControlClearable(vcl::TControl* Control)
{
    if (Control == chkIsActive && !chkIsActive->Enabled())
        return false;
    return TStdListForm::IsControlClearable(Control);
}

// ---- filtering

void TBankListForm::SetParamsDataStore()
{
    TStdListForm::SetParamsDataStore();
    if (!FFilter)
        return;
    TBankFilter& f = *FFilter;
    f.BicText = nucpack::nd::UpperText(rtl::Trim(BicEdit->Text()));
    f.CorAccountText = nucpack::nd::UpperText(rtl::Trim(AccountEdit->Text()));
    // Spaces count in the name's prefix: "nord " becomes "NORD " and no longer matches a bank
    // called "NORDIC".
    f.NameText = nucpack::nd::UpperText(NameEdit->Text());
    f.CityTypeText = nucpack::nd::UpperText(rtl::Trim(CityTypeBox->Text()));
    f.BankTypes.clear();
    for (int i = 0; i < TypeBox->Items().Count(); ++i)
        if (TypeBox->Checked(i))
            f.BankTypes.push_back(TypeBox->Items()[i]);
    f.CityNameText = nucpack::nd::UpperText(CityEdit->Text());
    f.IsActive = chkIsActive->Checked();
}

void TBankListForm::InitFilterParams()
{
    TStdListForm::InitFilterParams();
    // Before every filtering the framework asks too: the boxes are reset
    // only when the filter is.
    if (!RestoringFilter())
        return;
    // Without the check above, each filtering, and so each typed character, would wipe the chosen
    // kind and tick again the types the user had just unticked.
    CityTypeBox->SetItemIndex(-1);
    FillTypeBox();
}

void TBankListForm::RestoreAll()
{
    Grid->GlRestore();
    act_RestoreFilter->Execute();
}

void TBankListForm::EditChange111(vcl::TObject* Sender)
{
    FilterControlClick(Sender);
}

// ---- display

void TBankListForm::cdsCORACCOUNTGetText(TNField* Sender, std::string& Text, bool)
{
    // A null account shows as an empty cell instead of a mask without digits. Otherwise the dots
    // are put in for display alone: 12345678901234567890 shows as 12345.678.9.0123.4567890.
    Text = Sender->IsNull() ? std::string() : vcl::FormatMaskText(CorAccountMask, Sender->AsString());
}

void TBankListForm::GridGetFooterParams(vcl::TObject*, grid::TGridColumn& Column, grid::TGridFooterParams& Params)
{
    if (!rtl::SameText(Column.FieldName(), "BIC"))
        return;
    if (!cds->Active())
        cds->Open();
    Params.Text = SBankCountFooter + std::to_string(cds->RecordCount());
}

void TBankListForm::CheckCellOf(TNField* Field, std::int64_t RowId, grid::TGridCellParams& Params)
{
    nucpack::TNDataStore* store = cds->DataStore();
    int index = -1;
    bool ticked = false;
    // The value is read from the store by the row's id, because the grid asks about the row it is
    // drawing, which need not be the data set's current one; Field serves just for its name. A row
    // the store no longer has shows unticked.
    if (store && store->GetByRowID(RowId, index)) {
        const rtl::Variant v = store->GetValue(index, Field->FieldName());
        const std::string text = rtl::VarIsNull(v) ? std::string() : rtl::Trim(rtl::VarToStr(v));
        std::int64_t value = 0;
        // Empty text and a number equal to zero are unticked, anything else is ticked: "" and "0"
        // give false, "1" gives true, and so does a text that is no number, such as "Y".
        ticked = !text.empty() && !(nucpack::nd::ParseInt64(text, value) && value == 0);
    }
    Params.CheckState = ticked ? grid::TCheckBoxState::cbChecked : grid::TCheckBoxState::cbUnchecked;
}

void TBankListForm::GridColumns12GetCellParams(grid::TGridColumn&, std::int64_t RowId, grid::TGridCellParams& Params)
{
    CheckCellOf(cdsINTUSE, RowId, Params);
}

void TBankListForm::GridColumns14GetCellParams(grid::TGridColumn&, std::int64_t RowId, grid::TGridCellParams& Params)
{
    CheckCellOf(cdsEXTUSE, RowId, Params);
}

// ---- the reference object

std::unique_ptr<deskpack::TFilter> TBankReference::CreateFilter()
{
    return std::make_unique<TBankFilter>(GetParams(), false);
}

rtl::Variant TBankReference::FindRecord(const std::string& FieldNames, const rtl::Variant& Values)
{
    return FindFilteredRecord(FieldNames, Values);
}

KADREF_REGISTER_OBJECT_CLASS(TBankModule);
KADREF_REGISTER_OBJECT_CLASS(TBankReference);

} // namespace accounts
