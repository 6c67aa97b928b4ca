// A window declared as its tables: fields and columns from one table with the
// types of the store, controls one line each, handlers bound to methods.
#include "WindowTestSupport.h"

#include "platform/deskpack/FormBuilder.h"
#include "platform/deskpack/StdItemsTreeReferenceForm.h"
#include "platform/deskpack/StdListForm.h"
#include "platform/vcl/CheckLst.h"
#include "platform/vcl/User.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace wintest;

// Row 2 has no KIND_ID on purpose, which makes its lookup field Null. Kind_Name and TITLE are
// absent because the data set works them out itself.
const char* const Rows = R"(<DATA RECORD_COUNT="2">
  <ROW ID="1" VERSION="1" NAME="Альфа" OPENED="2024-03-01" KIND_ID="7"/>
  <ROW ID="2" VERSION="4" NAME="Бета" OPENED="2025-01-15"/>
</DATA>)";

// A list declared with the table; the store may be bound before the table
// or only afterwards.
class TTableList : public deskpack::TStdListForm {
public:
    // The flag bindFirst decides when a wrong field name is noticed, and nameField lets a test
    // pass a name the store lacks. The default gives a table that matches the store.
    TTableList(nucpack::TNDataStore* store, nucpack::TNDataSet* kinds, bool bindFirst, const char* nameField = "NAME")
    {
        // With the store already bound, AddFields can check the names at once and throws out of
        // this constructor.
        if (bindFirst)
            cds->SetDataStore(store);
        // Each entry names the member that receives the created field. Those members are set to
        // nullptr before the constructor body runs, so AddFields fills them and nothing resets
        // them afterwards.
        deskpack::AddFields(
            *cds, Grid,
            {
                deskpack::Field(cdsID, "ID", "Ключ").Hidden(),
                deskpack::Field(cdsNAME, nameField, "Наименование").Size(80).CountFooter("Всего: ").SortedUp(),
                deskpack::Field(cdsOPENED, "OPENED", "Открыт"),
                deskpack::Lookup(cdsKind_Name, "Kind_Name", "Вид", "KIND_ID", kinds, "CAPTION").Size(40),
                deskpack::Calculated(cdsTITLE, "TITLE", "Заголовок").Hidden(),
            });
        // Bound here, the store is unknown while the table is added, so the check of the names
        // waits until Init.
        if (!bindFirst)
            cds->SetDataStore(store);
        cds->OnCalcFields = deskpack::Bind(this, &TTableList::cdsCalcFields);
    }
    void cdsCalcFields(nucpack::TNDataSet* DataSet)
    {
        // Reads NAME by its literal name, not by nameField, so it suits only a form whose table
        // really has NAME. Row 1 gives "Альфа (1)".
        cdsTITLE->SetValue(DataSet->FieldByName("NAME").AsString() + " (" + cdsID->AsString() + ")");
    }
    nucpack::TNField *cdsID = nullptr, *cdsNAME = nullptr, *cdsOPENED = nullptr, *cdsKind_Name = nullptr,
                     *cdsTITLE = nullptr;
};

// Holds a BOOK store with its answer in the fake kernel, and a KIND store behind the lookup set.
// Both stores belong to the fixture and the forms only point at them, so a form must be gone
// before they are.
class FormBuilderTest : public ::testing::Test, public TWindowTest {
protected:
    FormBuilderTest()
    {
        store->SetProviderName("BOOK");
        store->AddField("ID", nucpack::ftLargeint);
        store->AddField("VERSION", nucpack::ftLargeint);
        store->AddField("NAME", nucpack::ftString, 100);
        store->AddField("OPENED", nucpack::ftDate);
        store->AddField("KIND_ID", nucpack::ftLargeint);
        // Counts the loads, so a test can tell a refusal made before any request from one made
        // after it.
        Kernel.Answers["DATASTORE/BOOK"] = [this](const xml::Element&) {
            ++Loads;
            return std::string(Rows);
        };
        kindStore->SetProviderName("KIND");
        kindStore->AddField("ID", nucpack::ftLargeint);
        kindStore->AddField("CAPTION", nucpack::ftString, 50);
        Kernel.Answer("DATASTORE/KIND", R"(<DATA><ROW ID="7" CAPTION="Учреждение"/></DATA>)");
        kinds->SetDataStore(kindStore.get());
    }
    ~FormBuilderTest() override
    {
        // Destroys the window while the stores and the lookup set it points at still exist, even
        // if something else keeps the module alive. Tests that open no window leave module null.
        if (module)
            module->Window.reset();
    }
    // Hands the form to a new module and runs Init as the host would. The returned reference stays
    // valid only while module->Window holds the form.
    TTableList& Open(vcl::TOwnedPtr<TTableList> form)
    {
        // Taken before the move below, which leaves the parameter empty.
        TTableList& list = *form;
        module = MakeModule();
        module->Window = std::move(form);
        list.Init("BOOK", module->AsObject(), "", false);
        return list;
    }

    // Members are destroyed in reverse order, so the lookup set goes before the store it reads.
    // Keep kinds declared after kindStore.
    vcl::TOwnedPtr<nucpack::TNDataStore> store = vcl::MakeComponent<nucpack::TNDataStore>();
    vcl::TOwnedPtr<nucpack::TNDataStore> kindStore = vcl::MakeComponent<nucpack::TNDataStore>();
    vcl::TOwnedPtr<nucpack::TNDataSet> kinds = vcl::MakeComponent<nucpack::TNDataSet>();
    com::ComPtr<TFakeModule> module;
    int Loads = 0;
};

TEST_F(FormBuilderTest, TheTableGivesFieldsWithTheStoreTypesAndColumnsInItsOrder)
{
    // The fixture only binds the lookup set; it has to be open for KIND_ID 7 to find its caption
    // further down.
    kinds->Open();
    TTableList& list = Open(vcl::CreateForm<TTableList>(store.get(), kinds.get(), true));
    struct Expected {
        nucpack::TNField* Field;
        const char* Name;
        nucpack::TFieldKind Kind;
        nucpack::TNFieldType Type;
        const char* Label;
        int Size;
        bool Shown;
    };
    // The order matters: the loop compares entry i with grid column i. A Size of 0 means the table
    // gave none, and the loop then skips the size check.
    const Expected fields[] = {
        {list.cdsID, "ID", nucpack::fkData, nucpack::ftLargeint, "Ключ", 0, false},
        {list.cdsNAME, "NAME", nucpack::fkData, nucpack::ftString, "Наименование", 80, true},
        {list.cdsOPENED, "OPENED", nucpack::fkData, nucpack::ftDate, "Открыт", 0, true},
        {list.cdsKind_Name, "Kind_Name", nucpack::fkLookup, nucpack::ftString, "Вид", 40, true},
        {list.cdsTITLE, "TITLE", nucpack::fkCalculated, nucpack::ftString, "Заголовок", 0, false},
    };
    ASSERT_EQ(list.Grid->Columns().Count(), 5) << "one column per field, none made by the grid itself";
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        const Expected& e = fields[i];
        SCOPED_TRACE(e.Name);
        ASSERT_NE(e.Field, nullptr);
        // Compares addresses: the member filled by the table and the field found by name must be
        // one object, not two alike.
        EXPECT_EQ(&list.cds->FieldByName(e.Name), e.Field);
        EXPECT_EQ(e.Field->Name(), std::string("cds") + e.Name);
        EXPECT_EQ(e.Field->FieldKind(), e.Kind);
        EXPECT_EQ(e.Field->DataType(), e.Type);
        EXPECT_EQ(e.Field->DisplayLabel(), e.Label);
        if (e.Size > 0) {
            EXPECT_EQ(e.Field->Size(), e.Size);
        }
        // Hidden fields still have a column, which is just not shown, so the index runs over all
        // five.
        const grid::TGridColumn& column = list.Grid->Columns()[static_cast<int>(i)];
        EXPECT_EQ(column.FieldName(), e.Name);
        EXPECT_EQ(list.Grid->ColumnShown(column), e.Shown);
    }
    // The store declares NAME with 100 and the table with 80.
    EXPECT_EQ(list.cdsNAME->Size(), 80) << "the table's size over the store's";
    const grid::TGridColumn& name = list.Grid->ColumnByName("NAME");
    EXPECT_EQ(name.Footer().ValueType, grid::TFooterValueType::fvtCount);
    EXPECT_EQ(name.Footer().Value, "Всего: ");
    EXPECT_EQ(name.Title().SortMarker, grid::TSortMarker::smUp);
    EXPECT_EQ(list.Grid->ColumnByName("OPENED").Title().SortMarker, grid::TSortMarker::smNone);
    EXPECT_EQ(list.Grid->FooterRowCount(), 1);

    // Locate moves the cursor, and the lookup and calculated fields then follow the current row:
    // KIND_ID 7 gives the caption of the KIND row, and cdsCalcFields builds the title.
    ASSERT_TRUE(list.cds->Locate("ID", rtl::Variant(1LL)));
    EXPECT_EQ(list.cdsOPENED->DisplayText(), "01.03.2024");
    EXPECT_EQ(list.cdsKind_Name->AsString(), "Учреждение");
    EXPECT_EQ(list.cdsTITLE->AsString(), "Альфа (1)");
    // Row 2 has no KIND_ID, so the lookup has to turn Null and not keep the caption of row 1.
    ASSERT_TRUE(list.cds->Locate("ID", rtl::Variant(2LL)));
    EXPECT_TRUE(list.cdsKind_Name->IsNull());
}

// The same misspelt name is tried in both binding orders, since the check happens at a different
// moment in each.
TEST_F(FormBuilderTest, AFieldTheStoreLacksIsRefusedNamingIt)
{
    // Bound first: the table itself is refused, and nothing of it is added.
    try {
        // The error leaves the form's constructor, so no form comes out of this call and only the
        // message can be examined.
        auto form = vcl::CreateForm<TTableList>(store.get(), kinds.get(), true, "TITEL");
        FAIL() << "a field the store lacks was accepted";
    } catch (const nucpack::EDataSetError& e) {
        EXPECT_STREQ(e.what(), "В хранилище \"BOOK\" нет поля \"TITEL\"");
    }

    // Bound afterwards: Init refuses before anything is loaded.
    auto form = vcl::CreateForm<TTableList>(store.get(), kinds.get(), false, "TITEL");
    // The module takes ownership two lines below and empties form, so the raw pointer is kept for
    // the checks after the failure.
    TTableList* list = form.get();
    module = MakeModule();
    module->Window = std::move(form);
    EXPECT_THROW(list->Init("BOOK", module->AsObject(), "", false), nucpack::EDataSetError);
    // Zero loads shows that the names are compared with the store's field list and not with a
    // loaded document.
    EXPECT_EQ(Loads, 0);
    EXPECT_FALSE(list->cds->Active());
}

// A tree declared with a table whose field the store may lack.
class TTableTree : public deskpack::TStdItemsTreeReferenceForm {
public:
    // The store is bound after the table, so a bad name cannot be refused in the constructor and
    // has to be caught by Init.
    TTableTree(nucpack::TNDataStore* store, const char* nameField)
    {
        AddFields({deskpack::Field(cdsID, "ID", "Ключ"), deskpack::Field(cdsNAME, nameField, "Наименование")});
        cds->SetDataStore(store);
    }
    // Replaces the real filling with a counter, which shows whether Init got as far as building
    // the tree.
    void FillTree() override { ++Fills; }
    nucpack::TNField *cdsID = nullptr, *cdsNAME = nullptr;
    int Fills = 0;
};

TEST_F(FormBuilderTest, ATreeChecksItsTableAgainstTheStoreBeforeLoading)
{
    // One pass with a name the store has and one with a name it lacks. The good pass comes first
    // and proves that the setup loads, so the zero in the second pass means a refusal.
    for (const char* name : {"NAME", "TITEL"}) {
        SCOPED_TRACE(name);
        const bool known = std::string(name) == "NAME";
        // Both passes share the fixture's store. Closing it and zeroing the counter makes each
        // pass count only its own loads.
        store->Close();
        Loads = 0;
        auto form = vcl::CreateForm<TTableTree>(store.get(), name);
        TTableTree* tree = form.get();
        module = MakeModule();
        module->Window = std::move(form);
        if (known) {
            tree->Init("BOOK", module->AsObject(), "", false);
            EXPECT_EQ(tree->cdsNAME->DataType(), nucpack::ftString);
            EXPECT_EQ(tree->cdsID->DataType(), nucpack::ftLargeint);
            EXPECT_EQ(Loads, 1);
        } else {
            EXPECT_THROW(tree->Init("BOOK", module->AsObject(), "", false), nucpack::EDataSetError);
            EXPECT_EQ(Loads, 0);
            EXPECT_EQ(tree->Fills, 0);
        }
        // Drops the tree while the store it is bound to is untouched, before the next pass closes
        // that store and replaces the module.
        module->Window.reset();
    }
}

TEST_F(FormBuilderTest, ALookupKeyTheStoreLacksIsRefused)
{
    auto ds = vcl::MakeComponent<nucpack::TNDataSet>();
    ds->SetDataStore(store.get());
    // Both entries below write to this one pointer. NAME is valid and comes first, so a pointer
    // that is still null at the end proves the whole list is checked before any field is created.
    nucpack::TNField* f = nullptr;
    try {
        // No grid is passed, so fields can be declared for a data set alone. The lookup set is
        // null too, and the missing key is still the error reported.
        deskpack::AddFields(*ds, nullptr,
                            {
                                deskpack::Field(f, "NAME", "Наименование"),
                                deskpack::Lookup(f, "Owner_Name", "Владелец", "OWNER_ID", nullptr, "CAPTION"),
                            });
        FAIL() << "a lookup over a missing key was accepted";
    } catch (const nucpack::EDataSetError& e) {
        // The message names the key OWNER_ID, which the store must have, and not Owner_Name, which
        // exists only in the data set.
        EXPECT_STREQ(e.what(), "В хранилище \"BOOK\" нет поля \"OWNER_ID\"");
    }
    EXPECT_EQ(f, nullptr);
    EXPECT_EQ(ds->FindField("Owner_Name"), nullptr);
}

TEST_F(FormBuilderTest, ControlsAreMadeOneLineEachWithTheirCaptions)
{
    auto form = vcl::CreateForm<vcl::TForm>();
    auto* panel = new vcl::TPanel(form.get());
    panel->SetParent(form.get());
    auto* other = new vcl::TPanel(form.get());
    other->SetParent(form.get());
    vcl::TLabel* lblName = nullptr;

    // The builder gets the form as owner and the panel as the parent of what it makes, until On
    // names another.
    deskpack::TFormBuilder ui(*form, panel);
    // The caption can be plain text or, as here, a label name, a text and a pointer that receives
    // the label.
    vcl::TEdit* name = ui.Edit("edtName", {"lblName", "&Наименование:", &lblName}, 40);
    vcl::TComboBox* state = ui.Combo("cmbState", "Состояние:", {"все", "закрытые", "открытые"});
    // The braces hold, in order, the reference name, key field, result field, parameters and
    // lookup store.
    deskpack::TReferenceEdit* kind =
        ui.RefEdit("edtKind", "Вид:", {"KIND", "ID", "CAPTION", "MULTISELECT=1", kindStore.get()});
    vcl::TCheckBox* except = ui.CheckBox("chkExcept", "", "Кроме выбранных значений");
    // On changes the parent for the calls that follow as well: edtBare, made next without On, also
    // lands on this panel.
    auto* roles = ui.On(other).Add<vcl::TCheckListBox>("RoleBox", "Роли:");
    vcl::TEdit* bare = ui.Edit("edtBare");
    int fired = 0;
    vcl::TTimer* timer = ui.Timer("TimerDelay", 300, [&](vcl::TObject*) { ++fired; });

    EXPECT_EQ(name->Name(), "edtName");
    EXPECT_EQ(name->Text(), "") << "an edit starts empty, not with its name";
    EXPECT_EQ(name->MaxLength(), 40);
    EXPECT_EQ(name->Parent(), panel);
    ASSERT_NE(lblName, nullptr);
    EXPECT_EQ(lblName->Name(), "lblName");
    EXPECT_EQ(lblName->Caption(), "&Наименование:");
    EXPECT_EQ(lblName->FocusControl(), name);
    EXPECT_EQ(lblName->Parent(), panel);

    // The style allows only the listed values, and the first one is already chosen, so the combo
    // never starts without a selection.
    EXPECT_EQ(state->Style(), vcl::TComboBoxStyle::csDropDownList);
    EXPECT_EQ(state->Items().Count(), 3);
    EXPECT_EQ(state->ItemIndex(), 0);
    EXPECT_EQ(kind->RefName(), "KIND");
    EXPECT_EQ(kind->KeyFieldName(), "ID");
    EXPECT_EQ(kind->ResultFieldName(), "CAPTION");
    EXPECT_EQ(kind->RefParams(), "MULTISELECT=1");
    EXPECT_EQ(except->Hint(), "Кроме выбранных значений");
    EXPECT_TRUE(except->ShowHint());
    EXPECT_EQ(roles->Parent(), other);
    EXPECT_EQ(bare->Parent(), other);
    EXPECT_EQ(timer->Name(), "TimerDelay");
    EXPECT_FALSE(timer->Enabled());
    EXPECT_EQ(timer->Interval(), 300u);
    // The handler is called directly, so the test neither starts the timer nor waits for its 300
    // milliseconds.
    timer->OnTimer(timer);
    EXPECT_EQ(fired, 1);

    vcl::TMenuItem* all = nullptr;
    // An item may come without a name and with an empty handler. The last member of the first item
    // receives the created item, and the trailing argument is the control that gets the menu.
    vcl::TPopupMenu* menu = ui.PopupMenu(
        "pmRoles", {{"miAll", "Выделить все", [&](vcl::TObject*) { fired += 10; }, &all}, {"", "Очистить все", {}}},
        roles);
    EXPECT_EQ(menu->Name(), "pmRoles");
    EXPECT_EQ(roles->PopupMenu(), menu);
    ASSERT_EQ(menu->Items().Count(), 2);
    ASSERT_EQ(all, menu->Items().Items(0));
    EXPECT_EQ(all->Name(), "miAll");
    EXPECT_EQ(all->Caption(), "Выделить все");
    // The timer has already added 1 and this item adds 10, so 11 shows that each handler ran
    // exactly once.
    all->Click();
    EXPECT_EQ(fired, 11);

    // Each captioned control has its label on its own parent, focusing it.
    std::map<vcl::TWinControl*, std::pair<std::string, vcl::TWinControl*>> labels;
    // Labels are keyed by the control they focus. One that focuses nothing would land under the
    // null key and raise the count.
    for (vcl::TComponent* c : deskpack::OwnedComponents(*form))
        if (auto* l = dynamic_cast<vcl::TLabel*>(c))
            labels[l->FocusControl()] = {l->Caption(), l->Parent()};
    // The four are edtName, cmbState, edtKind and RoleBox. The size is checked before the lookups
    // below because operator[] on a map inserts a missing key.
    EXPECT_EQ(labels.size(), 4u) << "no label for a control without a caption";
    EXPECT_EQ(labels[state], std::make_pair(std::string("Состояние:"), static_cast<vcl::TWinControl*>(panel)));
    EXPECT_EQ(labels[kind].first, "Вид:");
    EXPECT_EQ(labels[roles], std::make_pair(std::string("Роли:"), static_cast<vcl::TWinControl*>(other)));
}

// A window whose handlers are bound to its methods.
class TBoundForm : public vcl::TForm {
public:
    // The methods cover different event signatures: a plain notification, an argument changed by
    // reference, and a text chosen by a flag. Two more throw, for the error wrapper.
    void Clicked(vcl::TObject* Sender) { Senders.push_back(Sender); }
    void KeyDown(vcl::TObject*, std::uint16_t& Key, vcl::TShiftState) { Key = 0; }
    void GetText(nucpack::TNField*, std::string& Text, bool DisplayText) { Text = DisplayText ? "показ" : "правка"; }
    void Fails(vcl::TObject*) { throw rtl::Exception("Нет прав для просмотра"); }
    void Aborts(vcl::TObject*) { throw rtl::EAbort(""); }
    std::vector<vcl::TObject*> Senders;
};

TEST_F(FormBuilderTest, BindCallsTheMethodWithTheEventsArguments)
{
    auto form = vcl::CreateForm<TBoundForm>();
    vcl::TNotifyEvent click = deskpack::Bind(form.get(), &TBoundForm::Clicked);
    // The recorded senders show that the argument is passed through unchanged, null included.
    click(form.get());
    click(nullptr);
    EXPECT_EQ(form->Senders, (std::vector<vcl::TObject*>{form.get(), nullptr}));

    vcl::TKeyEvent key = deskpack::Bind(form.get(), &TBoundForm::KeyDown);
    // Starts from a non-zero key: the method writes 0, and that would go unseen if the binding
    // copied the argument.
    std::uint16_t k = vcl::VK_DOWN;
    key(nullptr, k, 0);
    EXPECT_EQ(k, 0) << "an argument by reference reaches the method";

    nucpack::TFieldGetTextEvent text = deskpack::Bind(form.get(), &TBoundForm::GetText);
    std::string t;
    text(nullptr, t, true);
    EXPECT_EQ(t, "показ");
    text(nullptr, t, false);
    EXPECT_EQ(t, "правка");
}

TEST_F(FormBuilderTest, BindShowingErrorsShowsWhatTheMethodThrows)
{
    auto form = vcl::CreateForm<TBoundForm>();
    vcl::TNotifyEvent fails = deskpack::BindShowingErrors(form.get(), &TBoundForm::Fails);
    // The expected message is set up before the call, because the box opens inside the handler and
    // needs its answer there.
    User.ExpectExactMessage("Нет прав для просмотра", vcl::IDOK);
    EXPECT_NO_THROW(fails(nullptr));
    User.Verify();
    ASSERT_EQ(User.Messages().size(), 1u);
    EXPECT_EQ(User.Messages()[0].Flags, 0x10u);

    // EAbort is the VCL's silent exception. The wrapper swallows it, so the message count stays at
    // the one left by the failure above.
    vcl::TNotifyEvent aborts = deskpack::BindShowingErrors(form.get(), &TBoundForm::Aborts);
    EXPECT_NO_THROW(aborts(nullptr));
    EXPECT_EQ(User.Messages().size(), 1u) << "an abort is silent";

    // A method that does not throw gets its sender just as with plain Bind, so the wrapper changes
    // only the error path.
    vcl::TNotifyEvent click = deskpack::BindShowingErrors(form.get(), &TBoundForm::Clicked);
    click(form.get());
    EXPECT_EQ(form->Senders, (std::vector<vcl::TObject*>{form.get()}));
}

} // namespace
