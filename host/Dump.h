// Windows as text: what a person sees of a form, written generically over
// the toolkit's controls, and the rows a grid shows.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vcl {
class TComponent;
class TCustomForm;
class TWinControl;
} // namespace vcl
namespace grid {
class TCustomGrid;
}

namespace hostapp {

// The form as indented lines:
//     form <Name> "<caption>"
//       <Kind> <Name> "<caption>" = "<value>" [disabled] [read-only]
//       ...
//     actions: <Name> "<caption>" (<shortcut>) [disabled], ...
//     hint: <Name> "<text>" at <X>,<Y>   (the hint window shows it: the
//                                         control, its text, the screen point)
//     focused: <Name>
// Every visible control is listed under its parent, in the order it was
// placed; the children of an inactive tab sheet are not shown. Values:
// edits their text, check boxes on/off, lists and radio groups the chosen
// item, page controls the active tab, grids their row count and current row.
std::string DumpForm(vcl::TCustomForm& form);

// The class name of a component without its namespace ("TEdit").
std::string KindOf(const vcl::TComponent& component);

// The rows the grid shows, in display order, the shown columns separated by tabs.
std::vector<std::string> GridRows(grid::TCustomGrid& grid);

// The grid of that name on the form; without a name the focused grid, else
// the first visible one. Raises when there is none.
grid::TCustomGrid& FindGrid(vcl::TCustomForm& form, std::string_view name = {});

// Text in double quotes, with \", \\, \n, \r and \t escaped.
std::string Quoted(std::string_view text);

} // namespace hostapp
