#pragma once

// What the process needs from the operating system before the toolkit starts.

// Opens standard input, output and error on /dev/null where the launcher left them
// closed: otherwise the next file opened (the display connection) would take their
// number, and the first warning written to standard error would land in it.
void OpenClosedStandardStreams();

// A write to a connection whose other end is gone fails instead of ending the process:
// when the display goes away, the toolkit's next request to it would otherwise kill the
// program by SIGPIPE before it could see the connection broken and end in order.
void IgnoreBrokenPipes();

// Where the desktop runs no session bus (no address given and no bus socket in the
// user's runtime folder), D-Bus would start one for the display, which outlives the
// program; the address is pointed at a socket that cannot exist instead.
void LeaveAbsentSessionBusAbsent();

// Memory freed from a large block (a long text, its layout) goes back to the system at
// once. The C library would otherwise raise its bar for such blocks with each one freed,
// and take later ones from its heap, where they stay behind the smaller blocks around
// them: resident memory would climb with every long text the user ever pasted.
void ReturnFreedLargeBlocks();
