/*
 * Turns a live form into text and picks the grid whose rows are to be listed. DumpForm brings the
 * actions up to date, walks the control tree through DumpControl and ends with the actions, the
 * hint and the focus. Each control describes itself through Describe, so the walk needs no
 * knowledge of particular control classes. FindGrid and GridRows stand apart from that walk: one
 * chooses a grid, the other flattens its displayed rows.
 */
#include "host/Dump.h"

#include "platform/grid/CustomGrid.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Forms.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace hostapp {

namespace {

std::string NameOf(const vcl::TComponent& component)
{
    return component.Name().empty() ? "(unnamed)" : component.Name();
}

// Appends the control's own line and then recurses, so a parent stands before its children. A
// hidden control returns before anything is written, which leaves out its whole subtree too.
void DumpControl(vcl::TControl& control, int depth, std::string& out)
{
    if (!control.Visible())
        return;
    vcl::TControlDescription shown;
    control.Describe(shown);
    std::string line(static_cast<std::size_t>(depth) * 2, ' ');
    line += KindOf(control) + " " + NameOf(control);
    if (shown.Caption)
        line += " " + Quoted(*shown.Caption);
    if (shown.Value)
        line += " = " + Quoted(*shown.Value);
    // Items keep the order Describe gave them. One without a value prints as its bare name, and
    // its own Quoted flag decides whether the value is escaped.
    for (const vcl::TControlDescription::TItem& item : shown.Items) {
        line += " " + item.Name;
        if (item.Value)
            line += "=" + (item.Quoted ? Quoted(*item.Value) : *item.Value);
    }
    if (!control.Enabled())
        line += " [disabled]";
    if (shown.ReadOnly)
        line += " [read-only]";
    out += line + "\n";
    auto* win = dynamic_cast<vcl::TWinControl*>(&control);
    if (!win || !win->ShowsChildren())
        return;
    for (int i = 0; i < win->ControlCount(); ++i)
        DumpControl(*win->Controls(i), depth + 1, out);
}

} // namespace

std::string Quoted(std::string_view text)
{
    std::string out = "\"";
    // Works byte by byte, so UTF-8 text passes through unchanged. Escaped line breaks keep a value
    // on its one line of the dump.
    for (char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default: out += c;
        }
    }
    return out + "\"";
}

std::string KindOf(const vcl::TComponent& component)
{
    const char* mangled = typeid(component).name();
    int status = 0;
    // __cxa_demangle returns a buffer from malloc, hence std::free as the deleter. If it fails,
    // the mangled name is used.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // The last name outside template arguments.
    int nesting = 0;
    std::size_t start = 0;
    // In "vcl::TEdit" the pair at i = 3 sets start to 5, which leaves "TEdit". Colons between "<"
    // and ">" are passed over, so a template argument's namespace does not cut the name.
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '<')
            ++nesting;
        else if (name[i] == '>')
            --nesting;
        else if (nesting == 0 && name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':')
            start = i + 2;
    }
    return name.substr(start);
}

std::string DumpForm(vcl::TCustomForm& form)
{
    // Comes first, so that the states printed below are those after the update.
    form.UpdateActions();
    std::string out = "form " + NameOf(form) + " " + Quoted(form.Caption());
    if (form.Modal())
        out += " [modal]";
    if (!form.Visible())
        out += " [hidden]";
    out += "\n";
    for (int i = 0; i < form.ControlCount(); ++i)
        DumpControl(*form.Controls(i), 1, out);
    // Gathered over all the lists before printing, so that the whole line can be dropped when no
    // action is visible.
    std::string actions;
    for (vcl::TActionList* list : form.ActionLists()) {
        for (int i = 0; i < list->ActionCount(); ++i) {
            vcl::TCustomAction* action = list->Actions(i);
            if (!action->Visible())
                continue;
            if (!actions.empty())
                actions += ", ";
            actions += NameOf(*action) + " " + Quoted(action->Caption());
            if (action->ShortCut() != vcl::scNone)
                actions += " (" + vcl::ShortCutToText(action->ShortCut()) + ")";
            if (!action->Enabled())
                actions += " [disabled]";
        }
    }
    if (!actions.empty())
        out += "actions: " + actions + "\n";
    // The hint window, while it shows the hint of a control of this form.
    const vcl::TApplication& app = vcl::Application();
    if (app.HintShown() && app.HintControl()->ParentForm() == &form)
        out += "hint: " + NameOf(*app.HintControl()) + " " + Quoted(app.HintText()) + " at " +
               std::to_string(app.HintPos().X) + "," + std::to_string(app.HintPos().Y) + "\n";
    vcl::TWinControl* focused = form.ActiveControl();
    out += "focused: " + (focused ? NameOf(*focused) : std::string("(none)")) + "\n";
    return out;
}

std::vector<std::string> GridRows(grid::TCustomGrid& grid)
{
    std::vector<std::string> lines;
    for (const std::vector<std::string>& row : grid.DisplayRows()) {
        std::string line;
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i)
                line += '\t';
            line += row[i];
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

namespace {

// Collects showing grids depth first, so the front of the list is the first in placement order.
// The search does not go inside a grid.
void CollectGrids(vcl::TWinControl& parent, std::vector<grid::TCustomGrid*>& out)
{
    for (int i = 0; i < parent.ControlCount(); ++i) {
        vcl::TControl* control = parent.Controls(i);
        if (auto* grid = dynamic_cast<grid::TCustomGrid*>(control)) {
            if (grid->IsShowing())
                out.push_back(grid);
        } else if (auto* win = dynamic_cast<vcl::TWinControl*>(control)) {
            CollectGrids(*win, out);
        }
    }
}

} // namespace

grid::TCustomGrid& FindGrid(vcl::TCustomForm& form, std::string_view name)
{
    if (!name.empty()) {
        // dynamic_cast of null gives null, so an unknown name and a component that is no grid end
        // in the same error.
        auto* grid = dynamic_cast<grid::TCustomGrid*>(form.FindComponent(name));
        if (!grid)
            throw rtl::EInvalidOperation("На форме " + form.Name() + " нет сетки " + std::string(name));
        return *grid;
    }
    if (auto* focused = dynamic_cast<grid::TCustomGrid*>(form.ActiveControl()))
        return *focused;
    std::vector<grid::TCustomGrid*> grids;
    CollectGrids(form, grids);
    if (grids.empty())
        throw rtl::EInvalidOperation("На форме " + form.Name() + " нет видимой сетки");
    return *grids.front();
}

} // namespace hostapp
