// A copy of the test program monitor_mark_program.exe under a name of the test's choosing:
// each run adds one byte to "<its own path>.mark", so a test counts the runs of a program
// that another program (the monitor) starts.
#pragma once
#include <windows.h>
#include <string>
#include "test_process.h"

namespace testsupport {

struct MarkProgram {
    std::wstring path;
    int runs() const
    {
        WIN32_FILE_ATTRIBUTE_DATA data{};
        if (!::GetFileAttributesExW((path + L".mark").c_str(), GetFileExInfoStandard, &data)) return 0;
        return static_cast<int>(data.nFileSizeLow);
    }
};

// Copies the mark program to `path` with no run counted; false when it could not be copied.
inline bool PlaceMarkProgram(const std::wstring &path)
{
    if (!::CopyFileW((TestsFolder() + L"monitor_mark_program.exe").c_str(), path.c_str(), FALSE)) return false;
    ::DeleteFileW((path + L".mark").c_str());
    return true;
}

}  // namespace testsupport
