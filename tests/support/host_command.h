// Programs of the host system (xdotool, import, ln) run from a test under Wine, through
// the host's sh. Wine gives no process handle that follows a host program to its end, so
// the command leaves its exit code, and its output beside it, in files of this Wine
// prefix's own temporary folder: each test session has its own, and no run of any session
// can see or remove another's.
#pragma once
#include <windows.h>
#include <chrono>
#include <optional>
#include <string>

namespace testsupport {

// How long a host command may take before it counts as hung: far longer than any takes
// on a busy machine, and short enough that a test still ends within its time limit.
constexpr std::chrono::seconds kHostCommandTimeout{60};

// Text as the host's programs take it (UTF-8), and back.
std::string Utf8(const std::wstring &text);
std::wstring FromUtf8(const std::string &text);

// `text` as one word for sh, whatever it holds.
std::string ShellQuoted(const std::string &text);

// One run of `sh -c command`, started at construction. Each failure (sh not started, the
// command not ended in time, a non-zero exit code) is reported once on stderr with the
// command, the step and the error or the command's own output.
class HostCommand {
public:
    explicit HostCommand(const std::string &command);
    // Waits for the end (unless a wait already gave up) and removes the files.
    ~HostCommand();
    HostCommand(const HostCommand &) = delete;
    HostCommand &operator=(const HostCommand &) = delete;

    bool started() const { return started_; }
    // The exit code once the command has ended; reports a non-zero one.
    std::optional<int> exitCode() const;
    // Waits, pumping this thread's messages, for the end; the exit code, or nothing.
    std::optional<int> wait(std::chrono::milliseconds timeout = kHostCommandTimeout) const;
    // Tells that a wait of `timeout` ended without the command's end.
    void reportTimeout(std::chrono::milliseconds timeout) const;

private:
    void report(const std::string &what) const;

    std::string command_;
    std::wstring files_;  // Windows path; the marker and the output add a suffix
    bool started_ = false;
    mutable bool reported_ = false;
    mutable bool gaveUp_ = false;
};

// Runs `command` to the end (pumping messages meanwhile); true when it ended with exit code 0.
bool RunHostCommand(const std::string &command, std::chrono::milliseconds timeout = kHostCommandTimeout);
bool RunHostCommand(const std::wstring &command, std::chrono::milliseconds timeout = kHostCommandTimeout);

}  // namespace testsupport
