// Starting the tests' child programs: only Wine's own start failure is tried again; any
// other error is the answer at the first try.
#include <gtest/gtest.h>

#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <cstdio>
#include <functional>
#include <ostream>
#include <string>

#include "test_process.h"

namespace {

// What this process writes to stderr while the object lives.
class StderrCapture {
public:
    StderrCapture()
    {
        wchar_t folder[MAX_PATH] = {};
        ::GetTempPathW(MAX_PATH, folder);
        ::GetTempFileNameW(folder, L"tpt", 0, path_);
        std::fflush(stderr);
        saved_ = _dup(_fileno(stderr));
        const int file = _wopen(path_, _O_WRONLY | _O_TRUNC | _O_BINARY);
        _dup2(file, _fileno(stderr));
        _close(file);
    }
    ~StderrCapture()
    {
        restore();
        ::DeleteFileW(path_);
    }
    std::string text()
    {
        restore();
        std::string bytes;
        if (FILE *in = _wfopen(path_, L"rb")) {
            char buffer[4096];
            for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;) bytes.append(buffer, n);
            std::fclose(in);
        }
        return bytes;
    }

private:
    void restore()
    {
        if (saved_ < 0) return;
        std::fflush(stderr);
        _dup2(saved_, _fileno(stderr));
        _close(saved_);
        saved_ = -1;
    }
    wchar_t path_[MAX_PATH] = {};
    int saved_ = -1;
};

// CreateProcessW, each call counted; the first `played` calls fail with `playedError`
// instead, as Wine's failure to start a process does.
struct CountedTries {
    int played = 0;
    DWORD playedError = 0;
    int tries = 0;
    bool operator()(const std::wstring &program, wchar_t *commandLine, PROCESS_INFORMATION &info)
    {
        if (++tries <= played) {
            ::SetLastError(playedError);
            return false;
        }
        return testsupport::CreateProcessOnce(program, commandLine, info);
    }
};

TEST(StartProcess, AMissingProgramIsTriedOnceAndLeavesErrorFileNotFound)
{
    const std::wstring missing = testsupport::TestsFolder() + L"no such program.exe";
    ASSERT_EQ(::GetFileAttributesW(missing.c_str()), INVALID_FILE_ATTRIBUTES);

    PROCESS_INFORMATION info{};
    CountedTries counted;
    StderrCapture capture;
    const bool started =
        testsupport::StartProcess(missing, L"\"" + missing + L"\"", info, std::ref(counted));
    const DWORD error = ::GetLastError();
    const std::string said = capture.text();

    EXPECT_FALSE(started);
    EXPECT_EQ(counted.tries, 1);
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    // The failure is told, with the program and the error.
    EXPECT_NE(said.find("no such program.exe"), std::string::npos) << said;
    EXPECT_NE(said.find("error 2 "), std::string::npos) << said;
}

struct PlayedFailure {
    const char *name;
    int played;         // how many tries fail so before CreateProcessW is called
    DWORD playedError;
    int tries;          // how many tries StartProcess makes
    bool started;
    DWORD error;        // GetLastError() afterwards, when it did not start
};

void PrintTo(const PlayedFailure &c, std::ostream *os) { *os << c.name; }

// Only Wine's failure to start a process (ERROR_INTERNAL_ERROR) is tried again, three
// tries in all; a process started on a later try runs.
const PlayedFailure kPlayedFailures[] = {
    {"WineFailsOnce", 1, ERROR_INTERNAL_ERROR, 2, true, 0},
    {"WineFailsTwice", 2, ERROR_INTERNAL_ERROR, 3, true, 0},
    {"WineFailsEveryTime", 3, ERROR_INTERNAL_ERROR, 3, false, ERROR_INTERNAL_ERROR},
    {"AccessDenied", 1, ERROR_ACCESS_DENIED, 1, false, ERROR_ACCESS_DENIED},
};

class StartProcessTries : public ::testing::TestWithParam<PlayedFailure> {};

TEST_P(StartProcessTries, AreCountedAndTheLastOnesResultIsTheAnswer)
{
    const PlayedFailure &c = GetParam();
    wchar_t system[MAX_PATH] = {};
    ASSERT_GT(::GetSystemDirectoryW(system, MAX_PATH), 0u);
    const std::wstring cmd = std::wstring(system) + L"\\cmd.exe";

    PROCESS_INFORMATION info{};
    CountedTries counted{c.played, c.playedError};
    StderrCapture capture;
    const bool started =
        testsupport::StartProcess(cmd, L"cmd.exe /c exit 7", info, std::ref(counted));
    const DWORD error = ::GetLastError();
    const std::string said = capture.text();

    EXPECT_EQ(counted.tries, c.tries) << said;
    ASSERT_EQ(started, c.started) << said;
    if (!started) {
        EXPECT_EQ(error, c.error);
        return;
    }
    // The process of the last try is the one handed back, and it runs.
    DWORD exitCode = 0;
    EXPECT_EQ(::WaitForSingleObject(info.hProcess, 10000), WAIT_OBJECT_0);
    EXPECT_TRUE(::GetExitCodeProcess(info.hProcess, &exitCode));
    EXPECT_EQ(exitCode, 7u);
    ::CloseHandle(info.hThread);
    ::CloseHandle(info.hProcess);
}

INSTANTIATE_TEST_SUITE_P(Played, StartProcessTries, ::testing::ValuesIn(kPlayedFailures),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
