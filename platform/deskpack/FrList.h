// The detail list frame of cards: a grid over a detail store of the card
// whose New, Edit and Delete open the named book's cards as children of the
// card's object (sub-record cards: they do not save to the server but hand
// their row back) and merge the rows they answer into the store.
#pragma once

#include "platform/deskpack/StdFrame.h"
#include "platform/host/MainController.h"
#include "platform/nucpack/NDBGrid.h"
#include "platform/nucpack/NDataSet.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/xml/XmlDom.h"

#include <cstdint>
#include <functional>
#include <string>

namespace deskpack {

// Options of Tfr_List::Init (bits).
enum TListFrameOption : int {
    lfoChildSavesToServer = 1, // the children's cards keep their server save
    lfoNoDeleteQuery = 2,      // Delete does not ask
};

class Tfr_List : public TStdFrame {
public:
    explicit Tfr_List(vcl::TComponent* AOwner = nullptr);
    ~Tfr_List() override;

    // Action and grid follow the frame being read-only.
    void SetReadOnly(bool Value) override;
    // Event 0 from one of the frame's children: its row is merged into the
    // store (new rows added, edited rows found again by row ID; a row that is
    // gone raises NotFoundMessage; a new row's card that answers again
    // overwrites the row it added). Errors go back to the child's card, which
    // shows them and stays open.
    void NotifyEvent(host::IClientObject* Sender, std::uint32_t Event, const rtl::Variant& Data,
                     bool& Handled) override;
    // ---- new virtual operations, in slot order
    // Binds the frame: the book whose cards edit the rows, the card's object,
    // the key and version field names ("ID", "VERSION"), options.
    virtual void Init(const std::string& RefName, host::IClientObject* Obj, const std::string& KeyField,
                      const std::string& VersionField, int Options = 0);
    // Binds the frame to rows picked from a book: with PickRows, New opens
    // the book's reference object (with the parameter text) as a child, and
    // every row chosen there becomes a row of the store whose LinkField
    // holds the chosen row's KeyField (OnNewRow fills the rest); duplicates
    // are refused by the store's unique index. Edit stays the window's own.
    // Without PickRows it binds as above.
    void Init(const std::string& RefName, host::IClientObject* Obj, const std::string& Params,
              const std::string& KeyField, bool PickRows, const std::string& LinkField,
              const std::string& VersionField);
    // Shows and edits the rows of another data set (the window's own, with
    // its lookup and calculated fields) in place of the frame's.
    void SetDataSet(nucpack::TNDataSet* DataSet);
    bool PickRows() const { return FPickRows; }
    const std::string& LinkField() const { return FLinkField; }

    // The switch the cards call: off, New/Edit/Delete/copy are disabled.
    bool EditEnabled() const { return FEditEnabled; }
    void SetEditEnabled(bool Value);

    void NewRecord();
    void NewCopyRecord();
    void EditRecord();
    void DeleteRecord();

    const std::string& RefName() const { return FRefName; }
    const std::string& KeyField() const { return FKeyField; }
    const std::string& VersionField() const { return FVersionField; }
    int Options() const { return FOptions; }
    // The children's names: "<prefix>_Insert", "<prefix>_Edit_<row ID>"
    // (prefix: the frame's name, else the reference name).
    std::string ChildPrefix() const;

    // The element of a new row before its card opens; false stops.
    std::function<bool(xml::Element& Element)> OnNewRecord;
    // The copied element before its card opens.
    std::function<void(xml::Element& Element)> OnCopyRecord;
    // The element of a picked row before it is added to the store.
    std::function<void(xml::Element& Row)> OnNewRow;
    // The element of any row (new, copied or existing) just before its card
    // opens; raising opens no card.
    std::function<void(xml::Element& Element)> OnBeforeOpen;
    // A child's row (new or changed) just before it is stored; raising
    // (EAbort for a silent stop) stores nothing.
    std::function<void(xml::Element& Row)> OnBeforeMerge;
    // After a child's row was merged (row index in the store).
    std::function<void(Tfr_List* Sender, int Row)> OnRowMerged;
    // After Delete removed rows.
    std::function<void(Tfr_List* Sender)> OnRowsDeleted;
    // The call-parameter text the children are created with.
    std::string ChildParams;
    // The error for a row that left the store while its card was open.
    std::string NotFoundMessage;

    // ---- parts
    nucpack::TNDataSet* cds;
    nucpack::TNDBGrid* Grid;
    vcl::TToolBar* ToolBar;
    vcl::TActionList* ActionList;
    vcl::TAction* NewAction;
    vcl::TAction* NewCopyAction;
    vcl::TAction* EditAction;
    vcl::TAction* DeleteAction;
    vcl::TAction* SetupAction;
    vcl::TAction* DefaultAction;
    vcl::TAction* UserAction1;
    vcl::TAction* UserAction2;

private:
    host::IClientObject* Owner() const;
    void OpenChild(const std::string& ChildName, xml::Element Record);
    void UpdateActions();
    void AddPickedRows(host::IClientObject* Sender);

    std::string FRefName;
    std::string FLinkField;
    bool FPickRows = false;
    std::string FKeyField = "ID";
    std::string FVersionField = "VERSION";
    host::IClientObject* FObj = nullptr;
    int FOptions = 0;
    bool FEditEnabled = true;
};

} // namespace deskpack
