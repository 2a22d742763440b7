// An export onto a file that is already there, at a path past MAX_PATH (taken by our own
// confirmation, not the system's dialog): the user is asked before it is replaced.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "long_paths.h"
#include "profile_dialog_fixture.h"
#include "xdotool_input.h"

namespace testsupport {
namespace {

using namespace profiledialog;
using namespace std::chrono_literals;

TEST_F(ProfileDialog, AnExportOntoAnExistingFileAtALongPathAsksBeforeReplacingIt)
{
    // A 300-character path lies past MAX_PATH, so every file call on it goes through Extended.
    const std::wstring file = LongFilePath(300, L".Q9");
    // The Yes round recognises the replacement by the file taking a profile record's size; these
    // 64 bytes are what No must leave untouched.
    const std::vector<BYTE> original(64, 0x5A);
    WriteFileBytes(Extended(file), original);
    ASSERT_EQ(FileBytes(Extended(file)), original);

    Start();
    Open();
    ClickRow(1, kLabelX);
    // No runs first: it must leave the file as it was, so Yes still finds the original to replace.
    for (const wchar_t *answer : {L"n", L"y"}) {
        const bool replace = answer == std::wstring(L"y");
        SCOPED_TRACE(replace ? "yes" : "no");
        Click(kExport);
        // Windows other than the main window and the profile dialog are looked for, so the one
        // found is the file dialog.
        HWND files = waitForDialog({window, dialog});
        ASSERT_NE(files, nullptr);
        PumpMessages(500ms);
        // ctrl+a and BackSpace empty the name box, so the typed path is not appended to a
        // suggested name.
        ASSERT_EQ(RunXdotool(FocusCommand(files) + L" key ctrl+a BackSpace type --delay 20 '" + file + L"'"), 0);
        ASSERT_EQ(RunXdotool(FocusCommand(files) + L" key Return"), 0);
        HWND question = waitForMessageBox(files, 8s);
        ASSERT_NE(question, nullptr) << "the file was not asked about";
        PumpMessages(300ms);
        const std::wstring text = messageBoxText(question);
        EXPECT_NE(text.find(file), std::wstring::npos) << std::string(text.begin(), text.end());
        EXPECT_NE(text.find(L"replace"), std::wstring::npos) << std::string(text.begin(), text.end());
        ASSERT_TRUE(TypeKeys(question, answer));
        EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(question); }, 5s));
        PumpMessages(500ms);
        if (!replace) {
            // The file dialog stays for another choice; the file is as it was.
            ASSERT_TRUE(::IsWindowVisible(files)) << "No ended the file dialog";
            EXPECT_EQ(FileBytes(Extended(file)), original);
            ASSERT_TRUE(TypeKeys(files, L"Escape"));
            // The file is checked again after Escape, since ending the dialog must not export
            // either.
            EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(files) || !::IsWindowVisible(files); }, 8s));
            PumpMessages(500ms);
            EXPECT_EQ(FileBytes(Extended(file)), original);
        } else {
            EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(files) || !::IsWindowVisible(files); }, 8s));
            std::vector<BYTE> written;
            // The write may land after the file dialog has gone, so its size is polled rather than
            // read once.
            PumpUntil([&] { return (written = FileBytes(Extended(file))).size() == sizeof(tagQ9_PROFILEINFO); }, 5s);
            EXPECT_EQ(written.size(), sizeof(tagQ9_PROFILEINFO)) << "Yes did not replace the file";
        }
        ASSERT_TRUE(::IsWindowVisible(dialog));
    }
    ::DeleteFileW(Extended(file).c_str());
}

}  // namespace
}  // namespace testsupport
