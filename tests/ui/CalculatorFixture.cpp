/*
 * Creates the run-time and the main form for each test and puts two recorders in the path of its
 * messages. Record stands in front of the form's window procedure and CatchEvent in front of its
 * event handler. Both write to one log, which therefore keeps the true order, and both pass the
 * call on.
 */
#include "CalculatorFixture.h"

#include "tests/support/SystemFocus.h"

#include <algorithm>

void CalculatorFixture::SetUp()
{
    FRunTime = std::make_unique<TRunTime>();
    Application->CreateForm(Form1);
    ASSERT_NE(Form1, nullptr);
    // CatchEvent calls this handler by name, so it must be the one being replaced.
    ASSERT_EQ(Form1->Tallywatch1->OnCatchEvent(), Method<&TForm1::Tallywatch1CatchEvent>(Form1));
    Form1->Tallywatch1->SetOnCatchEvent(Method<&CalculatorFixture::CatchEvent>(this));
    FSavedWindowProc = Form1->WindowProc();
    Form1->SetWindowProc(Method<&CalculatorFixture::Record>(this));
}

void CalculatorFixture::TearDown()
{
    // Form1 is null when creation failed or when a test has already called TearDown itself. Record
    // is taken out before the run-time goes, so messages of the teardown do not reach it.
    if (Form1 != nullptr && Form1->WindowProc() == Method<&CalculatorFixture::Record>(this))
        Form1->SetWindowProc(FSavedWindowProc);
    FRunTime.reset();
    Form1 = nullptr;
}

void CalculatorFixture::Start()
{
    Form1->Show();
    WaitIdle();
}

std::vector<std::string> CalculatorFixture::Take()
{
    return std::exchange(FLog, {});
}

int CalculatorFixture::Events() const
{
    return static_cast<int>(std::count(FLog.begin(), FLog.end(), "event"));
}

void CalculatorFixture::Record(TMessage& message)
{
    // Logged before forwarding, so a notice stands ahead of the event it causes.
    if (message.Msg == CM_FOCUSCHANGED)
        FLog.push_back("focus " + NameOf(message.LParam));
    else if (message.Msg == CM_CHANGED)
        FLog.push_back("changed " + NameOf(message.LParam));
    FSavedWindowProc(message);
}

void CalculatorFixture::CatchEvent(TObject* sender, TMessage msg)
{
    FLog.push_back("event");
    Form1->Tallywatch1CatchEvent(sender, msg);
}

std::string CalculatorFixture::NameOf(LPARAM control) const
{
    auto* component = reinterpret_cast<TControl*>(control);
    if (component->Name().empty())
        return "item " + component->Caption();
    return component->Name();
}

void CalculatorFixture::Click(TWinControl* control)
{
    MouseClick(control->Handle(), 5, 5);
}

void CalculatorFixture::ClickItem(int index)
{
    MouseClick(Item(index)->Handle(), 8, Item(index)->Height() / 2);
}

void CalculatorFixture::Fill(const char* edit1, const char* edit2, const char* edit3)
{
    TEdit* edits[] = {Form1->Edit1, Form1->Edit2, Form1->Edit3};
    const char* texts[] = {edit1, edit2, edit3};
    for (int i = 0; i < 3; ++i) {
        Click(edits[i]);
        EXPECT_EQ(Form1->ActiveControl(), edits[i]) << "a click gives " << edits[i]->Name() << " the focus";
        Key('A', KEY_CTRL);
        // Typing an empty text would leave the selected old one in place, so it is deleted first.
        Key(VK_DELETE);
        Type(texts[i]);
    }
}

std::string CalculatorFixture::FocusName() const
{
    const TWinControl* control = SystemFocus(*Form1);
    if (control == nullptr)
        return "";
    return control->Name().empty() ? "item " + control->Caption() : control->Name();
}
