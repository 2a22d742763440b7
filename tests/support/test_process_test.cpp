// Starting the tests' child programs: only Wine's own start failure is tried again; any
// other error is the answer at the first try.
#include <gtest/gtest.h>

#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <cstdio>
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

std::size_t Occurrences(const std::string &text, const std::string &part)
{
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

TEST(StartProcess, AMissingProgramIsTriedOnceAndLeavesErrorFileNotFound)
{
    const std::wstring missing = testsupport::TestsFolder() + L"no such program.exe";
    ASSERT_EQ(::GetFileAttributesW(missing.c_str()), INVALID_FILE_ATTRIBUTES);

    PROCESS_INFORMATION info{};
    StderrCapture capture;
    const bool started = testsupport::StartProcess(missing, L"\"" + missing + L"\"", info);
    const DWORD error = ::GetLastError();
    const std::string said = capture.text();

    EXPECT_FALSE(started);
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(Occurrences(said, "CreateProcessW failed"), 1u) << said;
    EXPECT_NE(said.find("error 2 (try 1 of"), std::string::npos) << said;
    EXPECT_EQ(said.find("trying again"), std::string::npos) << said;
}

}  // namespace
