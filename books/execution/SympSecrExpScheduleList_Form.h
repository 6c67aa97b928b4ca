// The book of secrecy signs of expense schedules: its list window, which only shows the
// rows, and its module and reference objects. The book is opened with an
// empty reference name.
#pragma once

#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/StdListForm.h"

namespace execution {

// The reference name the objects give the list.
inline constexpr const char* SympSecrExpScheduleRefName = "";
// The rows of the client data module (provider "SYMPSECREXPSCHEDULE").
nucpack::TNDataStore& SympSecrExpScheduleStore();

class TfrmSympSecrExpScheduleList : public deskpack::TStdListForm {
public:
    explicit TfrmSympSecrExpScheduleList(vcl::TComponent* AOwner = nullptr);

    nucpack::TNField* cdsID;
    nucpack::TNField* cdsVERSION;
    nucpack::TNField* cdsCODE;
    nucpack::TNField* cdsDESCRIPTION;
};

using TSympSecrExpScheduleModule = deskpack::TListModule<TfrmSympSecrExpScheduleList, SympSecrExpScheduleRefName>;
using TSympSecrExpScheduleReference =
    deskpack::TListReference<TfrmSympSecrExpScheduleList, SympSecrExpScheduleRefName, SympSecrExpScheduleStore>;

} // namespace execution
