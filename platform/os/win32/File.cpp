/*
 * Reads and writes whole files and the standard streams through Win32 handles, returning nothing
 * on success and the reason as text on failure. Reads end in ReadAll and writes in WriteAll,
 * whatever the handle stands for. A disk file is not written in place: Replace fills a temporary
 * file and moves it over the target, while a device is written directly.
 */
#include "platform/os/File.h"
#include "platform/os/win32/WideText.h"

#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace {

std::string Reason(DWORD error)
{
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                            FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    // The system allocated text, so it is copied before being freed. An error without a message
    // has length 0 and ends as "error " and its number.
    std::wstring message(text, length);
    LocalFree(text);
    // "Access is denied.\r\n" becomes "Access is denied".
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L'.'))
        message.pop_back();
    return message.empty() ? "error " + std::to_string(error) : Utf8FromWide(message);
}

std::string LastReason()
{
    return Reason(GetLastError());
}

// The system has no message of its own for a folder given where a file belongs.
const char DirectoryReason[] = "Is a directory";

// Reads until a read yields no bytes, so the size need not be known beforehand; after a failure
// bytes keeps what came before it.
std::optional<std::string> ReadAll(HANDLE file, std::string& bytes)
{
    bytes.clear();
    char buffer[65536];
    for (;;) {
        DWORD count = 0;
        if (!ReadFile(file, buffer, sizeof buffer, &count, nullptr)) {
            // A pipe whose writer has gone is at its end.
            if (GetLastError() == ERROR_BROKEN_PIPE)
                return std::nullopt;
            return LastReason();
        }
        if (count == 0)
            return std::nullopt;
        bytes.append(buffer, count);
    }
}

std::optional<std::string> WriteAll(HANDLE file, std::string_view bytes)
{
    while (!bytes.empty()) {
        DWORD count = 0;
        // WriteFile takes a 32-bit count, so longer text goes in pieces of at most 1 GiB.
        const DWORD chunk = bytes.size() > (1u << 30) ? (1u << 30) : static_cast<DWORD>(bytes.size());
        if (!WriteFile(file, bytes.data(), chunk, &count, nullptr))
            return LastReason();
        // A write may take fewer bytes than asked; the next one starts after those that count
        // reports.
        bytes.remove_prefix(count);
    }
    return std::nullopt;
}

std::wstring FolderOf(const std::wstring& path)
{
    const std::size_t slash = path.find_last_of(L"/\\");
    // The slash stays: "C:\a.txt" gives "C:\", the root, where "C:" would mean the drive's current
    // folder.
    return slash == std::wstring::npos ? L"." : path.substr(0, slash + 1);
}

std::optional<std::string> Replace(const std::wstring& path, std::string_view bytes)
{
    wchar_t temporary[MAX_PATH];
    // The file lies in the target's folder because the move below is not allowed to copy between
    // volumes. The 0 makes the system pick an unused name and create the file, hence
    // TRUNCATE_EXISTING next.
    if (GetTempFileNameW(FolderOf(path).c_str(), L"fcv", 0, temporary) == 0)
        return LastReason();
    HANDLE file = CreateFileW(temporary, GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    std::optional<std::string> failure;
    if (file == INVALID_HANDLE_VALUE) {
        failure = LastReason();
    } else {
        failure = WriteAll(file, bytes);
        // Flushed before the move, so that the target's name does not pass to contents still
        // waiting in the cache.
        if (!failure && !FlushFileBuffers(file))
            failure = LastReason();
        // The handle shares nothing, so it must be closed before the file can be moved or deleted.
        CloseHandle(file);
    }
    if (!failure && !MoveFileExW(temporary, path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        failure = LastReason();
    if (failure)
        DeleteFileW(temporary);
    return failure;
}

}

std::optional<std::string> ReadWholeFile(const std::string& path, std::string& bytes)
{
    const std::wstring name = WideFromUtf8(path);
    const DWORD attributes = GetFileAttributesW(name.c_str());
    // Opening a folder this way would fail with a misleading access error.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return DirectoryReason;
    HANDLE file = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return LastReason();
    std::optional<std::string> failure = ReadAll(file, bytes);
    CloseHandle(file);
    return failure;
}

std::optional<std::string> WriteWholeFile(const std::string& path, std::string_view bytes)
{
    const std::wstring name = WideFromUtf8(path);
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        // Only a missing file is created; a missing folder, for one, is reported.
        if (error != ERROR_FILE_NOT_FOUND)
            return Reason(error);
        return Replace(name, bytes);
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return DirectoryReason;
    if (attributes & FILE_ATTRIBUTE_READONLY)
        return Reason(ERROR_ACCESS_DENIED);
    // A device (NUL, a console, a pipe) is written as it stands.
    HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return LastReason();
    const DWORD type = GetFileType(file);
    if (type == FILE_TYPE_DISK) {
        // This handle does not share deletion, so while open it would block Replace from moving
        // the new file over this one.
        CloseHandle(file);
        return Replace(name, bytes);
    }
    std::optional<std::string> failure = WriteAll(file, bytes);
    CloseHandle(file);
    return failure;
}

std::optional<std::string> ReadStandardInput(std::string& bytes)
{
    _setmode(_fileno(stdin), _O_BINARY);
    // The handle belongs to the process and is not closed here.
    return ReadAll(GetStdHandle(STD_INPUT_HANDLE), bytes);
}

std::optional<std::string> WriteStandardOutput(std::string_view bytes)
{
    _setmode(_fileno(stdout), _O_BINARY);
    return WriteAll(GetStdHandle(STD_OUTPUT_HANDLE), bytes);
}
