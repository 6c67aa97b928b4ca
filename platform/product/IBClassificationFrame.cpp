#include "platform/product/IBClassificationFrame.h"

#include "platform/deskpack/SysDM.h"
#include "platform/product/Budgetcodeutils.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/StrUtils.h"

#include <algorithm>
#include <utility>

namespace product {

namespace {

struct TCoordInfo {
    const char* Coord;
    const char* Book;
    const char* Caption;
};

constexpr TCoordInfo kCoords[] = {
    {"KFSR", "KFSR", "КФСР"},  {"KCSR", "KCSR", "КЦСР"},   {"KVR", "KVR", "КВР"},
    {"KESR", "KES", "КОСГУ"},  {"KADMR", "KADMR", "КВСР"}, {"KDF", "KDF", "Доп. ФК"},
    {"KDE", "KDE", "Доп. ЭК"}, {"KDR", "KDR", "Доп. КР"},  {"KADMD", "KADMD", "Гл. администратор"},
    {"KD", "KD", "КД"},        {"KESD", "KESD", "КОСГУ"},  {"KDD", "KDD", "Доп. КД"},
};

const TCoordInfo* FindCoord(const std::string& Coord)
{
    for (const TCoordInfo& c : kCoords)
        if (Coord == c.Coord)
            return &c;
    return nullptr;
}

// The items of a comma list, blanks around them dropped, empty ones left out.
std::vector<std::string> CodeItems(const std::string& Text)
{
    std::vector<std::string> items;
    std::size_t from = 0;
    while (from <= Text.size()) {
        const std::size_t comma = std::min(Text.find(',', from), Text.size());
        std::string item = rtl::Trim(Text.substr(from, comma - from));
        if (!item.empty())
            items.push_back(std::move(item));
        from = comma + 1;
    }
    return items;
}

} // namespace

// ---- TIBCodeEdit

TIBCodeEdit::TIBCodeEdit(vcl::TComponent* AOwner) : deskpack::TReferenceEdit(AOwner)
{
    SetKeyFieldName("CODE");
    SetResultFieldName("CODE");
    OnRefToEdit = [this](deskpack::TReferenceEdit*, host::IReference* Reference, bool& Handled) {
        if (MultiSelect())
            Budgetcodeutils::CODEListRefToEdit(this, Reference, CodeMask(), Handled);
        else
            Budgetcodeutils::CODERefToEdit(this, Reference, Handled, CodeMask());
        // The edit shows the code as it keeps it.
        SetCode(rtl::VarToStr(KeyValue()));
    };
}

const std::string& TIBCodeEdit::CodeMask() const
{
    if (!FCodeMask) {
        std::string mask = Budgetcodeutils::GetCodeMask(RefName());
        if (mask.empty() && !FCoordName.empty())
            mask = Budgetcodeutils::GetCodeMask(FCoordName);
        FCodeMask = std::move(mask);
    }
    return *FCodeMask;
}

void TIBCodeEdit::SetCoordName(const std::string& Value)
{
    if (Value != FCoordName)
        FCodeMask.reset();
    FCoordName = Value;
}

std::string TIBCodeEdit::Code() const
{
    return IsEmpty() ? std::string() : rtl::VarToStr(KeyValue());
}

void TIBCodeEdit::SetCode(const std::string& Code)
{
    const std::string code = rtl::Trim(Code);
    if (code.empty())
        Clear();
    else
        SetValue(rtl::Variant(code), code);
}

bool TIBCodeEdit::CanType() const
{
    return !ReadOnly() && !vcl::TEdit::ReadOnly() && Enabled();
}

bool TIBCodeEdit::UserInsert(const std::u32string& Text)
{
    if (!CanType())
        return false;
    FTyped = true;
    return vcl::TEdit::UserInsert(Text);
}

void TIBCodeEdit::UserBackspace()
{
    if (!CanType())
        return;
    FTyped = true;
    vcl::TEdit::UserBackspace();
}

void TIBCodeEdit::UserDelete()
{
    if (!CanType())
        return;
    FTyped = true;
    vcl::TEdit::UserDelete();
}

std::string TIBCodeEdit::KeptCode(const std::string& Typed) const
{
    std::string kept;
    for (const std::string& item : CodeItems(Typed)) {
        const std::string mask = TypedText() ? std::string() : CodeMask();
        const std::string code = mask.empty() ? item : Budgetcodeutils::NormalizeCode(mask, item);
        if (!kept.empty())
            kept += ',';
        kept += code;
        if (!MultiSelect())
            break;
    }
    return kept;
}

void TIBCodeEdit::DoExit()
{
    if (FTyped) {
        FTyped = false;
        SetCode(KeptCode(Text()));
    }
    deskpack::TReferenceEdit::DoExit();
}

// ---- TIBClassificationFrame

TIBClassificationFrame::TIBClassificationFrame(vcl::TComponent* AOwner) : deskpack::TStdFrame(AOwner) {}

std::string TIBClassificationFrame::GetCoordName(const std::string& EditName)
{
    return rtl::AnsiStartsText("edt", EditName) ? EditName.substr(3) : EditName;
}

std::string TIBClassificationFrame::GetLabelSuffix(const std::string&)
{
    return {};
}

std::string TIBClassificationFrame::CoordCaption(const std::string& Coord)
{
    const TCoordInfo* info = FindCoord(Coord);
    return info ? info->Caption : Coord;
}

std::string TIBClassificationFrame::CoordBook(const std::string& Coord)
{
    const TCoordInfo* info = FindCoord(Coord);
    return info ? info->Book : Coord;
}

TIBCodeEdit* TIBClassificationFrame::AddCodeEdit(const std::string& CodeName, int Row)
{
    auto* edit = new TIBCodeEdit(this);
    edit->SetName("edt" + CodeName);
    edit->SetParent(this);
    edit->SetText("");
    edit->SetCodeName(CodeName);
    auto* label = new vcl::TLabel(this);
    label->SetName("lbl" + CodeName);
    label->SetParent(this);
    label->SetFocusControl(edit);
    FEdits.push_back(edit);
    FLabels.push_back(label);
    FRows.push_back(Row);
    DescribeEdit(edit);
    return edit;
}

void TIBClassificationFrame::DescribeEdit(TIBCodeEdit* Edit)
{
    const std::string coord = GetCoordName(Edit->Name());
    const std::string book = CoordBook(coord);
    Edit->SetRefName(book);
    Edit->SetCoordName(coord);
    if (vcl::TLabel* label = LabelOf(Edit))
        label->SetCaption(CoordCaption(coord) + GetLabelSuffix(Edit->Name()));
}

void TIBClassificationFrame::ApplyRefParams(TIBCodeEdit* Edit)
{
    rtl::TCallParams params;
    if (FOwnBudget)
        params.SetValue("BUDGET_ID", std::to_string(deskpack::SysDM().CurrentBudgetID()));
    if (FMultiselect)
        params.SetValue("MULTISELECT", "1");
    Edit->SetRefParams(params.Text());
}

void TIBClassificationFrame::Init(bool OwnBudget)
{
    FOwnBudget = OwnBudget;
    FMultiselect = false;
    for (TIBCodeEdit* edit : FEdits) {
        DescribeEdit(edit);
        ApplyRefParams(edit);
    }
}

void TIBClassificationFrame::setMultiselect(bool Value)
{
    FMultiselect = Value;
    for (TIBCodeEdit* edit : FEdits)
        ApplyRefParams(edit);
}

bool TIBClassificationFrame::isReferencesClear() const
{
    return std::all_of(FEdits.begin(), FEdits.end(), [](const TIBCodeEdit* e) { return e->Code().empty(); });
}

void TIBClassificationFrame::getXMLdata(xml::Element& Element) const
{
    for (const TIBCodeEdit* edit : FEdits) {
        const std::string code = edit->Code();
        if (code.empty())
            Element.removeAttribute(edit->AttrName());
        else
            Element.setAttribute(edit->AttrName(), code);
    }
}

void TIBClassificationFrame::setXMLdata(const xml::Element& Element)
{
    for (TIBCodeEdit* edit : FEdits)
        edit->SetCode(Element.getAttribute(edit->AttrName()));
}

void TIBClassificationFrame::Clear()
{
    for (TIBCodeEdit* edit : FEdits)
        edit->Clear();
}

TIBCodeEdit* TIBClassificationFrame::EditOf(const std::string& Name) const
{
    for (TIBCodeEdit* edit : FEdits)
        if (rtl::SameText(edit->CodeName(), Name) || rtl::SameText(edit->AttrName(), Name))
            return edit;
    return nullptr;
}

vcl::TLabel* TIBClassificationFrame::LabelOf(const TIBCodeEdit* Edit) const
{
    for (std::size_t i = 0; i < FEdits.size(); ++i)
        if (FEdits[i] == Edit)
            return FLabels[i];
    return nullptr;
}

int TIBClassificationFrame::RowOf(const TIBCodeEdit* Edit) const
{
    for (std::size_t i = 0; i < FEdits.size(); ++i)
        if (FEdits[i] == Edit)
            return FRows[i];
    return -1;
}

// ---- the two sides

TIBRecExpClassificationFrame::TIBRecExpClassificationFrame(vcl::TComponent* AOwner) : TIBClassificationFrame(AOwner)
{
    SetName("IBRecExpClassificationFrame");
    edtKFSR = AddCodeEdit("KFSR", 0);
    edtKCSR = AddCodeEdit("KCSR", 0);
    edtKVR = AddCodeEdit("KVR", 0);
    edtKESR = AddCodeEdit("KESR", 0);
    edtKADMR = AddCodeEdit("KADMR", 0);
    edtKDF = AddCodeEdit("KDF", 1);
    edtKDE = AddCodeEdit("KDE", 1);
    edtKDR = AddCodeEdit("KDR", 1);
}

TIBPayIncClassificationFrame::TIBPayIncClassificationFrame(vcl::TComponent* AOwner) : TIBClassificationFrame(AOwner)
{
    SetName("IBPayIncClassificationFrame");
    edtKADMD = AddCodeEdit("KADMD", 0);
    edtKD = AddCodeEdit("KD", 0);
    edtKESD = AddCodeEdit("KESD", 0);
    edtKDD = AddCodeEdit("KDD", 1);
}

} // namespace product
