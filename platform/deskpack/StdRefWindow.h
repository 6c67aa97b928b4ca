// What a book's list and tree windows have in common: the panel with the
// choose and cancel buttons that selection mode shows, the actions New, Edit,
// Delete, Refresh, Select and Cancel with the popup menu over the view, the
// access set, the answers of the window's own cards and the saved window
// settings.
//
// A window derives from it beside TStdCustomForm and builds the parts from
// its constructor in the order it wants them (CreateReferencePanel,
// CreateRefActions, CreateRefButtons).
#pragma once

#include "platform/com/ComPtr.h"
#include "platform/host/MainController.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Variant.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/xml/XmlDom.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace nucpack {
class TNDataSet;
class TNDataStore;
} // namespace nucpack

namespace deskpack {

class TFilter;
class TStdCustomForm;

// The access set of a reference window (the same bits as TRefAccess of
// SysDM.h).
enum TListAccess : int {
    laDelete = 2, // rows may be deleted
    laSelect = 4, // the window is open for choosing rows
    laCreate = 8, // rows may be created
};

class TStdRefWindowParts {
public:
    // The access set (TListAccess bits).
    int Access() const { return FAccess; }
    bool SelectMode() const { return (FAccess & laSelect) != 0; }
    bool RefReadOnly() const { return FRefReadOnly; }

    // ---- parts of the window (named as in the form description)
    vcl::TPanel* ReferencePanel = nullptr;
    vcl::TButton* SelectButton = nullptr;
    vcl::TButton* RefCancelButton = nullptr;
    vcl::TActionList* ActionList = nullptr;
    vcl::TPopupMenu* PopupMenu = nullptr;
    vcl::TAction* NewAction = nullptr;
    vcl::TAction* EditAction = nullptr;
    vcl::TAction* DeleteAction = nullptr;
    vcl::TAction* RefreshAction = nullptr;
    vcl::TAction* SelectAction = nullptr;
    vcl::TAction* RefCancelAction = nullptr;

    // ---- row filters
    // Two row filters, each of them optional: the window's own (a book's list
    // filter, built from the window's controls, which the window keeps) and
    // the reference object's (made by its CreateFilter from the call
    // parameters, which the object keeps and uses for its own lookups). The
    // data set shows the rows of the window's own filter, or of the
    // reference's when the window has none. Setting either applies them again
    // to the loaded rows; a book sets its own filter here and never replaces
    // the data set's row filter. Neither is owned here.
    TFilter* OwnRowFilter() const { return FOwnRowFilter; }
    TFilter* ReferenceRowFilter() const { return FReferenceRowFilter; }
    // Reapply false: the caller filters the rows itself right after.
    void SetOwnRowFilter(TFilter* Filter, bool Reapply = true);
    void SetReferenceRowFilter(TFilter* Filter);
    // Whether the governing filter accepts the row of the store.
    bool RowFiltersAccept(nucpack::TNDataStore& Store, int Row) const;

    // The children that New and Edit open ("Insert", "Edit_<ID>").
    static constexpr const char* InsertChildName = "Insert";
    static std::string EditChildName(std::int64_t ID);

protected:
    TStdRefWindowParts() = default;
    ~TStdRefWindowParts() = default;
    TStdRefWindowParts(const TStdRefWindowParts&) = delete;
    TStdRefWindowParts& operator=(const TStdRefWindowParts&) = delete;

    // What the actions run (errors are shown, not let out); Update runs
    // before every action but Refresh is shown.
    struct TRefActionHandlers {
        std::function<void()> New, Edit, Delete, Refresh, Select, Cancel, Update;
    };

    // The hidden bottom panel "ReferencePanel" of selection mode.
    void CreateReferencePanel(TStdCustomForm& Window);
    // "ActionList" with NewAction, EditAction, DeleteAction, RefreshAction,
    // SelectAction and RefCancelAction.
    void CreateRefActions(TStdCustomForm& Window, TRefActionHandlers Handlers);
    // SelectButton and RefCancelButton on the reference panel, "PopupMenu"
    // with New, Edit, Delete and Refresh over the view, and Enter in the
    // view choosing in selection mode.
    void CreateRefButtons(TStdCustomForm& Window, vcl::TWinControl* View);
    // Showing the window forgets an earlier choice; closing it saves its
    // settings (a failure there does not stop the closing).
    void SetShowAndClose(TStdCustomForm& Window, std::function<void()> SaveSettings);

    // The data set whose row filter is the two filters' conjunction (none
    // while neither is set). Reapply filters the loaded rows again after
    // either filter changed (the window leaves it alone while it goes).
    void BindRowFilters(nucpack::TNDataSet& DataSet, std::function<void()> Reapply);

    // The reference's rights for the processor name (Delete, Create) and
    // laSelect in selection mode; the reference panel is shown in it.
    void InitAccess(const std::string& ProcessorName, bool SelectMode);
    void SetAccess(int Value) { FAccess = Value; }
    bool CanCreate() const { return !FRefReadOnly && (FAccess & laCreate) != 0; }
    bool CanDelete() const { return !FRefReadOnly && (FAccess & laDelete) != 0; }
    // Enables the actions from the access set, whether there is a current
    // item and whether something may be chosen.
    void EnableRefActions(bool HasItem, bool CanChoose);

    // The window's own New or Edit card (InsertChildName, EditChildName)
    // when it reports its record saved (event 0) and no one has handled the
    // event yet: the event becomes handled. Null for anything else.
    static com::ComPtr<host::IDocument> TakeOwnCardAnswer(host::IClientObject* Sender, std::uint32_t Event,
                                                          bool& Handled);
    // Takes a card's record into the store: the row of its ID is updated,
    // or the record is added. The row's index; -1 when the store's
    // violation handler dropped a new row.
    static int PutRecordByID(nucpack::TNDataStore& Store, const xml::Element& Record);
    // The data set's field names joined by ";".
    static std::string FieldNamesOf(const nucpack::TNDataSet& DataSet);
    // The field of the rows of the keys (FindRow gives a key's store index,
    // false when it is gone): the value for one row, a comma list for
    // several, Null for none. Lookup and calculated fields are read through
    // the data set, which comes back to its current row.
    static rtl::Variant FieldValuesOf(nucpack::TNDataSet& DataSet, const std::vector<std::int64_t>& Keys,
                                      const std::string& FieldName,
                                      const std::function<bool(std::int64_t Key, int& Index)>& FindRow);

    // The key a window's settings are saved under: its name, or the kind
    // and the reference name ("List.REFINRATE") for an unnamed window.
    static std::string WindowSettingsKey(const TStdCustomForm& Window, const std::string& Kind);
    // Applies the settings saved under the key, when there are any.
    static void LoadWindowSettings(const std::string& Key, const std::function<void(const rtl::TStringList&)>& Apply);
    static void SaveWindowSettings(const std::string& Key, const std::function<void(rtl::TStringList&)>& Collect);

    int FAccess = 0;
    bool FRefReadOnly = false;
    // Set while the rows handed back by a choice are the answer to the
    // reference object's questions.
    bool FChoiceMade = false;

private:
    void RowFiltersChanged(bool Reapply = true);

    TRefActionHandlers FHandlers;
    TFilter* FOwnRowFilter = nullptr;
    TFilter* FReferenceRowFilter = nullptr;
    nucpack::TNDataSet* FRowFilterDataSet = nullptr;
    std::function<void()> FReapplyRowFilters;
};

} // namespace deskpack
