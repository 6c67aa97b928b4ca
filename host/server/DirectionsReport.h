// The server's processor of the report on execution of expense obligations.
#pragma once

namespace appserver {

class TAppServer;

// "DIRECTIONSREPORTPROCESSOR" action "print": one ROW per obligation
// (DIRECTION) of the current budget whose DOC_DATE lies in BEGIN_DATE ..
// END_DATE, of the type DIRECTION_TYPE_ID (and the types below it with
// INCLUDE_SUBTYPES=1) or of the IDs of DIRECTION_ID_LIST when given.
void RegisterDirectionsReportActions(TAppServer& server);

} // namespace appserver
