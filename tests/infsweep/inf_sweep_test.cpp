// What InfSweep.exe deletes from the test prefix's own Windows INF folder, and what it
// leaves.
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <vector>
#include "inf_sweep_fixture.h"
#include "test_process.h"
#include "unique_handle.h"

namespace {

using namespace infsweeptest;

// Every file below `folder`, by path relative to it, with its bytes. Links are listed
// but not entered.
void ReadTree(const std::wstring &folder, const std::wstring &prefix, std::map<std::wstring, std::string> &tree)
{
    // A folder that cannot be listed adds nothing and ends the call quietly, so a missing folder
    // reads as an empty tree.
    WIN32_FIND_DATAW entry;
    classlib::UniqueFindHandle search(::FindFirstFileW((folder + L"\\*").c_str(), &entry));
    if (!search) return;
    do {
        const std::wstring name = entry.cFileName;
        // Without skipping "." and "..", the walk would descend into the folder itself and its
        // parent without end.
        if (name == L"." || name == L"..") continue;
        const std::wstring path = folder + L"\\" + name;
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            // Folders are entered with a trailing backslash and no bytes, so a removed or added
            // empty folder still shows as a difference; a reparse point is recorded but not
            // entered, so a link loop cannot recurse forever.
            tree[prefix + name + L"\\"] = "";
            if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) ReadTree(path, prefix + name + L"\\", tree);
            continue;
        }
        // Keyed by relative path, so comparing two trees checks names and contents together.
        tree[prefix + name] = FileBytes(path);
    } while (::FindNextFileW(search.get(), &entry));
}

// One file placed before the sweep: where it goes, its bytes, whether the sweep must delete it,
// and the text printed when the outcome differs.
struct SweepCase {
    const wchar_t *relativePath;
    std::string bytes;
    bool deleted;
    const char *what;
};

TEST_F(InfSweepTest, DeletesExactlyTheInfFilesThatNameTheKeyboard)
{
    // The cases show the rule: any extension beginning ".inf" in any case, and the id as single
    // bytes with its first byte free. For example, oem22 places the id so it ends at byte 1023,
    // the last of two 512-byte reads. oem30 puts "USB\VID_04D9&PID_050" just before the full id,
    // so a match must restart rather than swallow it.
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
    // placeFile returns each full path, kept in case order so the check below indexes paths and
    // cases alike.
    for (const auto &c : cases) paths.push_back(placeFile(c.relativePath, c.bytes));

    // A single sweep over every case at once, so files side by side in one folder are judged in
    // the same run.
    runSweep();

    // A file must exist after the sweep exactly when `deleted` is false; the message names the
    // file and the case.
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(Exists(paths[i]), !cases[i].deleted)
            << testing::PrintToString(std::wstring(cases[i].relativePath)) << ": " << cases[i].what;
}

TEST_F(InfSweepTest, LeavesWinesOwnInfFilesAsTheyWere)
{
    // The snapshot is taken before the matching file is placed, so that file is not part of it.
    std::map<std::wstring, std::string> before;
    ReadTree(InfFolder(), L"", before);
    const auto infFiles = std::count_if(before.begin(), before.end(), [](const auto &entry) {
        const std::wstring &name = entry.first;
        return name.size() > 4 && _wcsicmp(name.c_str() + name.size() - 4, L".inf") == 0;
    });
    // With no .inf files present, the comparison below would pass even if the sweep deleted every
    // .inf file.
    ASSERT_GT(infFiles, 0) << "the prefix's INF folder holds no .inf files to compare";

    const auto matching = placeFile(L"oem60.inf", InfText(kId));
    runSweep();
    // The matching file being gone shows the sweep really ran over this folder before the trees
    // are compared.
    EXPECT_FALSE(Exists(matching));

    std::map<std::wstring, std::string> after;
    ReadTree(InfFolder(), L"", after);
    // Equal maps mean no file or folder was added, removed or changed by a single byte.
    EXPECT_EQ(after, before);
}

TEST_F(InfSweepTest, KeepsAFileHeldOpenWithoutSharingAndSweepsTheRest)
{
    const auto held = placeFile(L"oem50.inf", InfText(kId));
    std::vector<std::wstring> others;
    for (const wchar_t *name : {L"oem51.inf", L"oem52.inf", L"oem53.inf", L"q9held\\oem54.inf"})
        others.push_back(placeFile(name, InfText(kId)));

    {
        // Share mode 0 lets no other opener read, write or delete the file while this handle
        // lives; the sweep runs inside this scope, so the handle closes after it.
        classlib::UniqueHandle holder(
            ::CreateFileW(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(holder);
        runSweep();
    }

    EXPECT_TRUE(Exists(held));
    // The other four, one in a subfolder, must all be gone: a file the sweep cannot open does not
    // stop it.
    for (const auto &path : others) EXPECT_FALSE(Exists(path)) << testing::PrintToString(path);
}

// Moves a folder aside for the life of the object.
class FolderMovedAside {
public:
    // The aside path sits next to the folder, so the move is a rename within one parent.
    explicit FolderMovedAside(const std::wstring &folder) : folder_(folder), aside_(folder + L".q9moved")
    {
        // moved_ records success so the destructor restores only a move that happened; the test
        // asserts it before relying on it.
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
        // The sweep must end normally here and must not create the folder.
        ASSERT_FALSE(Exists(folder));
        runSweep();
        EXPECT_FALSE(Exists(folder));
    }
    // The destructor has moved the folder back for the tests that follow.
    EXPECT_TRUE(Exists(folder));
}

}  // namespace
