// What a book's window is made of, declared the way its form description
// reads: the data set's fields and the grid's columns as one table, the
// controls one line each (name, caption, length, parent), and handlers bound
// to methods of the window.
//
//     AddFields({                 // TStdListForm::AddFields: cds and Grid
//         Field(cdsID, "ID", "Ключ").Hidden(),
//         Field(cdsDESCRIPTION, "DESCRIPTION", "Описание").Size(255),
//         Lookup(cdsTerritory_Name, "Territory_Name", "Территория", "TERRITORY_ID", cdsTerritory, "CAPTION"),
//     });
//     TFormBuilder ui(*this, pnl_StdListFilter);
//     edtKPPEdit = ui.Edit("edtKPPEdit", "&КПП:");
//     edtKPPEdit->OnChange = Bind(this, &TOrgListForm::edtKPPEditChange);
#pragma once

#include "platform/deskpack/ReferenceEdit.h"
#include "platform/deskpack/StdCustomForm.h"
#include "platform/nucpack/NDBGrid.h"
#include "platform/nucpack/NDataSet.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"

#include <initializer_list>
#include <string>
#include <type_traits>
#include <utility>

namespace deskpack {

// ---- fields and columns

// One field of a list's data set and its grid column. A data field takes
// its type from the store; lookup and calculated fields are text unless
// Type says otherwise.
struct TFieldSpec {
    nucpack::TNField** Target = nullptr;
    std::string Name;
    std::string Label;
    nucpack::TFieldKind Kind = nucpack::fkData;
    nucpack::TNFieldType FieldType = nucpack::ftString;
    int FieldSize = 0;
    bool Shown = true;
    bool HasColumn = true;
    // The column's footer: the row count after this text.
    bool CountInFooter = false;
    std::string FooterText;
    // The column's title shows the ascending sort mark.
    bool SortMark = false;
    // The field the column sorts the rows by ("" its own).
    std::string SortField;
    // Lookup fields: this row's KeyFields looked up in LookupSet by
    // LookupKeys, giving LookupResult. A null set is bound later.
    std::string KeyFields;
    nucpack::TNDataSet* LookupSet = nullptr;
    std::string LookupKeys = "ID";
    std::string LookupResult;

    TFieldSpec& Hidden()
    {
        Shown = false;
        return *this;
    }
    // A field without a grid column.
    TFieldSpec& NoColumn()
    {
        HasColumn = false;
        return *this;
    }
    TFieldSpec& Size(int Value)
    {
        FieldSize = Value;
        return *this;
    }
    TFieldSpec& Type(nucpack::TNFieldType Value)
    {
        FieldType = Value;
        return *this;
    }
    TFieldSpec& CountFooter(const std::string& Text)
    {
        CountInFooter = true;
        FooterText = Text;
        return *this;
    }
    TFieldSpec& SortedUp()
    {
        SortMark = true;
        return *this;
    }
    // Sorting by the column orders the rows by another stored field.
    TFieldSpec& SortBy(const std::string& FieldName)
    {
        SortField = FieldName;
        return *this;
    }
};

// A stored field of the row.
TFieldSpec Field(nucpack::TNField*& Target, const std::string& Name, const std::string& Label);
// A field looked up in another data set (KeyFields of this row against its
// "ID"); the set may be null and bound before the data set opens.
TFieldSpec Lookup(nucpack::TNField*& Target, const std::string& Name, const std::string& Label,
                  const std::string& KeyFields, nucpack::TNDataSet* LookupSet, const std::string& LookupResult);
// A field the data set's OnCalcFields fills.
TFieldSpec Calculated(nucpack::TNField*& Target, const std::string& Name, const std::string& Label);

// The error for a field of the table that the data set's store lacks.
inline constexpr const char* SNoStoreField = "В хранилище \"%s\" нет поля \"%s\"";

// Adds the fields to the data set in the table's order (each named "cds" +
// field name) and, when a grid is given, replaces its columns by one column
// per field in that order, visible as the table says. A data field, or a
// lookup's key field, that the data set's store lacks raises EDataSetError
// (SNoStoreField) before anything is added; with no store bound yet, the
// check waits for CheckFieldsInStore (TStdListForm::Init runs it). A footer
// in the table gives the grid its footer row.
void AddFields(nucpack::TNDataSet& DataSet, nucpack::TNDBGrid* Grid, std::initializer_list<TFieldSpec> Fields);
// Raises EDataSetError (SNoStoreField) for the first data field of the data
// set, or key field of a lookup field, that its store lacks; nothing
// without a store.
void CheckFieldsInStore(nucpack::TNDataSet& DataSet);

// A data set of the window over a store (a lookup source, say).
nucpack::TNDataSet* AddDataSet(vcl::TComponent& Owner, const std::string& Name, nucpack::TNDataStore& Store);

// ---- controls

// The caption of a control: a label in front of it (its FocusControl),
// optionally named and kept in a member of the window.
struct TCaption {
    std::string Text;
    std::string Name;
    vcl::TLabel** Target = nullptr;

    TCaption() = default;
    TCaption(const char* Caption) : Text(Caption ? Caption : "") {}
    TCaption(const std::string& Caption) : Text(Caption) {}
    TCaption(const char* LabelName, const char* Caption, vcl::TLabel** Into = nullptr)
        : Text(Caption), Name(LabelName), Target(Into)
    {}
};

// What a reference edit picks and shows.
struct TRefEditSpec {
    std::string RefName;
    std::string KeyField = "ID";
    std::string ResultField = "CAPTION";
    std::string RefParams;
    // The store the edit shows its key's text from, if any.
    nucpack::TNDataStore* LookupStore = nullptr;
};

// An item of a pop-up menu, kept in a member of the window when wanted.
struct TMenuItemSpec {
    std::string Name;
    std::string Caption;
    vcl::TNotifyEvent OnClick;
    vcl::TMenuItem** Target = nullptr;
};

// Makes controls on one owner, each on the current parent, each named,
// empty and with its caption label when one is given.
class TFormBuilder {
public:
    TFormBuilder(vcl::TComponent& Owner, vcl::TWinControl* Parent) : FOwner(Owner), FParent(Parent) {}

    // The parent of the controls made from now on.
    TFormBuilder& On(vcl::TWinControl* Parent)
    {
        FParent = Parent;
        return *this;
    }
    vcl::TWinControl* Parent() const { return FParent; }

    // Any control: owned, named, on the parent, its text empty; then the
    // caption label when there is one.
    template <class T>
    T* Add(const std::string& Name, const TCaption& Caption = {})
    {
        static_assert(std::is_base_of_v<vcl::TControl, T>, "a control");
        auto* control = new T(&FOwner);
        control->SetName(Name);
        control->SetParent(FParent);
        if constexpr (std::is_base_of_v<vcl::TCustomEdit, T>)
            control->SetText("");
        if constexpr (std::is_base_of_v<vcl::TWinControl, T>)
            CaptionOf(control, Caption);
        return control;
    }
    // A label focusing the control (no label for an empty caption).
    vcl::TLabel* Label(const TCaption& Caption, vcl::TWinControl* Focus);

    // A plain edit of at most MaxLength characters (0: no limit).
    vcl::TEdit* Edit(const std::string& Name, const TCaption& Caption = {}, int MaxLength = 0);
    // A memo of at most MaxLength characters (0: no limit).
    vcl::TMemo* Memo(const std::string& Name, const TCaption& Caption = {}, int MaxLength = 0);
    // A drop-down list of the items, the first one chosen.
    vcl::TComboBox* Combo(const std::string& Name, const TCaption& Caption, std::initializer_list<const char*> Items);
    // A reference edit.
    TReferenceEdit* RefEdit(const std::string& Name, const TCaption& Caption, const TRefEditSpec& Spec);
    // A check box with its own caption and a hint.
    vcl::TCheckBox* CheckBox(const std::string& Name, const std::string& Caption, const std::string& Hint = {});
    // A pop-up menu of the items, given to the control when there is one.
    vcl::TPopupMenu* PopupMenu(const std::string& Name, std::initializer_list<TMenuItemSpec> Items,
                               vcl::TControl* For = nullptr);
    // A timer, off until started, firing after the interval.
    vcl::TTimer* Timer(const std::string& Name, unsigned IntervalMs, vcl::TNotifyEvent OnTimer);

private:
    void CaptionOf(vcl::TWinControl* Control, const TCaption& Caption)
    {
        vcl::TLabel* label = Label(Caption, Control);
        if (Caption.Target)
            *Caption.Target = label;
    }

    vcl::TComponent& FOwner;
    vcl::TWinControl* FParent;
};

// ---- handlers

// A handler that calls the method of the window with the event's arguments:
//     SearchEdit->OnChange = Bind(this, &TOrgListForm::SearchEditChange);
// Fits every event type whose arguments the method takes.
template <class Self, class C, class R, class... Args>
auto Bind(Self* Window, R (C::*Method)(Args...))
{
    static_assert(std::is_base_of_v<C, Self>, "a method of the window");
    C* target = Window;
    return [target, Method](Args... args) -> R { return (target->*Method)(std::forward<Args>(args)...); };
}

// As Bind, with what the method throws shown (ShowException) instead of let
// out: actions, clicks and menu items.
template <class Self, class C, class... Args>
auto BindShowingErrors(Self* Window, void (C::*Method)(Args...))
{
    static_assert(std::is_base_of_v<C, Self>, "a method of the window");
    C* target = Window;
    return
        [target, Method](Args... args) { RunShowingErrors([&] { (target->*Method)(std::forward<Args>(args)...); }); };
}

} // namespace deskpack
