#include "platform/os/posix/ProcessStart.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

void OpenClosedStandardStreams()
{
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        // The lower numbers are open by now, so the lowest free one open returns is fd.
        open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    }
}

void IgnoreBrokenPipes()
{
    std::signal(SIGPIPE, SIG_IGN);
}

void LeaveAbsentSessionBusAbsent()
{
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address != nullptr && *address != '\0')
        return;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat bus {};
    if (runtime != nullptr && *runtime != '\0' && stat((std::string(runtime) + "/bus").c_str(), &bus) == 0
        && S_ISSOCK(bus.st_mode))
        return;
    // /dev/null is no folder, so nothing can ever listen below it.
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/dev/null/bus", 1);
}

void ReturnFreedLargeBlocks()
{
    // The library's own starting bar, 128 KiB; setting it keeps it there.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
}
