#include "platform/winsys/qt/QtWindowSystem.h"

#include "platform/os/Module.h"
#include "platform/winsys/PosixProcess.h"
#include "platform/winsys/qt/QtHandles.h"

#include <QApplication>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>

#include <memory>
#include <string>
#include <utility>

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

}

void InitWindowSystem()
{
    OpenClosedStandardStreams();
    if (QCoreApplication::instance() != nullptr)
        return;
    LeaveAbsentSessionBusAbsent();
    // Qt names the application after its first argument: the program file, as a shell
    // would have passed it.
    static std::string name = ModuleFileName();
    static int argc = 1;
    static char* argv[] = {name.data(), nullptr};
    StartedApplication = std::make_unique<QApplication>(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    // The user's language for Qt's texts, as LANGUAGE, LC_ALL, LC_MESSAGES or LANG say.
    InstallToolkitTranslations(QLocale());
}

void DoneWindowSystem()
{
    StartedApplication.reset();
}
