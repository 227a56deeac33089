#include "platform/winsys/qt/QtWindowSystem.h"

#include "platform/os/Module.h"
#include "platform/os/posix/ProcessStart.h"
#include "platform/winsys/qt/QtHandles.h"
#include "platform/winsys/qt/QtScaleFactors.h"

#include <QApplication>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QThread>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

int TQtWindowSystem::RunMessageLoop()
{
    const int exitCode = QApplication::exec();
    FQuitTaken = false;
    return exitCode;
}

bool TQtWindowSystem::ProcessMessages()
{
    QApplication::processEvents();
    return std::exchange(FQuitTaken, false);
}

// Qt forgets an exit asked for while no loop runs; FQuitTaken keeps it for the caller.
void TQtWindowSystem::PostQuitMessage(int exitCode)
{
    QMetaObject::invokeMethod(qApp, [this, exitCode] {
        FQuitTaken = true;
        QCoreApplication::exit(exitCode);
    }, Qt::QueuedConnection);
}

int TQtWindowSystem::ShowMessageBox(HWND, std::string_view text, std::string_view caption, unsigned flags)
{
    const QMessageBox::Icon icon = (flags & MB_ICONSTOP) != 0 ? QMessageBox::Critical : QMessageBox::NoIcon;
    QMessageBox box(icon, ToQString(caption), ToQString(text), QMessageBox::Ok);
    box.setWindowIcon(FApplicationIcon);
    box.setWindowModality(Qt::ApplicationModal);
    QPointer<QWidget> previous = QApplication::activeWindow();
    box.exec();
    // The window that was active before gets the activation, and so its focus, back.
    if (previous != nullptr && previous->isVisible() && QApplication::activeWindow() != previous)
        MakeActive(previous);
    return IDOK;
}

TWindowSystem& WindowSystem()
{
    static TQtWindowSystem system;
    return system;
}

namespace {

std::unique_ptr<QApplication> StartedApplication;
// The message handler in place before the toolkit started.
QtMessageHandler PassedOn = nullptr;
bool Starting = false;

// The displays the toolkit tries, as the environment names them.
std::string DisplaysTried()
{
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* x11 = std::getenv("DISPLAY");
    std::string tried;
    if (wayland != nullptr && *wayland != '\0')
        tried = "tried Wayland display \"" + std::string(wayland) + "\"";
    if (x11 == nullptr || *x11 == '\0')
        return tried.empty() ? "DISPLAY is not set" : tried + "; DISPLAY is not set";
    return (tried.empty() ? "tried " : tried + " and ") + "X11 display \"" + x11 + "\"";
}

bool DisplayConnectionBroken()
{
    const auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr && xcb_connection_has_error(x11->connection()) != 0;
}

struct THeldMessage {
    QtMsgType Type;
    std::string Category;
    QString Text;
};

std::vector<THeldMessage> HeldMessages;

std::string ProgramName()
{
    return std::filesystem::path(ModuleFileName()).filename().string();
}

// How the toolkit reports that a platform could not reach its display server.
bool IsDisplayConnectionFailure(const THeldMessage& message)
{
    return (message.Category == "qt.qpa.xcb" && message.Text.startsWith(QLatin1String("could not connect to display"))) ||
           message.Text.startsWith(QLatin1String("Failed to create wl_display"));
}

// The toolkit's messages. While it starts they are held back: when it cannot start it
// reports its own attempts and then ends the process with a fatal message (abort). Where
// no platform found its display, the user gets one line saying so; otherwise the
// toolkit's own reason (no such platform, the ones there are) is the message; either
// way with the start-up error's exit code. Once it runs, a message given while the
// display connection is broken comes just before the toolkit ends the process with
// exit(1) from inside the message loop, while windows still exist: the widgets go and the
// toolkit is stopped first, so that exit destroys nothing under it and nothing is left.
void ToolkitMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (Starting) {
        if (type == QtFatalMsg) {
            const std::string program = ProgramName();
            if (std::any_of(HeldMessages.begin(), HeldMessages.end(), IsDisplayConnectionFailure)) {
                std::fprintf(stderr, "%s: no display could be opened (%s)\n", program.c_str(), DisplaysTried().c_str());
            } else {
                for (const THeldMessage& message : HeldMessages)
                    std::fprintf(stderr, "%s: %s\n", program.c_str(), qPrintable(message.Text));
                std::fprintf(stderr, "%s: %s\n", program.c_str(), qPrintable(text.trimmed()));
            }
            std::_Exit(1);
        }
        HeldMessages.push_back({type, context.category != nullptr ? context.category : "", text});
        return;
    }
    PassedOn(type, context, text);
    if (QThread::currentThread() == qApp->thread() && DisplayConnectionBroken()) {
        qInstallMessageHandler(PassedOn);
        static_cast<TQtWindowSystem&>(WindowSystem()).DeleteEveryWidget();
        StartedApplication.reset();
        std::exit(1);
    }
}

// Starts the toolkit; the messages it gave while starting go on to the handler that was
// in place. A scale factor it cannot use is dropped before, or, where only the screens
// tell, by starting it again without.
void StartToolkit(int& argc, char** argv)
{
    const std::string program = ProgramName();
    DropMalformedScaleFactors(program);
    Starting = true;
    PassedOn = qInstallMessageHandler(ToolkitMessage);
    StartedApplication = std::make_unique<QApplication>(argc, argv);
    if (!ScaleFactorsFitTheScreens(program)) {
        StartedApplication.reset();
        StartedApplication = std::make_unique<QApplication>(argc, argv);
    }
    Starting = false;
    for (const THeldMessage& message : std::exchange(HeldMessages, {}))
        PassedOn(message.Type, QMessageLogContext(nullptr, 0, nullptr, message.Category.c_str()), message.Text);
}

}

void InitWindowSystem()
{
    OpenClosedStandardStreams();
    ReturnFreedLargeBlocks();
    if (QCoreApplication::instance() != nullptr)
        return;
    IgnoreBrokenPipes();
    LeaveAbsentSessionBusAbsent();
    // Qt names the application after its first argument: the program file, as a shell
    // would have passed it.
    static std::string name = ModuleFileName();
    static int argc = 1;
    static char* argv[] = {name.data(), nullptr};
    StartToolkit(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    StartAnnouncingFocus();
    // The user's language for Qt's texts, as LANGUAGE, LC_ALL, LC_MESSAGES or LANG say.
    InstallToolkitTranslations(QLocale());
}

void DoneWindowSystem()
{
    if (StartedApplication == nullptr)
        return;
    StopAnnouncingFocus();
    qInstallMessageHandler(PassedOn);
    StartedApplication.reset();
}
