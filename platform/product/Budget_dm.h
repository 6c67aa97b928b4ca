// Budget profiles: named lists of the coordinate fields of budget lines
// (the codes a line is classified by), as the server supplies them in the
// BUDGETPROFILE store (NAME, FIELDS).
//
// FIELDS is a ";"-separated list of items "NAME" or "NAME:TYPE" or
// "NAME:TYPE:SIZE", TYPE being one of string, integer, largeint, float,
// currency, boolean, date, datetime. A field without a type is a code: text
// as long as the positions of its code mask (GetCodeMask of the field), or
// of unlimited length when there is none. An optional CAPTIONS column
// (";"-list in the same order) gives display labels; the field name serves
// otherwise.
//
// Wherever a profile name is taken, several can be given separated by ";"
// (their fields joined, each field once). A name beginning with "#" asks for
// the profile's key coordinates: the server's row of that exact name when
// it has one, else the profile without the "#". An unknown profile raises
// nucpack::ENError naming it.
#pragma once

#include "platform/controls/Qzutils.h"
#include "platform/host/MainController.h"
#include "platform/nucpack/NDBGrid.h"
#include "platform/nucpack/NDataSet.h"
#include "platform/nucpack/NDataStore.h"
#include "platform/xml/XmlDom.h"

#include <string>
#include <vector>

namespace product::Budget_dm {

struct TProfileField {
    std::string Name;
    nucpack::TNFieldType DataType = nucpack::ftString;
    int Size = 0;
    std::string Caption;
};

// The coordinate fields of the profiles.
std::vector<TProfileField> GetProfile(const std::string& profiles);
// Their names joined by the separator.
std::string GetProfileFields(const std::string& profiles, const std::string& separator = ";");

// Adds the coordinates the store (the data set, the grid) lacks:
// store fields of their types; store parameters (text, each holding a
// comma list of values); data-set fields bound to the store fields (added to
// the store too when it has fields but not these), labelled and visible as
// asked; grid columns titled with the captions.
void ApplyProfileToDataStoreFields(nucpack::TNDataStore& store, const std::string& profiles);
void ApplyProfileToDataStoreParamsAsList(nucpack::TNDataStore& store, const std::string& profiles);
void ApplyProfileToDataSet(nucpack::TNDataSet& dataSet, const std::string& profiles, bool visible = true);
void ApplyProfileToGrid(nucpack::TNDBGrid& grid, const std::string& profiles);

// The coordinates of a profile a line holds more than once (the codes of
// returns beside the line's own): each field name follows the prefix
// ("FROMRET" + "KD_CODE"), its type and length stay the coordinate's, and
// its label (or column title) is the title group, the coordinate's caption
// and the suffix ("Координаты предоставляющего бюджета|" + "КВД" +
// " от возвратов").
struct TProfileCopy {
    std::string Prefix;
    std::string TitleGroup;
    std::string TitleSuffix;
};
void ApplyProfileToDataStoreFields(nucpack::TNDataStore& store, const std::string& profiles, const TProfileCopy& copy);
void ApplyProfileToDataSet(nucpack::TNDataSet& dataSet, const std::string& profiles, bool visible,
                           const TProfileCopy& copy);
void ApplyProfileToGrid(nucpack::TNDBGrid& grid, const std::string& profiles, const TProfileCopy& copy);

// The coordinate values of the data set's current row (or of the element's
// attributes) joined by the separator, Null and absent as "".
std::string GetProfileValues(const std::string& profiles, nucpack::TNDataSet& dataSet,
                             const std::string& separator = ",");
std::string GetProfileValues(const std::string& profiles, const xml::Element& element,
                             const std::string& separator = ",");
// The coordinates as NAME=VALUE comma text, a missing or empty value given
// as the default ("KADM_CODE=012,KCSR_CODE=0"); from the current row, an
// element, or the chosen row of a reference (Get_FieldValues).
std::string GetProfileKey(const std::string& profiles, nucpack::TNDataSet& dataSet,
                          const std::string& defaultValue = "0");
std::string GetProfileKey(const std::string& profiles, const xml::Element& element,
                          const std::string& defaultValue = "0");
std::string GetProfileKey(const std::string& profiles, host::IReference& reference,
                          const std::string& defaultValue = "0");

// Writes values into a line:
//  - the named fields (joined by separator) of the reference's chosen row
//    into the same fields of the data set (which must be editing);
//  - one value into every named field of the data set;
//  - NAME=VALUE pairs as attributes of the element.
void SetValues(const std::string& fields, host::IReference& source, nucpack::TNDataSet& target,
               const std::string& separator = ";");
void SetValues(nucpack::TNDataSet& target, const std::string& fields, const std::string& value,
               const std::string& separator = ";");
void SetValues(xml::Element& target, const controls::Qzutils::TStringValueList& pairs);

// The default codes of the profiles' coordinates into the data set's
// current row (which must be editing): each code field its zero code (every
// position of its code mask "0"; "0" for a field without a mask), other
// fields Null. Fields the data set lacks are passed over.
void SetDefaultCodes(const std::string& profiles, nucpack::TNDataSet& dataSet);

// The information window of a budget line, given the line's key (the
// coordinates as NAME=VALUE comma text, as GetProfileKey gives it): an
// information message box headed by the kind of line, one coordinate a
// line as "caption: code" (the caption the profile gives the field, else
// its name; the code laid out by its mask). A key that is not
// call-parameter text is shown as it is.
void ShowZuzIziduvLineInfo(const std::string& lineKey); // expense lines, profile "EXPENSE_LINE"
void ShowSrcBudgetLineInfo(const std::string& lineKey); // source lines, profile "SOURCE_LINE"
// The text such a window shows, headed by the title.
std::string BudgetLineInfoText(const std::string& title, const std::string& profile, const std::string& lineKey);

} // namespace product::Budget_dm
