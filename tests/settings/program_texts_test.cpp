// The texts the real Q9Setting.exe shows, against the language file that ships beside
// it: the main window's title and the warning box's message, from the shipped file and
// from the same file written in other encodings; and the message boxes' texts when the
// language file lacks them or cannot be read.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "case_name.h"
#include "host_command.h"
#include "host_path.h"
#include "default_settings.h"
#include "dialog_layouts.h"
#include "main_window_layout.h"
#include "message_box_texts.h"
#include "settings_program_fixture.h"
#include "test_registry.h"
#include "unique_handle.h"
#include "xdotool_input.h"

namespace testsupport {
namespace {

using namespace std::chrono_literals;

std::string ReadBytes(const std::wstring &path)
{
    classlib::UniqueHandle file(
        ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!file) return {};
    std::string bytes(::GetFileSize(file.get(), nullptr), '\0');
    DWORD read = 0;
    ::ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    bytes.resize(read);
    return bytes;
}

bool WriteBytes(const std::wstring &path, const std::string &bytes)
{
    classlib::UniqueHandle file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    DWORD written = 0;
    return file && ::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size();
}

std::wstring FromUtf8(const std::string &bytes)
{
    std::wstring text(bytes.size(), L'\0');
    text.resize(::MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(),
                                      static_cast<int>(text.size())));
    return text;
}

// The shipped language file as text: UTF-8, with or without its byte-order mark.
std::wstring ShippedFileText()
{
    std::string bytes = ReadBytes(DistFolder() + L"Strings.xml");
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
    return FromUtf8(bytes);
}

// The text of key element `key` in the first element `section` of the shipped file,
// its references decoded: read here from the file itself, not through the programs'
// reader. Empty when it is not there as a plain text.
std::wstring ShippedText(const std::wstring &section, const std::wstring &key)
{
    const std::wstring file = ShippedFileText();
    const std::size_t sectionStart = file.find(L"<" + section + L">");
    const std::size_t sectionEnd = file.find(L"</" + section + L">", sectionStart);
    if (sectionStart == std::wstring::npos || sectionEnd == std::wstring::npos) return L"";
    const std::wstring open = L"<" + key + L">";
    const std::size_t start = file.find(open, sectionStart);
    const std::size_t end = file.find(L"</" + key + L">", start);
    if (start == std::wstring::npos || end == std::wstring::npos || end > sectionEnd) return L"";
    const std::wstring raw = file.substr(start + open.size(), end - start - open.size());
    if (raw.find(L'<') != std::wstring::npos) return L"";
    std::wstring text;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != L'&') {
            text += raw[i];
            continue;
        }
        const std::size_t semicolon = raw.find(L';', i);
        if (semicolon == std::wstring::npos) return L"";
        const std::wstring name = raw.substr(i + 1, semicolon - i - 1);
        if (name == L"amp") text += L'&';
        else if (name == L"lt") text += L'<';
        else if (name == L"gt") text += L'>';
        else if (name == L"quot") text += L'"';
        else if (name == L"apos") text += L'\'';
        else if (name.size() > 2 && name[0] == L'#' && name[1] == L'x') text += static_cast<wchar_t>(std::stoul(name.substr(2), nullptr, 16));
        else if (name.size() > 1 && name[0] == L'#') text += static_cast<wchar_t>(std::stoul(name.substr(1)));
        else return L"";
        i = semicolon;
    }
    return text;
}

// The shipped file's text with its declaration naming `encoding`.
std::wstring Redeclared(const std::wstring &encoding)
{
    std::wstring text = ShippedFileText();
    const std::size_t declarationEnd = text.rfind(L"?>", text.find(L'<', 1));
    const std::size_t at = text.find(L"encoding=\"");
    if (text.compare(0, 5, L"<?xml") != 0 || at == std::wstring::npos || at > declarationEnd) {
        text.insert(0, L"<?xml version=\"1.0\" encoding=\"" + encoding + L"\"?>\r\n");
        return text;
    }
    const std::size_t valueStart = at + 10;
    text.replace(valueStart, text.find(L'"', valueStart) - valueStart, encoding);
    return text;
}

enum class Encoding { Shipped, Utf16BigEndian, WindowsCodePage };

struct EncodingCase {
    const char *what;
    Encoding encoding;
};
void PrintTo(const EncodingCase &c, std::ostream *os) { *os << c.what; }

const EncodingCase kEncodings[] = {
    {"shipped file", Encoding::Shipped},
    {"UTF-16 big-endian with byte-order mark", Encoding::Utf16BigEndian},
    {"windows-1252 declared", Encoding::WindowsCodePage},
};

// The language file of the case, as bytes.
std::string LanguageFile(Encoding encoding)
{
    switch (encoding) {
    case Encoding::Shipped:
        return ReadBytes(DistFolder() + L"Strings.xml");
    case Encoding::Utf16BigEndian: {
        const std::wstring text = Redeclared(L"UTF-16");
        std::string bytes = "\xFE\xFF";
        for (wchar_t c : text) {
            bytes += static_cast<char>(c >> 8);
            bytes += static_cast<char>(c & 0xFF);
        }
        return bytes;
    }
    case Encoding::WindowsCodePage: {
        const std::wstring text = Redeclared(L"windows-1252");
        std::string bytes(text.size() * 2, '\0');
        BOOL lossy = FALSE;
        bytes.resize(::WideCharToMultiByte(1252, WC_NO_BEST_FIT_CHARS, text.data(), static_cast<int>(text.size()),
                                           bytes.data(), static_cast<int>(bytes.size()), nullptr, &lossy));
        if (lossy) return {};  // the shipped texts do not fit this code page
        return bytes;
    }
    }
    return {};
}

std::wstring WindowText(HWND window)
{
    wchar_t text[1024] = {};
    DWORD_PTR ignored = 0;
    ::SendMessageTimeoutW(window, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text), SMTO_NORMAL, 5000, &ignored);
    return text;
}

// The message of a message box: the text of its longest static control.
std::wstring MessageBoxText(HWND box)
{
    std::wstring message;
    for (HWND child = ::GetWindow(box, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        wchar_t cls[32] = {};
        ::GetClassNameW(child, cls, 32);
        if (_wcsicmp(cls, L"Static") != 0) continue;
        const std::wstring text = WindowText(child);
        if (text.size() > message.size()) message = text;
    }
    return message;
}

class ProgramTexts : public SettingsProgramTest, public ::testing::WithParamInterface<EncodingCase> {
protected:
    void SetUp() override
    {
        SettingsProgramTest::SetUp();
        title = ShippedText(L"MAIN", L"WINDOWTEXT");
        warning = ShippedText(L"MAIN", L"WARNING");
        ASSERT_FALSE(title.empty()) << "no MAIN/WINDOWTEXT in the shipped language file";
        ASSERT_FALSE(warning.empty()) << "no MAIN/WARNING in the shipped language file";

        // The suite in a folder of its own, with the case's language file.
        folder = TestWorkFolder(L"texts work");
        ASSERT_TRUE(::CopyFileW((DistFolder() + L"Q9Setting.exe").c_str(), (folder + L"Q9Setting.exe").c_str(), FALSE));
        ASSERT_TRUE(CopyFolder(DistFolder() + L"Skins\\", folder + L"Skins\\"));
        const std::string language = LanguageFile(GetParam().encoding);
        ASSERT_FALSE(language.empty()) << "the shipped file cannot be written in this encoding";
        ASSERT_TRUE(WriteBytes(folder + L"Strings.xml", language));
    }
    void startFromFolder()
    {
        program = std::make_unique<ChildProcess>(folder + L"Q9Setting.exe");
        ASSERT_TRUE(program->started());
    }

    std::wstring title, warning, folder;
};

TEST_P(ProgramTexts, TheWarningBoxShowsTheLanguageFilesWarning)
{
    startFromFolder();
    HWND box = waitForMessageBox(nullptr, 10s);
    ASSERT_NE(box, nullptr) << "no warning box without the monitor";
    EXPECT_EQ(MessageBoxText(box), warning);
    ASSERT_TRUE(CloseBoxWithReturn(box));
    EXPECT_EQ(program->wait(5s), 0u);
}

TEST_P(ProgramTexts, TheMainWindowsTitleIsTheLanguageFilesWindowText)
{
    monitor = std::make_unique<MonitorStandIn>();
    ASSERT_NE(monitor->hwnd(), nullptr);
    startFromFolder();
    window = WaitForProcessMainWindow(program->id(), L"#32770", 10s);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(WindowText(window), title);
}

INSTANTIATE_TEST_SUITE_P(Encodings, ProgramTexts, ::testing::ValuesIn(kEncodings), CaseName<EncodingCase>);

// ---- message boxes whose texts the language file lacks ------------------------------

struct DamagedFileCase {
    const char *what;
    bool cut;  // cut short (and so rejected whole), or whole but older than the boxes' texts
};
void PrintTo(const DamagedFileCase &c, std::ostream *os) { *os << c.what; }

const DamagedFileCase kDamagedFiles[] = {
    {"file without the message texts", false},
    {"file cut to 2000 bytes", true},
};

// `bytes` without the first element `name`, from its start tag to its end tag.
std::string WithoutElement(std::string bytes, const std::string &name)
{
    const std::size_t start = bytes.find("<" + name + ">");
    const std::string end = "</" + name + ">";
    const std::size_t stop = bytes.find(end, start);
    if (start == std::string::npos || stop == std::string::npos) return {};
    bytes.erase(start, stop + end.size() - start);
    return bytes;
}

constexpr POINT kProfileButton = {450, 367};  // in the main window
constexpr POINT kProfileExport = {192, 219};  // in the profile dialog

class MessageBoxTexts : public SettingsProgramTest, public ::testing::WithParamInterface<DamagedFileCase> {
protected:
    void SetUp() override
    {
        SettingsProgramTest::SetUp();
        const std::string shipped = ReadBytes(DistFolder() + L"Strings.xml");
        std::string language = shipped.substr(0, 2000);
        if (!GetParam().cut) {
            // As a file made before the boxes had texts of their own.
            language = WithoutElement(WithoutElement(WithoutElement(shipped, "KEYBOARDWRITE"), "PROFILEFILE"), "WARNING");
            ASSERT_FALSE(language.empty()) << "the shipped file lacks a message section";
            ASSERT_NE(language.find("<WINDOWTEXT>"), std::string::npos);
        }
        programFolder = TestWorkFolder(L"message texts");
        ASSERT_TRUE(CopyFolder(DistFolder(), programFolder));
        ASSERT_TRUE(WriteBytes(programFolder + L"Strings.xml", language));
    }
    void ClickAndPump(HWND target, POINT p)
    {
        ASSERT_TRUE(ClickWindow(target, p.x, p.y));
        PumpMessages(300ms);
    }
};

TEST_P(MessageBoxTexts, TheMissingMonitorBoxSaysTheMonitorIsNotRunning)
{
    program = std::make_unique<ChildProcess>(programFolder + L"Q9Setting.exe");
    ASSERT_TRUE(program->started());
    HWND box = waitForMessageBox(nullptr, 10s);
    ASSERT_NE(box, nullptr) << "no warning box without the monitor";
    PumpMessages(200ms);
    EXPECT_EQ(messageBoxText(box), fixture::kMonitorMissing.text);
    ASSERT_TRUE(CloseBoxWithReturn(box));
    EXPECT_EQ(program->wait(5s), 0u);
}

TEST_P(MessageBoxTexts, TheRefusalBoxSaysTheKeyboardDidNotTakeTheChange)
{
    ASSERT_EQ(RunXdotool(L"mousemove 20 60 sleep 0.1"), 0);
    startRunningWithMonitor();
    if (HasFatalFailure()) return;
    PumpMessages(500ms);
    const SkinRect &reset = FixedButtonLayout[FIXED_RESET].rect;
    HWND dialog = clickForDialog({(reset.left + reset.right) / 2, (reset.top + reset.bottom) / 2});
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(keyboard.failRequest(0, 1));
    ClickAndPump(dialog, {fixture::CentreX(fixture::kResetOk), fixture::CentreY(fixture::kResetOk)});
    const std::optional<std::wstring> message = closeMainWindowMessage(8s);
    ASSERT_TRUE(message.has_value()) << "the refusal was not told";
    EXPECT_EQ(*message, fixture::kKeyboardRefused.text);
}

TEST_P(MessageBoxTexts, TheNoRowBoxSaysNoProfileIsSelected)
{
    // A registry value that names no profile, and a keyboard that does not say which is
    // active: the profile dialog opens with no row selected.
    tagQ9_SETTINGINFO block;
    MakeDefaultSettingsBlock(block);
    block.curProfile = 0;
    const auto *bytes = reinterpret_cast<const BYTE *>(&block);
    WriteSettingsValue(std::vector<BYTE>(bytes, bytes + sizeof block));
    startWithActiveProfileRefused();
    if (HasFatalFailure()) return;
    // The keyboard that cannot be read is told first, in words of its own.
    const std::optional<std::wstring> unread = closeMainWindowMessage(8s);
    ASSERT_TRUE(unread.has_value()) << "the unreadable keyboard was not told";
    EXPECT_EQ(*unread, fixture::kKeyboardUnread.text);
    PumpMessages(800ms);

    HWND profiles = clickForDialog(kProfileButton);
    ASSERT_NE(profiles, nullptr);
    ClickAndPump(profiles, kProfileExport);
    HWND box = waitForMessageBox(profiles, 8s);
    ASSERT_NE(box, nullptr) << "no word to the user";
    PumpMessages(200ms);
    EXPECT_EQ(messageBoxText(box), fixture::kNoRowSelected.text);
    ASSERT_TRUE(CloseBoxWithReturn(box));
}

// Every failure of a profile file's export or import is told in its box with our wording,
// after the file's path: the file is locked (by this process), is the host's full device,
// cannot be read, or is too short.
TEST_P(MessageBoxTexts, TheProfileFileBoxesSayWhatFailed)
{
    constexpr POINT kProfileImport = {84, 219};  // in the profile dialog
    const std::wstring folder = L"C:\\q9profiles\\";
    ::CreateDirectoryW(folder.c_str(), nullptr);
    enum class Setup { Locked, HostLink, Short };
    struct Failure {
        const wchar_t *key;
        POINT button;
        Setup setup;
        const char *linkTarget;
        const wchar_t *fileName;
    };
    const Failure failures[] = {
        {L"CREATEFAILED", kProfileExport, Setup::Locked, nullptr, L"texts-locked-out.Q9"},
        {L"WRITEFAILED", kProfileExport, Setup::HostLink, "/dev/full", L"texts-full.Q9"},
        {L"OPENFAILED", kProfileImport, Setup::Locked, nullptr, L"texts-locked-in.Q9"},
        {L"READFAILED", kProfileImport, Setup::HostLink, "/proc/self/mem", L"texts-unreadable.Q9"},
        {L"TOOSHORT", kProfileImport, Setup::Short, nullptr, L"texts-short.Q9"},
    };
    ASSERT_EQ(RunXdotool(L"mousemove 20 60 sleep 0.1"), 0);
    startRunningWithMonitor();
    if (HasFatalFailure()) return;
    PumpMessages(500ms);
    HWND profiles = clickForDialog(kProfileButton);
    ASSERT_NE(profiles, nullptr);
    for (const Failure &f : failures) {
        const std::wstring path = folder + f.fileName;
        SCOPED_TRACE(std::string(path.begin(), path.end()));
        ::DeleteFileW(path.c_str());
        classlib::UniqueHandle locked;
        switch (f.setup) {
        case Setup::Locked:
            locked.reset(::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, 0, nullptr));
            ASSERT_TRUE(locked);
            break;
        case Setup::HostLink:
            ASSERT_TRUE(RunHostCommand("ln -sfn " + ShellQuoted(f.linkTarget) + " " + ShellQuoted(UnixPath(path))));
            break;
        case Setup::Short: ASSERT_TRUE(WriteBytes(path, std::string(100, '\xAB'))); break;
        }
        ClickAndPump(profiles, f.button);
        HWND files = waitForDialog({window, profiles}, 8s);
        ASSERT_NE(files, nullptr) << "no file dialog";
        PumpMessages(500ms);
        ASSERT_EQ(RunXdotool(FocusCommand(files) + L" key ctrl+a BackSpace type --delay 20 '" + path + L"'"), 0);
        ASSERT_EQ(RunXdotool(FocusCommand(files) + L" key Return"), 0);
        // An export onto a file that is there asks first: yes, replace it.
        HWND question = nullptr;
        ASSERT_TRUE(PumpUntil(
            [&] {
                if (!::IsWindow(files) || !::IsWindowVisible(files)) return true;
                question = waitForMessageBox(files, 50ms);
                return question != nullptr;
            },
            8s));
        if (question) {
            ASSERT_TRUE(TypeKeys(question, L"Return"));
            EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(files) || !::IsWindowVisible(files); }, 8s));
        }
        HWND box = waitForMessageBox(profiles, 8s);
        ASSERT_NE(box, nullptr) << "no report";
        PumpMessages(200ms);
        const fixture::MessageText *expected = nullptr;
        for (const fixture::MessageText &text : fixture::kMessageTexts)
            if (std::wstring(text.section) == L"PROFILEFILE" && std::wstring(text.key) == f.key) expected = &text;
        ASSERT_NE(expected, nullptr);
        EXPECT_EQ(messageBoxText(box), path + L"\n\n" + expected->text);
        ASSERT_TRUE(CloseBoxWithReturn(box));
        PumpMessages(300ms);
        locked.reset();
        ::DeleteFileW(path.c_str());
    }
}

INSTANTIATE_TEST_SUITE_P(DamagedFiles, MessageBoxTexts, ::testing::ValuesIn(kDamagedFiles),
                         CaseName<DamagedFileCase>);

}  // namespace
}  // namespace testsupport
