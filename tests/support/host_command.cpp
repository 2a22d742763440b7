#include "host_command.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include "host_path.h"
#include "test_process.h"

namespace testsupport {

namespace {

// `argument` as one word of a Windows command line, as Wine splits it for a host program.
std::wstring CommandLineWord(const std::wstring &argument)
{
    std::wstring word = L"\"";
    size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        if (c == L'"') backslashes = backslashes * 2 + 1;
        word.append(backslashes, L'\\');
        backslashes = 0;
        word += c;
    }
    word.append(backslashes * 2, L'\\');
    return word + L"\"";
}

std::string FileText(const std::wstring &path)
{
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A name of this prefix's temporary folder that no other run holds: the file is made
// here, empty, and the command's files add a suffix to it.
std::wstring ReservedTemporaryName()
{
    wchar_t folder[MAX_PATH] = {};
    wchar_t name[MAX_PATH] = {};
    if (!::GetTempPathW(MAX_PATH, folder) || !::GetTempFileNameW(folder, L"q9h", 0, name)) return {};
    return name;
}

}  // namespace

std::string Utf8(const std::wstring &text)
{
    if (text.empty()) return {};
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), size, nullptr, nullptr);
    return utf8;
}

std::wstring FromUtf8(const std::string &text)
{
    if (text.empty()) return {};
    const int size = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(size), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
    return wide;
}

std::string ShellQuoted(const std::string &text)
{
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

HostCommand::HostCommand(const std::string &command) : command_(command), files_(ReservedTemporaryName())
{
    const std::string base = files_.empty() ? std::string() : UnixPath(files_);
    if (base.empty()) {
        report("no temporary file for its exit code (error " + std::to_string(::GetLastError()) + ")");
        return;
    }
    // The exit code is written under a temporary name and renamed, so that a reader never
    // sees a half-written one.
    const std::string done = ShellQuoted(base + ".done");
    const std::string script = "(" + command + ") >" + ShellQuoted(base + ".out") + " 2>&1; echo $? >" +
                               ShellQuoted(base + ".part") + " && mv " + ShellQuoted(base + ".part") + " " + done;
    const std::wstring shell = L"Z:\\bin\\sh";
    PROCESS_INFORMATION info{};
    started_ = StartProcess(shell, L"sh -c " + CommandLineWord(FromUtf8(script)), info);
    if (!started_) {
        report("sh did not start (CreateProcessW error " + std::to_string(::GetLastError()) + ")");
        return;
    }
    // Wine starts a host program without handles to it, and leaves in hThread whatever
    // its stack held: closing that would close one of this process's handles. Only a
    // start that gave a process handle gave a thread handle.
    if (info.hProcess) {
        ::CloseHandle(info.hThread);
        ::CloseHandle(info.hProcess);
    }
}

HostCommand::~HostCommand()
{
    if (started_ && !gaveUp_) wait();
    if (files_.empty()) return;
    for (const wchar_t *suffix : {L".done", L".part", L".out"}) ::DeleteFileW((files_ + suffix).c_str());
    ::DeleteFileW(files_.c_str());
}

std::optional<int> HostCommand::exitCode() const
{
    if (!started_) return std::nullopt;
    std::ifstream in(std::filesystem::path(files_ + L".done"));
    int code = 0;
    if (!(in >> code)) return std::nullopt;
    if (code != 0 && !reported_) {
        std::string output = FileText(files_ + L".out");
        while (!output.empty() && (output.back() == '\n' || output.back() == '\r')) output.pop_back();
        report("ended with exit code " + std::to_string(code) + (output.empty() ? "" : ", its output: " + output));
    }
    return code;
}

std::optional<int> HostCommand::wait(std::chrono::milliseconds timeout) const
{
    std::optional<int> code;
    if (!PumpUntil([&] { return (code = exitCode()).has_value(); }, timeout)) reportTimeout(timeout);
    return code;
}

void HostCommand::reportTimeout(std::chrono::milliseconds timeout) const
{
    if (!started_) return;
    gaveUp_ = true;
    report("did not end within " + std::to_string((timeout.count() + 999) / 1000) + " s");
}

void HostCommand::report(const std::string &what) const
{
    if (reported_) return;
    reported_ = true;
    std::fprintf(stderr, "host command \"%s\": %s\n", command_.c_str(), what.c_str());
    std::fflush(stderr);
}

bool RunHostCommand(const std::string &command, std::chrono::milliseconds timeout)
{
    HostCommand run(command);
    return run.wait(timeout).value_or(-1) == 0;
}

bool RunHostCommand(const std::wstring &command, std::chrono::milliseconds timeout)
{
    return RunHostCommand(Utf8(command), timeout);
}

}  // namespace testsupport
