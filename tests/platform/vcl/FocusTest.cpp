// Who can take the focus, and focusing on inactive tab sheets.
#include "VclTestSupport.h"

#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"

namespace vcl::test {
namespace {

// One control's right to the focus depends on itself, its parents, the sheet it sits on and
// whether the form is shown. The tests try the ways to move the focus against each of these and
// check both the refusal and the state left behind.
class Focus : public FormFixture {};

TEST_F(Focus, RefusedForHiddenOrDisabledControlsAndParents)
{
    // Two cases spoil the edit itself and two only its parent, which must count just the same.
    struct Case {
        const char* what;
        std::function<void(TEdit&, TPanel&)> spoil;
    } cases[] = {
        {"hidden", [](TEdit& e, TPanel&) { e.SetVisible(false); }},
        {"disabled", [](TEdit& e, TPanel&) { e.SetEnabled(false); }},
        {"parent hidden", [](TEdit&, TPanel& p) { p.SetVisible(false); }},
        {"parent disabled", [](TEdit&, TPanel& p) { p.SetEnabled(false); }},
    };
    // SetFocus refuses on a form not yet shown, so without this the refusals below would say
    // nothing about the cases.
    form->Show();
    for (auto& c : cases) {
        // The distance from the start of the array is the case's index, giving pnl0 and edt0 up to
        // pnl3 and edt3. It works only while c is a reference into the array.
        auto* panel = Add<TPanel>(std::string("pnl") + std::to_string(&c - cases));
        auto* edit = Add<TEdit>(std::string("edt") + std::to_string(&c - cases), panel);
        EXPECT_TRUE(edit->CanFocus()) << c.what;
        c.spoil(*edit, *panel);
        EXPECT_FALSE(edit->CanFocus()) << c.what;
        // Caught by hand because the message matters as well as the type; the failure line is
        // reached only when nothing was thrown.
        try {
            edit->SetFocus();
            ADD_FAILURE() << c.what << ": SetFocus did not refuse";
        } catch (const rtl::EInvalidOperation& e) {
            EXPECT_STREQ(e.what(), "Cannot focus a disabled or invisible window") << c.what;
        }
        EXPECT_THROW(form->SetActiveControl(edit), rtl::EInvalidOperation) << c.what;
        EXPECT_THROW(user::Focus(*edit), rtl::EInvalidOperation) << c.what;
        EXPECT_FALSE(edit->Focused()) << c.what;
    }
}

TEST_F(Focus, SetFocusOnAnInactiveTabActivatesItWithoutTabEvents)
{
    auto* pages = Add<TPageControl>("pgMain");
    auto* tsMain = new TTabSheet(form.get());
    tsMain->SetName("tsMain");
    tsMain->SetPageControl(pages);
    auto* tsAccounts = new TTabSheet(form.get());
    tsAccounts->SetName("tsAccounts");
    tsAccounts->SetPageControl(pages);
    auto* tsHidden = new TTabSheet(form.get());
    tsHidden->SetName("tsHidden");
    tsHidden->SetPageControl(pages);
    // Hiding the tab keeps the page in the control, so PageCount stays 3, but neither SetFocus nor
    // a tab click can open it.
    tsHidden->SetTabVisible(false);
    auto* edtName = Add<TEdit>("edtName", tsMain);
    auto* edtAccount = Add<TEdit>("edtAccount", tsAccounts);
    auto* edtSecret = Add<TEdit>("edtSecret", tsHidden);
    pages->OnChange = Log("pages.change");
    pages->OnChanging = [this](TObject*, bool&) { events.push_back("pages.changing"); };
    edtName->OnExit = Log("name.exit");
    edtAccount->OnEnter = Log("account.enter");
    form->Show();
    user::Focus(*edtName);

    EXPECT_EQ(pages->PageCount(), 3) << "a page without a tab still counts";
    EXPECT_EQ(pages->ActivePage(), tsMain);
    EXPECT_FALSE(edtAccount->CanFocus()) << "its sheet is not active";
    EXPECT_FALSE(edtAccount->IsShowing());
    ASSERT_TRUE(edtName->Focused());

    // CanFocus has just said no for this edit, yet SetFocus succeeds because it opens the sheet
    // first. A caller that guards SetFocus with CanFocus would lose this.
    edtAccount->SetFocus();
    EXPECT_EQ(pages->ActivePage(), tsAccounts);
    EXPECT_TRUE(edtAccount->Focused());
    // The list was never cleared, so it also shows that building and showing the pages fired no
    // tab events.
    EXPECT_EQ(events, (std::vector<std::string>{"name.exit", "account.enter"}));

    // A page without a tab cannot be reached that way.
    EXPECT_THROW(edtSecret->SetFocus(), rtl::EInvalidOperation);
    EXPECT_EQ(pages->ActivePage(), tsAccounts);

    // The user's tab click asks OnChanging, which may refuse.
    events.clear();
    pages->OnChanging = [this](TObject*, bool& allow) {
        events.push_back("pages.changing");
        allow = false;
    };
    // A refused click is no error: it returns quietly and the page stays.
    user::ChooseTab(*pages, *tsMain);
    EXPECT_EQ(pages->ActivePage(), tsAccounts);
    pages->OnChanging = nullptr;
    user::ChooseTab(*pages, *tsMain);
    EXPECT_EQ(pages->ActivePage(), tsMain);
    // The refused click left only pages.changing; the second one, with OnChanging removed, left
    // only pages.change.
    EXPECT_EQ(events, (std::vector<std::string>{"pages.changing", "pages.change"}));
    EXPECT_THROW(user::ChooseTab(*pages, *tsHidden), rtl::EInvalidOperation);
}

TEST_F(Focus, NeedsAShownFormButActiveControlMayBeSetBefore)
{
    auto* a = Add<TEdit>("edtA");
    auto* b = Add<TEdit>("edtB");
    b->OnEnter = Log("b.enter");
    EXPECT_THROW(b->SetFocus(), rtl::EInvalidOperation);
    // Before showing, the form merely remembers the control. Show then focuses it instead of the
    // first one, so only b.enter is logged.
    form->SetActiveControl(b);
    EXPECT_TRUE(events.empty()) << "no focus events before the form shows";
    form->Show();
    EXPECT_EQ(events, (std::vector<std::string>{"b.enter"}));
    EXPECT_TRUE(b->Focused());
    EXPECT_FALSE(a->Focused());
}

TEST_F(Focus, HidingOrFreeingTheFocusedControlDropsTheFocus)
{
    auto* a = Add<TEdit>("edtA");
    auto* b = Add<TEdit>("edtB");
    form->Show();
    ASSERT_EQ(form->ActiveControl(), a);
    a->SetVisible(false);
    // The focus is not handed on to the other edit, although it could take it.
    EXPECT_EQ(form->ActiveControl(), nullptr);
    user::Focus(*b);
    // The form must forget a deleted control, or ActiveControl would be left pointing at freed
    // memory.
    delete b;
    EXPECT_EQ(form->ActiveControl(), nullptr);
}

} // namespace
} // namespace vcl::test
