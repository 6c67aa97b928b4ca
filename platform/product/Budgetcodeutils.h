// Budget codes laid out by code masks.
//
// A code mask is text the application server supplies per code book (the
// CODEMASK store: NAME, MASK). It is a row of code positions in groups
// separated by ".":
//     "999"            one group of three digits
//     "99.9.99.99999"  four groups of 2, 1, 2 and 5 positions
// Position characters: "9" or "0" a digit, "A" a letter or digit (shown in
// upper case), "L" a letter, "C" or "X" any character. "." separates groups
// and is never a position. An empty mask lays nothing out: codes pass as
// they are.
//
// A code is kept without dots: one character per position ("01201"). Laying
// a code out by the mask (FormatCode):
//   * a text with dots fills the groups one by one, each group right-aligned
//     and completed with the blank on the left ("1.2" by "999.99" with "0"
//     gives "001.02");
//   * a text without dots fills the positions from the left; a shorter code
//     is completed with the blank at the end ("01" by "99.99" gives
//     "01.00"), except with a one-group mask, where it is a number completed
//     on the left ("7" by "999" gives "007");
//   * "_" and blanks inside a code are unfilled positions and take the blank;
//   * characters beyond the last position are kept after it, so that no text
//     is lost from sight.
// FormatCodeNoDots, NormalizeCode and GetZeroCode give the same layout
// without dots, which is the kept form of a code.
#pragma once

#include "platform/vcl/VclUtils.h"

#include <string>
#include <string_view>

namespace deskpack {
class TReferenceEdit;
}
namespace host {
struct IReference;
}
namespace nucpack {
class TNField;
}

namespace product::Budgetcodeutils {

// The mask of the code book (by NAME, without regard to case; "KADM_CODE"
// also finds "KADM"); "" when the server supplies none.
std::string GetCodeMask(const std::string& codeBookOrField);

// Number of positions of the mask.
int CodeLength(std::string_view codeMask);

// The edit mask (vcl/Mask.h) for entering a code by the mask: each position
// becomes positionChar ('0' digit, '9' optional digit, 'c' any...), the dots
// stay as literals, then ";1" or ";0" (Text with or without the dots) and
// ";" blank. An empty code mask gives "".
std::string MakeCodeEditMask(std::string_view codeMask, char positionChar = '0', char blank = '_',
                             bool saveLiterals = false);

// The code laid out by the mask (see above), with the dots or without them.
std::string FormatCode(std::string_view code, std::string_view codeMask, char blank = '0', bool withDots = true);
std::string FormatCodeNoDots(std::string_view code, std::string_view codeMask, char blank = '0');
// The kept form of a code typed or shown in any layout: FormatCodeNoDots.
std::string NormalizeCode(std::string_view codeMask, std::string_view code, char blank = '0');
// The text without its dots.
std::string RemoveDots(std::string_view text);
// Every position the blank ("000000" for "999.999"), with or without dots.
std::string GetZeroCode(std::string_view codeMask, char blank = '0', bool withDots = false);

// True when the text (laid out with dots, or without any) fits the mask:
// no more characters than positions, dots only between groups, each filled
// position of an acceptable kind; "_" and blanks stand for unfilled
// positions.
bool ValidateCharCode(std::string_view text, std::string_view codeMask);
// The text with every character removed that its position of the mask does
// not accept (positions counted without the dots); the dots, "_" and blanks
// stay, and so does the text beyond the last position. An empty mask keeps
// the text.
std::string ClearBadCharFromFormatCode(std::string_view text, std::string_view codeMask);

// The caption of the code in its code book (the store of that book, rows
// with CODE and CAPTION or DESCRIPTION; the code compared in its kept form,
// and as the row's ID when no CODE matches); "" for "", "-1" or an unknown
// code.
std::string GetCodeDescription(const std::string& codeBookName, const std::string& code);

// A reference edit's OnRefToEdit for a code book: the edit takes the chosen
// row's KeyFieldName as its key and shows its ResultFieldName laid out by
// the mask (with the dots, blank '0'); Handled is set.
void CODERefToEdit(deskpack::TReferenceEdit* Sender, host::IReference* Reference, bool& Handled,
                   const std::string& CodeMask);

// A reference edit's OnRefToEdit for a code book picked one code at a time:
// the edit takes the chosen row's KeyFieldName as its key and shows its
// ResultFieldName laid out by the mask of the edit's book (RefName), with
// the dots when WithDots is set; Handled is set.
void CodeEditRefToEditDots(deskpack::TReferenceEdit* Sender, host::IReference* Reference, bool& Handled, bool WithDots);
// The same without a mask: the key and the shown field as they come.
void EditRefToEdit(deskpack::TReferenceEdit* Sender, host::IReference* Reference, bool& Handled);

// The text of a code field laid out by the mask its field name gives
// (GetCodeMask): with the dots to show it (DisplayText), without them to
// edit it; "" for a Null field.
std::string FormatCodeFieldEx(const nucpack::TNField* Field, bool DisplayText, char Blank = '0');

// Each code of a comma list laid out by the mask without dots (blank as
// filler), joined again as a comma list; empty items are dropped.
std::string FormatCodeList(std::string_view codes, std::string_view codeMask, char blank = '0');

// A reference edit's OnRefToEdit for a code book chosen from several at
// once: the chosen rows' key field (a comma list) laid out by the mask
// without dots, as key and text; Handled is set.
void CODEListRefToEdit(deskpack::TReferenceEdit* edit, host::IReference* reference, const std::string& codeMask,
                       bool& handled);

// A key typed into a code-list edit: digits, the comma and control keys
// pass; any other key is dropped (becomes 0).
void FSRKeyPress(vcl::TKeyChar& key);

} // namespace product::Budgetcodeutils
