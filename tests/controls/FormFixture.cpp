/*
 * Builds a form with labels, edits and a three-item radio group, shows it, and logs events so that
 * tests can compare their order. SetUp puts Record in front of the form's window procedure, and
 * Record hands each message on through SavedWindowProc. Record, the tracers and the radio group's
 * click handler append to the same FNotices, so the log keeps their relative order. Input is sent
 * through QTest to the Qt widgets. TearDown takes the procedures out before it deletes the
 * application.
 */
#include "FormFixture.h"

namespace {

template <class T>
T* Make(TForm* form, const char* name, int left, int top, int width, int height)
{
    auto* control = new T(form);
    control->SetName(name);
    control->SetBounds(left, top, width, height);
    control->SetParent(form);
    return control;
}

}

void FormFixture::SetUp()
{
    Application = new TApplication(nullptr);
    Application->CreateForm(Form1);
    Form1->SetName("Form1");
    Form1->SetBounds(192, 107, 783, 540);
    Label1 = Make<TLabel>(Form1, "Label1", 32, 12, 3, 13);
    Label4 = Make<TLabel>(Form1, "Label4", 16, 84, 54, 13);
    Label4->SetCaption("Resultado :");
    Edit1 = Make<TEdit>(Form1, "Edit1", 72, 8, 121, 21);
    Edit2 = Make<TEdit>(Form1, "Edit2", 72, 32, 121, 21);
    Edit3 = Make<TEdit>(Form1, "Edit3", 72, 56, 121, 21);
    Edit4 = Make<TEdit>(Form1, "Edit4", 72, 80, 121, 21);
    for (TEdit* edit : {Edit1, Edit2, Edit3, Edit4})
        edit->SetText("0");
    RadioGroup1 = Make<TRadioGroup>(Form1, "RadioGroup1", 216, 8, 89, 97);
    RadioGroup1->SetCaption("Operaci\xC3\xB3n ");
    for (const char* item : {"SUM", "AVG", "MUL"})
        RadioGroup1->Items()->Add(item);
    // The index is set before the click handler is attached below, so choosing the first item here
    // logs no "click 0".
    RadioGroup1->SetItemIndex(0);
    for (int i = 0; i < RadioGroup1->ButtonCount(); ++i)
        Item(i)->SetName(std::string("Item") + RadioGroup1->Items()->Strings(i));

    RadioGroup1->SetOnClick(Method<&FormFixture::RadioGroup1Click>(this));

    // The old procedure is saved before Record takes its place; the other way round, Record would
    // call itself without end.
    SavedWindowProc = Form1->WindowProc();
    Form1->SetWindowProc(Method<&FormFixture::Record>(this));
    Form1->Show();
}

void FormFixture::TearDown()
{
    for (auto& tracer : FTracers)
        tracer->Control->SetWindowProc(tracer->Saved);
    // The form gets its procedure back only while Record is still the one in front; a form pointer
    // set to null by the test is left alone.
    if (Form1 != nullptr && Form1->WindowProc() == Method<&FormFixture::Record>(this))
        Form1->SetWindowProc(SavedWindowProc);
    delete Application;
    Application = nullptr;
}

std::vector<std::string> FormFixture::TakeNotices()
{
    return std::exchange(FNotices, {});
}

void FormFixture::Record(TMessage& message)
{
    FMessages.push_back(message.Msg);
    // The form handles the message first, so a notice caused during that handling stands in the
    // log before this one.
    SavedWindowProc(message);
    auto* control = reinterpret_cast<TComponent*>(message.LParam);
    if (message.Msg == CM_FOCUSCHANGED)
        FNotices.push_back("focus " + control->Name());
    else if (message.Msg == CM_CHANGED)
        FNotices.push_back("changed " + control->Name());
}

void FormFixture::Trace(TWinControl* control)
{
    // Each tracer lives on the heap because the control's procedure is bound to its address, which
    // must not move when FTracers grows.
    auto tracer = std::make_unique<TTracer>(TTracer{control, control->WindowProc(), &FNotices});
    control->SetWindowProc(Method<&TTracer::Proc>(tracer.get()));
    FTracers.push_back(std::move(tracer));
}

void FormFixture::TTracer::Proc(TMessage& message)
{
    if (message.Msg == CM_ENTER)
        Log->push_back("enter " + Control->Name());
    else if (message.Msg == CM_EXIT)
        Log->push_back("exit " + Control->Name());
    Saved(message);
}

void FormFixture::RadioGroup1Click(TObject*)
{
    FNotices.push_back("click " + std::to_string(RadioGroup1->ItemIndex()));
    Edit1->SetFocus();
}

void FormFixture::Key(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    // With no focused widget the key goes to the form's own widget.
    QWidget* target = QApplication::focusWidget();
    if (target == nullptr)
        target = WidgetFor(Form1);
    QTest::keyClick(target, key, modifiers);
}

void FormFixture::Type(const char* text)
{
    QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(text));
}

void FormFixture::Click(TWinControl* control, Qt::MouseButton button)
{
    QTest::mouseClick(WidgetFor(control), button, Qt::NoModifier, QPoint(5, 5));
}

void FormFixture::Press(TWinControl* control)
{
    QTest::mousePress(WidgetFor(control), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
}

void FormFixture::Release(TWinControl* control, QPoint where)
{
    QTest::mouseRelease(WidgetFor(control), Qt::LeftButton, Qt::NoModifier, where);
}

std::string FormFixture::FocusName() const
{
    HWND focus = WindowSystem().GetFocus();
    std::vector<TWinControl*> all{Form1};
    Form1->GetTabOrderList(all);
    for (TWinControl* control : all)
        if (control->HandleAllocated() && control->Handle() == focus)
            return control->Name();
    return "";
}
