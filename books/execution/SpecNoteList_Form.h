// The book of special notes: its list window, which only shows the
// rows, and its module and reference objects. The book is opened with an
// empty reference name.
#pragma once

#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/StdListForm.h"

namespace execution {

// The reference name the objects give the list.
inline constexpr const char* SpecNoteRefName = "";
// The rows of the client data module (provider "SPECNOTE").
nucpack::TNDataStore& SpecNoteStore();

class TfrmSpecNoteList : public deskpack::TStdListForm {
public:
    explicit TfrmSpecNoteList(vcl::TComponent* AOwner = nullptr);

    // The code completed to two characters.
    void cdsIDGetText(nucpack::TNField* Sender, std::string& Text, bool DisplayText);

    nucpack::TNField* cdsID;
    nucpack::TNField* cdsVERSION;
    nucpack::TNField* cdsDESCRIPTION;
};

using TSpecNoteModule = deskpack::TListModule<TfrmSpecNoteList, SpecNoteRefName>;
using TSpecNoteReference = deskpack::TListReference<TfrmSpecNoteList, SpecNoteRefName, SpecNoteStore>;

} // namespace execution
