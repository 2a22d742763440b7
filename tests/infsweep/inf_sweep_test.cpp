// InfSweep.exe run as a child process against files in the test prefix's own Windows
// INF folder.
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <vector>
#include "file_system_link.h"
#include "test_process.h"
#include "unique_handle.h"

namespace {

using namespace std::chrono_literals;

const std::string kId = "USB\\VID_04D9&PID_0508";

std::wstring InfFolder()
{
    wchar_t windows[MAX_PATH] = {};
    const UINT length = ::GetWindowsDirectoryW(windows, MAX_PATH);
    return std::wstring(windows, length) + L"\\inf";
}

bool Exists(const std::wstring &path) { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::string Utf16Bytes(const std::string &text)
{
    std::string bytes;
    for (char c : text) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

// `text` placed so that it starts at byte `offset` of a file of filler lines.
std::string At(size_t offset, const std::string &text, size_t totalSize = 0)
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

// The file's bytes (through a link, what it leads to); empty when it cannot be read.
std::string FileBytes(const std::wstring &path)
{
    std::string bytes;
    classlib::UniqueHandle file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                              OPEN_EXISTING, 0, nullptr));
    if (file) {
        char buffer[65536];
        DWORD read = 0;
        while (::ReadFile(file.get(), buffer, sizeof buffer, &read, nullptr) && read > 0) bytes.append(buffer, read);
    }
    return bytes;
}

// Every file below `folder`, by path relative to it, with its bytes. Links are listed
// but not entered.
void ReadTree(const std::wstring &folder, const std::wstring &prefix, std::map<std::wstring, std::string> &tree)
{
    WIN32_FIND_DATAW entry;
    classlib::UniqueFindHandle search(::FindFirstFileW((folder + L"\\*").c_str(), &entry));
    if (!search) return;
    do {
        const std::wstring name = entry.cFileName;
        if (name == L"." || name == L"..") continue;
        const std::wstring path = folder + L"\\" + name;
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            tree[prefix + name + L"\\"] = "";
            if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) ReadTree(path, prefix + name + L"\\", tree);
            continue;
        }
        tree[prefix + name] = FileBytes(path);
    } while (::FindNextFileW(search.get(), &entry));
}

class InfSweepTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        for (auto it = createdFiles_.rbegin(); it != createdFiles_.rend(); ++it) ::DeleteFileW(it->c_str());
        for (auto it = createdFolders_.rbegin(); it != createdFolders_.rend(); ++it) ::RemoveDirectoryW(it->c_str());
    }

    // Creates `relative` (below the INF folder, with any folders it needs) holding `bytes`.
    std::wstring placeFile(const std::wstring &relative, const std::string &bytes)
    {
        return placeFileAt(InfFolder() + L"\\" + relative, bytes);
    }

    std::wstring placeFileAt(const std::wstring &path, const std::string &bytes)
    {
        for (size_t slash = path.find(L'\\', 3); slash != std::wstring::npos; slash = path.find(L'\\', slash + 1))
            makeFolder(path.substr(0, slash));
        classlib::UniqueHandle file(
            ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        EXPECT_TRUE(file) << "cannot create fixture file, error " << ::GetLastError();
        DWORD written = 0;
        if (!bytes.empty()) {
            EXPECT_TRUE(::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
        }
        createdFiles_.push_back(path);
        return path;
    }

    void makeFolder(const std::wstring &folder)
    {
        if (Exists(folder)) return;
        ASSERT_TRUE(::CreateDirectoryW(folder.c_str(), nullptr)) << "error " << ::GetLastError();
        createdFolders_.push_back(folder);
    }

    // Runs the cleaner to its end and expects its exit code 0.
    static void runSweep()
    {
        testsupport::ChildProcess sweep(testsupport::DistFolder() + L"InfSweep.exe");
        ASSERT_TRUE(sweep.started()) << "InfSweep.exe did not start, error " << sweep.startError();
        const auto exitCode = sweep.wait(60s);
        ASSERT_TRUE(exitCode.has_value()) << "InfSweep.exe did not end";
        EXPECT_EQ(*exitCode, 0u);
    }

    std::vector<std::wstring> createdFiles_;
    std::vector<std::wstring> createdFolders_;
};

struct SweepCase {
    const wchar_t *relativePath;
    std::string bytes;
    bool deleted;
    const char *what;
};

TEST_F(InfSweepTest, DeletesExactlyTheInfFilesThatNameTheKeyboard)
{
    const std::vector<SweepCase> cases = {
        {L"oem12.inf", InfText(kId), true, "id as single bytes"},
        {L"oem12.PNF", InfText(kId), false, "precompiled companion is never examined"},
        {L"oem13.INF", InfText(kId), true, "upper-case extension"},
        {L"oem14.inf_old", InfText(kId), true, "extension beginning with .inf"},
        {L"oem15.inf.bak", InfText(kId), false, "extension is .bak"},
        {L"oem16", InfText(kId), false, "no extension"},
        {L"oem17.txt", InfText(kId), false, "other extension"},
        {L"oem18.inf", Utf16Bytes(InfText(kId)), false, "id only in UTF-16"},
        {L"oem19.inf", At(500, kId, 1500), true, "id straddles the first two 512-byte reads"},
        {L"oem20.inf", At(150 * 1024 + 7, kId, 200 * 1024), true, "id far into a large file"},
        {L"oem21.inf", At(700 - kId.size(), kId), true, "id ends at the last byte"},
        {L"oem22.inf", At(1024 - kId.size(), kId), true, "id ends at the last byte of a read"},
        {L"oem23.inf", At(1024 - kId.size() + 1, kId.substr(0, kId.size() - 1)), false, "id cut short by the end"},
        {L"oem24.inf", InfText("uSB\\VID_04D9&PID_0508"), true, "first letter in lower case"},
        {L"oem25.inf", At(300, std::string("\0SB\\VID_04D9&PID_0508", 21)), true, "any byte as the first letter"},
        {L"oem26.inf", InfText("USB\\Vid_04D9&PID_0508"), false, "VID written Vid"},
        {L"oem27.inf", InfText("USB\\VID_04d9&PID_0508"), false, "hex digit in lower case"},
        {L"oem28.inf", InfText("usb\\vid_04d9&pid_0508"), false, "whole id in lower case"},
        {L"oem29.inf", InfText("USB\\VID_04D9&PID_0509"), false, "other product"},
        {L"oem30.inf", InfText("USB\\VID_04D9&PID_050USB\\VID_04D9&PID_0508"), true, "id right after a partial one"},
        {L"oem31.inf", "", false, "empty file"},
        {L"oem32.inf", InfText("USB\\VID_046D&PID_C31C"), false, "another device's inf"},
        {L"q9sub\\oem40.inf", InfText(kId), true, "in a subfolder"},
        {L"q9sub\\deeper\\oem41.INF", At(511, kId), true, "two folders down"},
        {L"q9sub\\deeper\\oem42.inf", InfText("USB\\VID_1234&PID_0001"), false, "two folders down, other device"},
        {L"q9sub\\driver.inf\\notes.txt", InfText(kId), false, "dot in the folder name only"},
    };
    std::vector<std::wstring> paths;
    for (const auto &c : cases) paths.push_back(placeFile(c.relativePath, c.bytes));

    runSweep();

    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(Exists(paths[i]), !cases[i].deleted)
            << testing::PrintToString(std::wstring(cases[i].relativePath)) << ": " << cases[i].what;
}

TEST_F(InfSweepTest, LeavesWinesOwnInfFilesAsTheyWere)
{
    std::map<std::wstring, std::string> before;
    ReadTree(InfFolder(), L"", before);
    const auto infFiles = std::count_if(before.begin(), before.end(), [](const auto &entry) {
        const std::wstring &name = entry.first;
        return name.size() > 4 && _wcsicmp(name.c_str() + name.size() - 4, L".inf") == 0;
    });
    ASSERT_GT(infFiles, 0) << "the prefix's INF folder holds no .inf files to compare";

    const auto matching = placeFile(L"oem60.inf", InfText(kId));
    runSweep();
    EXPECT_FALSE(Exists(matching));

    std::map<std::wstring, std::string> after;
    ReadTree(InfFolder(), L"", after);
    EXPECT_EQ(after, before);
}

TEST_F(InfSweepTest, KeepsAFileHeldOpenWithoutSharingAndSweepsTheRest)
{
    const auto held = placeFile(L"oem50.inf", InfText(kId));
    std::vector<std::wstring> others;
    for (const wchar_t *name : {L"oem51.inf", L"oem52.inf", L"oem53.inf", L"q9held\\oem54.inf"})
        others.push_back(placeFile(name, InfText(kId)));

    {
        classlib::UniqueHandle holder(
            ::CreateFileW(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(holder);
        runSweep();
    }

    EXPECT_TRUE(Exists(held));
    for (const auto &path : others) EXPECT_FALSE(Exists(path)) << testing::PrintToString(path);
}

// Moves a folder aside for the life of the object.
class FolderMovedAside {
public:
    explicit FolderMovedAside(const std::wstring &folder) : folder_(folder), aside_(folder + L".q9moved")
    {
        moved_ = ::MoveFileW(folder_.c_str(), aside_.c_str()) != FALSE;
    }
    ~FolderMovedAside()
    {
        if (moved_) ::MoveFileW(aside_.c_str(), folder_.c_str());
    }
    bool moved() const { return moved_; }

private:
    std::wstring folder_, aside_;
    bool moved_ = false;
};

TEST_F(InfSweepTest, EndsNormallyWithoutAnInfFolder)
{
    const std::wstring folder = InfFolder();
    {
        FolderMovedAside aside(folder);
        ASSERT_TRUE(aside.moved()) << "error " << ::GetLastError();
        ASSERT_FALSE(Exists(folder));
        runSweep();
        EXPECT_FALSE(Exists(folder));
    }
    EXPECT_TRUE(Exists(folder));
}

class InfSweepLinkTest : public InfSweepTest {
protected:
    void TearDown() override
    {
        for (const auto &link : links_) infsweeptest::RemoveLink(link);
        InfSweepTest::TearDown();
    }

    // A folder beside the Windows folder, out of the INF tree, holding one matching file.
    std::wstring placeOutside(const std::wstring &fileName)
    {
        wchar_t windows[MAX_PATH] = {};
        ::GetWindowsDirectoryW(windows, MAX_PATH);
        return placeFileAt(std::wstring(windows, 3) + L"q9sweep_outside\\" + fileName, InfText(kId));
    }

    std::wstring linkPath(const std::wstring &name)
    {
        links_.push_back(InfFolder() + L"\\" + name);
        return links_.back();
    }

private:
    std::vector<std::wstring> links_;
};

TEST_F(InfSweepLinkTest, DoesNotFollowALinkOutOfTheInfFolder)
{
    const auto outside = placeOutside(L"oem70.inf");
    const auto inside = placeFile(L"oem71.inf", InfText(kId));
    const std::wstring outsideFolder = outside.substr(0, outside.rfind(L'\\'));
    const std::wstring link = linkPath(L"q9link");

    const std::string how = infsweeptest::MakeDirectoryLink(link, outsideFolder);
    if (how.empty()) GTEST_SKIP() << "this system makes no directory link that shows as a reparse point";
    RecordProperty("link", how);
    ASSERT_TRUE(Exists(link + L"\\oem70.inf")) << "the link (" << how << ") does not lead to the outside folder";

    runSweep();

    EXPECT_TRUE(Exists(outside)) << "the sweep went through the " << how;
    EXPECT_FALSE(Exists(inside));
}

TEST_F(InfSweepLinkTest, PassesOverAFileLinkToAFileOutside)
{
    const auto outside = placeOutside(L"ext_target.inf");
    const auto inside = placeFile(L"oem72.inf", InfText(kId));
    const std::wstring link = linkPath(L"ext_link.inf");

    const std::string how = infsweeptest::MakeFileLink(link, outside);
    if (how.empty()) GTEST_SKIP() << "this system makes no file link that shows as a reparse point";
    RecordProperty("link", how);
    ASSERT_EQ(FileBytes(link), InfText(kId)) << "the link (" << how << ") does not lead to the outside file";

    runSweep();

    EXPECT_EQ(FileBytes(outside), InfText(kId)) << "the sweep deleted through the " << how;
    EXPECT_EQ(FileBytes(link), InfText(kId)) << "the link is passed over, not removed";
    EXPECT_FALSE(Exists(inside));
}

}  // namespace
