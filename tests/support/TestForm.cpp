/*
 * Builds the test window in code: the constructor names and places the form, then creates labels,
 * edits and a radio group through two helpers, each control owned by the form and parented to it.
 */
#include "tests/support/TestForm.h"

namespace {

template <class T>
T* Make(TForm* form, std::string_view name, int left, int top, int width, int height)
{
    auto* control = new T(form);
    control->SetName(name);
    control->SetBounds(left, top, width, height);
    // The parent comes after the bounds, so the control joins the form at its final place.
    control->SetParent(form);
    return control;
}

}

TEdit* NewEdit(TComponent* owner, TWinControl* parent, std::string_view name, int top)
{
    auto* edit = new TEdit(owner);
    edit->SetName(name);
    edit->SetBounds(72, top, 121, 21);
    edit->SetParent(parent);
    edit->SetText("0");
    return edit;
}

TTestForm::TTestForm(TForm* form)
    : Form1(form)
{
    Form1->SetName("Form1");
    Form1->SetBounds(192, 107, 783, 540);
    Label1 = Make<TLabel>(Form1, "Label1", 32, 12, 3, 13);
    Label4 = Make<TLabel>(Form1, "Label4", 16, 84, 54, 13);
    Label4->SetCaption("Resultado :");
    Edit1 = NewEdit(Form1, Form1, "Edit1", 8);
    Edit2 = NewEdit(Form1, Form1, "Edit2", 32);
    Edit3 = NewEdit(Form1, Form1, "Edit3", 56);
    Edit4 = NewEdit(Form1, Form1, "Edit4", 80);
    RadioGroup1 = Make<TRadioGroup>(Form1, "RadioGroup1", 216, 8, 89, 97);
    RadioGroup1->SetCaption("Operaci\xC3\xB3n ");
    for (std::string_view item : {"SUM", "AVG", "MUL"})
        RadioGroup1->Items()->Add(item);
    // Set after the items are added, as index 0 means the first of them, "SUM".
    RadioGroup1->SetItemIndex(0);
}
