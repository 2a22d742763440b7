// Import and export of the profile dialog when the transfer cannot happen: every failure
// is reported in a message box over the dialog with the file's name and what went wrong,
// and the dialog stays open with its records as they were.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "host_command.h"
#include "host_path.h"
#include "long_paths.h"
#include "profile_dialog_fixture.h"
#include "test_process.h"
#include "xdotool_input.h"

namespace testsupport {
namespace {

using namespace profiledialog;

// Makes `windowsPath` a host symbolic link to `target` (a host path); true once the link is there.
bool HostLink(const std::wstring &windowsPath, const std::string &target)
{
    const std::string link = UnixPath(windowsPath);
    return !link.empty() && RunHostCommand("ln -sfn " + ShellQuoted(target) + " " + ShellQuoted(link));
}

// A file that another program holds open without sharing it.
class LockedFile {
public:
    explicit LockedFile(const std::wstring &path)
        : handle_(::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, 0, nullptr)) {}
    ~LockedFile() { if (handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_); }
    LockedFile(const LockedFile &) = delete;
    LockedFile &operator=(const LockedFile &) = delete;
    bool held() const { return handle_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE handle_;
};

enum class Direction { Export, Import };
enum class Target { Locked, FullDisk, Unreadable, Bytes100, Empty };

struct FailedTransfer {
    const char *name;
    Direction direction;
    Target target;
    const wchar_t *fileName;
    const wchar_t *report;  // what the message says went wrong (our language file's text)
};

const FailedTransfer kFailedTransfers[] = {
    {"ExportToALockedFile", Direction::Export, Target::Locked, L"locked-out.Q9",
     L"The profile file could not be created."},
    {"ExportOntoAFullDisk", Direction::Export, Target::FullDisk, L"full.Q9",
     L"The profile could not be written to the file."},
    {"ImportOfALockedFile", Direction::Import, Target::Locked, L"locked-in.Q9",
     L"The profile file could not be opened."},
    {"ImportOfAnUnreadableFile", Direction::Import, Target::Unreadable, L"unreadable.Q9",
     L"The profile file could not be read."},
    {"ImportOfA100ByteFile", Direction::Import, Target::Bytes100, L"short.Q9",
     L"The file is shorter than a profile"},
    {"ImportOfAnEmptyFile", Direction::Import, Target::Empty, L"empty.Q9", L"The file is shorter than a profile"},
};

void PrintTo(const FailedTransfer &c, std::ostream *os) { *os << c.name; }

class ProfileDialogFailedTransfer : public ProfileDialog, public ::testing::WithParamInterface<FailedTransfer> {
protected:
    void TearDown() override
    {
        ProfileDialog::TearDown();
        if (!path.empty()) ::DeleteFileW(path.c_str());
    }

    // Chooses `path` in the file dialog opened at `p`; confirms a replace question.
    void ChooseGivingReport(POINT p)
    {
        Click(p);
        HWND files = waitForDialog({window, dialog});
        ASSERT_NE(files, nullptr);
        PumpMessages(std::chrono::milliseconds(500));
        ASSERT_EQ(RunXdotool(FocusCommand(files) + L" key ctrl+a BackSpace type --delay 20 '" + path + L"'"), 0);
        ASSERT_EQ(RunXdotool(FocusCommand(files) + L" key Return"), 0);
        HWND question = nullptr;
        ASSERT_TRUE(PumpUntil(
            [&] {
                if (!::IsWindow(files) || !::IsWindowVisible(files)) return true;
                question = waitForMessageBox(files, std::chrono::milliseconds(50));
                return question != nullptr;
            },
            std::chrono::seconds(8)));
        if (question) {
            ASSERT_TRUE(TypeKeys(question, L"Return"));  // yes, replace it
            EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(files) || !::IsWindowVisible(files); },
                                  std::chrono::seconds(8)));
        }
    }
    std::wstring path;
};

TEST_P(ProfileDialogFailedTransfer, IsReportedAndChangesNothing)
{
    const FailedTransfer &c = GetParam();
    path = std::wstring(kFolder) + c.fileName;
    ::DeleteFileW(path.c_str());
    std::unique_ptr<LockedFile> locked;
    switch (c.target) {
    case Target::Locked:
        locked = std::make_unique<LockedFile>(path);
        ASSERT_TRUE(locked->held());
        break;
    case Target::FullDisk: ASSERT_TRUE(HostLink(path, "/dev/full")); break;
    case Target::Unreadable: ASSERT_TRUE(HostLink(path, "/proc/self/mem")); break;  // reading it fails
    case Target::Bytes100: WriteFileBytes(path, std::vector<BYTE>(100, 0xAB)); break;
    case Target::Empty: WriteFileBytes(path, {}); break;
    }

    Start();
    Open();
    ChooseGivingReport(c.direction == Direction::Export ? kExport : kImport);
    HWND box = waitForMessageBox(dialog, std::chrono::seconds(8));
    ASSERT_NE(box, nullptr) << "no report";
    const std::wstring text = messageBoxText(box);
    EXPECT_NE(text.find(path), std::wstring::npos) << std::string(text.begin(), text.end());
    EXPECT_NE(text.find(c.report), std::wstring::npos) << std::string(text.begin(), text.end());
    ASSERT_TRUE(CloseBoxWithReturn(box));

    // The dialog is still open, with the records it had: its OK has nothing to bring.
    ASSERT_TRUE(::IsWindowVisible(dialog));
    EXPECT_EQ(EditText(1), L"");
    clearLog();
    Click(kOk);
    WaitClosed();
    EXPECT_TRUE(requestCodes().empty());
    const tagQ9_SETTINGINFO after = storedSettings();
    EXPECT_EQ(std::memcmp(&after, &before, sizeof after), 0);
}

INSTANTIATE_TEST_SUITE_P(EveryFailure, ProfileDialogFailedTransfer, ::testing::ValuesIn(kFailedTransfers),
                         [](const auto &info) { return std::string(info.param.name); });

// Paths past MAX_PATH through the system's file dialogs, as far as the file system takes
// them: a linked program is known by its name alone, and a profile file is written to and
// read from such a path whole.
TEST_F(ProfileDialog, ProgramsAndProfileFilesTakePathsLongerThanARecordsField)
{
    const std::wstring program = LongFilePath(297, L".exe");
    ASSERT_TRUE(::CopyFileW((DistFolder() + L"InfSweep.exe").c_str(), Extended(program).c_str(), FALSE));
    const std::wstring file = LongFilePath(300, L".Q9");
    ::DeleteFileW(Extended(file).c_str());

    Start();
    Open();
    ChooseFile({kProgramX, kRowMiddle[1]}, program);
    ASSERT_TRUE(::IsWindowVisible(dialog)) << "the dialog did not survive the choice";
    TypeName(2, L"Long");
    ChooseFile(kExport, file);
    // The program writes the file once the file dialog has gone.
    std::vector<BYTE> written;
    PumpUntil([&] { return (written = FileBytes(Extended(file))).size() >= sizeof(tagQ9_PROFILEINFO); },
              std::chrono::seconds(5));
    ASSERT_EQ(written.size(), sizeof(tagQ9_PROFILEINFO)) << "no profile file at the long path";
    tagQ9_PROFILEINFO exported{};
    std::memcpy(&exported, written.data(), sizeof exported);
    EXPECT_EQ(Name(exported.profileName), L"Long");
    EXPECT_EQ(Name(exported.programName), program.substr(program.rfind(L'\\') + 1));

    // Into row 3: the file's record, name and program included.
    ClickRow(3, kLabelX);
    ChooseFile(kImport, file);
    EXPECT_EQ(EditText(3), L"Long");
    Click(kOk);
    WaitClosed();
    const tagQ9_SETTINGINFO after = storedSettings();
    EXPECT_EQ(Name(after.profiles[1].programName), program.substr(program.rfind(L'\\') + 1));
    EXPECT_EQ(Name(after.profiles[2].profileName), L"Long");
    EXPECT_EQ(Name(after.profiles[2].programName), program.substr(program.rfind(L'\\') + 1));
    ::DeleteFileW(Extended(file).c_str());
}

}  // namespace
}  // namespace testsupport
