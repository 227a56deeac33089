#include "ui/Unit1.h"

#include "numtext/NumText.h"
#include "platform/classes/Reader.h"
#include "platform/classes/TypInfo.h"

TForm1* Form1 = nullptr;

const TClass TForm1::Class{{
    .Name = "TForm1",
    .Parent = &TForm::Class,
    .Create = Construct<TForm1>,
    .Fields = {
        PublishedField<&TForm1::Edit1>("Edit1"),
        PublishedField<&TForm1::Tallywatch1>("Tallywatch1"),
        PublishedField<&TForm1::Label1>("Label1"),
        PublishedField<&TForm1::Edit2>("Edit2"),
        PublishedField<&TForm1::Edit3>("Edit3"),
        PublishedField<&TForm1::Label4>("Label4"),
        PublishedField<&TForm1::Edit4>("Edit4"),
        PublishedField<&TForm1::RadioGroup1>("RadioGroup1"),
    },
    .Methods = {
        PublishedMethod<&TForm1::Tallywatch1CatchEvent>("Tallywatch1CatchEvent"),
        PublishedMethod<&TForm1::RadioGroup1Click>("RadioGroup1Click"),
    },
}};

TForm1::TForm1(TComponent* owner) : TForm(owner)
{
    InitInheritedComponent(*this);
}

// Which notification caused the event does not matter: every event shows the aggregate
// of the selected operation as the fields stand now.
void TForm1::Tallywatch1CatchEvent(TObject*, TMessage)
{
    double value;
    switch (RadioGroup1->ItemIndex()) {
    case 0:
        value = Tallywatch1->Sum();
        break;
    case 1:
        value = Tallywatch1->Average();
        break;
    case 2:
        value = Tallywatch1->Product();
        break;
    default:
        return;
    }
    Edit4->SetText(FloatToStr(value));
}

// The recomputation with the new operation comes from the focus entering Edit1.
void TForm1::RadioGroup1Click(TObject*)
{
    Edit1->SetFocus();
}
