// The organizations the book's tests work on, loaded into the test server
// in place of the sample organizations. The working date of the session is
// 01.12.2026; every organization is open, actual (INSPECTOR_ID set) and
// visible to the user (ACCESS_MODE 3) unless its row says otherwise.
//
//  ID  NAME   territory  roles   what it is for
//   0  0      -          -       the zero line (no INN)
//  -5  m5     -          bit 0   a negative ID
//   1  01001  1 region   bit 0   INN 77.., KPP 770101001, KADM 803, OKTMO 45..
//   5  01005  2 city     bit 2   INN 77.., KADM 804, NUBP 3, GIS GMP role 2
//  15  01015  2 city     bit 0   primary organization 1; additional KPP 770301001
//  51  01051  20 (grandchild of 1)  bit 40, personage 2, manager 1
//  20  01020  3          none    no roles
//  21  01021  -          bit 0   closed on the working date
//  22  01022  -          bit 0   closes the day after
//  23  01023  -          bit 0   no INN
//  24  01024  -          bit 0   no access
//  25  01025  -          bit 0   not actual (no INSPECTOR_ID)
//  26  01015  -          bit 0   the same code as 15
#pragma once

#include "host/server/AppServer.h"

#include <cstdint>
#include <string>

namespace orgtest {

inline const char* const OrgRows = R"(<DATA book="ORG">
  <ROW ID="0" NAME="0" CAPTION="Не указана" DESCRIPTION="Не указана" ROLEMASK="0" ACCESS_MODE="3" INSPECTOR_ID="1" IS_LOCAL="1"/>
  <ROW ID="-5" NAME="m5" CAPTION="Черновик" DESCRIPTION="Черновик" TAXCODE="3525000133" ROLEMASK="1" ACCESS_MODE="3" INSPECTOR_ID="1"/>
  <ROW ID="1" NAME="01001" CAPTION="Школа № 1" DESCRIPTION="Муниципальное бюджетное общеобразовательное учреждение «Школа № 1»" TAXCODE="7701000019" KPP="770101001" OKATO="45000000" TERRITORY_ID="1" ROLEMASK="1" ACCESS_MODE="3" INSPECTOR_ID="7" KADM_CODE="803" PERSONAGE="1" IS_LOCAL="1" DOMEN_ID="1" PPO_ID="1" ORGSTATUS_ID="1"/>
  <ROW ID="5" NAME="01005" CAPTION="Стройресурс" DESCRIPTION="Общество с ограниченной ответственностью «Стройресурс»" TAXCODE="7702000029" KPP="770201001" OKATO="45300000" TERRITORY_ID="2" ROLEMASK="4" ACCESS_MODE="3" INSPECTOR_ID="1" KADM_CODE="804" PERSONAGE="1" NUBP="3" IS_LOCAL="0" DOMEN_ID="2" PPO_ID="2"/>
  <ROW ID="15" NAME="01015" CAPTION="Детский сад № 15" DESCRIPTION="Муниципальное дошкольное учреждение «Детский сад № 15»" TAXCODE="3525000045" KPP="352501001" OKATO="19701000" TERRITORY_ID="2" ROLEMASK="1" ACCESS_MODE="3" INSPECTOR_ID="1" PRIMARY_ID="1" PERSONAGE="1"/>
  <ROW ID="51" NAME="01051" CAPTION="Библиотека" DESCRIPTION="Централизованная библиотечная система" TAXCODE="3525000052" KPP="352501001" OKATO="19701000" TERRITORY_ID="20" ROLEMASK="1099511627776" ACCESS_MODE="3" INSPECTOR_ID="1" PERSONAGE="2" MANAGER_ID="1"/>
  <ROW ID="20" NAME="01020" CAPTION="Без ролей" DESCRIPTION="Организация без ролей" TAXCODE="3525000060" KPP="352502001" TERRITORY_ID="3" ROLEMASK="0" ACCESS_MODE="3" INSPECTOR_ID="1"/>
  <ROW ID="21" NAME="01021" CAPTION="Закрыта сегодня" DESCRIPTION="Закрыта в рабочую дату" TAXCODE="3525000077" KPP="352501001" ROLEMASK="1" ACCESS_MODE="3" INSPECTOR_ID="1" CLOSE_DATE="01.12.2026"/>
  <ROW ID="22" NAME="01022" CAPTION="Закрывается завтра" DESCRIPTION="Закрывается на следующий день" TAXCODE="3525000084" KPP="352501001" ROLEMASK="1" ACCESS_MODE="3" INSPECTOR_ID="1" CLOSE_DATE="02.12.2026"/>
  <ROW ID="23" NAME="01023" CAPTION="Без ИНН" DESCRIPTION="Организация без ИНН" ROLEMASK="1" ACCESS_MODE="3" INSPECTOR_ID="1"/>
  <ROW ID="24" NAME="01024" CAPTION="Нет доступа" DESCRIPTION="Организация без доступа" TAXCODE="3525000091" ROLEMASK="1" ACCESS_MODE="0" INSPECTOR_ID="1"/>
  <ROW ID="25" NAME="01025" CAPTION="Неактуальная" DESCRIPTION="Неактуальная организация" TAXCODE="3525000101" ROLEMASK="1" ACCESS_MODE="3"/>
  <ROW ID="26" NAME="01015" CAPTION="Детский сад № 15, филиал" DESCRIPTION="Филиал детского сада № 15" TAXCODE="3525000119" KPP="352501001" ROLEMASK="1" ACCESS_MODE="3" INSPECTOR_ID="1"/>
</DATA>)";

inline const char* const TerritoryRows = R"(<DATA book="TERRITORY">
  <ROW ID="1" CAPTION="Вологодская область"/>
  <ROW ID="2" PARENT_ID="1" CAPTION="город Вологда"/>
  <ROW ID="3" PARENT_ID="1" CAPTION="город Череповец"/>
  <ROW ID="20" PARENT_ID="2" CAPTION="Заречный район города Вологды"/>
</DATA>)";

inline const char* const GisGmpRows = R"(<DATA book="ORGROLEGISGMP">
  <ROW ID="1" ORG_ID="5" ROLEGISGMP_ID="2"/>
  <ROW ID="2" ORG_ID="1" ROLEGISGMP_ID="3"/>
</DATA>)";

inline const char* const KppRows = R"(<DATA book="ORGKPP">
  <ROW ID="1" ORG_ID="15" KPP="770301001"/>
</DATA>)";

// Every organization ID of OrgRows that is 0 or above.
inline const std::int64_t AllIds[] = {0, 1, 5, 15, 51, 20, 21, 22, 23, 24, 25, 26};

inline void LoadOrgData(appserver::TAppServer& server)
{
    server.LoadDataText(OrgRows, "orgs.xml");
    server.LoadDataText(TerritoryRows, "territories.xml");
    server.LoadDataText(GisGmpRows, "orgrolegisgmp.xml");
    server.LoadDataText(KppRows, "orgkpp.xml");
}

} // namespace orgtest
