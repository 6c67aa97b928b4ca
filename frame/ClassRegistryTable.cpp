// The coclasses of the Kadref type library, in the library's order. The
// class identifiers are fixed literals: never change one, never derive one.
#include "frame/ClassRegistry.h"

#include "platform/host/MainController.h"

#include <algorithm>
#include <cstring>

namespace frame {

namespace {

using enum TDefaultInterface;

// clang-format off
const TCoClassInfo kCoClasses[] = {
//   coclass, class identifier, default interface, object class, factory, unit step, unit
    {"TerritoryModule", {0x31673E21, 0xF34E, 0x4CE2, {0xAA, 0xCB, 0x92, 0x7D, 0xCA, 0x8C, 0xE6, 0x1B}}, ClientObject, "TTerritoryModule", true, 1, "TerritoryList_Form"}, // {31673E21-F34E-4CE2-AACB-927DCA8CE61B}
    {"TerritoryDocument", {0xC3BE9239, 0x27BD, 0x4A16, {0xA9, 0x49, 0x14, 0x2B, 0x5E, 0x0A, 0x9A, 0xFD}}, Document, "TTerritoryDocument", true, 2, "TerritoryDocument_Form"}, // {C3BE9239-27BD-4A16-A949-142B5E0A9AFD}
    {"TerritoryReference", {0x032743D1, 0xBA43, 0x48B6, {0xA2, 0x42, 0xE0, 0x43, 0xAA, 0x01, 0x83, 0xBF}}, Reference, "TTerritoryReference", true, 1, "TerritoryList_Form"}, // {032743D1-BA43-48B6-A242-E043AA0183BF}
    {"OrgRoleModule", {0x81E45E0D, 0x64DD, 0x4999, {0xAF, 0x8F, 0x60, 0x50, 0x86, 0x7C, 0x29, 0xAF}}, ClientObject, "TOrgRoleModule", true, 3, "OrgRoleList_Form"}, // {81E45E0D-64DD-4999-AF8F-6050867C29AF}
    {"OrgRoleDocument", {0x2144D147, 0x0CC7, 0x4147, {0x8A, 0xE7, 0xDF, 0x1F, 0xD2, 0x6D, 0xB1, 0x96}}, Document, "TOrgRoleDocument", true, 4, "OrgRoleDocument_Form"}, // {2144D147-0CC7-4147-8AE7-DF1FD26DB196}
    {"OrgModule", {0x3271D81D, 0x79DA, 0x4DCB, {0x86, 0x7C, 0x8A, 0xE2, 0x60, 0x87, 0xBD, 0x13}}, ClientObject, "TOrgModule", true, 5, "OrgList_Form"}, // {3271D81D-79DA-4DCB-867C-8AE26087BD13}
    {"OrgDocument", {0x3289F4E2, 0xB566, 0x45BA, {0xAD, 0xC7, 0x8C, 0x67, 0x8A, 0x28, 0xE6, 0x96}}, Document, "TOrgDocument", true, 6, "OrgDocument_Form"}, // {3289F4E2-B566-45BA-ADC7-8C678A28E696}
    {"OrgReference", {0x32FF1C1A, 0x3D3A, 0x47FB, {0x89, 0xC0, 0x25, 0x73, 0x9A, 0x30, 0x60, 0xCA}}, Reference, "TOrgReference", true, 5, "OrgList_Form"}, // {32FF1C1A-3D3A-47FB-89C0-25739A3060CA}
    {"OrgSisterDocument", {0x6B6E952D, 0xB5A2, 0x42F4, {0xAB, 0x83, 0xA9, 0x06, 0x83, 0x7F, 0x97, 0x61}}, Document, "TOrgSisterDocument", true, 7, "OrgSisterDocument_Form"}, // {6B6E952D-B5A2-42F4-AB83-A906837F9761}
    {"BankDocument", {0x1C1F272F, 0x8E64, 0x4D38, {0x8D, 0x7B, 0x12, 0x43, 0xBC, 0x1E, 0x16, 0x37}}, Document, "TBankDocument", true, 8, "BankDocument_Form"}, // {1C1F272F-8E64-4D38-8D7B-1243BC1E1637}
    {"BankModule", {0x472F991A, 0x84BF, 0x4228, {0x80, 0x75, 0x2E, 0x06, 0x22, 0xC1, 0xCE, 0x8D}}, ClientObject, "TBankModule", true, 9, "BankList_Form"}, // {472F991A-84BF-4228-8075-2E0622C1CE8D}
    {"BankReference", {0xBF9BC9C4, 0x5C3D, 0x4D60, {0x96, 0xDB, 0x67, 0x48, 0xC5, 0xE7, 0x55, 0x02}}, Reference, "TBankReference", true, 9, "BankList_Form"}, // {BF9BC9C4-5C3D-4D60-96DB-6748C5E75502}
    {"OrgAccountDocument", {0x90E8996D, 0xDB6A, 0x450C, {0x88, 0xDD, 0x77, 0xC5, 0x28, 0x44, 0x16, 0x4F}}, Document, "TOrgAccountDocument", true, 10, "OrgAccountDocument_Form"}, // {90E8996D-DB6A-450C-88DD-77C52844164F}
    {"OrgAccountModule", {0xE04B18AD, 0xF407, 0x415B, {0x9E, 0x59, 0xF3, 0x3A, 0x8C, 0x66, 0x28, 0xEF}}, ClientObject, "TOrgAccountModule", true, 11, "OrgAccountList_Form"}, // {E04B18AD-F407-415B-9E59-F33A8C6628EF}
    {"OrgAccountReference", {0xDD34EFBF, 0x9A05, 0x4FBD, {0x8F, 0x69, 0x4E, 0xD0, 0x4A, 0xC0, 0xD2, 0x90}}, Reference, "TOrgAccountReference", true, 11, "OrgAccountList_Form"}, // {DD34EFBF-9A05-4FBD-8F69-4ED04AC0D290}
    {"OrgAccTypeDocument", {0x75B111AA, 0x4845, 0x433C, {0xB4, 0xD6, 0x85, 0x42, 0x1C, 0xE2, 0x7C, 0xD5}}, Document, "TOrgAccTypeDocument", true, 12, "OrgAccTypeDocument_Form"}, // {75B111AA-4845-433C-B4D6-85421CE27CD5}
    {"OrgAccTypeModule", {0xA12104EF, 0xADD0, 0x4720, {0xB8, 0xBC, 0x2F, 0xCA, 0xDB, 0x13, 0xC0, 0x52}}, ClientObject, "TOrgAccTypeModule", true, 13, "OrgAccTypeList_Form"}, // {A12104EF-ADD0-4720-B8BC-2FCADB13C052}
    {"OrgAccTypeReference", {0x4E336D67, 0x2AB8, 0x42BB, {0x9F, 0xC3, 0xB7, 0x88, 0x4D, 0x2A, 0xCE, 0x92}}, Reference, "TOrgAccTypeReference", true, 13, "OrgAccTypeList_Form"}, // {4E336D67-2AB8-42BB-9FC3-B7884D2ACE92}
    {"LicTypeDocument", {0x80CFCB84, 0x0CE3, 0x425B, {0x85, 0x8E, 0xD0, 0x30, 0x8E, 0x22, 0x60, 0xA2}}, Document, "TLicTypeDocument", true, 14, "LicTypeDocument_Form"}, // {80CFCB84-0CE3-425B-858E-D0308E2260A2}
    {"LicTypeModule", {0xE7B75375, 0x0BD9, 0x4835, {0xBD, 0x52, 0xF0, 0xFB, 0xBF, 0x7C, 0x9E, 0x9F}}, ClientObject, "TLicTypeModule", true, 15, "LicTypeList_Form"}, // {E7B75375-0BD9-4835-BD52-F0FBBF7C9E9F}
    {"LicTypeReference", {0x4381EEF8, 0xDFEF, 0x4BAE, {0xB6, 0x31, 0xB8, 0x97, 0x20, 0x1E, 0xAB, 0x3D}}, Reference, "TLicTypeReference", true, 15, "LicTypeList_Form"}, // {4381EEF8-DFEF-4BAE-B631-B897201EAB3D}
    {"OrgLicenceDocument", {0xB2B88015, 0x095C, 0x4375, {0xBB, 0x51, 0x4D, 0x1E, 0xA0, 0xB8, 0xBA, 0x73}}, Document, "TOrgLicenceDocument", true, 16, "OrgLicenceDocument_Form"}, // {B2B88015-095C-4375-BB51-4D1EA0B8BA73}
    {"UnitModule", {0x0311D581, 0xCAEB, 0x4255, {0xA6, 0xA1, 0x7B, 0x1F, 0xF0, 0x36, 0x16, 0xDF}}, ClientObject, "TUnitModule", true, 17, "UnitList_Form"}, // {0311D581-CAEB-4255-A6A1-7B1FF03616DF}
    {"UnitReference", {0x1FA04A8A, 0xDEBE, 0x4497, {0xB7, 0x81, 0xCB, 0xDB, 0x55, 0x18, 0xF9, 0x87}}, Reference, "TUnitReference", true, 17, "UnitList_Form"}, // {1FA04A8A-DEBE-4497-B781-CBDB5518F987}
    {"UnitDocument", {0xA11D90AE, 0x5C81, 0x45C4, {0xBD, 0xDB, 0x3C, 0xE6, 0xFB, 0xB0, 0x0B, 0xA4}}, Document, "TUnitDocument", true, 18, "UnitDocument_Form"}, // {A11D90AE-5C81-45C4-BDDB-3CE6FBB00BA4}
    {"GoodsModule", {0x797E4FDF, 0xDA85, 0x42F9, {0x9B, 0x6A, 0x38, 0xD2, 0x58, 0x9D, 0xC2, 0xD8}}, ClientObject, "TMGoodsModule", true, 19, "GoodsTree_Form"}, // {797E4FDF-DA85-42F9-9B6A-38D2589DC2D8}
    {"GoodsReference", {0xA5697258, 0xDF2D, 0x4976, {0x94, 0x40, 0x89, 0x12, 0x03, 0xEF, 0x3C, 0xFD}}, Reference, "TMGoodsReference", true, 19, "GoodsTree_Form"}, // {A5697258-DF2D-4976-9440-891203EF3CFD}
    {"GoodsGRSelectReference", {0x0E8DF068, 0x7EA0, 0x4E19, {0xAA, 0xA3, 0x06, 0x43, 0x81, 0x3F, 0x10, 0x40}}, Reference, "TMGoodsGRSelectReference", true, 19, "GoodsTree_Form"}, // {0E8DF068-7EA0-4E19-AAA3-0643813F1040}
    {"GoodsDocument", {0x6DF76D8A, 0x0135, 0x4172, {0x9D, 0xB8, 0xB2, 0x55, 0xB3, 0xF4, 0xA4, 0xB7}}, Document, "TGoodsDocument", true, 20, "GoodsDocument_Form"}, // {6DF76D8A-0135-4172-9DB8-B255B3F4A4B7}
    {"RefinRateModule", {0x5F20CE17, 0x8CEA, 0x4196, {0x8C, 0xDF, 0xC8, 0xED, 0x16, 0xCE, 0xA1, 0xFA}}, ClientObject, "TRefinRateModule", true, 21, "RefinRateList_Form"}, // {5F20CE17-8CEA-4196-8CDF-C8ED16CEA1FA}
    {"RefinRateReference", {0x6808A7ED, 0xC7ED, 0x49DD, {0xA7, 0x53, 0xD7, 0xD5, 0x8E, 0xD4, 0x41, 0x62}}, Reference, "TRefinRateReference", true, 21, "RefinRateList_Form"}, // {6808A7ED-C7ED-49DD-A753-D7D58ED44162}
    {"RefinrateDocument", {0xA69A16C2, 0x899E, 0x48EB, {0xB4, 0xDB, 0x93, 0x92, 0x5A, 0x75, 0x53, 0xFE}}, Document, "TRefinRateDocument", true, 22, "RefinRateDocument_Form"}, // {A69A16C2-899E-48EB-B4DB-93925A7553FE}
    {"AnnouncementTypeModule", {0x96C594D1, 0x7BF2, 0x4C3D, {0x8B, 0x12, 0x59, 0x68, 0x1B, 0xC4, 0x14, 0xD3}}, ClientObject, "TAnnouncementTypeModule", true, 23, "AnnouncementTypeList_Form"}, // {96C594D1-7BF2-4C3D-8B12-59681BC414D3}
    {"AnnouncementTypeReference", {0x4D52F2D2, 0xAC41, 0x4CD8, {0xA5, 0xE7, 0x25, 0x36, 0xA6, 0x6C, 0xFA, 0xD3}}, Reference, "TAnnouncementTypeReference", true, 23, "AnnouncementTypeList_Form"}, // {4D52F2D2-AC41-4CD8-A5E7-2536A66CFAD3}
    {"AnnouncementTypeDocument", {0x1E940400, 0xDBC3, 0x489B, {0xBF, 0xDC, 0x4F, 0xCD, 0xB0, 0xF7, 0xF0, 0xF7}}, Document, "TAnnouncementTypeDocument", true, 24, "AnnouncementTypeDocument_Form"}, // {1E940400-DBC3-489B-BFDC-4FCDB0F7F0F7}
    {"IMNSModule", {0x5129047D, 0xC026, 0x4C10, {0xAA, 0xC3, 0xA0, 0xBA, 0x25, 0xEA, 0x4D, 0x92}}, ClientObject, "TIMNSModule", true, 25, "IMNSList_Form"}, // {5129047D-C026-4C10-AAC3-A0BA25EA4D92}
    {"IMNSReference", {0x20B62769, 0x72B0, 0x438C, {0x87, 0x8E, 0x1E, 0x9D, 0x03, 0x5F, 0xE3, 0x5F}}, Reference, "TIMNSReference", true, 25, "IMNSList_Form"}, // {20B62769-72B0-438C-878E-1E9D035FE35F}
    {"IMNSDocument", {0x619E2ABB, 0x2F19, 0x471E, {0xAF, 0xAB, 0x42, 0xA6, 0x65, 0x7C, 0x2C, 0x16}}, Document, "TIMNSDocument", true, 26, "IMNSDocument_Form"}, // {619E2ABB-2F19-471E-AFAB-42A6657C2C16}
    {"PermissionTypeModule", {0xA7A45F5C, 0xCFD4, 0x4989, {0xA6, 0x94, 0xC5, 0x9A, 0x4B, 0x04, 0xD0, 0x3B}}, ClientObject, "TPermissionTypeModule", true, 27, "PermissionTypeList_Form"}, // {A7A45F5C-CFD4-4989-A694-C59A4B04D03B}
    {"PermissionTypeReference", {0x04E2B894, 0xEFCD, 0x4AB7, {0x99, 0xD4, 0xBD, 0x1F, 0x8A, 0xC9, 0x6A, 0x43}}, Reference, "TPermissionTypeReference", true, 27, "PermissionTypeList_Form"}, // {04E2B894-EFCD-4AB7-99D4-BD1F8AC96A43}
    {"PermissionTypeDocument", {0x0B78AC52, 0x7941, 0x4AB0, {0x90, 0xF5, 0x9D, 0xF5, 0xC6, 0x51, 0x3F, 0xBA}}, Document, "TPermissionTypeDocument", true, 28, "PermissionTypeDocument_Form"}, // {0B78AC52-7941-4AB0-90F5-9DF5C6513FBA}
    {"FundsourceModule", {0xD6BF4CE6, 0xDB5A, 0x4510, {0x8E, 0x69, 0x45, 0x52, 0xD3, 0x05, 0x85, 0xF0}}, ClientObject, "TFundSourceModule", true, 29, "FundSourceList_Form"}, // {D6BF4CE6-DB5A-4510-8E69-4552D30585F0}
    {"FundsourceReference", {0x3849C1F3, 0x7790, 0x4014, {0x97, 0xAE, 0x73, 0xEC, 0xE2, 0x82, 0xE1, 0x73}}, Reference, "TFundSourceReference", true, 29, "FundSourceList_Form"}, // {3849C1F3-7790-4014-97AE-73ECE282E173}
    {"FundsourceDocument", {0x5D4B8F11, 0x5ED7, 0x4634, {0xBC, 0x6F, 0x26, 0xB6, 0x57, 0xE0, 0x3A, 0x8E}}, Document, "TFundSourceDocument", true, 30, "FundSourceDocument_Form"}, // {5D4B8F11-5ED7-4634-BC6F-26B657E03A8E}
    {"DirectionTypeModule", {0xE0014F97, 0x11CB, 0x4547, {0xAF, 0xAE, 0xDE, 0x46, 0x90, 0xE8, 0x8C, 0xC6}}, ClientObject, "TDirectionTypeModule", true, 31, "DirectionTypeList_Form"}, // {E0014F97-11CB-4547-AFAE-DE4690E88CC6}
    {"DirectionTypeReference", {0x00BC393C, 0xE8C5, 0x4C39, {0x9A, 0x52, 0x2F, 0x75, 0x25, 0x84, 0xFE, 0x57}}, Reference, "TDirectionTypeReference", true, 31, "DirectionTypeList_Form"}, // {00BC393C-E8C5-4C39-9A52-2F752584FE57}
    {"DirectionTypeDocument", {0xF8D1D0F0, 0x5831, 0x46CB, {0x89, 0xD9, 0xFC, 0x78, 0x4A, 0x6F, 0x78, 0x93}}, Document, "TDirectionTypeDocument", true, 32, "DirectionType_Form"}, // {F8D1D0F0-5831-46CB-89D9-FC784A6F7893}
    {"DateReference", {0x677A1F6A, 0xD157, 0x4F08, {0x96, 0x49, 0x2D, 0x91, 0xD5, 0xEF, 0xBB, 0x76}}, Reference, "TDateReference", true, 33, "DateList_Form"}, // {677A1F6A-D157-4F08-9649-2D91D5EFBB76}
    {"AccountMaskReference", {0x703E7733, 0x7E8B, 0x40FF, {0x98, 0x80, 0x72, 0x53, 0xF5, 0xAE, 0x86, 0x02}}, Reference, "TAccountMaskReference", true, 34, "AccountMaskList_Form"}, // {703E7733-7E8B-40FF-9880-7253F5AE8602}
    {"SpawnAccRuleModule", {0x9EF0B6A4, 0xAA2F, 0x4466, {0x94, 0xEF, 0x52, 0x3D, 0x32, 0x74, 0xCF, 0x8A}}, ClientObject, "TSpawnAccRuleModule", true, 35, "SpawnAccRuleList_Form"}, // {9EF0B6A4-AA2F-4466-94EF-523D3274CF8A}
    {"SpawnAccountRuleDocument", {0x10541F9E, 0x5343, 0x4F21, {0xAD, 0x02, 0x36, 0x4E, 0x9E, 0xEC, 0x6D, 0xDD}}, Document, "TSpawnAccountRuleDocument", true, 36, "SpawnAccountRuleDocument_Form"}, // {10541F9E-5343-4F21-AD02-364E9EEC6DDD}
    {"SpawnAccParameters", {0x4729D4E2, 0xB66E, 0x45CE, {0x8A, 0xAD, 0xDD, 0x6E, 0x46, 0x5A, 0x49, 0xC7}}, Document, "TSpawnAccParamDocument", true, 37, "SpawnAccParam_Form"}, // {4729D4E2-B66E-45CE-8AAD-DD6E465A49C7}
    {"ResppersonReference", {0x4607D126, 0x3F3B, 0x4CFA, {0x98, 0x59, 0xC3, 0x9F, 0x3A, 0xF2, 0xDC, 0x6F}}, Reference, "TResppersonReference", true, 38, "ResppersonList_Form"}, // {4607D126-3F3B-4CFA-9859-C39F3AF2DC6F}
    {"ResppersonDocument", {0xE0D0E359, 0xF380, 0x466A, {0xB5, 0x10, 0xB3, 0xB0, 0x9F, 0x2A, 0x17, 0x24}}, Document, "TResppersonDocument", true, 39, "ResppersonDocument_Form"}, // {E0D0E359-F380-466A-B510-B3B09F2A1724}
    {"FilialModule", {0xA42D124E, 0x3067, 0x4DF5, {0xB6, 0x89, 0xB7, 0x74, 0x49, 0xD0, 0xFF, 0x7B}}, ClientObject, "TFilialModule", true, 40, "FilialList_Form"}, // {A42D124E-3067-4DF5-B689-B77449D0FF7B}
    {"FilialReference", {0x13807B67, 0x74E1, 0x4140, {0xA1, 0x4E, 0xB9, 0x78, 0x95, 0x37, 0x11, 0x08}}, Reference, "TFilialReference", true, 40, "FilialList_Form"}, // {13807B67-74E1-4140-A14E-B97895371108}
    {"FilialDocument", {0xE7EDB65F, 0x696F, 0x4B38, {0xB5, 0xB2, 0xD7, 0x55, 0x80, 0x3B, 0x84, 0x7E}}, Document, "TFilialDocument", true, 41, "FilialDocument_Form"}, // {E7EDB65F-696F-4B38-B5B2-D755803B847E}
    {"ResppersonModule", {0xB958F75B, 0x35DE, 0x49CB, {0xB5, 0xF6, 0xAD, 0xCF, 0x13, 0xC4, 0xA6, 0x9B}}, ClientObject, "TResppersonModule", true, 38, "ResppersonList_Form"}, // {B958F75B-35DE-49CB-B5F6-ADCF13C4A69B}
    {"DirectionSimpleModule", {0xC89CC0C6, 0x8A9C, 0x4FD6, {0xB0, 0xA3, 0xAE, 0xF1, 0xE2, 0x07, 0x15, 0x13}}, ClientObject, "TDirectionSimpleModule", true, 42, "DirectionListSimple_Form"}, // {C89CC0C6-8A9C-4FD6-B0A3-AEF1E2071513}
    {"DirectionSimpleReference", {0xAAED3338, 0x36CC, 0x4DE6, {0xB1, 0xD8, 0xAF, 0xDC, 0xCF, 0xAA, 0x45, 0x7C}}, Reference, "TDirectionSimpleReference", true, 42, "DirectionListSimple_Form"}, // {AAED3338-36CC-4DE6-B1D8-AFDCCFAA457C}
    {"AssignSourceModule", {0x53F070DB, 0x7051, 0x4E11, {0xBE, 0xFD, 0x77, 0xA6, 0x9F, 0xA0, 0x83, 0x60}}, ClientObject, "TAssignSourceModule", true, 43, "AssignSourceList_Form"}, // {53F070DB-7051-4E11-BEFD-77A69FA08360}
    {"AssignSourceReference", {0x184EFD6F, 0x1291, 0x46E9, {0xBC, 0xE0, 0xE0, 0xF1, 0x6A, 0xFA, 0xB9, 0x63}}, Reference, "TAssignSourceReference", true, 43, "AssignSourceList_Form"}, // {184EFD6F-1291-46E9-BCE0-E0F16AFAB963}
    {"AssignSourceDocument", {0x3C1332E3, 0x44B9, 0x41F0, {0xB3, 0x53, 0xD6, 0x6B, 0xF7, 0xDC, 0x71, 0x2D}}, Document, "TAssignSourceDocument", true, 44, "AssignSourceDocument_Form"}, // {3C1332E3-44B9-41F0-B353-D66BF7DC712D}
    {"DirectionsReport", {0x0B056AC3, 0xC481, 0x4CE4, {0x90, 0x47, 0x49, 0x54, 0x59, 0x7F, 0x19, 0x03}}, Document, "TDirectionsReport", true, 45, "DirectionsReport_Form"}, // {0B056AC3-C481-4CE4-9047-4954597F1903}
    {"PeriodicBudgCodeNameDocument", {0x8BCF788E, 0xD5BC, 0x4AA1, {0x94, 0x8B, 0x21, 0x1C, 0x6E, 0xC5, 0x3C, 0x96}}, Document, "TPeriodicBudgCodeNameDocument", true, 46, "PeriodicBudgCodeNameDocument_Form"}, // {8BCF788E-D5BC-4AA1-948B-211C6EC53C96}
    {"OrgBookModule", {0xE3DF7E37, 0x7E98, 0x45B4, {0x84, 0x54, 0xA7, 0x3A, 0x5C, 0xEC, 0x7A, 0x87}}, ClientObject, "TOrgBookModule", true, 47, "OrgBookList_Form"}, // {E3DF7E37-7E98-45B4-8454-A73A5CEC7A87}
    {"OrgBookDocument", {0xD6D194B6, 0xE5A1, 0x4FD3, {0x88, 0x7D, 0x9F, 0x10, 0x1A, 0x1D, 0xFA, 0x73}}, Document, "TOrgBookDocument", true, 48, "OrgBookDocument_Form"}, // {D6D194B6-E5A1-4FD3-887D-9F101A1DFA73}
    {"OrgBookCaptionModule", {0x89B31195, 0xA6D3, 0x4AF1, {0xA1, 0x99, 0xC7, 0xFA, 0x07, 0xBF, 0x35, 0xF5}}, ClientObject, "TOrgBookCaptionModule", true, 49, "OrgBookCaptionList_Form"}, // {89B31195-A6D3-4AF1-A199-C7FA07BF35F5}
    {"OrgBookCaptionReference", {0xE3A39EA6, 0xC868, 0x4750, {0xB8, 0x64, 0x9C, 0xDF, 0xF3, 0x94, 0x20, 0xC0}}, Reference, "TOrgBookCaptionReference", true, 49, "OrgBookCaptionList_Form"}, // {E3A39EA6-C868-4750-B864-9CDFF39420C0}
    {"OrgBookCaptionDocument", {0xF3A3893C, 0xCE80, 0x4AA2, {0xB1, 0x97, 0xD7, 0x1F, 0x21, 0xAB, 0x6B, 0x3A}}, Document, "TOrgBookCaptionDocument", true, 50, "OrgBookCaptionDocument_Form"}, // {F3A3893C-CE80-4AA2-B197-D71F21AB6B3A}
    {"DirectionExecFormModule", {0xB825B295, 0x56AD, 0x4E89, {0x9E, 0x59, 0x0E, 0xE6, 0xC9, 0x48, 0x5F, 0xA0}}, ClientObject, "TDirectionExecFormModule", true, 51, "DirectionExecFormList_Form"}, // {B825B295-56AD-4E89-9E59-0EE6C9485FA0}
    {"DirectionExecFormReference", {0xD7663728, 0xB91A, 0x4F82, {0x91, 0x26, 0x10, 0x88, 0xF9, 0xDD, 0xFC, 0x1D}}, Reference, "TDirectionExecFormReference", true, 51, "DirectionExecFormList_Form"}, // {D7663728-B91A-4F82-9126-1088F9DDFC1D}
    {"DirectionExecFormDocument", {0x13EF5DD8, 0xC5BD, 0x4F73, {0x93, 0x4E, 0x16, 0x9E, 0x32, 0x77, 0x96, 0xBD}}, Document, "TDirectionExecFormDocument", true, 52, "DirectionExecFormDocument_Form"}, // {13EF5DD8-C5BD-4F73-934E-169E327796BD}
    {"PurposefulGrantModule", {0xE05556D1, 0x9C27, 0x482E, {0x86, 0xEB, 0x53, 0x67, 0x44, 0xCB, 0x09, 0xA3}}, ClientObject, "TPurposefulGrantListModule", true, 53, "PurposefulGrantList_Form"}, // {E05556D1-9C27-482E-86EB-536744CB09A3}
    {"PurposefulGrantReference", {0x5FA85489, 0xE781, 0x401E, {0x80, 0xE3, 0x70, 0x87, 0x45, 0x5B, 0x64, 0xB5}}, Reference, "TPurposefulGrantListReference", true, 53, "PurposefulGrantList_Form"}, // {5FA85489-E781-401E-80E3-7087455B64B5}
    {"QelPurposefulGrantDocument", {0x46AED07C, 0xF663, 0x40AF, {0x9C, 0x08, 0x8B, 0xC3, 0x49, 0x8E, 0x31, 0xF3}}, Document, "TQelPurposefulGrantDocument", true, 54, "QelPurposefulGrantDocument_Form"}, // {46AED07C-F663-40AF-9C08-8BC3498E31F3}
    {"PurposefulGrantDocument", {0xD4076F31, 0x625E, 0x47CC, {0x96, 0x04, 0x57, 0xC4, 0x49, 0x50, 0xA9, 0xD3}}, Document, "TPurposefulGrantDocument", true, 55, "PurposefulGrantDocument_Form"}, // {D4076F31-625E-47CC-9604-57C44950A9D3}
    {"OrgRoleReference", {0x71F912BF, 0x233A, 0x4CD6, {0xB9, 0x44, 0xEA, 0x9F, 0x76, 0xA2, 0x0B, 0xD0}}, Reference, "TOrgRoleReference", true, 3, "OrgRoleList_Form"}, // {71F912BF-233A-4CD6-B944-EA9F76A20BD0}
    {"PermissionTypeAccModule", {0xF844D00D, 0xBF6D, 0x4E0F, {0xB5, 0xA8, 0xCD, 0x4C, 0xD4, 0x85, 0x5B, 0x58}}, ClientObject, "TPermissionTypeAccModule", true, 56, "PermissionTypeAccList_Form"}, // {F844D00D-BF6D-4E0F-B5A8-CD4CD4855B58}
    {"PermissionTypeAccReference", {0x1745DE4F, 0xDB5A, 0x4DC3, {0x85, 0x43, 0x24, 0xBE, 0x12, 0x25, 0xA8, 0xF5}}, Reference, "TPermissionTypeAccReference", true, 56, "PermissionTypeAccList_Form"}, // {1745DE4F-DB5A-4DC3-8543-24BE1225A8F5}
    {"PermissionTypeAccDocument", {0x4335BE76, 0x5779, 0x443F, {0xBC, 0x72, 0x12, 0x59, 0x0A, 0x8E, 0xAF, 0xD1}}, Document, "TPermissionTypeAccDocument", true, 57, "PermissionTypeAccDocument_Form"}, // {4335BE76-5779-443F-BC72-12590A8EAFD1}
    {"OperKindModule", {0xD42A29EE, 0x2F27, 0x4E24, {0xBA, 0x14, 0x46, 0xDC, 0x17, 0x11, 0xCB, 0xCA}}, ClientObject, "TOperKindModule", true, 58, "OperKindList_Form"}, // {D42A29EE-2F27-4E24-BA14-46DC1711CBCA}
    {"OperKindDocument", {0x25D9E94A, 0xC0EE, 0x44B5, {0xA3, 0x0E, 0x69, 0x9A, 0xBB, 0xCB, 0x21, 0xB6}}, Document, "TOperKindDocument", true, 59, "OperKind_Form"}, // {25D9E94A-C0EE-44B5-A30E-699ABBCB21B6}
    {"OperKindReference", {0xB42E18EC, 0xF6A7, 0x413B, {0xBE, 0x7B, 0x5C, 0x52, 0x77, 0x36, 0x54, 0x95}}, Reference, "TOperKindReference", true, 58, "OperKindList_Form"}, // {B42E18EC-F6A7-413B-BE7B-5C5277365495}
    {"GoodsImportModule", {0x0CB9DCD8, 0x4028, 0x4053, {0xAE, 0xE4, 0x30, 0x3D, 0x20, 0x6D, 0x8C, 0xA9}}, ClientObject, "TGoodsImportModule", true, 60, "GoodsImport_Form"}, // {0CB9DCD8-4028-4053-AEE4-303D206D8CA9}
    {"PlaceOrderMethodModule", {0xC33CF822, 0x0DAC, 0x41C0, {0xA5, 0x95, 0x9A, 0xFB, 0xFE, 0xD3, 0x38, 0xF2}}, ClientObject, "TPlaceOrderMethodModule", true, 61, "PlaceOrderMethodList_Form"}, // {C33CF822-0DAC-41C0-A595-9AFBFED338F2}
    {"PlaceOrderMethodReference", {0x5E14E750, 0xADEC, 0x4264, {0xA4, 0x44, 0xE5, 0x21, 0xFB, 0xC2, 0x39, 0xD7}}, Reference, "TPlaceOrderMethodReference", true, 61, "PlaceOrderMethodList_Form"}, // {5E14E750-ADEC-4264-A444-E521FBC239D7}
    {"PlaceOrderMethodDocument", {0x2FA1F222, 0x6EE3, 0x4678, {0x98, 0xC9, 0x99, 0xBF, 0x34, 0x8A, 0x58, 0xF1}}, Document, "TPlaceOrderMethodDocument", true, 62, "PlaceOrderMethodDocument_Form"}, // {2FA1F222-6EE3-4678-98C9-99BF348A58F1}
    {"SourceIndocModule", {0x51FF05F1, 0x0794, 0x4AE6, {0x95, 0xD6, 0xFD, 0xAD, 0x53, 0x54, 0x2B, 0x89}}, ClientObject, "TSourceIndocModule", true, 63, "SourceIndocList_Form"}, // {51FF05F1-0794-4AE6-95D6-FDAD53542B89}
    {"SourceIndocReference", {0x57050890, 0x94CC, 0x4213, {0x8D, 0xE0, 0xB4, 0x4D, 0xB5, 0x75, 0x5B, 0x36}}, Reference, "TSourceIndocReference", true, 63, "SourceIndocList_Form"}, // {57050890-94CC-4213-8DE0-B44DB5755B36}
    {"SourceIndocDocument", {0x16651E9F, 0xB363, 0x49EB, {0xB9, 0x3D, 0xAC, 0x9D, 0xC4, 0x20, 0xAC, 0x52}}, Document, "TSourceIndocDocuement", true, 64, "SourceIndocDocument_Form"}, // {16651E9F-B363-49EB-B93D-AC9DC420AC52}
    {"SourceSrcdocModule", {0x6EC32278, 0xCC41, 0x42FF, {0xA0, 0x3D, 0x08, 0xDB, 0x12, 0xA1, 0x5A, 0xAF}}, ClientObject, "TSourceSrcdocModule", true, 65, "SourceSrcdocList_Form"}, // {6EC32278-CC41-42FF-A03D-08DB12A15AAF}
    {"SourceSrcdocReference", {0xFE976F6C, 0x1675, 0x4EC0, {0xAD, 0xFE, 0x00, 0x13, 0x39, 0x52, 0x27, 0xC7}}, Reference, "TSourceSrcdocReference", true, 65, "SourceSrcdocList_Form"}, // {FE976F6C-1675-4EC0-ADFE-0013395227C7}
    {"SourceSrcdocDocument", {0xAB142FE4, 0x1257, 0x4A4D, {0x9A, 0xB0, 0x03, 0x3D, 0x68, 0xC3, 0x7A, 0xE3}}, Document, "TSourceSrcdocDocument", true, 66, "SourceSrcdocDocument_Form"}, // {AB142FE4-1257-4A4D-9AB0-033D68C37AE3}
    {"OrgStatusModule", {0x69AE8F10, 0x3C5D, 0x4068, {0x8B, 0xEE, 0x18, 0x7C, 0x23, 0xDC, 0x18, 0x48}}, ClientObject, "TOrgStatusModule", true, 67, "OrgStatusList_Form"}, // {69AE8F10-3C5D-4068-8BEE-187C23DC1848}
    {"OrgStatusReference", {0x32C7502C, 0xBEA9, 0x45B8, {0x82, 0x55, 0xC6, 0x13, 0x2A, 0x26, 0x61, 0x32}}, Reference, "TOrgStatusReference", true, 67, "OrgStatusList_Form"}, // {32C7502C-BEA9-45B8-8255-C6132A266132}
    {"UnitGroupModule", {0x26B60E35, 0x9F6B, 0x4C50, {0x9D, 0xD4, 0x9C, 0x8F, 0xC6, 0x2D, 0x0B, 0xE6}}, ClientObject, "TUnitGroupModule", true, 68, "UnitGroupList_Form"}, // {26B60E35-9F6B-4C50-9DD4-9C8FC62D0BE6}
    {"UnitGroupReference", {0x5C47A65D, 0xD0A2, 0x430C, {0xBC, 0x8F, 0xA7, 0xBD, 0xDC, 0x9B, 0x0B, 0x81}}, Reference, "TUnitGroupReference", true, 68, "UnitGroupList_Form"}, // {5C47A65D-D0A2-430C-BC8F-A7BDDC9B0B81}
    {"UnitGroupDocument", {0x07EE5B82, 0x0BF4, 0x46E4, {0xA7, 0x72, 0x3A, 0x78, 0xDA, 0xD8, 0x22, 0x35}}, Document, "TUnitGroupDocument", true, 69, "UnitGroupDocument_Form"}, // {07EE5B82-0BF4-46E4-A772-3A78DAD82235}
    {"ResppersonDocsDocument", {0x56DFD8D9, 0x0687, 0x4075, {0x85, 0x9B, 0x4B, 0xEA, 0x61, 0xC1, 0x87, 0x53}}, Document, "TResppersonDocsDocument", true, 70, "ResppersonDocsDocument_Form"}, // {56DFD8D9-0687-4075-859B-4BEA61C18753}
    {"DirectionHeadModule", {0xDB644901, 0x8F22, 0x433E, {0x8E, 0x79, 0x74, 0xFC, 0x4D, 0xDE, 0x94, 0x9F}}, ClientObject, "TDirectionHeadModule", true, 71, "DirectionHeadList_Form"}, // {DB644901-8F22-433E-8E79-74FC4DDE949F}
    {"DirectionHeadReference", {0xDFAAC815, 0x92ED, 0x4769, {0x92, 0xA8, 0x45, 0xFB, 0xC7, 0x64, 0x41, 0x1F}}, Reference, "TDirectionHeadReference", true, 71, "DirectionHeadList_Form"}, // {DFAAC815-92ED-4769-92A8-45FBC764411F}
    {"DirectionHeadDocument", {0x753A00A8, 0x127F, 0x498D, {0xBA, 0x69, 0x33, 0xE6, 0xED, 0xAE, 0x7A, 0xB0}}, Document, "TDirectionHeadDocument", true, 72, "DirectionHeadDocument_Form"}, // {753A00A8-127F-498D-BA69-33E6EDAE7AB0}
    {"PermissionNameModule", {0x55B41FBD, 0x93FD, 0x43BF, {0x87, 0x53, 0x94, 0x22, 0x66, 0xDB, 0x97, 0x90}}, ClientObject, "TPermissionNameModule", true, 73, "PermissionNameList_Form"}, // {55B41FBD-93FD-43BF-8753-942266DB9790}
    {"PermissionNameReference", {0x861A40F3, 0x65B5, 0x490C, {0xAD, 0xBA, 0x22, 0x14, 0x90, 0x16, 0xD1, 0x3A}}, Reference, "TPermissionNameReference", true, 73, "PermissionNameList_Form"}, // {861A40F3-65B5-490C-ADBA-22149016D13A}
    {"PermissionNameDocument", {0xA4362E4A, 0x227F, 0x4D20, {0xBA, 0x41, 0x3A, 0x38, 0xFA, 0xD7, 0xE9, 0xF1}}, Document, "TPermissionNameDocument", true, 74, "PermissionNameDocument_Form"}, // {A4362E4A-227F-4D20-BA41-3A38FAD7E9F1}
    {"PayIndexGroupModule", {0x1BE70694, 0x951D, 0x4F9D, {0x83, 0x9C, 0x82, 0x31, 0x28, 0xE6, 0x5B, 0x5A}}, ClientObject, "TPayIndexGroupModule", true, 75, "PayIndexGroupList_Form"}, // {1BE70694-951D-4F9D-839C-823128E65B5A}
    {"PayIndexGroupReference", {0x982AE495, 0x0A17, 0x4BC5, {0x93, 0x99, 0xD1, 0x62, 0x33, 0xB0, 0x2A, 0x25}}, Reference, "TPayIndexGroupReference", true, 75, "PayIndexGroupList_Form"}, // {982AE495-0A17-4BC5-9399-D16233B02A25}
    {"PayIndexGroupDocument", {0x2DF3531F, 0x57EF, 0x416C, {0xA6, 0x74, 0xFC, 0x83, 0xA6, 0xD3, 0x16, 0x81}}, Document, "TPayIndexGroupDocument", true, 76, "PayIndexGroupDocument_Form"}, // {2DF3531F-57EF-416C-A674-FC83A6D31681}
    {"CountryModule", {0x9F388F85, 0x0B82, 0x4F92, {0xB9, 0x4A, 0x7B, 0x24, 0x4E, 0x04, 0x98, 0x4D}}, ClientObject, "TCountryModule", true, 77, "CountryList_Form"}, // {9F388F85-0B82-4F92-B94A-7B244E04984D}
    {"CountryReference", {0xB27AA9D8, 0x0A98, 0x402A, {0xBC, 0x47, 0x28, 0x5A, 0xE7, 0xA5, 0x40, 0xC5}}, Reference, "TCountryReference", true, 77, "CountryList_Form"}, // {B27AA9D8-0A98-402A-BC47-285AE7A540C5}
    {"CountryDocument", {0x70C02892, 0xE62F, 0x45FD, {0x90, 0x92, 0xCD, 0xB9, 0xFD, 0xAA, 0x42, 0xB1}}, Document, "TCountryDocument", true, 78, "CountryDocument_Form"}, // {70C02892-E62F-45FD-9092-CDB9FDAA42B1}
    {"JudicalAuthorityModule", {0xFA0DB3D4, 0x8ED9, 0x4BD2, {0x8D, 0x9B, 0x7D, 0x41, 0xC9, 0x0E, 0xB7, 0xA5}}, ClientObject, "TJudicalAuthorityModule", true, 79, "JudicalAuthorityList_Form"}, // {FA0DB3D4-8ED9-4BD2-8D9B-7D41C90EB7A5}
    {"JudicalAuthorityReference", {0x623E30AE, 0x0062, 0x4700, {0x9A, 0xE8, 0x4D, 0x14, 0x7B, 0x26, 0x34, 0xF2}}, Reference, "TJudicalAuthorityReference", true, 79, "JudicalAuthorityList_Form"}, // {623E30AE-0062-4700-9AE8-4D147B2634F2}
    {"JudicalAuthorityDocument", {0xCBF930FF, 0x1861, 0x4595, {0xB4, 0x79, 0x2E, 0x55, 0x72, 0xBB, 0x2D, 0x58}}, Document, "TJudicalAuthorityDocument", true, 80, "JudicalAuthorityDocument_Form"}, // {CBF930FF-1861-4595-B479-2E5572BB2D58}
    {"PlAssignSourceModule", {0x37AF78CC, 0xAF6F, 0x4A5C, {0x90, 0xC1, 0xBA, 0x77, 0xE4, 0xD9, 0xEF, 0xCC}}, ClientObject, "TPlAssignSourceModule", true, 81, "PlAssignSourceList_Form"}, // {37AF78CC-AF6F-4A5C-90C1-BA77E4D9EFCC}
    {"PlAssignSourceReference", {0xF0505866, 0xAB86, 0x46E7, {0x9D, 0x40, 0xE7, 0x8E, 0x01, 0xB0, 0xBB, 0x20}}, Reference, "TPlAssignSourceReference", true, 81, "PlAssignSourceList_Form"}, // {F0505866-AB86-46E7-9D40-E78E01B0BB20}
    {"PlAssignSourceDocument", {0x6A6DE7F3, 0x0A28, 0x41F9, {0x95, 0x6D, 0x8B, 0x18, 0x67, 0x46, 0xC1, 0x12}}, Document, "TPlAssignSourceDocument", true, 82, "PlAssignSourceDocument_Form"}, // {6A6DE7F3-0A28-41F9-956D-8B186746C112}
    {"IncAdminBudgetTuneModule", {0xC6E26799, 0x041B, 0x40A4, {0x8A, 0x3F, 0xD4, 0x6E, 0x3F, 0x66, 0xF8, 0xAB}}, ClientObject, "TIncAdminBudgetTuneModule", true, 83, "IncAdminBudgetTuneList_Form"}, // {C6E26799-041B-40A4-8A3F-D46E3F66F8AB}
    {"IncAdminBudgetTuneDocument", {0x85CF1E78, 0xBB5A, 0x413E, {0xA9, 0x63, 0x9F, 0x9C, 0x34, 0x15, 0x7E, 0x94}}, Document, "TIncAdminBudgetTuneDocument", true, 84, "IncAdminBudgetTuneDocument_Form"}, // {85CF1E78-BB5A-413E-A963-9F9C34157E94}
    {"SympSecrExpScheduleModule", {0xF8CDEBFD, 0xCC45, 0x4721, {0xB1, 0x90, 0x65, 0xCF, 0x49, 0x62, 0xEA, 0xC1}}, ClientObject, "TSympSecrExpScheduleModule", true, 85, "SympSecrExpScheduleList_Form"}, // {F8CDEBFD-CC45-4721-B190-65CF4962EAC1}
    {"SympSecrExpScheduleReference", {0x489B4F99, 0x2AFC, 0x4AE2, {0x9A, 0x1A, 0x87, 0x46, 0x32, 0x1F, 0xC8, 0xC8}}, Reference, "TSympSecrExpScheduleReference", true, 85, "SympSecrExpScheduleList_Form"}, // {489B4F99-2AFC-4AE2-9A1A-8746321FC8C8}
    {"TypeExpScheduleModule", {0xE1B0EB80, 0x27C5, 0x4779, {0xB9, 0xB1, 0x56, 0xC1, 0x51, 0xCC, 0x73, 0xAB}}, ClientObject, "TTypeExpScheduleModule", true, 86, "TypeExpScheduleList_Form"}, // {E1B0EB80-27C5-4779-B9B1-56C151CC73AB}
    {"TypeExpScheduleReference", {0xBB29B65A, 0xD83A, 0x4DFD, {0xBF, 0x26, 0xE2, 0x89, 0x06, 0x3A, 0xE5, 0xC3}}, Reference, "TTypeExpScheduleReference", true, 86, "TypeExpScheduleList_Form"}, // {BB29B65A-D83A-4DFD-BF26-E289063AE5C3}
    {"BudgMandatePlanRefModule", {0x18E1FB32, 0xB896, 0x439D, {0xBC, 0xA7, 0x05, 0x8B, 0x90, 0x6A, 0xCE, 0xE9}}, ClientObject, "TBudgMandatePlanRefModule", true, 87, "BudgMandatePlanRefList_Form"}, // {18E1FB32-B896-439D-BCA7-058B906ACEE9}
    {"BudgMandatePlanRefDocument", {0x85B27931, 0x95F3, 0x43FB, {0xB4, 0x16, 0xD9, 0x32, 0x19, 0xB9, 0x56, 0xBC}}, Document, "TBudgMandatePlanRefDocument", true, 88, "BudgMandatePlanRefDocument_Form"}, // {85B27931-95F3-43FB-B416-D93219B956BC}
    {"IBIncModule", {0x48198CBB, 0x1538, 0x4F92, {0xB2, 0x88, 0x61, 0xD3, 0x43, 0xE8, 0x87, 0xE3}}, ClientObject, "TIBIncModule", true, 89, "IBIncList_Form"}, // {48198CBB-1538-4F92-B288-61D343E887E3}
    {"IBIncDocument", {0xDBC511F9, 0x09D7, 0x43B3, {0x90, 0x47, 0x36, 0x93, 0xC4, 0x78, 0x65, 0xE9}}, Document, "TIBIncDocument", true, 90, "IBIncDocument_Form"}, // {DBC511F9-09D7-43B3-9047-3693C47865E9}
    {"IBIncReference", {0xBE0294B7, 0xDF6A, 0x4450, {0x99, 0x71, 0xA8, 0x29, 0x81, 0x03, 0xF8, 0x97}}, Reference, "TIBIncReference", true, 89, "IBIncList_Form"}, // {BE0294B7-DF6A-4450-9971-A8298103F897}
    {"OrgBudgetDetDocument", {0xFA27B26E, 0x4C94, 0x4678, {0xA6, 0xBC, 0xCD, 0x99, 0xCA, 0x54, 0xB1, 0x9B}}, Document, "TOrgBudgetDetDocument", true, 91, "OrgBudgetDetDocument_Form"}, // {FA27B26E-4C94-4678-A6BC-CD99CA54B19B}
    {"GoodsPriceModule", {0x24FA095F, 0xE1BE, 0x4CF8, {0xA8, 0xF5, 0xB8, 0x43, 0x60, 0x90, 0xD3, 0x54}}, ClientObject, "TGoodsPriceModule", true, 92, "GoodsPriceList_Form"}, // {24FA095F-E1BE-4CF8-A8F5-B8436090D354}
    {"GoodsPriceReference", {0xC267AD2E, 0x744E, 0x4F98, {0x85, 0x05, 0x83, 0x3C, 0x58, 0x1E, 0x0E, 0xC5}}, Reference, "TGoodsPriceReference", true, 92, "GoodsPriceList_Form"}, // {C267AD2E-744E-4F98-8505-833C581E0EC5}
    {"GoodsPriceDocument", {0x87DB72F9, 0xAB6E, 0x49FA, {0x85, 0xD2, 0xEB, 0xED, 0x40, 0x9E, 0x59, 0x21}}, Document, "TGoodsPriceDocument", true, 93, "GoodsPriceDocument_Form"}, // {87DB72F9-AB6E-49FA-85D2-EBED409E5921}
    {"GoodsBudgetPriceModule", {0x6561892E, 0x8291, 0x416A, {0x91, 0x3F, 0x57, 0x64, 0x5D, 0x33, 0x28, 0xA6}}, ClientObject, "TGoodsBudgetPriceModule", true, 94, "GoodsBudgetPriceList_Form"}, // {6561892E-8291-416A-913F-57645D3328A6}
    {"GoodsBudgetPriceReference", {0xD94FE461, 0x2D56, 0x49CD, {0xA4, 0x7A, 0x82, 0x4B, 0xCA, 0x60, 0x32, 0x8C}}, Reference, "TGoodsBudgetPriceReference", true, 94, "GoodsBudgetPriceList_Form"}, // {D94FE461-2D56-49CD-A47A-824BCA60328C}
    {"GoodsBudgetPriceDocument", {0x85626659, 0xBD06, 0x4A49, {0xBF, 0x06, 0x82, 0x5E, 0x28, 0xFF, 0x7D, 0xF3}}, Document, "TGoodsBudgetPriceDocument", true, 95, "GoodsBudgetPriceDocument_Form"}, // {85626659-BD06-4A49-BF06-825E28FF7DF3}
    {"GoodsRealDocument", {0xB0119563, 0x3A04, 0x447B, {0x86, 0xED, 0xEE, 0xB5, 0x60, 0x29, 0x0D, 0x02}}, Document, "TGoodsRealDocument", true, 96, "GoodsRealDocument_Form"}, // {B0119563-3A04-447B-86ED-EEB560290D02}
    {"GoodsRealReference", {0x3AE8DC4F, 0x1DAE, 0x4179, {0xB1, 0x7B, 0x24, 0x6F, 0xED, 0x2B, 0x49, 0xB6}}, Reference, "TGoodsListReference", true, 97, "GoodsRealList_Form"}, // {3AE8DC4F-1DAE-4179-B17B-246FED2B49B6}
    {"SpecNoteModule", {0xD2B5EEDB, 0x8019, 0x434A, {0xBF, 0xE4, 0xE3, 0x45, 0xEC, 0x4F, 0x7B, 0x40}}, ClientObject, "TSpecNoteModule", true, 98, "SpecNoteList_Form"}, // {D2B5EEDB-8019-434A-BFE4-E345EC4F7B40}
    {"SpecNoteReference", {0x6DC2731D, 0xE90B, 0x4636, {0xBA, 0x63, 0x55, 0x38, 0xC1, 0x1B, 0x73, 0x48}}, Reference, "TSpecNoteReference", true, 98, "SpecNoteList_Form"}, // {6DC2731D-E90B-4636-BA63-5538C11B7348}
    {"StockExchangeModule", {0x8C21387D, 0x1CDD, 0x4E93, {0x89, 0xE4, 0xA5, 0x9F, 0x53, 0xD3, 0xC6, 0xAD}}, ClientObject, "TStockExchangeModule", true, 99, "StockExchangeList_Form"}, // {8C21387D-1CDD-4E93-89E4-A59F53D3C6AD}
    {"StockExchangeDocument", {0xAD7E1CF9, 0xEFA5, 0x4932, {0xB1, 0xEE, 0xCD, 0x43, 0xE7, 0x9B, 0x78, 0xEC}}, Document, "TStockExchangeDocument", true, 100, "StockExchangeDocument_Form"}, // {AD7E1CF9-EFA5-4932-B1EE-CD43E79B78EC}
    {"StockExchangeReference", {0xFAD1F949, 0x75CA, 0x44A7, {0xBE, 0xEE, 0x1B, 0x9B, 0xD1, 0xD9, 0xB3, 0x2F}}, Reference, "TStockExchangeReference", true, 99, "StockExchangeList_Form"}, // {FAD1F949-75CA-44A7-BEEE-1B9BD1D9B32F}
    {"ExpKBKDocument", {0x081DAE63, 0x321D, 0x4A18, {0x94, 0xF9, 0x15, 0x75, 0xB4, 0x8E, 0x7D, 0xCD}}, Document, "TExpKBKDocument", true, 101, "ExpKBK_Form"}, // {081DAE63-321D-4A18-94F9-1575B48E7DCD}
    {"PeriodicBudgCodeNameModule", {0x73D1F078, 0x68E6, 0x4FDA, {0xAF, 0x9F, 0x84, 0x8A, 0xFD, 0xA4, 0x06, 0x9E}}, ClientObject, "TPeriodicBudgCodeNameModule", true, 102, "PeriodicBudgCodeName_Form"}, // {73D1F078-68E6-4FDA-AF9F-848AFDA4069E}
    {"PeriodicBudgCodeNameReference", {0xAFA9D176, 0x61DD, 0x4536, {0xAF, 0xE2, 0x92, 0x57, 0x6C, 0xF3, 0x60, 0x83}}, Reference, "TPeriodicBudgCodeNameReference", true, 102, "PeriodicBudgCodeName_Form"}, // {AFA9D176-61DD-4536-AFE2-92576CF36083}
    {"OrgKppDocument", {0x5EE6BE55, 0xE489, 0x4498, {0x8E, 0x78, 0x8B, 0xDE, 0x22, 0x40, 0x7B, 0x8B}}, Document, "TOrgKppDocument", true, 103, "OrgKppDocument_Form"}, // {5EE6BE55-E489-4498-8E78-8BDE22407B8B}
    {"QelDomenModule", {0x50EFF823, 0x4092, 0x4A8D, {0xA9, 0x04, 0xEA, 0x14, 0x50, 0x23, 0x6B, 0xFA}}, ClientObject, "TQelDomenModule", true, 104, "QelDomen_Form"}, // {50EFF823-4092-4A8D-A904-EA1450236BFA}
    {"QelDomenReference", {0x00324EDE, 0x5414, 0x492C, {0x92, 0xBD, 0x5D, 0x9F, 0xAC, 0x38, 0x1A, 0xFD}}, Reference, "TQelDomenReference", true, 104, "QelDomen_Form"}, // {00324EDE-5414-492C-92BD-5D9FAC381AFD}
    {"QelDomenDocument", {0x6191A10B, 0xEC11, 0x4B13, {0x8D, 0x8D, 0xEC, 0x01, 0x56, 0x96, 0xF1, 0x98}}, Document, "TQelDomenDocument", true, 105, "QelDomenDocument_Form"}, // {6191A10B-EC11-4B13-8D8D-EC015696F198}
    {"UniDocTypeModule", {0x706A3C26, 0x8648, 0x4ACA, {0x9C, 0x65, 0xD3, 0x1D, 0xE9, 0x5C, 0x26, 0xC7}}, ClientObject, "TUniDocTypeModule", true, 106, "UniDocTypeList_Form"}, // {706A3C26-8648-4ACA-9C65-D31DE95C26C7}
    {"UniDocTypeReference", {0xC18CE8B0, 0x350F, 0x48D6, {0x9A, 0x2D, 0x3C, 0x4D, 0x68, 0x57, 0x47, 0xAB}}, Reference, "TUniDocTypeReference", true, 106, "UniDocTypeList_Form"}, // {C18CE8B0-350F-48D6-9A2D-3C4D685747AB}
    {"UniDocTypeDocument", {0xB191C290, 0xD6B7, 0x47BE, {0xA0, 0xCD, 0x97, 0xBB, 0x3F, 0x50, 0x5B, 0x5B}}, Document, "TUniDocTypeDocument", true, 107, "UniDocTypeDocument_Form"}, // {B191C290-D6B7-47BE-A0CD-97BB3F505B5B}
    {"PpoModule", {0xE7573A93, 0xF620, 0x483C, {0x8C, 0x22, 0xBB, 0x99, 0x4F, 0xC7, 0x63, 0xAE}}, ClientObject, "TPpoModule", true, 108, "Ppo_Form"}, // {E7573A93-F620-483C-8C22-BB994FC763AE}
    {"PpoReference", {0xB3669A58, 0x9BB5, 0x4C97, {0x8A, 0x66, 0xFB, 0x32, 0xAD, 0x2A, 0x72, 0xE3}}, Reference, "TPpoReference", true, 108, "Ppo_Form"}, // {B3669A58-9BB5-4C97-8A66-FB32AD2A72E3}
    {"PpoDocument", {0x46618C94, 0x92D5, 0x49BA, {0x97, 0xF0, 0x2D, 0x65, 0xF0, 0x09, 0xE4, 0xB3}}, Document, "TPpoDocument", true, 109, "PpoDocument_Form"}, // {46618C94-92D5-49BA-97F0-2D65F009E4B3}
    {"OrgLawactDocument", {0x851C10C3, 0xBD8C, 0x4FA3, {0xA0, 0xA9, 0xF8, 0xCD, 0xAD, 0xB3, 0xF7, 0x1D}}, Document, "TOrgLawactDocument", true, 110, "OrgLawactDocument_Form"}, // {851C10C3-BD8C-4FA3-A0A9-F8CDADB3F71D}
    {"OrgOkvedDocument", {0xAC37F670, 0x9376, 0x44FB, {0xA4, 0xFC, 0xCB, 0x47, 0x75, 0x25, 0xF9, 0xA9}}, Document, "TOrgOkvedDocument", true, 111, "OrgOkvedDocument_Form"}, // {AC37F670-9376-44FB-A4FC-CB477525F9A9}
    {"AuBuVornitClassifiersRulesReference", {0x4BEE8255, 0x2023, 0x489E, {0x80, 0x3E, 0xEC, 0x4A, 0xB5, 0x6B, 0xF6, 0x06}}, Reference, "", false, 112, "AuBuVornitClassifiersRulesList_Form"}, // {4BEE8255-2023-489E-803E-EC4AB56BF606}
    {"AuBuVornitClassifiersRulesModule", {0x4ED7D823, 0xB27A, 0x4ADD, {0xAB, 0x43, 0x94, 0xC5, 0x37, 0x68, 0x57, 0x69}}, ClientObject, "TAuBuVornitClassifiersRulesModule", true, 112, "AuBuVornitClassifiersRulesList_Form"}, // {4ED7D823-B27A-4ADD-AB43-94C537685769}
    {"AuBuVornitClassifiersRulesDocument", {0xBE935F2B, 0x631E, 0x43E2, {0xB7, 0xD9, 0x9B, 0xCC, 0x25, 0xC9, 0x9A, 0x04}}, Document, "TAuBuVornitClassifiersRulesDocument", true, 113, "AuBuVornitClassifiersRulesDocument_Form"}, // {BE935F2B-631E-43E2-B7D9-9BCC25C99A04}
    {"PeriodicBudgCode20KbkModule", {0x303016B4, 0x5167, 0x443D, {0x9A, 0x63, 0x4C, 0xAF, 0xBB, 0x1F, 0xA9, 0x20}}, ClientObject, "TPeriodicBudgCode20KbkModule", true, 114, "PeriodicBudgCode20Kbk_Form"}, // {303016B4-5167-443D-9A63-4CAFBB1FA920}
    {"PeriodicBudgCode20KbkReference", {0x61A14625, 0xCE0B, 0x4C7D, {0xBB, 0xBF, 0x17, 0x5A, 0x0E, 0x5D, 0xBD, 0x2D}}, Reference, "TPeriodicBudgCode20KbkReference", true, 114, "PeriodicBudgCode20Kbk_Form"}, // {61A14625-CE0B-4C7D-BBBF-175A0E5DBD2D}
    {"PeriodicBudgCode20KbkDocument", {0xEB11EC45, 0xD8F5, 0x49BE, {0x97, 0x7A, 0xA1, 0xC1, 0x4F, 0x66, 0xF8, 0x4A}}, Document, "TPeriodicBudgCode20KbkDocument", true, 115, "PeriodicBudgCode20KbkDocument_Form"}, // {EB11EC45-D8F5-49BE-977A-A1C14F66F84A}
    {"AnyDocTypeModule", {0x109291CE, 0xFC91, 0x4D85, {0xBB, 0x07, 0x18, 0x4B, 0x07, 0x18, 0x3A, 0x80}}, ClientObject, "TAnyDocTypeModule", true, 116, "AnyDocTypeList_Form"}, // {109291CE-FC91-4D85-BB07-184B07183A80}
    {"AnyDocTypeReference", {0x7E2D84CA, 0xE6E9, 0x4888, {0x99, 0x74, 0xC4, 0xD2, 0x2A, 0x74, 0x77, 0xCC}}, Reference, "TAnyDocTypeReference", true, 116, "AnyDocTypeList_Form"}, // {7E2D84CA-E6E9-4888-9974-C4D22A7477CC}
    {"AnyDocTypeDocument", {0xB439BA51, 0x20FA, 0x4F20, {0x81, 0xBC, 0xC5, 0x25, 0x15, 0x46, 0x5B, 0x61}}, Document, "TAnyDocTypeDocument", true, 117, "AnyDocTypeDocument_Form"}, // {B439BA51-20FA-4F20-81BC-C52515465B61}
    {"PFGFSourceReference", {0x5C3C6FC6, 0x40CB, 0x4B58, {0x89, 0xBC, 0x1B, 0x84, 0x97, 0xE9, 0xBF, 0xB4}}, Reference, "TPFGFSourceReference", true, 118, "PFGFSource_Form"}, // {5C3C6FC6-40CB-4B58-89BC-1B8497E9BFB4}
    {"PurposeFulGrantRecLine", {0xAAEACCA0, 0x7F44, 0x47E6, {0x96, 0x12, 0x17, 0xB1, 0x9B, 0xCF, 0x98, 0xD1}}, Document, "TPurposeFulGrantRecLine", true, 119, "PurposeFulGrantRecLine_Form"}, // {AAEACCA0-7F44-47E6-9612-17B19BCF98D1}
    {"PurposeFulGrantPayLine", {0x85160442, 0x0431, 0x4367, {0x9F, 0xD5, 0xF0, 0x21, 0x81, 0x8E, 0xA6, 0x6E}}, Document, "TPurposeFulGrantPayLine", true, 120, "PurposeFulGrantPayLine_Form"}, // {85160442-0431-4367-9FD5-F021818EA66E}
    {"StateServiceModule", {0x40F75E69, 0x1E75, 0x4C25, {0xAB, 0x54, 0xD3, 0xEF, 0x5E, 0xE6, 0xD8, 0x4C}}, ClientObject, "TStateServiceModule", true, 121, "StateServiceList_Form"}, // {40F75E69-1E75-4C25-AB54-D3EF5EE6D84C}
    {"StateServiceReference", {0xB3EE9DD4, 0xDA11, 0x4D55, {0xA3, 0xED, 0xCE, 0x18, 0xD0, 0xEA, 0xDB, 0x0E}}, Reference, "TStateServiceReference", true, 121, "StateServiceList_Form"}, // {B3EE9DD4-DA11-4D55-A3ED-CE18D0EADB0E}
    {"StateServiceDocument", {0x30AC6C31, 0x6342, 0x49CC, {0x83, 0xF3, 0x28, 0xDC, 0xD3, 0xFB, 0x4F, 0xDE}}, Document, "TStateServiceDocument", true, 122, "StateServiceDocument_Form"}, // {30AC6C31-6342-49CC-83F3-28DCD3FB4FDE}
    {"RoleGisGmpModule", {0xD7564FA3, 0x0245, 0x49F1, {0xAE, 0x07, 0x1C, 0x70, 0x75, 0x18, 0xBB, 0x0D}}, ClientObject, "TRoleGisGmpModule", true, 123, "RoleGisGmpList_Form"}, // {D7564FA3-0245-49F1-AE07-1C707518BB0D}
    {"RoleGisGmpReference", {0xF70DBAA2, 0x1D2F, 0x447A, {0xB2, 0xAD, 0x31, 0x1F, 0x1E, 0xC7, 0x45, 0xDD}}, Reference, "TRoleGisGmpReference", true, 123, "RoleGisGmpList_Form"}, // {F70DBAA2-1D2F-447A-B2AD-311F1EC745DD}
    {"OrgRolesGisDocument", {0x8A42459E, 0x0694, 0x4595, {0xAD, 0x2D, 0x96, 0xE8, 0xFE, 0x2F, 0x93, 0x6B}}, Document, "TOrgRolesGisDocument", true, 124, "OrgRolesGisDocument_Form"}, // {8A42459E-0694-4595-AD2D-96E8FE2F936B}
    {"DocTypeCodeReference", {0xD0B8DC79, 0xF68D, 0x451B, {0xAC, 0x40, 0xCA, 0xA9, 0x32, 0x00, 0xC3, 0x1E}}, Reference, "TDocTypeCodeReference", true, 125, "DocTypeCodeList_Form"}, // {D0B8DC79-F68D-451B-AC40-CAA93200C31E}
    {"LocalOrgAccountDocument", {0x5A8F018A, 0x07BB, 0x4AE2, {0x92, 0x34, 0xA6, 0x3E, 0x48, 0x7A, 0x1E, 0x60}}, Document, "TLocalOrgAccountDocument", true, 126, "LocalOrgAccountDocument_Form"}, // {5A8F018A-07BB-4AE2-9234-A63E487A1E60}
    {"LocalOrgAccountModule", {0xC4D4F5BF, 0xFA1C, 0x4F12, {0xBB, 0x52, 0xA9, 0x45, 0xD2, 0x6F, 0x47, 0x5C}}, ClientObject, "TLocalOrgAccountModule", true, 127, "LocalOrgAccountList_Form"}, // {C4D4F5BF-FA1C-4F12-BB52-A945D26F475C}
    {"LocalOrgAccountReference", {0x55C7B82C, 0x181B, 0x4878, {0xAC, 0x41, 0x77, 0x88, 0x71, 0xBF, 0x07, 0xE2}}, Reference, "TLocalOrgAccountReference", true, 127, "LocalOrgAccountList_Form"}, // {55C7B82C-181B-4878-AC41-778871BF07E2}
    {"LocalOrgDocument", {0xBB98807C, 0x7BC1, 0x4D9A, {0xB5, 0x18, 0x03, 0xBA, 0x33, 0xCC, 0xCD, 0xF7}}, Document, "TLocalOrgDocument", true, 128, "LocalOrgDocument_Form"}, // {BB98807C-7BC1-4D9A-B518-03BA33CCCDF7}
    {"LocalOrgModule", {0x46742228, 0x2D46, 0x4FA5, {0x9A, 0x2E, 0xBE, 0xF1, 0x76, 0xEB, 0xCD, 0xBC}}, ClientObject, "TLocalOrgModule", true, 129, "LocalOrgList_Form"}, // {46742228-2D46-4FA5-9A2E-BEF176EBCDBC}
    {"LocalOrgReference", {0xE0B9D00B, 0x00A7, 0x4070, {0xA6, 0x3A, 0x7D, 0xF0, 0x9B, 0xA9, 0xE4, 0x76}}, Reference, "TLocalOrgReference", true, 129, "LocalOrgList_Form"}, // {E0B9D00B-00A7-4070-A63A-7DF09BA9E476}
    {"AimListModule", {0x5F0F477A, 0x4B14, 0x4410, {0x9C, 0xB2, 0x89, 0x94, 0xCF, 0x42, 0xAB, 0x32}}, ClientObject, "TAimListModule", true, 130, "AimList_Form"}, // {5F0F477A-4B14-4410-9CB2-8994CF42AB32}
    {"AimListReference", {0x34D8BF5C, 0x4357, 0x47D2, {0xA5, 0xC0, 0xF1, 0x87, 0x90, 0xFA, 0xC0, 0x10}}, Reference, "TAimListReference", true, 130, "AimList_Form"}, // {34D8BF5C-4357-47D2-A5C0-F18790FAC010}
    {"PurposefulgrantCodeSelectObject", {0x7C9B85F0, 0x51CC, 0x4BB6, {0x87, 0xA4, 0xA0, 0x09, 0x89, 0x4A, 0x8C, 0xC1}}, ClientObject, "TPurposefulgrantCodeSelectObject", true, 131, "PurposefulgrantCodeSelect_Form"}, // {7C9B85F0-51CC-4BB6-87A4-A009894A8CC1}
    {"OrgTypeModule", {0x0F52E9EA, 0x3FE8, 0x4F0F, {0xAC, 0xD9, 0x16, 0x63, 0x99, 0x2C, 0x0F, 0x6E}}, ClientObject, "TOrgTypeModule", true, 132, "OrgTypeList_Form"}, // {0F52E9EA-3FE8-4F0F-ACD9-1663992C0F6E}
    {"OrgTypeReference", {0x9A0ECFDB, 0x15D0, 0x4FDB, {0x9D, 0x3A, 0x3C, 0x3A, 0x33, 0x7E, 0x33, 0xDF}}, Reference, "TOrgTypeReference", true, 132, "OrgTypeList_Form"}, // {9A0ECFDB-15D0-4FDB-9D3A-3C3A337E33DF}
    {"CredentialsModule", {0x24463C74, 0xAA8C, 0x4385, {0xA2, 0x52, 0xD0, 0xB6, 0x6A, 0x0E, 0x7B, 0x2A}}, ClientObject, "TCredentialsModule", true, 133, "CredentialsList_Form"}, // {24463C74-AA8C-4385-A252-D0B66A0E7B2A}
    {"CredentialsReference", {0xAD249FC8, 0xFAF9, 0x4F2A, {0x8C, 0xAD, 0xD1, 0x43, 0x74, 0xFF, 0xCD, 0x34}}, Reference, "TCredentialsReference", true, 133, "CredentialsList_Form"}, // {AD249FC8-FAF9-4F2A-8CAD-D14374FFCD34}
    {"CredentialsDocument", {0x4AB6DFCD, 0x0873, 0x4F64, {0xAF, 0x32, 0x69, 0x1A, 0x7C, 0x3C, 0x5E, 0x47}}, Document, "TCredentialsDocument", true, 134, "CredentialsDocument_Form"}, // {4AB6DFCD-0873-4F64-AF32-691A7C3C5E47}
    {"OrgCredentialsDocument", {0xEF3DA2EB, 0x5F66, 0x4BD2, {0xB7, 0x4A, 0x6A, 0xA6, 0x44, 0xDC, 0x25, 0xA7}}, Document, "TOrgCredentialsDocument", true, 135, "OrgCredentialsDocument_Form"}, // {EF3DA2EB-5F66-4BD2-B74A-6AA644DC25A7}
    {"CredentialsKindModule", {0x2537E935, 0x581C, 0x49CD, {0x9C, 0x11, 0xE3, 0x0D, 0x56, 0xDF, 0xD1, 0xB6}}, ClientObject, "TCredentialsKindModule", true, 136, "CredentialsKindList_Form"}, // {2537E935-581C-49CD-9C11-E30D56DFD1B6}
    {"CredentialsKindReference", {0xD3312316, 0x2F63, 0x4D5F, {0x90, 0xC5, 0xAF, 0x11, 0x57, 0xB0, 0x29, 0x15}}, Reference, "TCredentialsKindReference", true, 136, "CredentialsKindList_Form"}, // {D3312316-2F63-4D5F-90C5-AF1157B02915}
};
// clang-format on

static_assert(std::size(kCoClasses) == 194, "the type library declares 194 coclasses");

} // namespace

const com::IID& DefaultInterfaceID(TDefaultInterface kind) noexcept
{
    switch (kind) {
    case Document: return host::IID_IDocument;
    case Reference: return host::IID_IReference;
    case ClientObject: break;
    }
    return host::IID_IClientObject;
}

const char* DefaultInterfaceName(TDefaultInterface kind) noexcept
{
    switch (kind) {
    case Document: return "IDocument";
    case Reference: return "IReference";
    case ClientObject: break;
    }
    return "IClientObject";
}

std::span<const TCoClassInfo> CoClassTable() noexcept { return kCoClasses; }

const TCoClassInfo* FindCoClass(const com::CLSID& clsid) noexcept
{
    for (const auto& info : kCoClasses)
        if (info.ClassID == clsid) return &info;
    return nullptr;
}

const TCoClassInfo* FindCoClassByName(std::string_view coClassName) noexcept
{
    for (const auto& info : kCoClasses)
        if (coClassName == info.CoClassName) return &info;
    return nullptr;
}

std::vector<const TCoClassInfo*> FactoryClassesInUnitOrder()
{
    std::vector<const TCoClassInfo*> result;
    for (const auto& info : kCoClasses)
        if (info.HasFactory) result.push_back(&info);
    std::stable_sort(result.begin(), result.end(),
                     [](const TCoClassInfo* a, const TCoClassInfo* b) { return a->UnitStep < b->UnitStep; });
    return result;
}

} // namespace frame
