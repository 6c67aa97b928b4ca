// Owners free what they own; names; free notifications.
#include "VclTestSupport.h"

#include "platform/vcl/Menus.h"

namespace vcl::test {
namespace {

TEST(Ownership, TheOwnerFreesWhatItOwnsLastCreatedFirst)
{
    std::vector<std::string> freed;
    {
        auto owner = MakeComponent<TComponent>();
        for (const char* name : {"first", "second", "third"}) {
            auto* c = new TComponent(owner.get());
            c->SetName(name);
            c->AddDestroyingHandler([&freed](TComponent* s) { freed.push_back(s->Name()); });
        }
        // This one is owned by the first component, not by the outer owner, which is why the owner
        // still counts three.
        auto* grandChild = new TComponent(owner->Components(0));
        grandChild->SetName("inner");
        grandChild->AddDestroyingHandler([&freed](TComponent* s) { freed.push_back(s->Name()); });
        EXPECT_EQ(owner->ComponentCount(), 3);
    }
    // The owner frees from the end of its list. "inner" comes after "first" because a component
    // reports its own destruction before it frees what it owns.
    EXPECT_EQ(freed, (std::vector<std::string>{"third", "second", "first", "inner"}));
}

TEST(Ownership, AComponentFreedEarlierLeavesItsOwner)
{
    auto owner = MakeComponent<TComponent>();
    auto* a = new TComponent(owner.get());
    a->SetName("a");
    auto* b = new TComponent(owner.get());
    b->SetName("b");
    // The direct delete must take the component out of its owner's list, or the owner would free
    // it a second time at the end of the test. The remaining component moves down to index 0.
    delete a;
    ASSERT_EQ(owner->ComponentCount(), 1);
    EXPECT_EQ(owner->Components(0), b);
    EXPECT_EQ(owner->FindComponent("a"), nullptr);
}

TEST(Ownership, NamesAreFoundWithoutRegardToCaseAndMustBeUnique)
{
    auto owner = MakeComponent<TComponent>();
    auto* edit = new TEdit(owner.get());
    edit->SetName("edtINN");
    EXPECT_EQ(owner->FindComponent("EDTinn"), edit);
    EXPECT_EQ(owner->Find<TEdit>("edtinn"), edit);
    // The typed lookup yields null when the name matches but the class does not.
    EXPECT_EQ(owner->Find<TButton>("edtinn"), nullptr);
    EXPECT_EQ(owner->FindComponent(""), nullptr);
    auto* other = new TEdit(owner.get());
    // The comparison ignores case here too, and a refused name leaves the component as it was,
    // without a name.
    EXPECT_THROW(other->SetName("EDTINN"), rtl::EInvalidOperation);
    EXPECT_TRUE(other->Name().empty());
}

TEST(Ownership, ParentDoesNotOwnButOwnerFreesChildrenOfAFreedPanel)
{
    auto form = CreateForm<TForm>();
    auto* panel = new TPanel(form.get());
    panel->SetParent(form.get());
    auto* edit = new TEdit(form.get());
    edit->SetParent(panel);
    // The form owns both controls, while the panel is only the edit's parent. Freeing the panel
    // leaves one owned component, the edit, but no child control on the form, since the edit now
    // has no parent.
    delete panel;
    EXPECT_EQ(edit->Parent(), nullptr) << "children are detached, not freed";
    EXPECT_EQ(form->ComponentCount(), 1);
    EXPECT_EQ(form->ControlCount(), 0);
}

TEST(Ownership, FreeNotificationsDropReferencesToFreedComponents)
{
    auto form = CreateForm<TForm>();
    auto* label = new TLabel(form.get());
    label->SetParent(form.get());
    auto* edit = new TEdit(form.get());
    edit->SetParent(form.get());
    auto* menu = new TPopupMenu(form.get());
    label->SetFocusControl(edit);
    edit->SetPopupMenu(menu);
    // The edit is on both sides of a reference: the label points to it and it points to the menu.
    // Its end must clear the label's pointer, and the later delete of the menu must cope with a
    // referrer that is already gone.
    delete edit;
    EXPECT_EQ(label->FocusControl(), nullptr);
    auto* edit2 = new TEdit(form.get());
    edit2->SetPopupMenu(menu);
    delete menu;
    EXPECT_EQ(edit2->PopupMenu(), nullptr);
}

TEST(Ownership, FormsFireCreateAndDestroyAndLeaveTheScreen)
{
    std::vector<std::string> log;
    {
        auto form = MakeComponent<TForm>();
        form->SetName("frmOrgList");
        EXPECT_EQ(Screen().FindForm("FRMORGLIST"), form.get());
        EXPECT_EQ(Screen().FindForm<TForm>(), form.get());
        // The log is declared outside the block because this handler runs while the form is being
        // freed at the block's end.
        form->OnDestroy = [&log](TObject*) { log.push_back("destroy"); };
    }
    EXPECT_EQ(log, (std::vector<std::string>{"destroy"}));
    EXPECT_EQ(Screen().FindForm("frmOrgList"), nullptr);
}

} // namespace
} // namespace vcl::test
