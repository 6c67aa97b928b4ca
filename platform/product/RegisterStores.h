// The stores of the small books of the organizations register: licence
// types, tax inspectorates, accounting books and their bindings to
// organizations, binding captions, judicial authorities, countries, GIS GMP
// participant roles, organization types, credentials and credential kinds.
//
// Each accessor gives the process-wide named store of its data module,
// created with typed fields on first use and loaded from the server when
// first opened. The store name is the provider name:
//
//   StdDM      LICTYPE
//   ClientDM   IMNS, ORGBOOK, ORGBOOKCAPT, JUDICAL_AUTHORITY, COUNTRY,
//              ROLEGISGMP, ACCBOOK
//   QEL2StdDM  ORGTYPE, CREDENTIALS, CREDENTIALS_KIND
//
// Every store has ID and VERSION (64-bit) and the key ID.
#pragma once

#include "platform/deskpack/DataModules.h"
#include "platform/nucpack/NDataStore.h"

#include <string_view>

namespace product {

// LICTYPE: CAPTION (100), DESCRIPTION (255), ISSUER (2000); index
// "CAPTION;ID".
nucpack::TNDataStore& LicTypeStore();
// IMNS: CODE (20), DESCRIPTION (255).
nucpack::TNDataStore& ImnsStore();
// ORGBOOK: BUDGET_ID, BOOK_CAPTION_ID (50, text), ACCBOOK_ID, ORG_ID.
nucpack::TNDataStore& OrgBookStore();
// ORGBOOKCAPT: CAPTION (50).
nucpack::TNDataStore& OrgBookCaptionStore();
// JUDICAL_AUTHORITY: NAME (255), POSTAL_ADDRESS (300), EMAIL (100), PHONE
// (100).
nucpack::TNDataStore& JudicalAuthorityStore();
// COUNTRY: CAPTION (512); the ID is the country's numeric code.
nucpack::TNDataStore& CountryStore();
// ROLEGISGMP: NAME (255).
nucpack::TNDataStore& RoleGisGmpStore();
// ACCBOOK: CAPTION (255), ACCOUNT_EDITMASK (100), CURRENCY_ID, ACCPLAN_ID: the
// accounting books, the edit masks of their account numbers and their
// currencies.
nucpack::TNDataStore& AccBookStore();
// ORGTYPE: CODE (2), CAPTION (360).
nucpack::TNDataStore& OrgTypeStore();
// CREDENTIALS: CODE (3), CAPTION (4000), CREDENTIALS_KIND_ID.
nucpack::TNDataStore& CredentialsStore();
// CREDENTIALS_KIND: CODE (3), CAPTION (4000).
nucpack::TNDataStore& CredentialsKindStore();

// The definition of the store of that module and name among those above
// (names without regard to case), or null: a store first asked for by its
// name alone gets its fields all the same.
const deskpack::TStoreDefinition* RegisterStoreDefinition(std::string_view ModuleName, std::string_view StoreName);

} // namespace product
