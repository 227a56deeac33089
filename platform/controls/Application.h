#pragma once

#include "platform/classes/Component.h"
#include "platform/classes/Exceptions.h"
#include "platform/winsys/WinSys.h"

#include <new>
#include <string>

class TCustomForm;

using TExceptionEvent = TMethod<void(TObject* Sender, const Exception& E)>;

// The application object: it owns the forms, runs the message loop and shows the errors
// that escape the handling of a message.
//
// A program uses it like this (the calculator's ui/main.cpp and ui/Program.cpp):
//
//   TRunTime runTime;                         // toolkit, format settings, Application
//   try {
//       Application->Initialize();
//       Application->CreateForm(Form1);
//       Application->Run();
//   } catch (...) {
//       return ShowStartupError();            // the "Application Error" box; 1
//   }
//   return 0;                                 // ~TRunTime tears down in order
class TApplication : public TComponent {
public:
    static const TClass Class;
    const TClass& ClassType() const override { return Class; }

    explicit TApplication(TComponent* owner);
    // The teardown: hides the windows, then destroys the forms, the last created first.
    ~TApplication() override;

    // The framework has no start-up hook to run: nothing happens.
    void Initialize();

    // reference points at the form before its constructor runs, and is reset to nullptr
    // when the constructor raises; the first form created is the main form.
    template <class T>
    void CreateForm(T*& reference);

    // Shows the main form as the start-up show command says, then delivers messages until
    // the quit message is taken.
    void Run();
    // Posts the quit message.
    void Terminate();
    bool Terminated() const { return FTerminated; }
    // Handles the messages waiting; the quit message among them marks it as terminated.
    void ProcessMessages();

    TCustomForm* MainForm() const { return FMainForm; }
    // The program file's name without its folder and extension, unless set.
    const std::string& Title() const { return FTitle; }
    // The hidden application window, which owns the message boxes.
    HWND Handle() const { return FHandle; }

    // Called inside a catch block: cancels the mouse capture, drops EAbort, and hands every
    // other error, whatever was thrown, to OnException or else to ShowException; one that
    // is no Exception arrives as an Exception with its what() text, or with none.
    void HandleException(TObject* sender);
    // A stop box under Title with the error's message, with a full stop appended when the
    // message ends in a character above ".".
    void ShowException(const Exception& error);
    TExceptionEvent OnException() const { return FOnException; }
    void SetOnException(TExceptionEvent onException) { FOnException = onException; }

private:
    void WndProc(TMessage& message);
    void GuardedException();
    void FormCreated(TCustomForm* form);

    std::string FTitle;
    HWND FHandle = nullptr;
    TCustomForm* FMainForm = nullptr;
    bool FTerminated = false;
    TExceptionEvent FOnException;
};

extern TApplication* Application;

template <class T>
void TApplication::CreateForm(T*& reference)
{
    void* memory = ::operator new(sizeof(T));
    reference = static_cast<T*>(memory);
    try {
        new (memory) T(this);
    } catch (...) {
        reference = nullptr;
        ::operator delete(memory);
        throw;
    }
    FormCreated(reference);
}

// The run-time start-up and halt around the program entry: starts the toolkit, reads the
// format settings and creates Application with its title; its destruction is the halt's
// teardown.
class TRunTime {
public:
    TRunTime();
    ~TRunTime();
    TRunTime(const TRunTime&) = delete;
    TRunTime& operator=(const TRunTime&) = delete;
};

// Called inside a catch block for an error that escaped the program entry: shows the
// "Application Error" box and answers the exit code 1.
int ShowStartupError();
// The text of that box for an error of that class and message, caught at address in module.
std::string StartupErrorText(std::string_view className, std::string_view module, const void* address, std::string_view message);
