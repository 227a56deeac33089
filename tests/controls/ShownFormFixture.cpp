/*
 * Creates the application with a main form, puts a recorder in front of the form's window
 * procedure and turns test input into mouse events on control handles. The form exists from
 * construction on; SetUp names the items, attaches the handlers and only then shows the form, so
 * the notices of showing it are logged too. TearDown undoes the hooks before it deletes the
 * application.
 */
#include "ShownFormFixture.h"

#include "tests/support/SystemFocus.h"

namespace {

// Runs in the constructor's initializer list, so the application and its form exist before
// TTestForm receives the form.
TForm* NewMainForm()
{
    Application = new TApplication(nullptr);
    TForm* form = nullptr;
    Application->CreateForm(form);
    return form;
}

}

ShownFormFixture::ShownFormFixture() : TTestForm(NewMainForm()) {}

void ShownFormFixture::SetUp()
{
    for (int i = 0; i < RadioGroup1->ButtonCount(); ++i)
        Item(i)->SetName(std::string("Item") + RadioGroup1->Items()->Strings(i));

    RadioGroup1->SetOnClick(Method<&ShownFormFixture::RadioGroup1Click>(this));

    SavedWindowProc = Form1->WindowProc();
    Form1->SetWindowProc(Method<&ShownFormFixture::Record>(this));
    Form1->Show();
}

void ShownFormFixture::TearDown()
{
    for (auto& tracer : FTracers)
        tracer->Control->SetWindowProc(tracer->Saved);
    // A test may have deleted the application itself and set both pointers to null; this step is
    // then skipped, and deleting a null Application does nothing.
    if (Form1 != nullptr && Form1->WindowProc() == Method<&ShownFormFixture::Record>(this))
        Form1->SetWindowProc(SavedWindowProc);
    delete Application;
    Application = nullptr;
}

std::vector<std::string> ShownFormFixture::TakeNotices()
{
    return std::exchange(FNotices, {});
}

void ShownFormFixture::Record(TMessage& message)
{
    FMessages.push_back(message.Msg);
    SavedWindowProc(message);
    auto* control = reinterpret_cast<TComponent*>(message.LParam);
    if (message.Msg == CM_FOCUSCHANGED)
        FNotices.push_back("focus " + control->Name());
    else if (message.Msg == CM_CHANGED)
        FNotices.push_back("changed " + control->Name());
}

void ShownFormFixture::Trace(TWinControl* control)
{
    auto tracer = std::make_unique<TTracer>(TTracer{control, control->WindowProc(), &FNotices});
    control->SetWindowProc(Method<&TTracer::Proc>(tracer.get()));
    FTracers.push_back(std::move(tracer));
}

void ShownFormFixture::TTracer::Proc(TMessage& message)
{
    if (message.Msg == CM_ENTER)
        Log->push_back("enter " + Control->Name());
    else if (message.Msg == CM_EXIT)
        Log->push_back("exit " + Control->Name());
    // Passed on after logging, so "enter" stands before any notice the control's own handling
    // causes.
    Saved(message);
}

void ShownFormFixture::RadioGroup1Click(TObject*)
{
    // Logged before the focus moves, which is why "click 1" comes ahead of "focus Edit1".
    FNotices.push_back("click " + std::to_string(RadioGroup1->ItemIndex()));
    Edit1->SetFocus();
}

void ShownFormFixture::Click(TWinControl* control, TMouseButton button)
{
    MouseClick(control->Handle(), 5, 5, button);
}

void ShownFormFixture::Press(TWinControl* control)
{
    MouseDown(control->Handle(), 5, 5);
}

void ShownFormFixture::Release(TWinControl* control, int x, int y)
{
    MouseUp(control->Handle(), x, y);
}

std::string ShownFormFixture::FocusName() const
{
    const TWinControl* control = SystemFocus(*Form1);
    if (control == nullptr)
        return "";
    return control->Name();
}
