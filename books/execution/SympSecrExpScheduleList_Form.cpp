/*
 * Builds a list window over a client store fed by the table provider SYMPSECREXPSCHEDULE, and
 * registers the module and reference classes made from that window. The constructor attaches the
 * store before it binds the columns.
 */
#include "books/execution/SympSecrExpScheduleList_Form.h"

#include "frame/ClassRegistry.h"
#include "platform/product/ProductDM.h"

namespace execution {

nucpack::TNDataStore& SympSecrExpScheduleStore()
{
    // The sizes 1 and 255 are repeated in the column list of the constructor, so a change of width
    // has to be made in both places.
    return product::ClientDM().Store(
        "SympSecrExpSchedule", deskpack::TableStore("SYMPSECREXPSCHEDULE", {{"CODE", nucpack::ftString, 1},
                                                                            {"DESCRIPTION", nucpack::ftString, 255}}));
}

TfrmSympSecrExpScheduleList::TfrmSympSecrExpScheduleList(vcl::TComponent* AOwner) : TStdListForm(AOwner)
{
    SetName("frmSympSecrExpScheduleList");
    SetCaption("Признаки секретности расходных расписаний");
    cds->SetDataStore(&SympSecrExpScheduleStore());

    AddFields({
        deskpack::Field(cdsID, "ID", "Ключ").Hidden(),
        deskpack::Field(cdsVERSION, "VERSION", "Версия").Hidden(),
        deskpack::Field(cdsCODE, "CODE", "Код").Size(1),
        deskpack::Field(cdsDESCRIPTION, "DESCRIPTION", "Наименование").Size(255),
    });
    KeepViewOnly();
}

KADREF_REGISTER_OBJECT_CLASS(TSympSecrExpScheduleModule);
KADREF_REGISTER_OBJECT_CLASS(TSympSecrExpScheduleReference);

} // namespace execution
