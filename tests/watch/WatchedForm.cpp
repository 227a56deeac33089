/*
 * Builds the test form whose first three edits are watched by Tallywatch1, and provides Watch to
 * append controls to a list.
 */
#include "tests/watch/WatchedForm.h"

#include "platform/winsys/WinSys.h"

void Watch(TTallywatch& watch, std::initializer_list<TWinControl*> controls)
{
    for (TWinControl* control : controls)
        watch.Controls()->Add()->SetControl(control);
}

TWatchedForm::TWatchedForm()
    : TTestForm(new TForm(nullptr))
{
    Tallywatch1 = new TTallywatch(Form1);
    Tallywatch1->SetName("Tallywatch1");
    Watch(*Tallywatch1, {Edit1, Edit2, Edit3});
}

TWatchedForm::~TWatchedForm()
{
    // Tallywatch1 belongs to the form and is destroyed with it.
    delete Form1;
}

void TWatchedForm::ShowAndActivate()
{
    Form1->Show();
    WindowSystem().SetActiveWindow(Form1->Handle());
}
