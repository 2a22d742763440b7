/*
 * Helpers and fixtures that run InfSweep.exe against files placed below the Windows INF folder.
 * InfSweepTest records every file and every folder it creates, in creation order, and its TearDown
 * deletes them in reverse, so that files go before their folders and inner folders before outer
 * ones. InfSweepLinkTest adds links and folders removed from the host side: its TearDown removes
 * the links first, then the host-removed folders whole, and then runs the base TearDown for what
 * is left.
 */
#include "inf_sweep_fixture.h"

#include <windows.h>
#include <chrono>
#include "file_system_link.h"
#include "host_command.h"
#include "test_process.h"
#include "unique_handle.h"

namespace infsweeptest {

using namespace std::chrono_literals;

const std::string kId = "USB\\VID_04D9&PID_0508";

std::wstring InfFolder()
{
    wchar_t windows[MAX_PATH] = {};
    // The returned length excludes the null, so the string holds exactly the path; a failing call
    // returns 0 and the result is just \inf.
    const UINT length = ::GetWindowsDirectoryW(windows, MAX_PATH);
    return std::wstring(windows, length) + L"\\inf";
}

bool Exists(const std::wstring &path) { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Each byte is followed by a zero byte, so "AB" becomes the four bytes A, 0, B, 0.
std::string Utf16Bytes(const std::string &text)
{
    std::string bytes;
    for (char c : text) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

std::string At(size_t offset, const std::string &text, size_t totalSize)
{
    std::string bytes;
    while (bytes.size() < offset) bytes += "; filler line of an inf file\r\n";
    bytes.resize(offset);
    bytes += text;
    while (bytes.size() < totalSize) bytes += "\r\n";
    return bytes;
}

std::string InfText(const std::string &hardwareId)
{
    return "[Version]\r\nSignature=\"$Windows NT$\"\r\nClass=Keyboard\r\n\r\n[Manufacturer]\r\n%Maker%=Models\r\n\r\n"
           "[Models]\r\n%Keyboard%=Install," +
           hardwareId + "\r\n\r\n[Strings]\r\nMaker=\"Maker\"\r\nKeyboard=\"Gaming keyboard\"\r\n";
}

std::string FileBytes(const std::wstring &path)
{
    std::string bytes;
    // Write sharing lets a file still held open for writing by another process be read; reading
    // stops when ReadFile fails or returns 0 bytes at the end of the file.
    classlib::UniqueHandle file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                              OPEN_EXISTING, 0, nullptr));
    if (file) {
        char buffer[65536];
        DWORD read = 0;
        while (::ReadFile(file.get(), buffer, sizeof buffer, &read, nullptr) && read > 0) bytes.append(buffer, read);
    }
    return bytes;
}

void InfSweepTest::TearDown()
{
    // Reverse order deletes files before the folders that hold them, and inner folders before
    // outer ones.
    for (auto it = createdFiles_.rbegin(); it != createdFiles_.rend(); ++it) ::DeleteFileW(it->c_str());
    for (auto it = createdFolders_.rbegin(); it != createdFolders_.rend(); ++it) ::RemoveDirectoryW(it->c_str());
}

std::wstring InfSweepTest::placeFile(const std::wstring &relative, const std::string &bytes)
{
    return placeFileAt(InfFolder() + L"\\" + relative, bytes);
}

std::wstring InfSweepTest::placeFileAt(const std::wstring &path, const std::string &bytes)
{
    const size_t root = path.find(L":\\");
    for (size_t slash = path.find(L'\\', root + 2); slash != std::wstring::npos; slash = path.find(L'\\', slash + 1))
        makeFolder(path.substr(0, slash));
    classlib::UniqueHandle file(
        ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    // EXPECT rather than ASSERT, so the case goes on and the path is still recorded for removal.
    EXPECT_TRUE(file) << "cannot create fixture file, error " << ::GetLastError();
    DWORD written = 0;
    if (!bytes.empty()) {
        EXPECT_TRUE(::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
    }
    createdFiles_.push_back(path);
    return path;
}

void InfSweepTest::makeFolder(const std::wstring &folder)
{
    // Folders that already exist are not recorded, so TearDown removes only the folders this case
    // made.
    if (Exists(folder)) return;
    ASSERT_TRUE(::CreateDirectoryW(folder.c_str(), nullptr)) << "error " << ::GetLastError();
    createdFolders_.push_back(folder);
}

void InfSweepTest::runSweep()
{
    testsupport::ChildProcess sweep(testsupport::DistFolder() + L"InfSweep.exe");
    ASSERT_TRUE(sweep.started()) << "InfSweep.exe did not start, error " << sweep.startError();
    // No value means the child had not ended after 60 seconds.
    const auto exitCode = sweep.wait(60s);
    ASSERT_TRUE(exitCode.has_value()) << "InfSweep.exe did not end";
    EXPECT_EQ(*exitCode, 0u);
}

void InfSweepLinkTest::TearDown()
{
    for (const auto &link : links_) RemoveLink(link);
    for (const auto &folder : hostRemoved_) {
        const std::string word = HostWord(folder);
        if (!word.empty()) testsupport::RunHostCommand("rm -rf -- " + word);
    }
    InfSweepTest::TearDown();
}

std::wstring InfSweepLinkTest::OutsideFolder()
{
    wchar_t windows[MAX_PATH] = {};
    ::GetWindowsDirectoryW(windows, MAX_PATH);
    // The first three characters are the drive root, such as C:\, which puts the folder at
    // C:\q9sweep_outside.
    return std::wstring(windows, 3) + L"q9sweep_outside";
}

std::wstring InfSweepLinkTest::placeOutside(const std::wstring &fileName)
{
    return placeFileAt(OutsideFolder() + L"\\" + fileName, InfText(kId));
}

std::wstring InfSweepLinkTest::linkAt(const std::wstring &path)
{
    links_.push_back(path);
    return path;
}

std::wstring InfSweepLinkTest::hostRemovedFolder(const std::wstring &relative)
{
    // makeFolder records the folder as well when it creates it, so the base TearDown's
    // RemoveDirectoryW also runs on it after the host removal.
    hostRemoved_.push_back(InfFolder() + L"\\" + relative);
    makeFolder(hostRemoved_.back());
    return hostRemoved_.back();
}

}  // namespace infsweeptest
