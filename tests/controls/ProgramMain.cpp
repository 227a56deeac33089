// A program entry shaped like the calculator's, for the tests of exit codes and teardown:
// "close" closes the main form once the loop runs, "fail" makes the form's constructor
// raise. Message boxes are printed instead of shown.
#include "platform/controls/Application.h"
#include "platform/controls/Edit.h"
#include "platform/controls/Forms.h"
#include "tests/support/InputDriver.h"

#include <cstdio>
#include <cstring>

namespace {

bool Fail = false;

class TMainForm : public TForm {
public:
    explicit TMainForm(TComponent* owner) : TForm(owner)
    {
        auto* edit = new TEdit(this);
        edit->SetName("Edit1");
        edit->SetParent(this);
        if (Fail)
            throw EReadError("Error reading Form1.OnCatchEvent: Invalid property value");
    }
    ~TMainForm() override { std::puts("form destroyed"); }
};

TMainForm* Form1 = nullptr;

struct TPrinter {
    int Box(HWND, std::string_view text, std::string_view caption, unsigned)
    {
        std::printf("box %.*s|%.*s", static_cast<int>(caption.size()), caption.data(), static_cast<int>(text.size()), text.data());
        return IDOK;
    }
} Printer;

}

int main(int argc, char** argv)
{
    Fail = argc > 1 && std::strcmp(argv[1], "fail") == 0;
    WindowSystem().SetMessageBoxHook(Method<&TPrinter::Box>(&Printer));
    TRunTime runTime;
    try {
        Application->Initialize();
        Application->CreateForm(Form1);
        RunFromLoop([] { Form1->Close(); });
        Application->Run();
    } catch (...) {
        std::printf("Form1 %s\n", Form1 == nullptr ? "nil" : "set");
        return ShowStartupError();
    }
    std::puts("loop left");
    return 0;
}
