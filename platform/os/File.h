#pragma once

#include <optional>
#include <string>
#include <string_view>

// Whole files read and written as a careful tool does. Each answers the system's reason
// when it fails ("No such file or directory"), or nothing when it worked.

// The bytes of the file at path; a directory is refused with the system's "Is a directory".
std::optional<std::string> ReadWholeFile(const std::string& path, std::string& bytes);

// Puts bytes in the file at path. A symbolic link is followed to the file it names. A
// regular file, or a new one, is written beside its place, flushed to the disk and renamed
// over it, so that it is never seen half written; it keeps the replaced file's permission
// bits (and its owner, where the user may give it), and a file that the user may not
// write is refused. Anything else (a device, a pipe) is written in place; a directory is
// refused. A failure leaves nothing behind.
std::optional<std::string> WriteWholeFile(const std::string& path, std::string_view bytes);

// The standard streams, as bytes with no line-end translation.
std::optional<std::string> ReadStandardInput(std::string& bytes);
std::optional<std::string> WriteStandardOutput(std::string_view bytes);
