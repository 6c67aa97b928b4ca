/*
 * Builds the window that lists transfer lines and decides which rows it shows. A row passes two
 * tests in turn: TAimFilter, read from the call parameters, checks kind, access, budget and
 * transfer, and then the panel's edits check code, name and both sides' coordinates. RowFilter
 * joins the two and is attached to the base at the end of the constructor; Init creates or rereads
 * the filter object and then applies everything once. Filters that a caller fixes are locked in
 * the panel and kept out of the user's saved settings. The module and reference objects at the end
 * choose the list's name and supply the same TAimFilter for lookups.
 */
#include "books/transfers/AimList_Form.h"

#include "books/transfers/TransferText.h"

#include "frame/ClassRegistry.h"
#include "platform/deskpack/FormBuilder.h"
#include "platform/deskpack/StdDM.h"
#include "platform/deskpack/SysDM.h"
#include "platform/nucpack/NDataStore.h"
#include "platform/product/Budget_dm.h"
#include "platform/product/Budgetcodeutils.h"
#include "platform/product/ProductDM.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/StrUtils.h"

#include <climits>
#include <cstdint>

namespace transfers {

namespace codes = product::Budgetcodeutils;
namespace profiles = product::Budget_dm;

// The result is one of the two constants in any case, so a name without "PAY", even an empty one,
// gives the receiving list. "PurposefulGrantPayLine" is upper-cased, contains "PAY" and gives
// AimPayLineRefName.
std::string AimListRefNameOf(const std::string& HostName)
{
    return rtl::UpperCase(HostName).find("PAY") != std::string::npos ? AimPayLineRefName : AimRecLineRefName;
}

// ---- the filter object

TAimFilter::TAimFilter(const std::string& Params)
{
    Read(Params);
}

// Overwrites all four fields, so a parameter missing from the new string goes back to its default
// instead of keeping the earlier value.
void TAimFilter::Read(const std::string& Params)
{
    rtl::TCallParams params;
    try {
        params = rtl::TCallParams(Params);
    } catch (const std::exception&) {
        // A string that cannot be parsed counts as an empty one: receiving lines, no transfer
        // named.
        params = rtl::TCallParams();
    }
    std::int64_t lineType = Int64Of(params.Value("LINE_TYPE"), 0);
    // The range is tested before the cast to int. Without it 4294967297 would typically be cut to
    // 1 and pass for a paying line; here it becomes 0, a receiving line.
    if (lineType < INT32_MIN || lineType > INT32_MAX)
        lineType = 0;
    LineType = static_cast<int>(lineType);
    PurposefulGrantID = Int64Of(params.Value("PURPOSEFULGRANT_ID"), 0);
    PurposefulGrantCaption = params.Value("PURPOSEFULGRANT_CAPTION");
    // The budget is taken once per Read, not per row, so a later change of the current budget
    // reaches the filter only through another Read.
    BudgetID = deskpack::SysDM().CurrentBudgetID();
}

// Only the columns of the line's own side are consulted. With LineType 1 and BudgetID 7, a row
// with LINE_TYPE 1, PAY_ACCESS_MODE 1 and PAY_BUDGET_ID 7 passes, whatever its REC_ columns hold.
void TAimFilter::Filter(nucpack::TNDataStore& Store, int Row, bool& Accept)
{
    const auto number = [&](const char* Name) { return Int64Of(Store.GetAsString(Row, Name), 0); };
    Accept = number("LINE_TYPE") == LineType;
    if (!Accept)
        return;
    const bool receiving = LineType == ReceivingLine;
    Accept = number(receiving ? "REC_ACCESS_MODE" : "PAY_ACCESS_MODE") > 0 &&
             number(receiving ? "REC_BUDGET_ID" : "PAY_BUDGET_ID") == BudgetID;
    // An ID of 0 or below means that no transfer was named, and the lines of every transfer stay.
    if (Accept && PurposefulGrantID > 0)
        Accept = number("PURPOSEFULGRANT_ID") == PurposefulGrantID;
}

// ---- the panel's code test

bool AimCodeMatches(const std::string& RowCode, const std::string& EditText, const std::string& CodeMask)
{
    if (EditText.empty())
        return true;
    // Dots are dropped but commas kept, because commas separate the codes: "01.02,03.04" becomes
    // "0102,0304".
    std::string list;
    for (const char c : EditText)
        if (c != '.')
            list += c;
    const std::string framed = deskpack::FrameCommaList(list);
    // The stored code is tried as it stands first; the second test lets a code that differs from
    // the typed one only in layout still match.
    return deskpack::IsInFramedList(framed, RowCode) ||
           deskpack::IsInFramedList(framed, codes::FormatCodeNoDots(RowCode, CodeMask, '0'));
}

// ---- the window

namespace {

// The four profiles of a line's coordinates: the paying side's expense codes
// and codes of returns, the receiving side's income codes and codes for the
// return.
const char* const PayProfile = "EXPENSE_KBK_ONLY";
const char* const RecProfile = "INCOME_KBK_WO_FSD";
const char* const ReturnProfile = "SOURCE_KDNAME";

// The one return-codes profile is applied to both sides, so the prefix has to tell its two copies
// apart. Side(SAimPayGroup, "FROMRET") gives the prefix "FROMRET", the paying group's title
// followed by "|", and an empty suffix.
profiles::TProfileCopy Side(const char* Group, const char* Prefix = "", const char* Suffix = "")
{
    return {Prefix, std::string(Group) + "|", Suffix};
}

} // namespace

// The order matters: the store gets its fields before the data set is attached to it, the data
// set's fields come before the grid columns set up from them, and the row filter is attached last
// because it reads the panel's edits.
TAimListForm::TAimListForm(vcl::TComponent* AOwner) : TStdListForm(AOwner)
{
    SetName("AimListForm");
    SetCaption(SAimRecListCaption);

    strAims = new nucpack::TNDataStore(this);
    strAims->SetName("strAims");
    strAims->SetProviderName(AimsProviderName);
    strAims->SetPacketSize(-1);
    for (const char* name : {"ID", "VERSION", "LINE_TYPE", "PAY_ID", "PAY_BUDGET_ID", "REC_ID", "REC_BUDGET_ID",
                             "PURPOSEFULGRANT_ID", "PAY_ACCESS_MODE", "REC_ACCESS_MODE"})
        strAims->AddField(name, nucpack::ftLargeint);
    strAims->AddField("PURPOSEFULGRANT_CODE", nucpack::ftString, 20);
    strAims->AddField("PURPOSEFULGRANT_DESCRIPTION", nucpack::ftString, 2000);
    strAims->SetKeyFields("ID");
    strAims->AddIndex("ID", "ID");
    // The coordinates: the store in one order, the data set and the grid in
    // another (each side's codes together).
    profiles::ApplyProfileToDataStoreFields(*strAims, PayProfile);
    profiles::ApplyProfileToDataStoreFields(*strAims, RecProfile);
    profiles::ApplyProfileToDataStoreFields(*strAims, ReturnProfile, Side(SAimPayGroup, "FROMRET"));
    profiles::ApplyProfileToDataStoreFields(*strAims, ReturnProfile, Side(SAimRecGroup, "TORET"));
    cds->SetDataStore(strAims);

    // The "|" puts a column under its side's title group, as the profile columns do through Side,
    // so both kinds share one heading.
    const std::string pay = std::string(SAimPayGroup) + "|";
    const std::string rec = std::string(SAimRecGroup) + "|";
    deskpack::TStdDM& stdDM = deskpack::StdDM();
    AddFields({
        deskpack::Field(cdsID, "ID", "ID").Hidden().NoColumn(),
        deskpack::Field(cdsVERSION, "VERSION", "VERSION").Hidden().NoColumn(),
        deskpack::Field(cdsLINE_TYPE, "LINE_TYPE", "LINE_TYPE").Hidden().NoColumn(),
        deskpack::Field(cdsPAY_ID, "PAY_ID", "PAY_ID").Hidden().NoColumn(),
        deskpack::Field(cdsPAY_BUDGET_ID, "PAY_BUDGET_ID", "PAY_BUDGET_ID").Hidden().NoColumn(),
        deskpack::Field(cdsREC_ID, "REC_ID", "REC_ID").Hidden().NoColumn(),
        deskpack::Field(cdsREC_BUDGET_ID, "REC_BUDGET_ID", "REC_BUDGET_ID").Hidden().NoColumn(),
        deskpack::Field(cdsPURPOSEFULGRANT_ID, "PURPOSEFULGRANT_ID", "PURPOSEFULGRANT_ID").Hidden().NoColumn(),
        deskpack::Field(cdsPAY_ACCESS_MODE, "PAY_ACCESS_MODE", "PAY_ACCESS_MODE").Hidden().NoColumn(),
        deskpack::Field(cdsREC_ACCESS_MODE, "REC_ACCESS_MODE", "REC_ACCESS_MODE").Hidden().NoColumn(),
        deskpack::Field(cdsPURPOSEFULGRANT_CODE, "PURPOSEFULGRANT_CODE", "Код цели"),
        deskpack::Field(cdsPURPOSEFULGRANT_DESCRIPTION, "PURPOSEFULGRANT_DESCRIPTION", "Наименование кода цели")
            .Hidden(),
        deskpack::Lookup(cdsPayBudgetCaption, "PayBudgetCaption", pay + "Бюджет", "PAY_BUDGET_ID", &stdDM.cdsBudget_(),
                         "CAPTION")
            .Size(512),
        deskpack::Lookup(cdsPayDescription, "PayDescription", pay + "Отправитель", "PAY_ID", &stdDM.cds_Org_(),
                         "DESCRIPTION")
            .Size(2000),
        deskpack::Lookup(cdsRecBudgetCaption, "RecBudgetCaption", rec + "Бюджет", "REC_BUDGET_ID", &stdDM.cdsBudget_(),
                         "CAPTION")
            .Size(512),
        deskpack::Lookup(cdsRecDescription, "RecDescription", rec + "Получатель", "REC_ID", &stdDM.cds_Org_(),
                         "DESCRIPTION")
            .Size(2000),
    });
    // This field is declared Hidden but not NoColumn, so unlike the ID fields it still has a grid
    // column whose width can be set.
    Grid->ColumnByName("PURPOSEFULGRANT_DESCRIPTION").SetWidth(170);
    for (const char* name : {"PayBudgetCaption", "PayDescription", "RecBudgetCaption", "RecDescription"})
        Grid->ColumnByName(name).SetWidth(200);
    // The four calls for the data set and the four for the grid below use the same profiles,
    // prefixes and order. Change them in pairs, or the columns and fields will no longer
    // correspond.
    profiles::ApplyProfileToDataSet(*cds, PayProfile, true, Side(SAimPayGroup));
    profiles::ApplyProfileToDataSet(*cds, ReturnProfile, true, Side(SAimPayGroup, "FROMRET", " от возвратов"));
    profiles::ApplyProfileToDataSet(*cds, RecProfile, true, Side(SAimRecGroup));
    profiles::ApplyProfileToDataSet(*cds, ReturnProfile, true, Side(SAimRecGroup, "TORET", " по возврату"));
    profiles::ApplyProfileToGrid(*Grid, PayProfile, Side(SAimPayGroup));
    profiles::ApplyProfileToGrid(*Grid, ReturnProfile, Side(SAimPayGroup, "FROMRET", " от возвратов"));
    profiles::ApplyProfileToGrid(*Grid, RecProfile, Side(SAimRecGroup));
    profiles::ApplyProfileToGrid(*Grid, ReturnProfile, Side(SAimRecGroup, "TORET", " по возврату"));
    cds->AfterScroll = deskpack::Bind(this, &TAimListForm::cdsAfterScroll);

    // ---- the filter panel
    deskpack::TFormBuilder ui(*this, pnl_StdListFilter);
    cmb_PURPOSEFULGRANT =
        ui.RefEdit("cmb_PURPOSEFULGRANT", "Код",
                   {"QELPURPOSEFULGRANT", "ID", "CODE", "MULTISELECT=1", &product::ClientDM().PurposefulGrants()});
    // Allows a code to be typed without choosing a transfer; cdsFilterRecord then compares that
    // text by the mode in cbbCode.
    cmb_PURPOSEFULGRANT->SetTypedText(true);
    // The position of an item is its meaning: cdsFilterRecord passes the item index to CodeMatches
    // as the mode, so the items must keep the order of CodeModes.
    cbbCode = ui.Combo("cbbCode", "", {CodeModes[0], CodeModes[1], CodeModes[2], CodeModes[3]});
    cbbCode->SetStyle(vcl::TComboBoxStyle::csDropDownList);
    cbbCode->SetItemIndex(0);
    cbbCode->SetHint("Код равен");
    edtDescrFlt = ui.Edit("edtDescrFlt", "Наименование:", 2000);
    pcCoordinates = ui.Add<vcl::TPageControl>("pcCoordinates");
    const auto sheet = [this](const char* Name, const char* Caption) {
        auto* s = new vcl::TTabSheet(this);
        s->SetName(Name);
        s->SetPageControl(pcCoordinates);
        s->SetCaption(Caption);
        return s;
    };
    tsPay = sheet("tsPay", SAimPayGroup);
    tsRec = sheet("tsRec", SAimRecGroup);
    pcCoordinates->SetActivePage(tsPay);
    ui.On(tsPay);
    edtPayBudget = ui.RefEdit("edtPayBudget", "Бюджет:", {"BUDGET", "ID", "CAPTION", "MULTISELECT=1", &stdDM.Budget()});
    edtPay = ui.RefEdit("edtPay", "Отправитель:", {"ORG", "ID", "DESCRIPTION", "MULTISELECT=1", &stdDM.Org()});
    ui.On(tsRec);
    edtRecBudget = ui.RefEdit("edtRecBudget", "Бюджет:", {"BUDGET", "ID", "CAPTION", "MULTISELECT=1", &stdDM.Budget()});
    edtRec = ui.RefEdit("edtRec", "Получатель:", {"ORG", "ID", "DESCRIPTION", "MULTISELECT=1", &stdDM.Org()});
    frPayClassification = new TPurposeFulGrantPayClassificationFrame(this);
    frPayClassification->SetName("frPayClassification");
    frPayClassification->SetParent(tsPay);
    // The return codes are hidden, and accordingly PayCodeFields and RecCodeFields list none of
    // them.
    frPayClassification->SetReturnCodesVisible(false);
    frRecClassification = new TPurposeFulGrantRecClassificationFrame(this);
    frRecClassification->SetName("frRecClassification");
    frRecClassification->SetParent(tsRec);
    frRecClassification->SetReturnCodesVisible(false);

    // One handler serves every edit of the panel. It is assigned only after the starting values
    // are set, so setting them cannot start filtering on a half-built window.
    const vcl::TNotifyEvent changed = deskpack::BindShowingErrors(this, &TAimListForm::FilterControlClick);
    cmb_PURPOSEFULGRANT->OnChange = changed;
    cbbCode->OnChange = changed;
    edtDescrFlt->OnChange = changed;
    for (deskpack::TReferenceEdit* edit : {edtPayBudget, edtPay, edtRecBudget, edtRec})
        edit->OnChange = changed;
    for (const product::TIBClassificationFrame* frame :
         {static_cast<product::TIBClassificationFrame*>(frPayClassification),
          static_cast<product::TIBClassificationFrame*>(frRecClassification)})
        for (product::TIBCodeEdit* edit : frame->Edits())
            edit->OnChange = changed;
    act_RestoreFilter->SetVisible(true);
    FilterPnlAction->SetVisible(true);

    // The form owns this object and the base gets only a raw pointer to it, which is why the
    // destructor has to take it back.
    FRowFilter = std::make_unique<deskpack::TMethodFilter<TAimListForm>>(*this, &TAimListForm::RowFilter);
    SetOwnRowFilter(FRowFilter.get());
}

TAimListForm::~TAimListForm()
{
    FormDestroy(this);
    // Members are destroyed after this body but before the base part, so without this call the
    // base would be left holding a pointer to a freed filter.
    SetOwnRowFilter(nullptr);
}

void TAimListForm::FormDestroy(vcl::TObject*)
{
    FFilter.reset();
}

// May run more than once on the same window. The locks and the coordinate frames are set before
// the filter object is read, and the closing call then filters with all of them in place.
void TAimListForm::Init(const std::string& RefName, host::IClientObject* Obj, const std::string& Params,
                        bool SelectMode)
{
    TStdListForm::Init(RefName, Obj, Params, SelectMode);
    rtl::TCallParams params;
    try {
        params = rtl::TCallParams(Params);
    } catch (const std::exception&) {
        params = rtl::TCallParams();
    }
    // A list opened under the receiving lines' name is theirs; the caller's
    // caption comes first.
    SetCaption(RefName == AimRecLineRefName ? SAimRecListCaption : SAimPayListCaption);
    if (const std::string caption = params.Value("CAPTION"); !caption.empty())
        SetCaption(caption);
    // The transfer and the name are locked independently: a caller may give either one alone, and
    // the other edit then stays open to the user.
    if (const std::int64_t id = Int64Of(params.Value("PURPOSEFULGRANT_ID"), 0); id > 0)
        LockPurposefulGrant(id);
    if (const std::string caption = params.Value("PURPOSEFULGRANT_CAPTION"); !caption.empty())
        LockDescription(caption);
    for (product::TIBClassificationFrame* frame :
         {static_cast<product::TIBClassificationFrame*>(frPayClassification),
          static_cast<product::TIBClassificationFrame*>(frRecClassification)}) {
        frame->Init(false);
        frame->setMultiselect(true);
    }
    // A repeated Init with empty parameters keeps the previous kind, transfer and budget; any
    // other string is reread into the same object, so pointers from Filter() stay valid.
    if (!FFilter)
        FFilter = std::make_unique<TAimFilter>(Params);
    else if (!Params.empty())
        FFilter->Read(Params);
    FilterControlClick(nullptr);
}

void TAimListForm::InitFilterParams()
{
    TStdListForm::InitFilterParams();
    // The filter object is null until Init has created it, so this has to hold when called
    // earlier.
    if (FFilter && FFilter->PurposefulGrantID > 0) {
        LockPurposefulGrant(FFilter->PurposefulGrantID);
        LockDescription(FFilter->PurposefulGrantCaption);
    }
}

void TAimListForm::LockPurposefulGrant(std::int64_t PurposefulGrantID)
{
    const rtl::Variant key(static_cast<long long>(PurposefulGrantID));
    // Compared as text, so a key already in place is not set again and does not cause another
    // change of the edit.
    if (rtl::VarToStr(cmb_PURPOSEFULGRANT->KeyValue()) != rtl::VarToStr(key)) {
        // The edit shows the transfer's code: from the transfers when they
        // are loaded, else from one of its lines (the transfers of every
        // budget are not read for it).
        const nucpack::TNDataStore* grants = cmb_PURPOSEFULGRANT->LookupStore();
        if (grants && grants->Active()) {
            cmb_PURPOSEFULGRANT->SetKeyValue(key);
        } else {
            // The scan stops at the first line of this transfer that has a code. If none is found
            // the code stays empty, which affects only what the edit shows: the rows are chosen by
            // ID.
            std::string code;
            if (strAims->Active())
                for (int row = 0; row < strAims->GetRecordCount() && code.empty(); ++row)
                    if (Int64Of(strAims->GetAsString(row, "PURPOSEFULGRANT_ID"), 0) == PurposefulGrantID)
                        code = strAims->GetAsString(row, "PURPOSEFULGRANT_CODE");
            cmb_PURPOSEFULGRANT->SetValue(key, code);
        }
    }
    cmb_PURPOSEFULGRANT->SetReadOnly(true);
    FGrantLocked = true;
    // The mode goes back to the first item, "equal", before the box is disabled, so that no other
    // mode stays fixed beside a locked transfer.
    if (cbbCode->ItemIndex() != 0)
        cbbCode->SetItemIndex(0);
    cbbCode->SetEnabled(false);
    cbbCode->SetColor(vcl::clBtnFace);
}

void TAimListForm::LockDescription(const std::string& Caption)
{
    // Set only when different, so locking again with the same name does not trigger the filtering
    // tied to the edit's changes.
    if (edtDescrFlt->Text() != Caption)
        edtDescrFlt->SetText(Caption);
    edtDescrFlt->SetReadOnly(true);
    edtDescrFlt->SetColor(vcl::clBtnFace);
    FDescriptionLocked = true;
}

// The mode box follows the transfer's lock, because LockPurposefulGrant fixes both of them.
bool TAimListForm::NeedSaveFilterControl(vcl::TControl* Control)
{
    if (FGrantLocked && (Control == cmb_PURPOSEFULGRANT || Control == cbbCode))
        return false;
    if (FDescriptionLocked && Control == edtDescrFlt)
        return false;
    return TStdListForm::NeedSaveFilterControl(Control);
}

void TAimListForm::SetFormParams(const rtl::TStringList& List)
{
    // The settings are copied as loaded, so that GetFormParams can later return the values of
    // edits that a caller has locked.
    FLoadedParams = List;
    TStdListForm::SetFormParams(List);
}

// Carries the user's own values past a locked session. If "edtDescrFlt=roads" was loaded and the
// caller then locked the name, the base's list lacks that entry and the loop adds the loaded one.
// Nothing is added for a name that was not loaded or is already in the list.
void TAimListForm::GetFormParams(rtl::TStringList& List)
{
    TStdListForm::GetFormParams(List);
    for (vcl::TControl* control : {static_cast<vcl::TControl*>(cmb_PURPOSEFULGRANT),
                                   static_cast<vcl::TControl*>(cbbCode), static_cast<vcl::TControl*>(edtDescrFlt)})
        if (!NeedSaveFilterControl(control) && FLoadedParams.IndexOfName(control->Name()) >= 0 &&
            List.IndexOfName(control->Name()) < 0)
            List.Add(control->Name() + "=" + FLoadedParams.Values(control->Name()));
}

// The order is essential: cdsFilterRecord begins by setting Accept to true, so it may run only for
// rows that the filter object has let through. Run unconditionally, it would bring rejected rows
// back.
void TAimListForm::RowFilter(nucpack::TNDataStore& Store, int Row, bool& Accept)
{
    if (FFilter)
        FFilter->Filter(Store, Row, Accept);
    if (Accept)
        cdsFilterRecord(Store, Row, Accept);
}

// The tests are joined by "and", and an empty edit restricts nothing. The name test looks for the
// text anywhere in the description and is case-sensitive.
void TAimListForm::cdsFilterRecord(nucpack::TNDataStore& Store, int Row, bool& Accept)
{
    Accept = true;
    // 1. The transfer: the chosen ones, else the typed code by the mode.
    if (!cmb_PURPOSEFULGRANT->IsEmpty()) {
        // Several transfers can be chosen, so the key is treated as a comma list of IDs; while a
        // choice exists, the text and mode are ignored.
        Accept = deskpack::IsInCommaList(rtl::VarToStr(cmb_PURPOSEFULGRANT->KeyValue()),
                                         Store.GetAsString(Row, "PURPOSEFULGRANT_ID"));
    } else if (const std::string& text = cmb_PURPOSEFULGRANT->Text(); !text.empty()) {
        Accept = CodeMatches(Store.GetAsString(Row, "PURPOSEFULGRANT_CODE"), text, cbbCode->ItemIndex());
    }
    // 2. The name.
    if (Accept && !edtDescrFlt->Text().empty())
        Accept = Store.GetAsString(Row, "PURPOSEFULGRANT_DESCRIPTION").find(edtDescrFlt->Text()) != std::string::npos;
    // 3. The coordinates.
    if (Accept)
        Accept = MatchesCoordinates(Store, Row);
}

// Edits on both tabs count, whichever page is open. The chain stops at the first failure, so the
// code edits are gathered only for rows that have passed the budget and organization tests before
// them.
bool TAimListForm::MatchesCoordinates(nucpack::TNDataStore& Store, int Row) const
{
    const auto chosen = [&](const deskpack::TReferenceEdit* Edit, const char* Field) {
        return Edit->IsEmpty() ||
               deskpack::IsInCommaList(rtl::VarToStr(Edit->KeyValue()), Store.GetAsString(Row, Field));
    };
    // This variable has the same name as the namespace alias, yet codes::GetCodeMask inside it
    // still finds the namespace, because C++ ignores variables when looking up a name before "::".
    const auto codes = [&](const TCodeEdits& Edits) {
        for (const auto& [field, edit] : Edits)
            if (!AimCodeMatches(Store.GetAsString(Row, field), edit->Text(), codes::GetCodeMask(edit->RefName())))
                return false;
        return true;
    };
    return chosen(edtPayBudget, "PAY_BUDGET_ID") && chosen(edtPay, "PAY_ID") && codes(PayCodeEdits()) &&
           chosen(edtRecBudget, "REC_BUDGET_ID") && chosen(edtRec, "REC_ID") && codes(RecCodeEdits());
}

namespace {

// The frame's edits of the fields, in that order (those it lacks left out).
template <std::size_t N>
std::vector<std::pair<std::string, deskpack::TReferenceEdit*>> EditsOf(const product::TIBClassificationFrame& Frame,
                                                                       const char* const (&Fields)[N])
{
    std::vector<std::pair<std::string, deskpack::TReferenceEdit*>> edits;
    // A field without an edit in the frame is skipped and therefore never rejects a row.
    for (const char* field : Fields)
        if (product::TIBCodeEdit* edit = Frame.EditOf(field))
            edits.emplace_back(field, edit);
    return edits;
}

// Each name is used twice, to find the edit in the frame and to read the row's column, so it must
// match both.
const char* const PayCodeFields[] = {"KFSR_CODE",  "KCSR_CODE", "KVR_CODE", "KESR_CODE",
                                     "KADMR_CODE", "KDF_CODE",  "KDE_CODE", "KDR_CODE"};
const char* const RecCodeFields[] = {"KADMD_CODE", "KD_CODE", "KESD_CODE", "KDD_CODE"};

} // namespace

TAimListForm::TCodeEdits TAimListForm::PayCodeEdits() const
{
    return EditsOf(*frPayClassification, PayCodeFields);
}

TAimListForm::TCodeEdits TAimListForm::RecCodeEdits() const
{
    return EditsOf(*frRecClassification, RecCodeFields);
}

// The rights belong to the line and not to the list, so the action is checked again each time the
// current row changes.
void TAimListForm::cdsAfterScroll(nucpack::TNDataSet*)
{
    CheckActionsEnabled();
}

void TAimListForm::CheckActionsEnabled()
{
    TStdListForm::CheckActionsEnabled();
    // The line's rights can only narrow the base's decision: an action the base has disabled stays
    // disabled.
    if (!DeleteAction->Enabled())
        return;
    // The default is -1 because 0 is ReceivingLine; a missing value thus matches neither kind and
    // the action is disabled.
    const std::int64_t type = rtl::VarToInt64Def(cdsLINE_TYPE->Value(), -1);
    const std::int64_t recAccess = rtl::VarToInt64Def(cdsREC_ACCESS_MODE->Value(), 0);
    const std::int64_t payAccess = rtl::VarToInt64Def(cdsPAY_ACCESS_MODE->Value(), 0);
    // Full rights on the opposite side do not help: a receiving line with receiver access 1 and
    // sender access 3 leaves the action disabled.
    DeleteAction->SetEnabled((type == ReceivingLine && recAccess == 3) || (type == PayingLine && payAccess == 3));
}

// ---- the objects

std::string TAimListModule::ListRefName() const
{
    // Init compares the reference name with AimRecLineRefName to pick the caption, so the host's
    // name is first reduced to one of the two constants.
    return AimListRefNameOf(ObjName());
}

std::unique_ptr<deskpack::TFilter> TAimListReference::CreateFilter()
{
    // This is a separate object from the window's own filter, built from the reference's
    // parameters, so what a user enters in the panel does not affect it.
    return std::make_unique<TAimFilter>(GetParams());
}

KADREF_REGISTER_OBJECT_CLASS(TAimListModule);
KADREF_REGISTER_OBJECT_CLASS(TAimListReference);

} // namespace transfers
