#include "platform/winsys/PosixProcess.h"

#include <cerrno>

#include <fcntl.h>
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
