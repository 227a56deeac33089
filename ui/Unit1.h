#pragma once

#include "platform/controls/Edit.h"
#include "platform/controls/Forms.h"
#include "platform/controls/Label.h"
#include "platform/controls/RadioGroup.h"
#include "watch/Tallywatch.h"

// The calculator's window, built from its stored form "TFORM1": Edit4 shows the aggregate
// that RadioGroup1 selects over Edit1, Edit2 and Edit3, recomputed whenever Tallywatch1
// sees the focus enter, move within or leave those three.
class TForm1 : public TForm {
public:
    static const TClass Class;
    const TClass& ClassType() const override { return Class; }

    explicit TForm1(TComponent* owner);

    TEdit* Edit1 = nullptr;
    TTallywatch* Tallywatch1 = nullptr;
    TLabel* Label1 = nullptr;
    TEdit* Edit2 = nullptr;
    TEdit* Edit3 = nullptr;
    TLabel* Label4 = nullptr;
    TEdit* Edit4 = nullptr;
    TRadioGroup* RadioGroup1 = nullptr;

    void Tallywatch1CatchEvent(TObject* Sender, TMessage msg);
    void RadioGroup1Click(TObject* Sender);
};

extern TForm1* Form1;
