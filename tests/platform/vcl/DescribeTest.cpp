// What each kind of control tells of itself (the host's form dump writes it).
#include "VclTestSupport.h"

#include "platform/vcl/Buttons.h"
#include "platform/vcl/CheckLst.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"

namespace vcl::test {
namespace {

// The description as one line: caption "c" = "v" items... [read-only].
std::string Described(const TControl& control)
{
    // Caption and Value are optional, so an unset field prints nothing while a set but empty one
    // prints its quotes. That keeps a panel without a caption ("") apart from a radio group
    // without a choice (= "").
    TControlDescription d;
    control.Describe(d);
    std::string out;
    if (d.Caption)
        out += "caption \"" + *d.Caption + "\"";
    // The space goes in only when something is already written, so a control with a value and no
    // caption starts straight with the equals sign.
    if (d.Value)
        out += (out.empty() ? "" : " ") + std::string("= \"") + *d.Value + "\"";
    for (const TControlDescription::TItem& item : d.Items) {
        out += (out.empty() ? "" : " ") + item.Name;
        // An item without a value is a bare flag such as down. Quoted decides whether a value gets
        // quotes; names and counts such as active=tsMain and nodes=2 come without them.
        if (item.Value)
            out += "=" + (item.Quoted ? "\"" + *item.Value + "\"" : *item.Value);
    }
    if (d.ReadOnly)
        out += " [read-only]";
    return out;
}

class Describe : public FormFixture {};

TEST_F(Describe, EachKindTellsItsCaptionValueAndItems)
{
    auto* label = Add<TLabel>("lblName");
    label->SetCaption("Наименование");
    // Left without a caption on purpose: its expected line is empty, not an empty caption in
    // quotes.
    auto* blank = Add<TPanel>("pnlBlank");
    auto* edit = Add<TEdit>("edtName");
    edit->SetText("Школа № 1");
    edit->SetReadOnly(true);
    auto* combo = Add<TComboBox>("cbKind");
    combo->Items().SetCommaText("Бюджетное,Казённое");
    combo->SetItemIndex(1);
    auto* box = Add<TCheckBox>("chkLocal");
    box->SetCaption("Местная");
    box->SetAllowGrayed(true);
    box->SetState(TCheckBoxState::cbGrayed);
    auto* radio = Add<TRadioButton>("rbAll");
    radio->SetCaption("Все");
    radio->SetChecked(true);
    auto* checks = Add<TCheckListBox>("clbRoles");
    checks->Items().SetCommaText("Получатель,Поставщик");
    checks->SetChecked(1, true);
    auto* list = Add<TListBox>("lbYears");
    list->Items().SetCommaText("2025,2026,2027");
    list->SetItemIndex(1);
    auto* group = Add<TRadioGroup>("rgMode");
    group->SetCaption("Режим");
    group->Items().SetCommaText("Просмотр,Правка");
    group->SetItemIndex(0);
    auto* pages = Add<TPageControl>("pcCard");
    // The sheet is made by hand because it joins its page control through SetPageControl; the form
    // is its owner. No one activates it, yet the expected line is active=tsMain: the first sheet
    // added becomes the active page.
    auto* sheet = new TTabSheet(form.get());
    sheet->SetName("tsMain");
    sheet->SetPageControl(pages);
    auto* tree = Add<TTreeView>("tvTerritory");
    // A null parent makes a top-level node. The count in the description covers both levels, so
    // one root with one child gives nodes=2, and the value is the text of the selected node.
    TTreeNode* root = tree->Items().AddChild(nullptr, "Область");
    tree->Items().AddChild(root, "Район");
    tree->SetSelected(root);
    auto* progress = Add<TProgressBar>("pbLoad");
    progress->SetMax(100);
    progress->SetPosition(40);
    auto* speed = Add<TSpeedButton>("sbFind");
    speed->SetCaption("Найти");
    speed->SetGroupIndex(1);
    speed->SetDown(true);
    auto* status = Add<TStatusBar>("sbInfo");
    status->SetSimpleText("Записей: 3");

    const std::pair<const TControl*, std::string> cases[] = {
        {label, "caption \"Наименование\""},
        {blank, ""},
        {edit, "= \"Школа № 1\" [read-only]"},
        {combo, "= \"Казённое\""},
        {box, "caption \"Местная\" = \"grayed\""},
        {radio, "caption \"Все\" = \"on\""},
        {checks, "= \"[ ] Получатель; [x] Поставщик\""},
        {list, "= \"2026\" items=3"},
        {group, "caption \"Режим\" = \"Просмотр\""},
        {pages, "active=tsMain"},
        {tree, "= \"Область\" nodes=2"},
        {progress, "= \"40\""},
        {speed, "caption \"Найти\" down"},
        {status, "= \"Записей: 3\""},
    };
    // The calls go through TControl pointers, so each control answers with its own Describe.
    for (const auto& [control, expected] : cases)
        EXPECT_EQ(Described(*control), expected) << control->Name();

    // Having no selection is still told: the page control names (none), and the group keeps a
    // value that is empty rather than leaving it out.
    pages->SetActivePage(nullptr);
    EXPECT_EQ(Described(*pages), "active=(none)");
    group->SetItemIndex(-1);
    EXPECT_EQ(Described(*group), "caption \"Режим\" = \"\"");
}

} // namespace
} // namespace vcl::test
