/*
 * Sends the application server one XML request carrying the table name and passes the reply to
 * ParseResult, using no returned value.
 */
#include "platform/spreadsheet/Ssutils.h"

#include "platform/nucpack/NucXML.h"

namespace Ssutils {

void RecalcFactTable(const std::string& tableName)
{
    xml::Document doc;
    xml::Element request = doc.createElement("SPREADSHEET");
    request.setAttribute("action", "recalc_fact_table");
    request.setAttribute("TABLE", tableName);
    nucpack::ParseResult(nucpack::ExecXML(request));
}

} // namespace Ssutils
