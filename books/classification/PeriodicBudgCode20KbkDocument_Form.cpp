/*
 * Edits one code made of several coordinates together with its history lines. Init derives the
 * code kind from the object name; the kind decides which coordinates are watched and which books
 * supply line names. A changed coordinate passes OnValidate, which saves the old value, and then
 * CodeFieldChanged, which may empty strLines, while a new line gets its name from BuildKbkCaption
 * through PrepareLineXML. Init has to run before XMLToForm, which uses the field list and
 * FAutoLineNames set there.
 */
#include "books/classification/PeriodicBudgCode20KbkDocument_Form.h"

#include "books/classification/PeriodicBudgCode20Kbk_Form.h"
#include "frame/ClassRegistry.h"
#include "platform/com/SafeCall.h"
#include "platform/deskpack/CacheManager.h"
#include "platform/deskpack/FormBuilder.h"
#include "platform/deskpack/SysDM.h"
#include "platform/nucpack/NucUtils.h"
#include "platform/product/Budgetcodeutils.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StrUtils.h"

namespace classification {

namespace {

constexpr const char* kUnapprovedParam = "UNAPPROVED=0";

// Replaces the first occurrence only; a text without it comes back unchanged.
std::string Replace(std::string text, const std::string& what, const std::string& with)
{
    const std::size_t at = text.find(what);
    if (at != std::string::npos)
        text.replace(at, what.size(), with);
    return text;
}

} // namespace

// A cleared value is read as "0", and an empty text counts as zero too, having no character other
// than '0'. So "000" gives true and "010" gives false.
bool IsZeroCode(const rtl::Variant& Value)
{
    const std::string text = rtl::VarIsClear(Value) ? "0" : rtl::VarToStr(Value);
    return text.find_first_not_of('0') == std::string::npos;
}

// A missing component leaves its separator in place: with Kcsr "A" and an empty Kvr the short form
// is "A " with a trailing space, which PrepareLineXML trims.
std::string ExpenseKbkCaption(bool ShortName, const std::string& Kadmr, const std::string& Kfsr,
                              const std::string& Kcsr, const std::string& Kvr)
{
    if (ShortName)
        return Kcsr + " " + Kvr;
    return Kadmr + "." + Kfsr + "." + Kcsr + "." + Kvr;
}

TPeriodicBudgCode20KbkDocumentForm::TPeriodicBudgCode20KbkDocumentForm(vcl::TComponent* AOwner,
                                                                       const std::string& ProfileName)
    : TPeriodicBudgCodeNameDocumentForm(AOwner, ProfileName)
{
    SetName("PeriodicBudgCode20KbkDocumentForm");
    str_Doc->AddField("LIMITED_FLAG", nucpack::ftLargeint);
    cds_Doc_LIMITED_FLAG = &cds_Doc_->AddField("LIMITED_FLAG", nucpack::fkData, nucpack::ftLargeint);
    cds_Doc_LIMITED_FLAG->SetDisplayLabel("Признак использования для лимитируемых расходов");
    strLines->AddIndex("NEWEST_FIRST", "BEGIN_DATE;END_DATE;ID", 0, "BEGIN_DATE;END_DATE;ID");
    cdsLines->SetIndexName("NEWEST_FIRST");

    deskpack::TFormBuilder ui(*this, this);
    cmbLimitedFlag = ui.Combo("cmbLimitedFlag",
                              {"lblLimitedFlag", "Признак использования для лимитируемых расходов:", &lblLimitedFlag},
                              {SLimitedNotUsed, SLimitedUsed});
    cmbLimitedFlag->OnChange =
        deskpack::BindShowingErrors(this, &TPeriodicBudgCode20KbkDocumentForm::cmbLimitedFlagChange);
    // Stays hidden and disabled unless Init finds an expense code (kind 1).
    lblLimitedFlag->SetVisible(false);
    cmbLimitedFlag->SetVisible(false);
    cmbLimitedFlag->SetEnabled(false);
}

std::vector<std::string> TPeriodicBudgCode20KbkDocumentForm::CodeFields() const
{
    return rtl::SplitList(FCodeFieldList, ',');
}

void TPeriodicBudgCode20KbkDocumentForm::Init(const std::string& RefName, host::IClientObject* Obj)
{
    TPeriodicBudgCodeNameDocumentForm::Init(RefName, Obj);
    std::string objName;
    // Without an object the name stays empty, and the kind is what KbkCodeKind gives for an empty
    // name.
    if (Obj)
        com::OleCheck(Obj->Get_ObjName(&objName));
    FCodeKind = KbkCodeKind(objName);
    FCodeFieldList.clear();
    for (deskpack::TDBReferenceEdit* edit : CoordinateForm->GetRefEditComponents()) {
        if (!FCodeFieldList.empty())
            FCodeFieldList += ',';
        FCodeFieldList += edit->DataField();
        // Parameters already set are kept: "A=1" becomes "A=1,UNAPPROVED=0".
        edit->SetRefParams(edit->RefParams().empty() ? kUnapprovedParam : edit->RefParams() + "," + kUnapprovedParam);
    }
    // Kind 0 gets no handlers, so its coordinates change without a question, and BuildKbkCaption
    // gives it an empty name.
    if (FCodeKind != 0) {
        for (const std::string& name : CodeFields()) {
            if (nucpack::TNField* field = cds_Doc_->FindField(name)) {
                // The value before the change, for a No to the question.
                field->OnValidate = [this](nucpack::TNField* Sender) {
                    if (!FRestoring)
                        FPreviousCodeValue = Sender->Value();
                };
                field->OnChange = [this](nucpack::TNField* Sender) { CodeFieldChanged(Sender); };
            }
        }
        if (FCodeKind == 1)
            FShortExpenseName = deskpack::SysDM().GetSysParamValue(FullNameLineParam, false, "0") == "0";
        else
            FBookCaption = FCodeKind == 2 ? SIncomeBookCaption : SSourceBookCaption;
    }
    if (cdsLines->FindField("UNAPPROVED"))
        fr_Lines->Grid->ColumnByName("UNAPPROVED").SetVisible(false);
    fr_Lines->OnBeforeOpen = [this](xml::Element& Element) { PrepareLineXML(Element); };
    // With composed names the answer is false before the codes are looked at; otherwise a zero
    // coordinate throws before true is returned.
    fr_Lines->OnNewRecord = [this](xml::Element&) {
        if (FAutoLineNames)
            return false;
        CheckZeroCodes(true);
        return true;
    };
    FFillShortName = deskpack::SysDM().GetSysParamValue(FillShortNameParam, false, "0") == "0";
    const std::string manualFill = KbkManualFillName(FCodeKind);
    FRightHeld = deskpack::SysDM().HasSysRight(manualFill);
    FParamOff = deskpack::SysDM().GetSysParamValue(manualFill, false, "1") == "0";
    // Either the right or a parameter of "0" allows manual names. A user without the right and
    // with the parameter at its default "1" gets true here; the same user with the parameter at
    // "0" gets false.
    FAutoLineNames = !FRightHeld && !FParamOff;
    if (FAutoLineNames)
        fr_Lines->SetEditEnabled(false);
    if (FCodeKind == 1) {
        lblLimitedFlag->SetVisible(true);
        cmbLimitedFlag->SetVisible(true);
        cmbLimitedFlag->SetEnabled(FRightHeld || FParamOff);
    }
    // Serves a card whose mode is already known at this point; XMLToForm repeats the test once the
    // record is loaded.
    if (CurMode() == deskpack::cmEdit && !GetIsNew() && FAutoLineNames)
        SetCurMode(deskpack::cmView);
}

std::string TPeriodicBudgCode20KbkDocumentForm::GetLineRefName()
{
    return PeriodicCode20KbkLineRefName;
}

void TPeriodicBudgCode20KbkDocumentForm::XMLToForm(xml::Element& Element)
{
    // Loading may write the very fields Init hooked. The flag keeps those writes from being taken
    // for a user's change and raising the history question; it is dropped on failure too, or later
    // changes would go unnoticed.
    FRestoring = true;
    try {
        TPeriodicBudgCodeNameDocumentForm::XMLToForm(Element);
    } catch (...) {
        FRestoring = false;
        throw;
    }
    FRestoring = false;
    // A value remembered from before the load must not be put back into the loaded record.
    FPreviousCodeValue = rtl::Variant::Null();
    // The list is not bound to the data set, so its item is set by hand; a null flag shows as item
    // 0, SLimitedNotUsed.
    if (cds_Doc_->Active())
        cmbLimitedFlag->SetItemIndex(cds_Doc_LIMITED_FLAG->IsNull() ? 0 : cds_Doc_LIMITED_FLAG->AsInteger());
    if (CurMode() == deskpack::cmEdit && !GetIsNew()) {
        for (const std::string& name : CodeFields())
            CoordinateForm->SetReadOnlyForReference(name, true);
        // The record arrives after Init: an existing code whose names are
        // composed is only viewed.
        if (FAutoLineNames)
            SetCurMode(deskpack::cmView);
    }
}

void TPeriodicBudgCode20KbkDocumentForm::FormShow(vcl::TObject* Sender)
{
    TPeriodicBudgCodeNameDocumentForm::FormShow(Sender);
    // Set after the base FormShow, so a change refused before this point is not rolled back.
    FShown = true;
    if (GetIsNew()) {
        cmbLimitedFlag->SetItemIndex(0);
        if (cds_Doc_->State() == nucpack::TDataSetState::dsBrowse)
            cds_Doc_->Edit();
        // A new record stores an explicit 0 instead of null, in step with the item chosen above.
        cds_Doc_LIMITED_FLAG->SetValue(rtl::Variant(0));
    }
}

void TPeriodicBudgCode20KbkDocumentForm::cmbLimitedFlagChange(vcl::TObject*)
{
    if (cds_Doc_->State() == nucpack::TDataSetState::dsBrowse)
        cds_Doc_->Edit();
    // The item index is stored as the flag itself, so the order of the two items in the
    // constructor fixes the meaning of 0 and 1.
    cds_Doc_LIMITED_FLAG->SetValue(rtl::Variant(cmbLimitedFlag->ItemIndex()));
}

void TPeriodicBudgCode20KbkDocumentForm::CodeFieldChanged(nucpack::TNField* Field)
{
    // Without history lines a change costs nothing, so it passes without a question.
    if (FRestoring || !Field || strLines->GetRecordCount() == 0)
        return;
    const rtl::Variant value = Field->Value();
    // The texts alone cannot tell Null from an empty string, so clearness is compared as well;
    // only when both agree is the value taken as unchanged.
    if (rtl::VarToStr(value) == rtl::VarToStr(FPreviousCodeValue) &&
        rtl::VarIsClear(value) == rtl::VarIsClear(FPreviousCodeValue))
        return;
    const std::string question =
        IsZeroCode(value)
            ? "Запрещено создавать строки с нулевым " + Field->DisplayLabel() + ". Строки будут удалены. Продолжить?"
            : "Изменилость поле " + Field->DisplayLabel() + ". Строки истории будут очищены. Продолжить?";
    if (nucpack::ShowMessage(question, nucpack::NMB_YESNO | nucpack::NMB_ICONWARNING) == nucpack::NID_YES) {
        // Yes keeps the new coordinate. Validate then refuses the card until a line is added
        // again.
        strLines->Clear();
        return;
    }
    if (FShown) {
        // Putting the value back fires OnValidate and OnChange once more; the flag keeps
        // FPreviousCodeValue from being overwritten and the question from being asked twice.
        FRestoring = true;
        try {
            Field->SetValue(FPreviousCodeValue);
        } catch (...) {
            FRestoring = false;
            throw;
        }
        FRestoring = false;
    }
}

// Goes through the coordinates in the order of FCodeFieldList and throws at the first zero one; a
// null field counts as zero, and a name without a field is skipped. ForLines changes only the
// wording of the message.
void TPeriodicBudgCode20KbkDocumentForm::CheckZeroCodes(bool ForLines)
{
    for (const std::string& name : CodeFields()) {
        nucpack::TNField* field = cds_Doc_->FindField(name);
        if (!field)
            continue;
        if (IsZeroCode(field->IsNull() ? rtl::Variant::Null() : rtl::Variant(field->AsString())))
            throw rtl::Exception(std::string("Запрещено создавать ") + (ForLines ? "строки" : "запись справочника") +
                                 " с нулевым " + field->DisplayLabel());
    }
}

// A missing field and a null field both give Null, which ClassifierText answers with nullopt.
rtl::Variant TPeriodicBudgCode20KbkDocumentForm::CodeValue(const char* Field) const
{
    nucpack::TNField* field = cds_Doc_->FindField(Field);
    return field && !field->IsNull() ? rtl::Variant(field->AsString()) : rtl::Variant::Null();
}

std::optional<std::string> TPeriodicBudgCode20KbkDocumentForm::ClassifierText(const std::string& Book,
                                                                              const rtl::Variant& Code,
                                                                              const std::string& Field, bool Reload)
{
    if (rtl::VarIsClear(Code))
        return std::nullopt;
    nucpack::TNDataStore* store = deskpack::CacheManager.FindStore(Book);
    // Only a store that is already open is refreshed; a closed one is opened just below.
    if (Reload && store->Active())
        deskpack::CacheManager.RefreshStore(Book);
    if (!store->Active())
        store->Open();
    const int codeField = store->GetFieldIndex("CODE");
    // A book lacking CODE or the wanted field is answered like one lacking the code.
    if (codeField < 0 || store->GetFieldIndex(Field) < 0)
        return std::nullopt;
    // FindKey searches through an index given by name, so one on CODE has to exist first; row is
    // used only after a successful search.
    nucpack::TNIndex& index = store->EnsureIndex({codeField}, false);
    int row = -1;
    if (!store->FindKey(index.Name(), nucpack::TNRow{Code}, row))
        return std::nullopt;
    return store->GetAsString(row, Field);
}

// A component without a name becomes an empty string, so an expense caption is never nullopt and
// the SNoCodeMatch error can come only from kinds 2 and 3.
std::optional<std::string> TPeriodicBudgCode20KbkDocumentForm::BuildExpenseKbkCaption()
{
    const auto name = [this](const char* book, const char* field) {
        return ClassifierText(book, CodeValue(field), "CAPTION").value_or("");
    };
    const std::string kcsr = name("KCSR", "KCSR_CODE");
    const std::string kvr = name("KVR", "KVR_CODE");
    if (FShortExpenseName)
        return ExpenseKbkCaption(true, {}, {}, kcsr, kvr);
    return ExpenseKbkCaption(false, name("KADMR", "KADMR_CODE"), name("KFSR", "KFSR_CODE"), kcsr, kvr);
}

std::optional<std::string> TPeriodicBudgCode20KbkDocumentForm::BuildIncomeKbkCaption(const char* Book,
                                                                                     const char* CodeField)
{
    // Reload is true here, so an open store is refreshed before each lookup, whereas the expense
    // component names are taken from the store as it stands.
    return ClassifierText(Book, CodeValue(CodeField), "DESCRIPTION", true);
}

// Callers tell two results apart: nullopt means the code has no match and is an error, while an
// empty string means there is no name to offer.
std::optional<std::string> TPeriodicBudgCode20KbkDocumentForm::BuildKbkCaption()
{
    switch (FCodeKind) {
    case 1: return BuildExpenseKbkCaption();
    case 2: return BuildIncomeKbkCaption("KD", "KD_CODE");
    case 3: return BuildIncomeKbkCaption("KI", "KI_CODE");
    default: return std::string();
    }
}

void TPeriodicBudgCode20KbkDocumentForm::PrepareLineXML(xml::Element& Element)
{
    // Only a line being inserted is named; an existing one keeps its texts.
    if (Element.getAttribute("DocAction") == "Insert") {
        const std::optional<std::string> caption = BuildKbkCaption();
        if (!caption)
            throw rtl::Exception(Replace(SNoCodeMatch, "%s", FBookCaption));
        const std::string name = rtl::Trim(*caption);
        // An empty name leaves both attributes as they are. The short expense form with neither
        // name found is a single space, which trims to empty.
        if (!name.empty()) {
            Element.setAttribute("DESCRIPTION", name);
            // CAPTION takes at most 254 characters while DESCRIPTION takes them all: of a
            // 300-character name the last 46 are left out of CAPTION.
            if (FFillShortName)
                Element.setAttribute("CAPTION", rtl::Copy(name, 1, 254));
        }
    }
    if (FAutoLineNames)
        Element.setAttribute("LIMITED_EDIT", "1");
}

void TPeriodicBudgCode20KbkDocumentForm::Validate()
{
    TPeriodicBudgCodeNameDocumentForm::Validate();
    CheckZeroCodes(false);
    if (strLines->GetRecordCount() == 0)
        throw rtl::Exception(SNoApprovedLine);
    // The name itself is dropped; the call only proves that the code has a match in its book.
    if (!BuildKbkCaption())
        throw rtl::Exception(Replace(SNoCodeMatch, "%s", FBookCaption));
}

void TPeriodicBudgCode20KbkDocument::InternalInit()
{
    TStdDocument::InternalInit();
    const std::string profile = rtl::TCallParams(GetParams()).Value("PROFILE_NAME");
    // The form takes the profile in its constructor, so a missing PROFILE_NAME has to stop the
    // opening before a window is created.
    if (profile.empty())
        throw rtl::Exception(SNoProfileCard);
    OpenWindow(vcl::CreateForm<TPeriodicBudgCode20KbkDocumentForm>(nullptr, profile),
               [&](TPeriodicBudgCode20KbkDocumentForm& card) { card.Init(ObjName(), AsClientObject()); });
}

KADREF_REGISTER_OBJECT_CLASS(TPeriodicBudgCode20KbkDocument);

} // namespace classification
