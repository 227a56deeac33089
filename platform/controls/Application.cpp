/*
 * Takes a program from start-up to halt: TRunTime brings up the window system and the number
 * formats, then creates Application, which owns the forms, delivers messages and reports errors.
 * Application has to be created after the window system and deleted before it is shut down, since
 * its constructor and destructor both call it. Errors caught around messages come in through
 * GuardedException to HandleException, while those that end the start-up go to ShowStartupError.
 * Both rethrow the current error to learn its type, so they work only while an error is being
 * handled.
 */
#include "platform/controls/Application.h"

#include "platform/classes/Format.h"
#include "platform/classes/FormatSettings.h"
#include "platform/classes/Resources.h"
#include "platform/controls/Forms.h"
#include "platform/controls/Messages.h"
#include "platform/os/Module.h"

#include <filesystem>

TApplication* Application = nullptr;

namespace {

std::string AppendFullStop(std::string_view message)
{
    std::string text(message);
    // The cast keeps bytes of 0x80 and up, as in UTF-8 text, above the full stop even where char
    // is signed. "Disk full" gets a stop, while "Done.", "Done!" and an empty message stay as they
    // are.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.')
        text += '.';
    return text;
}

}

const TClass TApplication::Class{{
    .Name = "TApplication",
    .Parent = &TComponent::Class,
}};

TApplication::TApplication(TComponent* owner)
    : TComponent(owner), FTitle(std::filesystem::path(ModuleFileName()).stem().string())
{
    FHandle = WindowSystem().CreateWindow(TWindowKind::Application, nullptr, Method<&TApplication::WndProc>(this));
    WindowSystem().SetWindowText(FHandle, FTitle);
    if (auto icon = FindIconImage("MAINICON"))
        WindowSystem().SetWindowIcon(FHandle, *icon);
    WindowSystem().SetExceptionHandler(Method<&TApplication::GuardedException>(this));
}

TApplication::~TApplication()
{
    // Hiding all the windows first keeps the forms from vanishing one by one while they are
    // destroyed.
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* form = dynamic_cast<TCustomForm*>(Components(i)); form != nullptr && form->HandleAllocated())
            WindowSystem().ShowWindow(form->Handle(), SW_HIDE);
    DestroyComponents();
    FMainForm = nullptr;
    WindowSystem().SetExceptionHandler(TMethod<void()>());
    WindowSystem().DestroyWindow(FHandle);
}

void TApplication::Initialize() {}

void TApplication::FormCreated(TCustomForm* form)
{
    // CreateForm calls this after the constructor has returned, so an OnCreate handler run from
    // here finds a complete form and the caller's reference already set.
    form->AfterConstruction();
    form->HandleNeeded();
    if (FMainForm == nullptr)
        FMainForm = form;
}

void TApplication::Run()
{
    if (FMainForm != nullptr) {
        // Only maximised and minimised change how the window first shows.
        const int show = WindowSystem().StartupShowCommand();
        FMainForm->Show(show == SW_SHOWMAXIMIZED || show == SW_SHOWMINNOACTIVE ? show : SW_SHOWNORMAL);
    }
    // ProcessMessages may have taken the quit message already, during an OnCreate handler for
    // example. The loop would then wait for a second one, so it is skipped.
    if (!FTerminated)
        WindowSystem().RunMessageLoop();
    FTerminated = true;
}

void TApplication::Terminate()
{
    WindowSystem().PostQuitMessage(0);
}

void TApplication::ProcessMessages()
{
    if (WindowSystem().ProcessMessages())
        FTerminated = true;
}

void TApplication::HandleException(TObject* sender)
{
    if (HWND capture = WindowSystem().GetCapture())
        WindowSystem().SendMessage(capture, WM_CANCELMODE, 0, 0);
    auto report = [&](const Exception& error) {
        if (FOnException)
            FOnException(sender, error);
        else
            ShowException(error);
    };
    // The handler is the one place a program decides about its errors, so it hears of
    // every one: what is no Exception arrives as one, with the text it carries, if any.
    try {
        // Rethrowing lets the type of the error pick the branch. EAbort stands first, because a
        // handler for a base class ahead of it would take it and report it.
        throw;
    } catch (const EAbort&) {
    } catch (const Exception& error) {
        report(error);
    } catch (const std::exception& error) {
        report(Exception(error.what()));
    } catch (...) {
        report(Exception(""));
    }
}

void TApplication::ShowException(const Exception& error)
{
    WindowSystem().MessageBox(FHandle, AppendFullStop(error.Message()), FTitle, MB_OK | MB_ICONSTOP);
}

void TApplication::GuardedException()
{
    HandleException(this);
}

// The desktop announces changed settings: the number formats follow the locale again.
void TApplication::WndProc(TMessage& message)
{
    if (message.Msg == WM_WININICHANGE)
        GetFormatSettings();
}

TRunTime::TRunTime()
{
    InitWindowSystem();
    GetFormatSettings();
    Application = new TApplication(nullptr);
}

TRunTime::~TRunTime()
{
    // The pointer is cleared after the delete, so that OnDestroy handlers running during the
    // teardown can still reach Application.
    delete Application;
    Application = nullptr;
    DoneWindowSystem();
}

std::string StartupErrorText(std::string_view className, std::string_view module, const void* address, std::string_view message)
{
    std::string text(message);
    // Unlike in AppendFullStop, any last character but a full stop gets one: "Failed!" becomes
    // "Failed!.". An empty message leaves an empty line.
    if (!text.empty() && text.back() != '.')
        text += '.';
    return Format("Exception %s in module %s at %p.", {className, module, address}) + "\n" + text + "\n";
}

int ShowStartupError()
{
    // Where the program's start-up called for the report: only this frame knows it.
    const void* offset = ModuleOffset(__builtin_return_address(0));
    const std::string module = std::filesystem::path(ModuleFileName()).filename().string();
    std::string text;
    try {
        throw;
    } catch (const Exception& error) {
        text = StartupErrorText(error.ClassName(), module, offset, error.Message());
    } catch (const std::exception& error) {
        text = StartupErrorText("Exception", module, offset, error.what());
    } catch (...) {
        text = StartupErrorText("Exception", module, offset, "");
    }
    WindowSystem().MessageBox(nullptr, text, "Application Error", MB_OK | MB_ICONERROR | MB_TASKMODAL);
    return 1;
}
