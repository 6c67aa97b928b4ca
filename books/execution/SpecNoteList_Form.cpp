/*
 * Shows the special notes of the client data module in a view-only list. Codes are stored as plain
 * IDs and are only formatted for display, through a text handler on the ID field.
 */
#include "books/execution/SpecNoteList_Form.h"

#include "frame/ClassRegistry.h"
#include "platform/product/Budgtreeutils.h"
#include "platform/product/ProductDM.h"

namespace execution {

nucpack::TNDataStore& SpecNoteStore()
{
    return product::ClientDM().Store("SpecNote",
                                     deskpack::TableStore("SPECNOTE", {{"DESCRIPTION", nucpack::ftString, 255}}));
}

TfrmSpecNoteList::TfrmSpecNoteList(vcl::TComponent* AOwner) : TStdListForm(AOwner)
{
    SetName("frmSpecNoteList");
    SetCaption("Специальные указания");
    cds->SetDataStore(&SpecNoteStore());

    AddFields({
        deskpack::Field(cdsID, "ID", "Код"),
        deskpack::Field(cdsVERSION, "VERSION", "Версия").Hidden(),
        deskpack::Field(cdsDESCRIPTION, "DESCRIPTION", "Наименование").Size(255),
    });
    // The handler can be attached only after AddFields has filled cdsID.
    cdsID->OnGetText = deskpack::Bind(this, &TfrmSpecNoteList::cdsIDGetText);
    KeepViewOnly();
}

void TfrmSpecNoteList::cdsIDGetText(nucpack::TNField* Sender, std::string& Text, bool)
{
    // A null ID keeps its own text and is not passed to the code completion. Only the shown text
    // changes, not the stored ID.
    Text = Sender->IsNull() ? Sender->AsString() : product::Budgtreeutils::CompliteCode(Sender->AsString(), "2");
}

KADREF_REGISTER_OBJECT_CLASS(TSpecNoteModule);
KADREF_REGISTER_OBJECT_CLASS(TSpecNoteReference);

} // namespace execution
