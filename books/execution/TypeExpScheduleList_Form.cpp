/*
 * Builds a list window over a client store fed by the table provider TYPEEXPSCHEDULE, and
 * registers the module and reference classes made from that window. The store is attached to the
 * dataset before the columns are bound.
 */
#include "books/execution/TypeExpScheduleList_Form.h"

#include "frame/ClassRegistry.h"
#include "platform/product/ProductDM.h"

namespace execution {

nucpack::TNDataStore& TypeExpScheduleStore()
{
    // CODE holds up to 2 characters and DESCRIPTION up to 255; the constructor's columns repeat
    // both sizes and must change together with them.
    return product::ClientDM().Store(
        "TypeExpSchedule", deskpack::TableStore("TYPEEXPSCHEDULE", {{"CODE", nucpack::ftString, 2},
                                                                    {"DESCRIPTION", nucpack::ftString, 255}}));
}

TfrmTypeExpScheduleList::TfrmTypeExpScheduleList(vcl::TComponent* AOwner) : TStdListForm(AOwner)
{
    SetName("frmTypeExpScheduleList");
    SetCaption("Типы расходных расписаний");
    cds->SetDataStore(&TypeExpScheduleStore());

    AddFields({
        deskpack::Field(cdsID, "ID", "Ключ").Hidden(),
        deskpack::Field(cdsVERSION, "VERSION", "Версия").Hidden(),
        deskpack::Field(cdsCODE, "CODE", "Код").Size(2),
        deskpack::Field(cdsDESCRIPTION, "DESCRIPTION", "Наименование").Size(255),
    });
    KeepViewOnly();
}

KADREF_REGISTER_OBJECT_CLASS(TTypeExpScheduleModule);
KADREF_REGISTER_OBJECT_CLASS(TTypeExpScheduleReference);

} // namespace execution
