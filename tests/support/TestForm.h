#pragma once

#include "platform/controls/Edit.h"
#include "platform/controls/Forms.h"
#include "platform/controls/Label.h"
#include "platform/controls/RadioButton.h"
#include "platform/controls/RadioGroup.h"

#include <string_view>

// A form laid out like the calculator's window, built in code for the tests of the
// controls and of the watch component: an empty label and a captioned one, four edits
// holding "0", and a radio group of three items with the first checked; like the
// group's own items, they have no names.
struct TTestForm {
    // Fills form, which owns every control.
    explicit TTestForm(TForm* form);

    TRadioButton* Item(int index) const { return RadioGroup1->Buttons(index); }

    TForm* Form1;
    TLabel* Label1;
    TLabel* Label4;
    TEdit* Edit1;
    TEdit* Edit2;
    TEdit* Edit3;
    TEdit* Edit4;
    TRadioGroup* RadioGroup1;
};

// An edit as the form's edits are: 121 by 21 pixels at the left edge of the fields,
// holding "0".
TEdit* NewEdit(TComponent* owner, TWinControl* parent, std::string_view name, int top);
