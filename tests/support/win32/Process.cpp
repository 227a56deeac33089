#include "tests/support/Process.h"

#include "platform/os/win32/WideText.h"

#include <windows.h>

#include <cwchar>
#include <functional>
#include <map>
#include <stdexcept>
#include <string_view>
#include <thread>

// TerminateProcess hands this on as the exit code, which GetExitCodeProcess reads back.
const int KilledExitCode = -1;

namespace {

// The subject is passed as it stands, not joined into the text beforehand, so that no
// allocation comes between the failed call and GetLastError.
[[noreturn]] void RaiseLastError(const char* what, const std::string& subject = {})
{
    const DWORD code = GetLastError();
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                            FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring_view message(text, length);
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L'.'))
        message.remove_suffix(1);
    std::string reason = message.empty() ? "system error " + std::to_string(code) : Utf8FromWide(message);
    LocalFree(text);
    throw std::runtime_error(what + (subject.empty() ? "" : " " + subject) + ": " + reason);
}

std::wstring WideFrom(const std::string& text)
{
    std::optional<std::wstring> wide = WideFromStrictUtf8(text);
    if (!wide)
        RaiseLastError("cannot read as UTF-8:", text);
    return *wide;
}

class THandle {
public:
    THandle() = default;
    explicit THandle(HANDLE handle) : FHandle(handle) {}
    ~THandle() { Close(); }
    THandle(const THandle&) = delete;
    THandle& operator=(const THandle&) = delete;

    HANDLE Get() const { return FHandle; }
    HANDLE* Receive() { return &FHandle; }
    void Close()
    {
        if (FHandle != nullptr && FHandle != INVALID_HANDLE_VALUE)
            CloseHandle(FHandle);
        FHandle = nullptr;
    }

private:
    HANDLE FHandle = nullptr;
};

// A pipe from the child to this process; only the child's end is inherited.
struct TPipe {
    TPipe()
    {
        SECURITY_ATTRIBUTES inherited{sizeof(inherited), nullptr, TRUE};
        if (!CreatePipe(ReadEnd.Receive(), WriteEnd.Receive(), &inherited, 0) ||
            !SetHandleInformation(ReadEnd.Get(), HANDLE_FLAG_INHERIT, 0))
            RaiseLastError("cannot create a pipe");
    }

    THandle ReadEnd;
    THandle WriteEnd;
};

// The way the C runtime's parser of the command line (CommandLineToArgvW's rules) gives
// the argument back: quoted where it is empty or holds white space or quotes, with the
// backslashes before a quote, or before the closing one, doubled.
std::wstring Quoted(const std::wstring& argument)
{
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos)
        return argument;
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, L'\\');
    quoted += L'"';
    return quoted;
}

// Windows compares the names of variables without regard to case and keeps the block
// sorted that way.
struct TNameLess {
    bool operator()(const std::wstring& left, const std::wstring& right) const
    {
        return CompareStringOrdinal(left.data(), static_cast<int>(left.size()), right.data(),
                                    static_cast<int>(right.size()), TRUE) == CSTR_LESS_THAN;
    }
};

std::wstring EnvironmentBlockWith(const TEnvironment& extra)
{
    std::map<std::wstring, std::wstring, TNameLess> variables;
    wchar_t* inherited = GetEnvironmentStringsW();
    for (const wchar_t* entry = inherited; *entry != L'\0'; entry += std::wcslen(entry) + 1) {
        // Names such as "=C:", which keep the current folder of a drive, start with '='.
        const std::wstring_view text(entry);
        const std::size_t equals = text.find(L'=', 1);
        if (equals != std::wstring_view::npos)
            variables.emplace(text.substr(0, equals), text.substr(equals + 1));
    }
    FreeEnvironmentStringsW(inherited);
    for (const auto& [name, value] : extra)
        variables[WideFrom(name)] = WideFrom(value);
    std::wstring block;
    for (const auto& [name, value] : variables) {
        block += name;
        block += L'=';
        block += value;
        block += L'\0';
    }
    block += L'\0';
    return block;
}

// Anonymous pipes cannot be waited on together, so each is drained by a thread of its own
// until the child's end closes.
void ReadUntilClosed(HANDLE pipe, std::string& text)
{
    char buffer[4096];
    DWORD count = 0;
    while (ReadFile(pipe, buffer, sizeof(buffer), &count, nullptr) && count > 0)
        text.append(buffer, count);
}

std::string WithLineFeeds(const std::string& text)
{
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' || i + 1 == text.size() || text[i + 1] != '\n')
            result += text[i];
    }
    return result;
}

}

TProcessResult RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                          const TEnvironment& environment, std::chrono::milliseconds timeout)
{
    const std::wstring programFile = WideFrom(program);
    std::wstring commandLine = Quoted(programFile);
    for (const std::string& argument : arguments)
        commandLine += L' ' + Quoted(WideFrom(argument));
    std::wstring block = EnvironmentBlockWith(environment);

    TPipe output;
    TPipe error;
    SECURITY_ATTRIBUTES inherited{sizeof(inherited), nullptr, TRUE};
    THandle input(CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
    if (input.Get() == INVALID_HANDLE_VALUE)
        RaiseLastError("cannot open NUL");
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input.Get();
    startup.hStdOutput = output.WriteEnd.Get();
    startup.hStdError = error.WriteEnd.Get();
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(programFile.c_str(), commandLine.data(), nullptr, nullptr, TRUE, CREATE_UNICODE_ENVIRONMENT,
                        block.data(), nullptr, &startup, &started))
        RaiseLastError("cannot start", program);
    const THandle process(started.hProcess);
    CloseHandle(started.hThread);
    input.Close();
    output.WriteEnd.Close();
    error.WriteEnd.Close();

    TProcessResult result;
    std::thread outputReader(ReadUntilClosed, output.ReadEnd.Get(), std::ref(result.Output));
    std::thread errorReader(ReadUntilClosed, error.ReadEnd.Get(), std::ref(result.Error));
    if (WaitForSingleObject(process.Get(), static_cast<DWORD>(timeout.count())) == WAIT_TIMEOUT) {
        TerminateProcess(process.Get(), static_cast<UINT>(KilledExitCode));
        WaitForSingleObject(process.Get(), INFINITE);
        result.TimedOut = true;
    }
    outputReader.join();
    errorReader.join();
    DWORD code = 0;
    GetExitCodeProcess(process.Get(), &code);
    result.ExitCode = static_cast<int>(code);
    result.Output = WithLineFeeds(result.Output);
    result.Error = WithLineFeeds(result.Error);
    return result;
}
