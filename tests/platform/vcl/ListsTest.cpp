// List boxes, check lists and radio groups.
#include "VclTestSupport.h"

#include "platform/vcl/CheckLst.h"
#include "platform/vcl/ExtCtrls.h"

namespace vcl::test {
namespace {

// Items are set from code and chosen as a user would, by text or by index. What matters is which
// state follows an item when its index changes, and which of the two ways fires the handlers.
class Lists : public FormFixture {};

TEST_F(Lists, CheckStatesStayWithTheirItemsAndOnlyTheUserFiresClickCheck)
{
    auto* list = Add<TCheckListBox>("clbRoles");
    list->Items().SetCommaText("Получатель,Распорядитель,Администратор");
    int clicks = 0;
    list->OnClickCheck = [&](TObject*) { ++clicks; };
    list->SetChecked(1, true);
    list->SetItemEnabled(2, false);
    EXPECT_EQ(clicks, 0);
    // Everything moves down one place: the check goes from 1 to 2 and the disabled mark from 2 to
    // 3. Deleting item 0 moves them back.
    list->Items().Insert(0, "Учредитель");
    EXPECT_FALSE(list->Checked(0));
    EXPECT_TRUE(list->Checked(2)) << "the state moved with its item";
    EXPECT_FALSE(list->ItemEnabled(3));
    list->Items().Delete(0);
    EXPECT_TRUE(list->Checked(1));
    form->Show();
    user::ClickCheck(*list, "Получатель");
    EXPECT_TRUE(list->Checked(0));
    EXPECT_EQ(clicks, 1);
    // Item 2 is the disabled one. The refusal leaves its state alone, so the two checked items are
    // 0 and 1.
    EXPECT_THROW(user::ClickCheck(*list, 2), rtl::EInvalidOperation);
    EXPECT_EQ(list->CheckedCount(), 2);
    // From here a click on a checked item unchecks it, and a click on an unchecked one grays it.
    list->SetAllowGrayed(true);
    user::ClickCheck(*list, 0);
    user::ClickCheck(*list, 1);
    EXPECT_EQ(list->State(0), TCheckBoxState::cbUnchecked);
    EXPECT_EQ(list->State(1), TCheckBoxState::cbUnchecked);
    user::ClickCheck(*list, 0);
    EXPECT_EQ(list->State(0), TCheckBoxState::cbGrayed);
}

TEST_F(Lists, MultiSelectAndVirtualLists)
{
    auto* list = Add<TListBox>("lbBudgets");
    list->Items().SetCommaText("a,b,c,d");
    list->SetMultiSelect(true);
    int clicks = 0;
    list->OnClick = [&](TObject*) { ++clicks; };
    form->Show();
    user::Choose(*list, "b");
    // With Ctrl the choice is added to the selection instead of replacing it.
    user::Choose(*list, "d", ssCtrl);
    EXPECT_EQ(list->SelCount(), 2);
    EXPECT_TRUE(list->Selected(1));
    EXPECT_TRUE(list->Selected(3));
    EXPECT_EQ(clicks, 2);
    list->Items().Add("e");
    EXPECT_EQ(list->Count(), 5);
    // Five items make 4 the last valid index; asking beyond it raises rather than answering false.
    EXPECT_THROW(list->Selected(5), rtl::EInvalidOperation);

    auto* virt = Add<TListBox>("lbVirtual");
    virt->SetStyle(TListBoxStyle::lbVirtual);
    // The list holds only a count and asks here for the text of an index, so choosing "строка 42"
    // has to find its index through this handler.
    virt->OnData = [](TWinControl*, int index, std::string& data) { data = "строка " + std::to_string(index); };
    virt->SetCount(1000);
    EXPECT_EQ(virt->Count(), 1000);
    EXPECT_EQ(virt->ItemText(999), "строка 999");
    user::Choose(*virt, "строка 42");
    EXPECT_EQ(virt->ItemIndex(), 42);
}

TEST_F(Lists, ComboItemsCarryObjectsAndKeepTheSelection)
{
    auto* combo = Add<TComboBox>("cmbBudget");
    combo->SetStyle(TComboBoxStyle::csDropDownList);
    combo->Items().AddTagged("Областной бюджет", 1001);
    combo->Items().AddTagged("Городской бюджет", 1002);
    combo->SetItemIndex(1);
    EXPECT_EQ(combo->Items().Tags(combo->ItemIndex()), 1002);
    // Sorting puts "Городской" before "Областной", so the selected item moves from 1 to 0.
    combo->SetSorted(true);
    EXPECT_EQ(combo->Text(), "Городской бюджет");
    EXPECT_EQ(combo->ItemIndex(), 0) << "the selected item is found again after sorting";
    // An index past the end clears the selection and the text instead of raising.
    combo->SetItemIndex(7);
    EXPECT_EQ(combo->ItemIndex(), -1);
    EXPECT_EQ(combo->Text(), "");
    combo->SetText("Областной бюджет");
    EXPECT_EQ(combo->ItemIndex(), 1);
}

TEST_F(Lists, RadioGroupsAndRadioButtons)
{
    auto* group = Add<TRadioGroup>("rgKind");
    group->Items().SetCommaText("Все,Активные,Закрытые");
    std::vector<int> clicked;
    // Records the index seen inside the handler, which shows that it is already updated when
    // OnClick fires. The refused choice adds nothing, while setting the index from code does.
    group->OnClick = [&](TObject*) { clicked.push_back(group->ItemIndex()); };
    group->SetItemEnabled(2, false);
    form->Show();
    user::Choose(*group, "Активные");
    EXPECT_THROW(user::Choose(*group, "Закрытые"), rtl::EInvalidOperation);
    group->SetItemIndex(0);
    EXPECT_EQ(clicked, (std::vector<int>{1, 0}));

    auto* a = Add<TRadioButton>("rbA");
    auto* b = Add<TRadioButton>("rbB");
    int clicks = 0;
    b->OnClick = [&](TObject*) { ++clicks; };
    a->SetChecked(true);
    // The two buttons share a parent, so checking one unchecks the other.
    user::Click(*b);
    EXPECT_TRUE(b->Checked());
    EXPECT_FALSE(a->Checked());
    user::Click(*b);
    EXPECT_EQ(clicks, 1) << "clicking a checked radio button changes nothing";
}

} // namespace
} // namespace vcl::test
