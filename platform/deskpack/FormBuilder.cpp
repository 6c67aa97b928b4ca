/*
 * Turns tables of field specs into data set fields and grid columns, and makes the named controls
 * of a window. Field, Lookup and Calculated only fill a spec; AddFields later checks the specs
 * against the bound store, creates the fields and writes their pointers back. CheckFieldsInStore
 * applies the same check to fields that already exist, for a store bound after them. The builder's
 * controls, menus and timers all get FOwner as their owner, and the controls go on the parent
 * current at the time of the call.
 */
#include "platform/deskpack/FormBuilder.h"

#include "platform/nucpack/NDataStore.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StrUtils.h"

#include <algorithm>

namespace deskpack {

// ---- fields and columns

TFieldSpec Field(nucpack::TNField*& Target, const std::string& Name, const std::string& Label)
{
    // Only the address of Target is kept, so the variable must still exist when AddFields writes
    // the field pointer through it; its value before that is not read.
    TFieldSpec spec;
    spec.Target = &Target;
    spec.Name = Name;
    spec.Label = Label;
    return spec;
}

TFieldSpec Lookup(nucpack::TNField*& Target, const std::string& Name, const std::string& Label,
                  const std::string& KeyFields, nucpack::TNDataSet* LookupSet, const std::string& LookupResult)
{
    // LookupKeys keeps the spec's default "ID"; a lookup by another key has to set that member
    // itself.
    TFieldSpec spec = Field(Target, Name, Label);
    spec.Kind = nucpack::fkLookup;
    spec.KeyFields = KeyFields;
    spec.LookupSet = LookupSet;
    spec.LookupResult = LookupResult;
    return spec;
}

TFieldSpec Calculated(nucpack::TNField*& Target, const std::string& Name, const std::string& Label)
{
    // FieldType stays ftString unless Type is chained on, and AddFields passes it on for this
    // kind.
    TFieldSpec spec = Field(Target, Name, Label);
    spec.Kind = nucpack::fkCalculated;
    return spec;
}

namespace {

// The store fields a field reads: its own for a data field, its key fields
// for a lookup one.
std::vector<std::string> StoreFieldsOf(nucpack::TFieldKind Kind, const std::string& Name, const std::string& KeyFields)
{
    if (Kind == nucpack::fkData)
        return {Name};
    // Key fields form a semicolon list: "A;B" is checked as the two store fields A and B.
    if (Kind == nucpack::fkLookup)
        return rtl::SplitList(KeyFields, ';');
    // An empty list makes the check pass, so a calculated field may have a name the store does not
    // know.
    return {};
}

void CheckStoreFields(const nucpack::TNDataStore& Store, const std::vector<std::string>& Names)
{
    for (const std::string& name : Names)
        if (Store.GetFieldIndex(name) < 0)
            throw nucpack::EDataSetError(rtl::Format(SNoStoreField, Store.ProviderName(), name));
}

} // namespace

void AddFields(nucpack::TNDataSet& DataSet, nucpack::TNDBGrid* Grid, std::initializer_list<TFieldSpec> Fields)
{
    // The whole table is checked in a pass of its own: a wrong name in the last spec then leaves
    // the fields and the grid's old columns untouched.
    if (const nucpack::TNDataStore* store = DataSet.DataStore())
        for (const TFieldSpec& spec : Fields)
            CheckStoreFields(*store, StoreFieldsOf(spec.Kind, spec.Name, spec.KeyFields));
    // Only the columns are cleared. Fields added by an earlier call stay in the data set.
    if (Grid)
        Grid->Columns().Clear();
    for (const TFieldSpec& spec : Fields) {
        // A data field is added as ftUnknown to take the store's type, so a Type call on its spec
        // has no effect.
        nucpack::TNField& f =
            DataSet.AddField(spec.Name, spec.Kind, spec.Kind == nucpack::fkData ? nucpack::ftUnknown : spec.FieldType);
        f.SetName("cds" + spec.Name);
        f.SetDisplayLabel(spec.Label);
        if (spec.FieldSize > 0)
            f.SetSize(spec.FieldSize);
        if (spec.Kind == nucpack::fkLookup) {
            f.SetKeyFields(spec.KeyFields);
            f.SetLookupKeyFields(spec.LookupKeys);
            f.SetLookupResultField(spec.LookupResult);
            // The pointer was copied when the table was built; a set created afterwards has to be
            // bound on the field itself.
            if (spec.LookupSet)
                f.SetLookupDataSet(spec.LookupSet);
        }
        if (spec.Target)
            *spec.Target = &f;
        // Skips the column work only: by now the field is complete and its target is written.
        if (!Grid || !spec.HasColumn)
            continue;
        grid::TGridColumn& column = Grid->Columns().Add(spec.Name, spec.Label);
        // A hidden field still gets a column, unlike one marked NoColumn, so it can be shown
        // later.
        column.SetVisible(spec.Shown);
        if (spec.CountInFooter) {
            column.Footer().ValueType = grid::TFooterValueType::fvtCount;
            column.Footer().Value = spec.FooterText;
            // The maximum keeps a taller footer: 0 rows become 1, 2 stay 2.
            Grid->SetFooterRowCount(std::max(Grid->FooterRowCount(), 1));
        }
        if (!spec.SortField.empty())
            column.SetSortFieldName(spec.SortField);
        // Sets the mark in the title only; the rows are not sorted here.
        if (spec.SortMark)
            column.Title().SortMarker = grid::TSortMarker::smUp;
    }
}

nucpack::TNDataSet* AddDataSet(vcl::TComponent& Owner, const std::string& Name, nucpack::TNDataStore& Store)
{
    // The owner frees the data set. Its store is bound at once, so an AddFields call that follows
    // checks the names immediately.
    auto* ds = new nucpack::TNDataSet(&Owner);
    ds->SetName(Name);
    ds->SetDataStore(&Store);
    return ds;
}

void CheckFieldsInStore(nucpack::TNDataSet& DataSet)
{
    const nucpack::TNDataStore* store = DataSet.DataStore();
    if (!store)
        return;
    // Kind, name and keys are read from the fields, not from specs, so fields added without
    // AddFields are checked too.
    for (int i = 0; i < DataSet.FieldCount(); ++i) {
        const nucpack::TNField* f = DataSet.Fields(i);
        CheckStoreFields(*store, StoreFieldsOf(f->FieldKind(), f->FieldName(), f->KeyFields()));
    }
}

// ---- controls

vcl::TLabel* TFormBuilder::Label(const TCaption& Caption, vcl::TWinControl* Focus)
{
    // The text decides: a caption with only a name makes no label, and CaptionOf then stores null
    // in its target.
    if (Caption.Text.empty())
        return nullptr;
    auto* label = new vcl::TLabel(&FOwner);
    if (!Caption.Name.empty())
        label->SetName(Caption.Name);
    label->SetParent(FParent);
    label->SetCaption(Caption.Text);
    label->SetFocusControl(Focus);
    return label;
}

vcl::TEdit* TFormBuilder::Edit(const std::string& Name, const TCaption& Caption, int MaxLength)
{
    auto* edit = Add<vcl::TEdit>(Name, Caption);
    if (MaxLength > 0)
        edit->SetMaxLength(MaxLength);
    return edit;
}

vcl::TMemo* TFormBuilder::Memo(const std::string& Name, const TCaption& Caption, int MaxLength)
{
    auto* memo = Add<vcl::TMemo>(Name, Caption);
    if (MaxLength > 0)
        memo->SetMaxLength(MaxLength);
    return memo;
}

vcl::TComboBox* TFormBuilder::Combo(const std::string& Name, const TCaption& Caption,
                                    std::initializer_list<const char*> Items)
{
    auto* combo = Add<vcl::TComboBox>(Name, Caption);
    combo->SetStyle(vcl::TComboBoxStyle::csDropDownList);
    for (const char* item : Items)
        combo->Items().Add(item);
    // Chosen after the items are added, because the index refers to them.
    combo->SetItemIndex(0);
    return combo;
}

TReferenceEdit* TFormBuilder::RefEdit(const std::string& Name, const TCaption& Caption, const TRefEditSpec& Spec)
{
    auto* edit = Add<TReferenceEdit>(Name, Caption);
    edit->SetRefName(Spec.RefName);
    edit->SetKeyFieldName(Spec.KeyField);
    edit->SetResultFieldName(Spec.ResultField);
    edit->SetRefParams(Spec.RefParams);
    if (Spec.LookupStore)
        edit->SetLookupStore(Spec.LookupStore);
    return edit;
}

vcl::TCheckBox* TFormBuilder::CheckBox(const std::string& Name, const std::string& Caption, const std::string& Hint)
{
    auto* check = Add<vcl::TCheckBox>(Name);
    check->SetCaption(Caption);
    if (!Hint.empty()) {
        check->SetHint(Hint);
        check->SetShowHint(true);
    }
    return check;
}

vcl::TPopupMenu* TFormBuilder::PopupMenu(const std::string& Name, std::initializer_list<TMenuItemSpec> Items,
                                         vcl::TControl* For)
{
    // Built without Add, which accepts only controls and gives them a parent.
    auto* menu = new vcl::TPopupMenu(&FOwner);
    menu->SetName(Name);
    for (const TMenuItemSpec& spec : Items) {
        vcl::TMenuItem* item = menu->Items().AddItem(spec.Caption, spec.OnClick);
        if (!spec.Name.empty())
            item->SetName(spec.Name);
        if (spec.Target)
            *spec.Target = item;
    }
    if (For)
        For->SetPopupMenu(menu);
    return menu;
}

vcl::TTimer* TFormBuilder::Timer(const std::string& Name, unsigned IntervalMs, vcl::TNotifyEvent OnTimer)
{
    auto* timer = new vcl::TTimer(&FOwner);
    timer->SetName(Name);
    // Switched off before the interval and handler are set, so it cannot fire half set up; the
    // caller enables it.
    timer->SetEnabled(false);
    timer->SetInterval(IntervalMs);
    timer->OnTimer = std::move(OnTimer);
    return timer;
}

} // namespace deskpack
