// The stores of the organizations register: organizations and their
// statuses, roles, accounts and GIS GMP roles, and the lists the
// organizations list shows beside them (territories, domains, PPOs, message
// sites, user certificates).
//
// Each accessor gives the process-wide named store of its data module
// (deskpack/DataModules.h), created with typed fields on first use and loaded
// from the server when first opened. The store name is the provider name:
//
//   QEL2StdDM  ORG, ORGSTATUS, ORGACCOUNT (StdDM's), ORGROLEGISGMP, RESPPERSON
//   ClientDM   TERRITORY, PPO, MESSAGESITE, USERCERT
//   StdDM      ORGROLE
//   SysDM      the domain tree (TSysDM::Domen)
#pragma once

#include "platform/nucpack/NDataSet.h"
#include "platform/nucpack/NDataStore.h"

namespace product {

// Provider "ORG", every row loaded at once; key ID. Fields:
//   ID, VERSION, NAME (50), CAPTION (255), DESCRIPTION (255), TAXCODE (12),
//   KPP (9), OKPO, OKONH, OKATO, OKTMO, OKOPF, OKFS, OKOGU, PROP_FORM (200),
//   OPEN_DATE, CLOSE_DATE (dates), PRIMARY_ID, PHONE (100), IS_LOCAL,
//   INSPECTOR_ID, PIN, KADM_CODE (15), MANAGER_ID, LAW_ADDRESS (300),
//   OGRN (13), EMAIL (2000), TERRITORY_ID, ROLEMASK (64-bit role mask),
//   POSTAL_ADDRESS (memo), ORGSTATUS_ID, DOMEN_ID, PPO_ID, COUNTRY_ID,
//   ACCESS_MODE (the user's access level to the organization), CERT_ID,
//   MAIN_ADMIN_ID, PERSONAGE, NUBP.
// Identifiers and numbers are 64-bit integers (ACCESS_MODE, PERSONAGE and
// NUBP 32-bit). NAME, CAPTION, DESCRIPTION, TAXCODE, KPP and OKATO keep
// their upper-case texts for searching; index "CAPTION;ID".
nucpack::TNDataStore& OrgStore();
// Provider "ORGSTATUS": ID, VERSION, CODE (20), CAPTION (255); key ID.
nucpack::TNDataStore& OrgStatusStore();
// Provider "RESPPERSON", the responsible persons of the organizations,
// loaded in packets of 100: ID, VERSION, ORG_ID, APPOINTMENT_ID (64-bit),
// APPOINTMENT_NAME, FIO, FAMILY_NAME, FIRST_NAME, PATRONYMIC, PHONE, EMAIL,
// NOTE (255 each), ACTUAL_FLAG, ACCESS_MODE (the user's access level to the
// person's organization; 32-bit); key ID.
nucpack::TNDataStore& ResppersonStore();
// Provider "ORGACCOUNT": the one accounts store, shared with StdDM
// (deskpack::TStdDM::OrgAccount gives its fields).
nucpack::TNDataStore& OrgAccountStore();
// Provider "ORGROLEGISGMP": ID, ORG_ID, ROLEGISGMP_ID; key ID, index
// "ORG_ROLE" on ORG_ID;ROLEGISGMP_ID.
nucpack::TNDataStore& OrgRoleGisGmpStore();

// Provider "TERRITORY": ID, VERSION, PARENT_ID, CAPTION (255), CODE (20),
// OKATO (11), OKTMO (11), IMNS_ID, BUDGLEVEL_ID; key ID, index
// "PARENT_ID;ID".
nucpack::TNDataStore& TerritoryStore();
// Provider "PPO": ID, VERSION, CAPTION (255), TERRITORY_ID, DOMEN_ID,
// BUDGLEVEL_ID, PARENT_ID, CODE (11), ACCESS_MODE (the user's access level
// to the entity); key ID, index ID.
nucpack::TNDataStore& PpoStore();
// Provider "MESSAGESITE": ID, VERSION, CODE (20), CAPTION (255); key ID.
nucpack::TNDataStore& MessageSiteStore();
// Provider "USERCERT": ID, VERSION, SUBJECT (500), SERIAL (100), USER_ID;
// key ID.
nucpack::TNDataStore& UserCertStore();

// StdDM's "ORGROLE": ID (the role's bit in a role mask), VERSION, CAPTION
// (255), DESCRIPTION (2000), ACCESS_MODE (32-bit: above 0 the user may give
// or take the role); key ID.
nucpack::TNDataStore& OrgRoleStore();
// SysDM's domain tree (ID, PARENT_ID, CAPTION, VERSION).
nucpack::TNDataStore& DomenStore();

// The organization lookup set: an open data set over OrgStore, for finding
// an organization's fields by ID (Lookup("ID", id, field)).
nucpack::TNDataSet& OrgLookupSet();
// The same over UserCertStore (the certificate's SUBJECT by ID).
nucpack::TNDataSet& UserCertLookupSet();

} // namespace product
