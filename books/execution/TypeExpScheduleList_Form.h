// The book of expense-schedule types: its list window, which only shows the
// rows, and its module and reference objects. The book is opened with an
// empty reference name.
#pragma once

#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/StdListForm.h"

namespace execution {

// The reference name the objects give the list.
inline constexpr const char* TypeExpScheduleRefName = "";
// The rows of the client data module (provider "TYPEEXPSCHEDULE").
nucpack::TNDataStore& TypeExpScheduleStore();

class TfrmTypeExpScheduleList : public deskpack::TStdListForm {
public:
    explicit TfrmTypeExpScheduleList(vcl::TComponent* AOwner = nullptr);

    nucpack::TNField* cdsID;
    nucpack::TNField* cdsVERSION;
    nucpack::TNField* cdsCODE;
    nucpack::TNField* cdsDESCRIPTION;
};

using TTypeExpScheduleModule = deskpack::TListModule<TfrmTypeExpScheduleList, TypeExpScheduleRefName>;
using TTypeExpScheduleReference =
    deskpack::TListReference<TfrmTypeExpScheduleList, TypeExpScheduleRefName, TypeExpScheduleStore>;

} // namespace execution
