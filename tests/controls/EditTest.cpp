/*
 * Checks the text, the selection and the change notices of the edit control, with a few checks of
 * labels and of published properties. Input goes through the fixture's simulated keys to the
 * focused control, Edit1 at the start, whose text "0" is then selected. The form's log, read with
 * Notices(), shows which changes were announced, and setup empties it so that each test sees only
 * its own. Selection offsets count bytes of the UTF-8 text, which the tests with non-ASCII texts
 * verify by typing over the selection.
 */
#include "ShownFormFixture.h"

#include "platform/classes/TypInfo.h"
#include "tests/support/WindowProcSpy.h"

using TNotices = std::vector<std::string>;

class EditTest : public ShownFormFixture {
protected:
    void SetUp() override
    {
        ShownFormFixture::SetUp();
        TakeNotices();
    }

public:
    // Public because the class that TEST_F derives could not form &EditTest::OnChange from a
    // protected member.
    void OnChange(TObject* sender) { Notices_.push_back("onchange " + static_cast<TComponent*>(sender)->Name()); }
    // Separate from the fixture's log: it takes both the form's notice and the OnChange event, so
    // that their order can be compared.
    std::vector<std::string> Notices_;
};

TEST_F(EditTest, TypingInTheFocusedEditAnnouncesEveryChange)
{
    // The first key replaces the selected "0", so the text goes "4", "42" and, after the
    // backspace, "4" again: three changes and three notices.
    Type("42");
    Key(VK_BACK);
    EXPECT_EQ(Notices(), (TNotices{"changed Edit1", "changed Edit1", "changed Edit1"}));
    EXPECT_EQ(Edit1->Text(), "4");
    EXPECT_EQ(Edit1->SelLength(), 0);
}

TEST_F(EditTest, ArrowKeysMoveTheCaret)
{
    Edit1->SetText("123");
    Edit1->SetSelStart(3);
    Key(VK_LEFT);
    EXPECT_EQ(Edit1->SelStart(), 2);
    EXPECT_TRUE(Edit1->Focused());
}

TEST_F(EditTest, CtrlASelectsTheWholeTextAndChangesNothing)
{
    Edit1->SetText("12,5");
    Edit1->SetSelStart(2);
    // Setting the text was itself announced; that notice must not be mistaken for one caused by
    // Ctrl+A.
    TakeNotices();
    Key('A', KEY_CTRL);
    EXPECT_EQ(Edit1->SelStart(), 0);
    EXPECT_EQ(Edit1->SelLength(), 4);
    EXPECT_EQ(Edit1->Text(), "12,5");
    EXPECT_EQ(Notices(), TNotices{});
    Type("7");
    EXPECT_EQ(Edit1->Text(), "7");
}

TEST_F(EditTest, ATextSetFromCodeIsAnnouncedOnceAndAnEqualTextNotAtAll)
{
    Edit2->SetOnChange(Method<&EditTest::OnChange>(this));
    {
        // The spy logs after the form has handled the message. An OnChange fired during that
        // handling would therefore come first in the list, and the expected order rules this out.
        const TWindowProcSpy order(Form1, [this](TMessage& message, const TWndMethod& next) {
            next(message);
            if (message.Msg == CM_CHANGED)
                Notices_.push_back("changed " + reinterpret_cast<TComponent*>(message.LParam)->Name());
        });
        Edit2->SetText("8");
        Edit2->SetText("8");
    }
    EXPECT_EQ(Notices_, (TNotices{"changed Edit2", "onchange Edit2"}));
    EXPECT_EQ(Notices(), TNotices{"changed Edit2"});
}

TEST_F(EditTest, AnEditWithoutASystemWindowAnnouncesATextAtOnce)
{
    // Has neither owner nor parent, so it gets no system window and the test deletes it itself.
    auto* edit = new TEdit(nullptr);
    edit->SetName("Loose");
    std::vector<std::string> log;
    {
        // The inner block removes the spy from the edit before the edit is deleted.
        const TWindowProcSpy recorder(edit, [&](TMessage& message, const TWndMethod& next) {
            next(message);
            if (message.Msg == CM_CHANGED)
                log.push_back("changed");
        });
        edit->SetText("1");
    }
    EXPECT_FALSE(edit->HandleAllocated());
    EXPECT_EQ(log, TNotices{"changed"});
    delete edit;
}

TEST_F(EditTest, CreatingTheSystemWindowAnnouncesNothing)
{
    auto* edit = new TEdit(Form1);
    edit->SetName("Late");
    edit->SetText("12");
    TakeNotices();
    // Getting a parent creates the system window, which takes over the stored "12" without a
    // notice. The later "13" shows that real changes are announced from then on.
    edit->SetParent(Form1);
    ASSERT_TRUE(edit->HandleAllocated());
    EXPECT_EQ(WindowSystem().GetWindowText(edit->Handle()), "12");
    EXPECT_EQ(Notices(), TNotices{});
    edit->SetText("13");
    EXPECT_EQ(Notices(), TNotices{"changed Late"});
}

// The system edit holds the whole of a text set by the program, however long, before and
// after it has a system window.
TEST_F(EditTest, ALongTextIsKeptWhole)
{
    // Longer than the 32767 characters that a Windows edit control accepts from the user by
    // default.
    const std::string text(40000, '7');
    Edit2->SetText(text);
    EXPECT_EQ(Edit2->Text(), text);
    EXPECT_EQ(WindowSystem().GetWindowText(Edit2->Handle()), text);
    auto* edit = new TEdit(Form1);
    // The different last character reveals a text that lost its end. This edit receives the text
    // before it has a window, Edit2 after.
    edit->SetText(text + "8");
    edit->SetParent(Form1);
    ASSERT_TRUE(edit->HandleAllocated());
    EXPECT_EQ(edit->Text(), text + "8");
    EXPECT_EQ(WindowSystem().GetWindowText(edit->Handle()), text + "8");
}

TEST_F(EditTest, WithoutAutoSelectEnteringByTabSelectsNothing)
{
    Edit2->SetAutoSelect(false);
    Edit2->SetText("55");
    Key(VK_TAB);
    EXPECT_TRUE(Edit2->Focused());
    EXPECT_EQ(Edit2->SelLength(), 0);
    Key(VK_TAB);
    // Edit3 still selects on entry, so its one character is selected: the setting concerns Edit2
    // alone.
    EXPECT_EQ(Edit3->SelLength(), 1);
}

TEST_F(EditTest, AReadOnlyEditKeepsItsText)
{
    Edit1->SetReadOnly(true);
    Type("9");
    EXPECT_EQ(Edit1->Text(), "0");
    EXPECT_EQ(Notices(), TNotices{});
    Edit1->SetReadOnly(false);
    // The refused key left the "0" selected, so the same key now replaces it instead of being
    // added to it.
    Type("9");
    EXPECT_EQ(Edit1->Text(), "9");
}

TEST_F(EditTest, SelectionIsReadAndSetThroughTheSystemEdit)
{
    Edit4->SetText("12345");
    Edit4->SetSelStart(1);
    // The length counts from the start set just before: 1 and 3 select "234". Edit4 does not have
    // the focus, and the selection works all the same.
    Edit4->SetSelLength(3);
    EXPECT_EQ(Edit4->SelStart(), 1);
    EXPECT_EQ(Edit4->SelLength(), 3);
    Edit4->SelectAll();
    EXPECT_EQ(Edit4->SelStart(), 0);
    EXPECT_EQ(Edit4->SelLength(), 5);
}

TEST_F(EditTest, OnlyTheEditPublishesText)
{
    EXPECT_TRUE(IsPublishedProp(*Edit1, "Text"));
    EXPECT_EQ(GetStrProp(*Edit1, "Text"), "0");
    EXPECT_FALSE(IsPublishedProp(*RadioGroup1, "Text"));
    EXPECT_FALSE(IsPublishedProp(*Label4, "Text"));
    EXPECT_FALSE(IsPublishedProp(*Form1, "Text"));
}

TEST_F(EditTest, LabelsSizeThemselvesToTheirCaptionAndAnEmptyOneToABlank)
{
    // Both texts are measured on the labels' own presentations, so the expected sizes follow the
    // font in use rather than fixed numbers.
    const TSize blank = WindowSystem().TextExtent(Label1->Presentation(), " ");
    const TSize caption = WindowSystem().TextExtent(Label4->Presentation(), "Resultado :");
    EXPECT_EQ(Label1->Width(), blank.cx);
    EXPECT_EQ(Label1->Height(), blank.cy);
    EXPECT_EQ(Label4->Width(), caption.cx);
    EXPECT_GT(Label4->Width(), Label1->Width());
    EXPECT_EQ(Label4->Left(), 16);
    EXPECT_EQ(WindowSystem().GetWindowText(Label4->Presentation()), "Resultado :");
}

// Positions are byte offsets into the UTF-8 Text, whatever the system edit counts in.
struct TSelectionCase {
    const char* Text;
    int SelStart;
    int SelLength;
    // The whole text once an X has replaced the selection, or been inserted where nothing is
    // selected.
    const char* AfterTypingX;
};

void PrintTo(const TSelectionCase& sample, std::ostream* out)
{
    *out << '"' << sample.Text << "\" " << sample.SelStart << "+" << sample.SelLength;
}

class EditSelectionTest : public EditTest, public testing::WithParamInterface<TSelectionCase> {};

TEST_P(EditSelectionTest, SelectsWhatTheOffsetsNameInTheText)
{
    const TSelectionCase& sample = GetParam();
    Edit1->SetText(sample.Text);
    Edit1->SetSelStart(sample.SelStart);
    Edit1->SetSelLength(sample.SelLength);
    EXPECT_EQ(Edit1->SelStart(), sample.SelStart);
    EXPECT_EQ(Edit1->SelLength(), sample.SelLength);
    // What the user types replaces what is selected.
    Type("X");
    EXPECT_EQ(Edit1->Text(), sample.AfterTypingX);
}

// In the first text the accented letter takes bytes 7 and 8, so offset 9 lies behind it and 7+2
// selects just that letter. A fullwidth digit takes three bytes, so 3+3 is the second one. The
// emoji takes four bytes but two UTF-16 units, so 1+4 selects it whole. The literal is split
// before "b" because b is a hexadecimal digit and would otherwise be read as part of the escape.
INSTANTIATE_TEST_SUITE_P(NonAsciiTexts, EditSelectionTest,
    testing::Values(TSelectionCase{"Operaci\xC3\xB3n ", 9, 0, "Operaci\xC3\xB3Xn "},
                    TSelectionCase{"Operaci\xC3\xB3n ", 7, 2, "OperaciXn "},
                    TSelectionCase{"\xEF\xBC\x91\xEF\xBC\x92\xEF\xBC\x93", 3, 3, "\xEF\xBC\x91X\xEF\xBC\x93"},
                    TSelectionCase{"a\xF0\x9F\x98\x80" "b", 1, 4, "aXb"},
                    TSelectionCase{"a\xF0\x9F\x98\x80" "b", 5, 0, "a\xF0\x9F\x98\x80" "Xb"}));

TEST_F(EditTest, AnOffsetInsideACharacterStandsForTheCharactersStart)
{
    Edit1->SetText("\xEF\xBC\x91\xEF\xBC\x92\xEF\xBC\x93");
    // The second digit occupies bytes 3 to 5, so offset 4 falls inside it and is read back as 3.
    Edit1->SetSelStart(4);
    EXPECT_EQ(Edit1->SelStart(), 3);
    Type("X");
    EXPECT_EQ(Edit1->Text(), "\xEF\xBC\x91X\xEF\xBC\x92\xEF\xBC\x93");
}

// A fullwidth digit: one UTF-16 unit, three bytes. (How the arrows cross a character
// outside the basic plane is the system's own: Windows' edit steps over half of it.)
TEST_F(EditTest, ASelectionMadeByTheUserIsReadInBytesOfTheText)
{
    Edit1->SetText("a\xEF\xBC\x91" "b");
    Edit1->SetSelStart(0);
    Key(VK_RIGHT, KEY_SHIFT);
    Key(VK_RIGHT, KEY_SHIFT);
    EXPECT_EQ(Edit1->SelStart(), 0);
    // One byte for the "a" and three for the digit make 4, although only two characters were
    // crossed.
    EXPECT_EQ(Edit1->SelLength(), 4);
    Edit1->SetSelStart(5);
    Key(VK_LEFT);
    Key(VK_LEFT);
    // From the end at 5, the first step crosses "b" to 4 and the second crosses the digit to 1.
    EXPECT_EQ(Edit1->SelStart(), 1);
    EXPECT_EQ(Edit1->SelLength(), 0);
}

TEST_F(EditTest, SelectAllCoversTheWholeOfANonAsciiText)
{
    for (const char* text : {"Operaci\xC3\xB3n ", "\xEF\xBC\x91\xEF\xBC\x92\xEF\xBC\x93", "\xF0\x9F\x98\x80\xF0\x9F\x98\x81"}) {
        Edit1->SetText(text);
        // Starts from a caret away from the beginning; in the last two texts offset 1 even lies
        // inside a character.
        Edit1->SetSelStart(1);
        Edit1->SelectAll();
        EXPECT_EQ(Edit1->SelStart(), 0) << text;
        EXPECT_EQ(Edit1->SelLength(), static_cast<int>(Edit1->Text().size())) << text;
        Type("X");
        EXPECT_EQ(Edit1->Text(), "X") << text;
    }
}
