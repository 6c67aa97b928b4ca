/*
 * Checks small helpers for message boxes, name=value lists, required fields, focus and control
 * visibility, and then the check boxes of a tree. Message boxes are answered by a scripted agent
 * in place of a user, and the other tests build a form or a dataset of their own. Several cases
 * pin what happens on null, disabled or unreadable input, because callers rely on an answer there
 * instead of an exception.
 */
#include "platform/controls/Qelutils.h"
#include "platform/controls/QzTreeView.h"
#include "platform/controls/Qzutils.h"

#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/UserAgent.h"

#include <gtest/gtest.h>

using namespace controls;

TEST(Qzutils, MsgBoxGoesThroughTheUserAgent)
{
    vcl::TScriptedUserAgent agent;
    // The agent is declared before the scope, so it outlives the scope that refers to it.
    vcl::TUserAgentScope scope(agent);
    agent.ExpectExactMessage("Удалить запись?", vcl::IDNO).ExpectExactMessage("Запись 5 из 7", vcl::IDOK);
    EXPECT_EQ(Qzutils::MsgBox("Удалить запись?", 0x24), vcl::IDNO);
    EXPECT_EQ(Qzutils::MsgBoxFmt("Запись %d из %d", {rtl::Variant(5), rtl::Variant(7)}, 0x40), vcl::IDOK);
    agent.Verify();
    ASSERT_EQ(agent.Messages().size(), 2u);
    EXPECT_EQ(agent.Messages()[0].Flags, 0x24u);
    EXPECT_EQ(agent.Messages()[1].Flags, 0x40u);
    EXPECT_EQ(agent.Messages()[0].Caption, vcl::Application().Title());

    // The text is formatted before the agent is asked, so the failure leaves the message count at
    // two.
    EXPECT_THROW(Qzutils::MsgBoxFmt("%d", {rtl::Variant("x")}, 0), rtl::EConvertError);
    EXPECT_EQ(agent.Messages().size(), 2u) << "a bad format shows nothing";
}

TEST(Qzutils, StringValueListReadsAndWritesCommaText)
{
    Qzutils::TStringValueList list(R"(A=1,"IDS=3,7,12",name=Иван Петров,EMPTY=)");
    // The five fields are A=1, the quoted IDS pair, name=Иван, Петров and EMPTY=. Quoting the
    // whole pair, as below, keeps the blank inside it.
    EXPECT_EQ(list.Count(), 5) << "an unquoted blank ends a field";
    Qzutils::TStringValueList params(R"(A=1,"IDS=3,7,12","NAME=Иван Петров",EMPTY=)");
    EXPECT_EQ(params.Count(), 4);
    EXPECT_EQ(params.Value("ids"), "3,7,12");
    EXPECT_EQ(params.Value("Name"), "Иван Петров");
    EXPECT_TRUE(params.HasName("EMPTY"));
    // The default stands in only for an absent name; a name with an empty value returns the empty
    // value.
    EXPECT_EQ(params.Value("EMPTY", "x"), "");
    EXPECT_EQ(params.Value("MISSING", "x"), "x");
    EXPECT_EQ(params.ValueAsInt64("A"), 1);
    // "3,7,12" is present but is not one number, so the default is returned.
    EXPECT_EQ(params.ValueAsInt64("IDS", -1), -1);
    EXPECT_EQ(params.Names(1), "IDS");

    params.SetValue("A", "");
    EXPECT_TRUE(params.HasName("A")) << "an empty value stays a pair";
    params.SetValue("NEW", "a\"b");
    EXPECT_TRUE(params.RemoveName("name"));
    EXPECT_FALSE(params.RemoveName("name"));
    // Pairs keep their order, a changed value stays in its place, and a quote inside a value is
    // doubled so that the text can be read back.
    EXPECT_EQ(params.CommaText(), R"(A=,"IDS=3,7,12",EMPTY=,"NEW=a""b")");
    Qzutils::TStringValueList again(params.CommaText());
    EXPECT_EQ(again.Value("NEW"), "a\"b");
    EXPECT_EQ(again.Value("IDS"), "3,7,12");
}

TEST(Qzutils, RequiredFlagsAreClearedAndRestored)
{
    auto store = vcl::MakeComponent<nucpack::TNDataStore>();
    store->AddField("ID", nucpack::ftLargeint);
    store->AddField("CODE", nucpack::ftString, 10, true);
    store->AddField("CAPTION", nucpack::ftString, 10);
    auto set = vcl::MakeComponent<nucpack::TNDataSet>();
    set->SetDataStore(store.get());
    set->Open();
    set->FieldByName("CODE").SetRequired(true);
    set->FieldByName("CAPTION").SetRequired(true);

    set->Append();
    set->FieldByName("ID").SetAsLargeInt(1);
    EXPECT_ANY_THROW(set->Post()) << "required fields empty";
    {
        // The constructor clears the flags and the end of the block restores them, so Post passes
        // with CODE and CAPTION empty.
        Qzutils::TRequiredFieldsOff off(*set);
        EXPECT_FALSE(set->FieldByName("CODE").Required());
        set->Post();
    }
    EXPECT_TRUE(set->FieldByName("CODE").Required());
    EXPECT_TRUE(set->FieldByName("CAPTION").Required());
    // Only flags that were set come back; ID was never required and must not become so.
    EXPECT_FALSE(set->FieldByName("ID").Required());

    // The manual form of the same guard: the caller keeps the names and must restore them on the
    // failing path too.
    const auto info = Qzutils::ClearAndGetRequiredFieldInfo(*set);
    EXPECT_EQ(info.Fields, (std::vector<std::string>{"CODE", "CAPTION"}));
    try {
        set->Edit();
        set->FieldByName("CODE").SetAsString("x");
        throw rtl::Exception("failure on the way");
    } catch (const rtl::Exception&) {
        Qzutils::RestoreRequiredField(*set, info);
    }
    EXPECT_TRUE(set->FieldByName("CAPTION").Required());
}

TEST(Qzutils, SetFocusAlwaysAnswersInsteadOfRaising)
{
    auto form = vcl::CreateForm<vcl::TForm>();
    auto* edit = new vcl::TEdit(form.get());
    edit->SetParent(form.get());
    form->Show();
    EXPECT_TRUE(Qzutils::SetFocusAlways(edit));
    edit->SetEnabled(false);
    // A disabled control cannot take the focus. The answer is false unless the second argument
    // asks for the exception.
    EXPECT_FALSE(Qzutils::SetFocusAlways(edit));
    EXPECT_THROW(Qzutils::SetFocusAlways(edit, true), rtl::EInvalidOperation);
    EXPECT_FALSE(Qzutils::SetFocusAlways(nullptr));
}

TEST(Qelutils, SetCtrlsVisEnSetsBoth)
{
    auto form = vcl::CreateForm<vcl::TForm>();
    auto* a = new vcl::TEdit(form.get());
    auto* b = new vcl::TLabel(form.get());
    // Null entries in the list are skipped.
    Qelutils::SetCtrlsVisEn(false, {a, nullptr, b});
    EXPECT_FALSE(a->Visible());
    EXPECT_FALSE(a->Enabled());
    EXPECT_FALSE(b->Visible());
    EXPECT_FALSE(b->Enabled());
    Qelutils::SetCtrlsVisEn(true, std::vector<vcl::TControl*>{a});
    EXPECT_TRUE(a->Visible() && a->Enabled());
    EXPECT_FALSE(b->Visible());
}

TEST(QzTreeView, ChecksBranchesToADepth)
{
    auto form = vcl::CreateForm<vcl::TForm>();
    auto* tree = new TQzTreeView(form.get());
    EXPECT_TRUE(tree->CheckBoxes());
    auto& items = tree->Items();
    vcl::TTreeNode* root = items.Add(nullptr, "root");
    vcl::TTreeNode* a = items.AddChild(root, "a");
    vcl::TTreeNode* a1 = items.AddChild(a, "a1");
    vcl::TTreeNode* b = items.AddChild(root, "b");
    std::vector<std::string> reported;
    tree->OnNodeChecked = [&](vcl::TObject*, vcl::TTreeNode* n) { reported.push_back(n->Text()); };

    // Depth 1 covers root and its children; a1 lies two levels down and stays unchecked.
    tree->SetChecked(root, true, true, 1);
    EXPECT_TRUE(tree->Checked(root) && tree->Checked(a) && tree->Checked(b));
    EXPECT_FALSE(tree->Checked(a1));
    EXPECT_EQ(reported, (std::vector<std::string>{"root", "a", "b"}));

    reported.clear();
    tree->SetChecked(root, true, true); // all levels: only a1 changes
    // Nodes that already had the wanted state are not reported.
    EXPECT_EQ(reported, (std::vector<std::string>{"a1"}));
    tree->SetChecked(a, false);
    EXPECT_TRUE(tree->Checked(a1)) << "without recurse only the node";
    // The three are root, a1 and b.
    EXPECT_EQ(tree->CheckedNodes().size(), 3u);

    tree->SetCheckBranches(true);
    // With branches on, a user's click on the checked root clears everything below it as well.
    tree->UserToggleCheck(root);
    EXPECT_TRUE(tree->CheckedNodes().empty());
    b->SetEnabled(false);
    tree->UserToggleCheck(b);
    EXPECT_FALSE(tree->Checked(b));

    tree->SetSelected(a1);
    tree->DeleteNode(a);
    EXPECT_EQ(items.Count(), 2);
    // Deleting a also frees the selected a1, so the selection has to move to a surviving node. The
    // old pointer is only compared, never followed.
    EXPECT_NE(tree->SelectedNode(), nullptr);
    EXPECT_FALSE(tree->SelectedNode() == a1);
    tree->Clear();
    EXPECT_EQ(items.Count(), 0);
    EXPECT_EQ(tree->SelectedNode(), nullptr);
    tree->SetChecked(nullptr, true);
    EXPECT_FALSE(tree->Checked(nullptr));
}
