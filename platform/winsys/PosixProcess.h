#pragma once

// What the process needs from the operating system before the toolkit starts.

// Opens standard input, output and error on /dev/null where the launcher left them
// closed: otherwise the next file opened (the display connection) would take their
// number, and the first warning written to standard error would land in it.
void OpenClosedStandardStreams();

