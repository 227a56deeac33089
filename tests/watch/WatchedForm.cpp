#include "tests/watch/WatchedForm.h"

#include "platform/winsys/WinSys.h"

TEdit* NewEdit(TComponent* owner, TWinControl* parent, std::string_view name, int top)
{
    auto* edit = new TEdit(owner);
    edit->SetName(name);
    edit->SetBounds(72, top, 121, 21);
    edit->SetParent(parent);
    edit->SetText("0");
    return edit;
}

void Watch(TTallywatch& watch, std::initializer_list<TWinControl*> controls)
{
    for (TWinControl* control : controls)
        watch.Controls()->Add()->SetControl(control);
}

TWatchedForm::TWatchedForm()
    : Form(new TForm(nullptr))
{
    Form->SetName("Form1");
    Form->SetBounds(192, 107, 400, 200);
    Label4 = new TLabel(Form);
    Label4->SetName("Label4");
    Label4->SetParent(Form);
    Label4->SetCaption("Resultado :");
    Edit1 = NewEdit(Form, Form, "Edit1", 8);
    Edit2 = NewEdit(Form, Form, "Edit2", 32);
    Edit3 = NewEdit(Form, Form, "Edit3", 56);
    Edit4 = NewEdit(Form, Form, "Edit4", 80);
    RadioGroup1 = new TRadioGroup(Form);
    RadioGroup1->SetName("RadioGroup1");
    RadioGroup1->SetBounds(216, 8, 89, 97);
    RadioGroup1->SetParent(Form);
    for (std::string_view item : {"SUM", "AVG", "MUL"})
        RadioGroup1->Items()->Add(item);
    RadioGroup1->SetItemIndex(0);
    Tallywatch1 = new TTallywatch(Form);
    Tallywatch1->SetName("Tallywatch1");
    Watch(*Tallywatch1, {Edit1, Edit2, Edit3});
}

TWatchedForm::~TWatchedForm()
{
    delete Form;
}

void TWatchedForm::ShowAndActivate()
{
    Form->Show();
    WindowSystem().SetActiveWindow(Form->Handle());
}
