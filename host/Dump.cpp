#include "host/Dump.h"

#include "platform/grid/CustomGrid.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/CheckLst.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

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

std::string CheckState(vcl::TCheckBoxState state)
{
    switch (state) {
    case vcl::TCheckBoxState::cbChecked: return "on";
    case vcl::TCheckBoxState::cbGrayed: return "grayed";
    case vcl::TCheckBoxState::cbUnchecked: break;
    }
    return "off";
}

// Caption (or nothing) and value (or nothing) of a control, by kind.
struct TShown {
    std::optional<std::string> Caption;
    std::optional<std::string> Value;
    bool ReadOnly = false;
    std::vector<std::string> Extra;
};

TShown Describe(vcl::TControl& control)
{
    TShown shown;
    if (auto* combo = dynamic_cast<vcl::TComboBox*>(&control)) {
        shown.Value = combo->Text();
        shown.ReadOnly = combo->ReadOnly();
    } else if (auto* edit = dynamic_cast<vcl::TCustomEdit*>(&control)) {
        shown.Value = edit->DisplayText();
        shown.ReadOnly = edit->ReadOnly();
    } else if (auto* box = dynamic_cast<vcl::TCheckBox*>(&control)) {
        shown.Caption = box->Caption();
        shown.Value = CheckState(box->State());
    } else if (auto* radio = dynamic_cast<vcl::TRadioButton*>(&control)) {
        shown.Caption = radio->Caption();
        shown.Value = radio->Checked() ? "on" : "off";
    } else if (auto* checks = dynamic_cast<vcl::TCheckListBox*>(&control)) {
        std::string items;
        for (int i = 0; i < checks->Count(); ++i) {
            if (!items.empty()) items += "; ";
            items += (checks->Checked(i) ? "[x] " : "[ ] ") + checks->ItemText(i);
        }
        shown.Value = items;
    } else if (auto* list = dynamic_cast<vcl::TCustomListBox*>(&control)) {
        std::string chosen;
        for (int i = 0; i < list->Count(); ++i) {
            if (list->Selected(i) || i == list->ItemIndex()) {
                if (!chosen.empty()) chosen += "; ";
                chosen += list->ItemText(i);
            }
        }
        shown.Value = chosen;
        shown.Extra.push_back("items=" + std::to_string(list->Count()));
    } else if (auto* group = dynamic_cast<vcl::TCustomRadioGroup*>(&control)) {
        shown.Caption = group->Caption();
        const int index = group->ItemIndex();
        shown.Value = index >= 0 && index < group->Items().Count() ? group->Items()[index] : std::string();
    } else if (auto* pages = dynamic_cast<vcl::TPageControl*>(&control)) {
        vcl::TTabSheet* active = pages->ActivePage();
        shown.Extra.push_back("active=" + (active ? NameOf(*active) : std::string("(none)")));
    } else if (auto* tree = dynamic_cast<vcl::TCustomTreeView*>(&control)) {
        vcl::TTreeNode* node = tree->Selected();
        shown.Value = node ? node->Text() : std::string();
        shown.ReadOnly = tree->ReadOnly();
        shown.Extra.push_back("nodes=" + std::to_string(tree->Items().Count()));
    } else if (auto* grid = dynamic_cast<grid::TCustomGrid*>(&control)) {
        shown.ReadOnly = grid->ReadOnly();
        shown.Extra.push_back("rows=" + std::to_string(grid->RowCount()));
        shown.Extra.push_back("current=" + std::to_string(grid->CurrentRow()));
        std::string titles;
        for (const std::string& title : grid->DisplayTitles()) {
            if (!titles.empty()) titles += " | ";
            titles += title;
        }
        shown.Extra.push_back("columns=" + Quoted(titles));
        if (grid->MultiSelect()) shown.Extra.push_back("marked=" + std::to_string(grid->GetSelection().size()));
    } else if (auto* toolButton = dynamic_cast<vcl::TToolButton*>(&control)) {
        shown.Caption = toolButton->Caption();
        if (toolButton->Down()) shown.Extra.push_back("down");
    } else if (auto* speed = dynamic_cast<vcl::TSpeedButton*>(&control)) {
        shown.Caption = speed->Caption();
        if (speed->Down()) shown.Extra.push_back("down");
    } else if (auto* status = dynamic_cast<vcl::TStatusBar*>(&control)) {
        shown.Value = status->SimpleText();
    } else if (auto* progress = dynamic_cast<vcl::TProgressBar*>(&control)) {
        shown.Value = std::to_string(progress->Position());
    } else if (!control.Caption().empty()) {
        shown.Caption = control.Caption();
    }
    return shown;
}

void DumpControl(vcl::TControl& control, int depth, std::string& out)
{
    if (!control.Visible()) return;
    const TShown shown = Describe(control);
    std::string line(static_cast<std::size_t>(depth) * 2, ' ');
    line += KindOf(control) + " " + NameOf(control);
    if (shown.Caption) line += " " + Quoted(*shown.Caption);
    if (shown.Value) line += " = " + Quoted(*shown.Value);
    for (const std::string& extra : shown.Extra) line += " " + extra;
    if (!control.Enabled()) line += " [disabled]";
    if (shown.ReadOnly) line += " [read-only]";
    out += line + "\n";
    auto* win = dynamic_cast<vcl::TWinControl*>(&control);
    if (!win || !win->ShowsChildren()) return;
    for (int i = 0; i < win->ControlCount(); ++i) DumpControl(*win->Controls(i), depth + 1, out);
}

} // namespace

std::string Quoted(std::string_view text)
{
    std::string out = "\"";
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
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // The last name outside template arguments.
    int nesting = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '<') ++nesting;
        else if (name[i] == '>') --nesting;
        else if (nesting == 0 && name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') start = i + 2;
    }
    return name.substr(start);
}

std::string DumpForm(vcl::TCustomForm& form)
{
    form.UpdateActions();
    std::string out = "form " + NameOf(form) + " " + Quoted(form.Caption());
    if (form.Modal()) out += " [modal]";
    if (!form.Visible()) out += " [hidden]";
    out += "\n";
    for (int i = 0; i < form.ControlCount(); ++i) DumpControl(*form.Controls(i), 1, out);
    std::string actions;
    for (vcl::TActionList* list : form.ActionLists()) {
        for (int i = 0; i < list->ActionCount(); ++i) {
            vcl::TCustomAction* action = list->Actions(i);
            if (!action->Visible()) continue;
            if (!actions.empty()) actions += ", ";
            actions += NameOf(*action) + " " + Quoted(action->Caption());
            if (action->ShortCut() != vcl::scNone) actions += " (" + vcl::ShortCutToText(action->ShortCut()) + ")";
            if (!action->Enabled()) actions += " [disabled]";
        }
    }
    if (!actions.empty()) out += "actions: " + actions + "\n";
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
            if (i) line += '\t';
            line += row[i];
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

namespace {

void CollectGrids(vcl::TWinControl& parent, std::vector<grid::TCustomGrid*>& out)
{
    for (int i = 0; i < parent.ControlCount(); ++i) {
        vcl::TControl* control = parent.Controls(i);
        if (auto* grid = dynamic_cast<grid::TCustomGrid*>(control)) {
            if (grid->IsShowing()) out.push_back(grid);
        } else if (auto* win = dynamic_cast<vcl::TWinControl*>(control)) {
            CollectGrids(*win, out);
        }
    }
}

} // namespace

grid::TCustomGrid& FindGrid(vcl::TCustomForm& form, std::string_view name)
{
    if (!name.empty()) {
        auto* grid = dynamic_cast<grid::TCustomGrid*>(form.FindComponent(name));
        if (!grid) throw rtl::EInvalidOperation("На форме " + form.Name() + " нет сетки " + std::string(name));
        return *grid;
    }
    if (auto* focused = dynamic_cast<grid::TCustomGrid*>(form.ActiveControl())) return *focused;
    std::vector<grid::TCustomGrid*> grids;
    CollectGrids(form, grids);
    if (grids.empty()) throw rtl::EInvalidOperation("На форме " + form.Name() + " нет видимой сетки");
    return *grids.front();
}

} // namespace hostapp
