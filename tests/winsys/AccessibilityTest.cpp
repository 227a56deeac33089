#include "tests/controls/ShownFormFixture.h"

#include "platform/winsys/qt/QtWindowSystem.h"

#include <QAccessible>
#include <QAccessibleActionInterface>

using TNames = std::vector<std::string>;

// What a screen reader is told about the window, read through Qt's accessibility
// interfaces, which its AT-SPI bridge hands on.
class AccessibilityTest : public ShownFormFixture {
protected:
    void SetUp() override
    {
        ShownFormFixture::SetUp();
        TakeNotices();
    }

    static QAccessibleInterface* Interface(HWND window) { return QAccessible::queryAccessibleInterface(WidgetOf(window)); }
    static QAccessibleInterface* Interface(TWinControl* control) { return Interface(control->Handle()); }
    static QAccessibleInterface* Interface(TLabel* label) { return Interface(label->Presentation()); }
    static std::string Name(TWinControl* control) { return Interface(control)->text(QAccessible::Name).toStdString(); }
    // The names of the objects related to object by relation.
    static TNames Related(QAccessibleInterface* object, QAccessible::Relation relation)
    {
        TNames names;
        for (const auto& [other, kind] : object->relations(relation))
            names.push_back(other->text(QAccessible::Name).toStdString());
        return names;
    }
    static void Act(TWinControl* control, const QString& action) { Interface(control)->actionInterface()->doAction(action); }
};

TEST_F(AccessibilityTest, EveryFieldHasADistinctNameAndTheResultFieldIsLabelled)
{
    EXPECT_EQ((TNames{Name(Edit1), Name(Edit2), Name(Edit3), Name(Edit4)}), (TNames{"Edit1", "Edit2", "Edit3", "Resultado :"}));
    EXPECT_EQ(Related(Interface(Edit4), QAccessible::Label), TNames{"Resultado :"});
    EXPECT_EQ(Related(Interface(Label4), QAccessible::Labelled), TNames{"Resultado :"});
    EXPECT_EQ(Related(Interface(Label1), QAccessible::Labelled), TNames{});
    for (TEdit* edit : {Edit1, Edit2, Edit3})
        EXPECT_EQ(Related(Interface(edit), QAccessible::Label), TNames{}) << edit->Name();
}

TEST_F(AccessibilityTest, ALabelsNameMovesWithWhatItNamesAndAFieldItLeavesGetsItsOwnBack)
{
    Label1->SetCaption("Primero");
    EXPECT_EQ(Name(Edit1), "Primero");
    Label1->SetTop(36);
    EXPECT_EQ((TNames{Name(Edit1), Name(Edit2)}), (TNames{"Edit1", "Primero"}));
    Label1->SetLeft(100);
    EXPECT_EQ((TNames{Name(Edit2), Name(RadioGroup1)}), (TNames{"Edit2", "Primero"}));
    Label1->SetFocusControl(Edit3);
    EXPECT_EQ((TNames{Name(Edit3), Name(RadioGroup1)}), (TNames{"Primero", "Operaci\xC3\xB3n "}));
    EXPECT_EQ(Related(Interface(Edit3), QAccessible::Label), TNames{"Primero"});
    Label1->SetCaption("");
    EXPECT_EQ(Name(Edit3), "Edit3");
    EXPECT_EQ(Related(Interface(Edit3), QAccessible::Label), TNames{});
}

TEST_F(AccessibilityTest, AFieldMadeLaterIsNamedByTheLabelBesideItOrByItsName)
{
    auto* label = new TLabel(Form1);
    label->SetBounds(16, 140, 40, 13);
    label->SetCaption("Later");
    label->SetParent(Form1);
    TEdit* edit = NewEdit(Form1, Form1, "Edit5", 136);
    EXPECT_EQ(Name(edit), "Later");
    label->SetCaption("");
    EXPECT_EQ(Name(edit), "Edit5");
    edit->SetName("Renamed");
    EXPECT_EQ(Name(edit), "Renamed");
}

TEST_F(AccessibilityTest, TheWindowIsAFrameTheGroupAGroupingAndTheItemsFocusableRadioButtons)
{
    EXPECT_EQ(Interface(Form1)->role(), QAccessible::Window);
    EXPECT_EQ(Name(Form1), "Form1");
    EXPECT_EQ(Interface(RadioGroup1)->role(), QAccessible::Grouping);
    EXPECT_EQ(Name(RadioGroup1), "Operaci\xC3\xB3n ");
    for (int i = 0; i < 3; ++i) {
        QAccessibleInterface* item = Interface(Item(i));
        EXPECT_EQ(item->role(), QAccessible::RadioButton);
        EXPECT_EQ(Name(Item(i)), RadioGroup1->Items()->Strings(i));
        EXPECT_TRUE(item->state().checkable);
        EXPECT_TRUE(item->state().focusable);
        EXPECT_EQ(item->state().checked, i == 0);
        EXPECT_EQ(item->actionInterface()->actionNames(),
                  (QStringList{QAccessibleActionInterface::pressAction(), QAccessibleActionInterface::toggleAction(),
                               QAccessibleActionInterface::setFocusAction()}));
    }
}

// A plain window control is a container a screen reader passes through, not a group
// titled by its caption; a plain graphic control gives the reader nothing to read.
TEST_F(AccessibilityTest, APlainContainerIsNoGroupAndAPlainGraphicControlIsNotThere)
{
    const int children = Interface(Form1)->childCount();
    auto* panel = new TWinControl(Form1);
    panel->SetCaption("Panel");
    panel->SetBounds(8, 120, 200, 100);
    panel->SetParent(Form1);
    EXPECT_NE(Interface(panel)->role(), QAccessible::Grouping);
    auto* edit = NewEdit(Form1, panel, "Edit5", 8);
    EXPECT_EQ(Interface(edit)->parent()->object(), Interface(panel)->object());
    EXPECT_EQ(Interface(Form1)->childCount(), children + 1);

    auto* plain = new TGraphicControl(Form1);
    plain->SetCaption("Plain");
    plain->SetParent(Form1);
    EXPECT_EQ(Interface(Form1)->childCount(), children + 1);
}

// Qt's own Toggle checked the item behind the framework's back: two items checked, no
// notices, no OnClick. An assistive press or toggle is the user's click: the press takes
// the focus, the release selects the item, clears the others, announces both changes
// and runs OnClick.
TEST_F(AccessibilityTest, PressingOrTogglingAnItemIsAClick)
{
    for (const QString& action : {QAccessibleActionInterface::toggleAction(), QAccessibleActionInterface::pressAction()}) {
        SCOPED_TRACE(action.toStdString());
        RadioGroup1->SetItemIndex(0);
        Click(Edit2);
        TakeNotices();
        Act(Item(1), action);
        EXPECT_EQ(TakeNotices(), (TNames{"focus ItemAVG", "changed ItemAVG", "changed RadioGroup1", "click 1", "focus Edit1"}));
        EXPECT_EQ(RadioGroup1->ItemIndex(), 1);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(Item(i)->Checked(), i == 1) << i;
            EXPECT_EQ(Interface(Item(i))->state().checked, i == 1) << i;
        }
        EXPECT_TRUE(Edit1->Focused());
        Act(Item(1), action);
        EXPECT_EQ(TakeNotices(), TNames{"focus ItemAVG"}) << "on the selected item only the focus moves";
    }
}

TEST_F(AccessibilityTest, ADisabledItemIgnoresAssistiveActions)
{
    Item(2)->SetEnabled(false);
    Act(Item(2), QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(TakeNotices(), TNames{});
    EXPECT_EQ(RadioGroup1->ItemIndex(), 0);
    EXPECT_FALSE(Interface(Item(2))->state().focusable);
}

// A focus that is not a press selects the unselected item it reaches, as the keyboard's.
TEST_F(AccessibilityTest, SetFocusOnAnItemSelectsItAsTheKeyboardDoes)
{
    Act(Item(2), QAccessibleActionInterface::setFocusAction());
    EXPECT_EQ(TakeNotices(), (TNames{"focus ItemMUL", "changed ItemMUL", "changed RadioGroup1", "click 2", "focus Edit1"}));
    EXPECT_EQ(RadioGroup1->ItemIndex(), 2);
}

// What a screen reader speaks of a field it enters is read through the text interface:
// the selection if there is one, else the line at the caret split into runs of text
// attributes. An empty run at every offset, as Qt's own interface gives, left a text that
// is not selected unspoken.
TEST_F(AccessibilityTest, AFieldsTextIsOneRunOfAttributesWhateverItsSelection)
{
    Click(Edit4);
    Edit4->SetText("24,5");
    QAccessibleInterface* field = Interface(Edit4);
    QAccessibleTextInterface* text = field->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(field->role(), QAccessible::EditableText);
    EXPECT_EQ(field->text(QAccessible::Value), "24,5");
    EXPECT_EQ(text->characterCount(), 4);
    EXPECT_EQ(text->text(0, 4), "24,5");
    EXPECT_EQ(text->selectionCount(), 0);
    for (int offset : {0, 2, 4}) {
        int start = -2;
        int end = -2;
        text->attributes(offset, &start, &end);
        EXPECT_EQ(std::pair(start, end), std::pair(0, 4)) << offset;
    }
    int start = 0;
    int end = 0;
    text->attributes(5, &start, &end);
    EXPECT_EQ(std::pair(start, end), std::pair(-1, -1)) << "past the end";

    Edit4->SetSelStart(1);
    Edit4->SetSelLength(2);
    EXPECT_EQ(text->selectionCount(), 1);
    text->selection(0, &start, &end);
    EXPECT_EQ(std::pair(start, end), std::pair(1, 3));
    text->setSelection(0, 0, 4);
    EXPECT_EQ(Edit4->SelLength(), 4);
    text->removeSelection(0);
    EXPECT_EQ(Edit4->SelLength(), 0);
    EXPECT_TRUE(field->state().editable);
    EXPECT_TRUE(field->state().focusable);
    EXPECT_FALSE(text->characterRect(0).isEmpty());
    EXPECT_TRUE(text->characterRect(4).isEmpty());
}

// A change made through the screen reader is the user's edit: the field's change notice
// goes out.
TEST_F(AccessibilityTest, EditingThroughTheTextInterfaceNotifiesTheChange)
{
    Edit2->SetText("012");
    TakeNotices();
    QAccessibleEditableTextInterface* editable = Interface(Edit2)->editableTextInterface();
    ASSERT_NE(editable, nullptr);
    editable->insertText(3, "3");
    EXPECT_EQ(Edit2->Text(), "0123");
    editable->deleteText(0, 1);
    EXPECT_EQ(Edit2->Text(), "123");
    editable->replaceText(1, 3, "5");
    EXPECT_EQ(Edit2->Text(), "15");
    EXPECT_EQ(TakeNotices(), (TNames{"changed Edit2", "changed Edit2", "changed Edit2"}));
}
