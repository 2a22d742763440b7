// The real Q9Setting.exe's skinned dialogs, each opened with a click as a user would:
// every child they create sits at the rectangle of the dialog layouts written out in
// tests/fixtures, and there are no others.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "dialog_layouts.h"
#include "language_texts.h"
#include "layout_rects.h"
#include "main_window_buttons.h"
#include "settings_program_fixture.h"
#include "skin_screen.h"
#include "text_reference.h"
#include "test_process.h"
#include "xdotool_input.h"

namespace testsupport {
namespace {

// A child as the layout has it: its window class and its rectangle.
struct Expected {
    // Compared case-insensitively with each child's window class.
    std::wstring className;
    CRect rect;
    // Used only to label failure messages, never in matching.
    std::string name;
    // Matched exactly against the child's control id. Buttons and the profile rows leave it at 0,
    // so those children must have control id 0 to match.
    int id = 0;
};

std::string Describe(const CRect &r)
{
    // Prints left, top, right, bottom; for example CRect(10, 20, 110, 45) gives "(10, 20, 110,
    // 45)".
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + ")";
}
// Converts each wide character to a char on its own, so only characters below 128 come out as
// written. Its output goes only into failure messages.
std::string Narrow(const std::wstring &s) { return std::string(s.begin(), s.end()); }
CRect RectOf(const fixture::Box &b) { return CRect(b.left, b.top, b.right, b.bottom); }
// Turns origin plus size into edges; for example x 10, y 20, width 100, height 25 becomes (10, 20,
// 110, 45).
CRect RectOf(const fixture::PlacedBox &b) { return CRect(b.x, b.y, b.x + b.width, b.y + b.height); }
// Uses integer division, so an odd span rounds down; for example left 10 and right 21 give x 15.
POINT Middle(const fixture::Box &b) { return POINT{(b.left + b.right) / 2, (b.top + b.bottom) / 2}; }
POINT Middle(const fixture::FixedButton &b) { return POINT{(b.left + b.right) / 2, (b.top + b.bottom) / 2}; }
// Looks up a fixed main-window button by its exact name, taking the first match. An unknown name
// throws logic_error carrying that name, and gtest reports it as a failed test.
const fixture::FixedButton &Fixed(const char *name)
{
    for (const auto &f : fixture::kFixedButtons)
        if (std::string(f.name) == name) return f;
    throw std::logic_error(name);
}

std::vector<Expected> Buttons(const fixture::Box *boxes, size_t count)
{
    std::vector<Expected> out;
    // Every entry gets control id 0 from the member default, so these buttons must have no id of
    // their own.
    for (size_t i = 0; i < count; ++i) out.push_back({L"Button", RectOf(boxes[i]), boxes[i].name});
    return out;
}

// Pairs texts[i] with boxes[i], so boxes must hold at least as many entries as there are texts.
// Any extra boxes are ignored.
std::vector<skintest::ReferenceText> Texts(const fixture::TextBox *boxes, const std::vector<std::wstring> &texts)
{
    std::vector<skintest::ReferenceText> out;
    for (size_t i = 0; i < texts.size(); ++i) {
        const fixture::TextBox &b = boxes[i];
        // Box coordinates become floats for the renderer; size, alignment and colour are passed
        // through as the layout gives them.
        out.push_back({texts[i], b.points, b.alignment, b.argb, static_cast<float>(b.x), static_cast<float>(b.y),
                       static_cast<float>(b.width), static_cast<float>(b.height)});
    }
    return out;
}

// Runs the settings program, opens one dialog by clicking it, and checks it against the fixture
// layouts.
class DialogRects : public SettingsProgramTest {
protected:
    // The dialog on the screen shows, in each text's box, exactly what the texts drawn
    // in the written boxes over `background` show; and each text does show there.
    void ExpectTexts(HWND dialog, const std::wstring &background, const fixture::TextBox *boxes,
                     const std::vector<std::wstring> &texts, const std::wstring &shotName)
    {
        CRect client;
        ASSERT_TRUE(::GetClientRect(dialog, &client));
        // Both pictures are rendered at the dialog's client size, so their pixel (x, y) is the
        // dialog's client pixel (x, y).
        const skintest::ReferencePicture reference(background, client.Width(), client.Height(), Texts(boxes, texts));
        ASSERT_TRUE(reference.rendered()) << Narrow(background);
        // The same background with no text, used to show where the text inks pixels.
        const skintest::ReferencePicture bare(background, client.Width(), client.Height(), {});
        // The client area's top-left corner in screen coordinates, which offsets every screenshot
        // comparison.
        POINT origin{0, 0};
        ::ClientToScreen(dialog, &origin);
        std::unique_ptr<skintest::Picture> shot;
        for (size_t i = 0; i < texts.size(); ++i) {
            // A text of only spaces, or an empty one, inks nothing, so the ink check skips it. An
            // example is the four blanks in the macro dialog.
            if (texts[i].find_first_not_of(L' ') == std::wstring::npos) continue;
            const fixture::TextBox &b = boxes[i];
            // Counts the pixels inside the box, clipped to the picture, where the text changes the
            // background. Requiring more than 10 makes sure the screenshot comparison below is
            // really testing drawn text.
            int inked = 0;
            for (int y = b.y; y < std::min(b.y + b.height, reference.height()); ++y)
                for (int x = b.x; x < std::min(b.x + b.width, reference.width()); ++x)
                    inked += reference.pixel(x, y) != bare.pixel(x, y);
            EXPECT_GT(inked, 10) << b.name << ": the text draws nothing";
        }
        // The dialog may still be painting: take screenshots until they show it all.
        PumpUntil(
            [&] {
                // Each attempt replaces the previous shot, so the last one taken is what the
                // checks after the wait look at.
                shot = skintest::TakeScreenshot(shotName);
                if (!shot->loaded()) return false;
                for (size_t i = 0; i < texts.size(); ++i) {
                    const fixture::TextBox &b = boxes[i];
                    // Any differing pixel in any box counts as still painting. The loop retries
                    // until the 5-second limit.
                    if (skintest::DifferingPixels(*shot, origin.x, origin.y, reference,
                                                  CRect(b.x, b.y, b.x + b.width, b.y + b.height)) != 0)
                        return false;
                }
                return true;
            },
            std::chrono::seconds(5));
        // After a timeout the kept shot may still differ. The per-box checks below then report
        // each mismatch along with its pixel count against the bare picture.
        ASSERT_TRUE(shot && shot->loaded());
        for (size_t i = 0; i < texts.size(); ++i) {
            const fixture::TextBox &b = boxes[i];
            const CRect box(b.x, b.y, b.x + b.width, b.y + b.height);
            EXPECT_EQ(skintest::DifferingPixels(*shot, origin.x, origin.y, reference, box), 0)
                << b.name << " (\"" << Narrow(texts[i]) << "\") is not drawn as written in " << Describe(box)
                << "; against the bare picture " << skintest::DifferingPixels(*shot, origin.x, origin.y, bare, box)
                << " pixels differ";
        }
    }

    void Start()
    {
        // Puts the pointer at the same screen point before every start.
        ASSERT_EQ(RunXdotool(L"mousemove 20 60 sleep 0.1"), 0);
        startRunningWithMonitor();
        // Gives the freshly started program half a second of message pumping before the first
        // click.
        PumpMessages(std::chrono::milliseconds(500));
    }
    // The dialog's direct children against `expected`: the same number, and each
    // expected child once, with its class, control id and rectangle.
    void ExpectChildren(HWND dialog, std::vector<Expected> expected)
    {
        // A working copy: each matched child is erased from it, so one child cannot satisfy two
        // expected entries, and whatever remains is unexpected.
        std::vector<skintest::ChildWindow> shown = skintest::ChildWindows(dialog);
        for (const Expected &e : expected) {
            const auto match = std::find_if(shown.begin(), shown.end(), [&](const skintest::ChildWindow &c) {
                return _wcsicmp(c.className.c_str(), e.className.c_str()) == 0 && c.rect == e.rect && c.id == e.id;
            });
            // On a miss, the message lists the rectangles of every child of the same class to show
            // where they actually sit.
            if (match == shown.end()) {
                std::string others;
                for (const auto &c : shown)
                    if (_wcsicmp(c.className.c_str(), e.className.c_str()) == 0) others += " " + Describe(c.rect);
                ADD_FAILURE() << e.name << ": no " << Narrow(e.className) << " with id " << e.id << " at " << Describe(e.rect)
                              << "; children of that class:" << others;
                continue;
            }
            // Erasing the match means that expecting duplicates requires as many real children.
            shown.erase(match);
        }
        // Children no expected entry claimed: extra controls fail the test.
        for (const auto &c : shown)
            ADD_FAILURE() << "a child the layout does not have: " << Narrow(c.className) << " id " << c.id << " at "
                          << Describe(c.rect);
    }
    // Clicks `cancel` in the dialog and waits until it is gone.
    void Cancel(HWND dialog, const fixture::Box &cancel)
    {
        // The middle of the cancel box, in the dialog's client coordinates, is passed to
        // ClickWindow.
        const POINT p = Middle(cancel);
        ASSERT_TRUE(ClickWindow(dialog, p.x, p.y));
        // Counts as closed whether the dialog was destroyed or only hidden.
        EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(dialog) || !::IsWindowVisible(dialog); }, std::chrono::seconds(8)));
        PumpMessages(std::chrono::milliseconds(300));
    }
};

TEST_F(DialogRects, SingleKeyDialogsChildrenSitAtTheirWrittenRectangles)
{
    Start();
    HWND dialog = clickForDialog(skintest::KeyButtonRect(4007).CenterPoint());  // F5
    ASSERT_NE(dialog, nullptr);
    ExpectChildren(dialog, Buttons(fixture::kSingleKeyButtons, std::size(fixture::kSingleKeyButtons)));
    // Entry 1 of the single-key buttons serves as this dialog's cancel.
    Cancel(dialog, fixture::kSingleKeyButtons[1]);
}

TEST_F(DialogRects, SingleKeyDialogDrawsBothNamesInTheirWrittenBoxes)
{
    Start();
    HWND dialog = clickForDialog(skintest::KeyButtonRect(4007).CenterPoint());  // F5, unchanged
    ASSERT_NE(dialog, nullptr);
    // With the key left unchanged, both name boxes show F5.
    ExpectTexts(dialog, skintest::SkinsFolder() + L"BUTTON\\single_key_n.jpg", fixture::kSingleKeyTexts, {L"F5", L"F5"},
                L"dialog_texts_single_key");
    Cancel(dialog, fixture::kSingleKeyButtons[1]);
}

TEST_F(DialogRects, MacroKeyDialogsChildrenSitAtTheirWrittenRectangles)
{
    Start();
    HWND dialog = clickForDialog(Middle(Fixed("G1")));
    ASSERT_NE(dialog, nullptr);
    std::vector<Expected> expected = Buttons(fixture::kMacroButtons, std::size(fixture::kMacroButtons));
    // The step list carries its own control id, unlike the buttons.
    expected.push_back({L"ListBox", RectOf(fixture::kMacroStepList), fixture::kMacroStepList.name,
                        fixture::kMacroStepListId});
    for (const fixture::PlacedBox &b : fixture::kMacroPlacedControls) {
        // Controls whose name contains "combo" are handled below. Every other placed control is
        // expected to be an Edit.
        const bool combo = std::string(b.name).find("combo") != std::string::npos;
        if (!combo) expected.push_back({L"Edit", RectOf(b), b.name, b.id});
    }
    // A drop-down list sizes its closed field itself: its place and width are the
    // layout's, its height the system's.
    std::vector<skintest::ChildWindow> children = skintest::ChildWindows(dialog);
    // Each combo's left, top and width are checked here. Its actual rectangle is then added as
    // expected, so ExpectChildren still counts it once but cannot fail on its height.
    for (const fixture::PlacedBox &b : fixture::kMacroPlacedControls) {
        if (std::string(b.name).find("combo") == std::string::npos) continue;
        const auto combo = std::find_if(children.begin(), children.end(), [&](const skintest::ChildWindow &c) {
            return _wcsicmp(c.className.c_str(), L"ComboBox") == 0 && c.id == b.id;
        });
        ASSERT_NE(combo, children.end()) << b.name;
        EXPECT_EQ(combo->rect.left, b.x) << b.name;
        EXPECT_EQ(combo->rect.top, b.y) << b.name;
        EXPECT_EQ(combo->rect.Width(), b.width) << b.name;
        expected.push_back({L"ComboBox", combo->rect, b.name, b.id});
    }
    ExpectChildren(dialog, expected);
    Cancel(dialog, fixture::kMacroButtons[1]);
}

TEST_F(DialogRects, MacroKeyDialogDrawsTheDefaultKeysNameInItsWrittenBox)
{
    Start();
    HWND dialog = clickForDialog(Middle(Fixed("G1")));
    ASSERT_NE(dialog, nullptr);
    // G1 keeps its default, so in key mode (drawn over its own background) the chosen
    // key's box shows four blanks; a captured key shows its name there.
    const std::wstring keyMode = skintest::SkinsFolder() + L"MACRO\\bk_hide.jpg";
    ExpectTexts(dialog, keyMode, fixture::kMacroTexts, {L"G1", L"    "}, L"dialog_texts_macro_key");
    ASSERT_EQ(RunXdotool(L"mousemove_relative 1 0"), 0);
    // Typing "a" while the dialog waits for a key captures A, whose name then replaces the blanks.
    ASSERT_TRUE(TypeKeys(dialog, L"a"));
    ExpectTexts(dialog, keyMode, fixture::kMacroTexts, {L"G1", L"A"}, L"dialog_texts_macro_key_captured");
    Cancel(dialog, fixture::kMacroButtons[1]);
}

TEST_F(DialogRects, ProfileDialogsChildrenSitAtTheirWrittenRectangles)
{
    Start();
    HWND dialog = clickForDialog(Middle(Fixed("profile")));
    ASSERT_NE(dialog, nullptr);
    std::vector<Expected> expected = Buttons(fixture::kProfileButtons, std::size(fixture::kProfileButtons));
    // Every row and column pair is one child, labelled with a 1-based row; for example row index 0
    // with the "name edit" column becomes "row 1 name edit", an Edit. All other columns are
    // Buttons.
    for (size_t row = 0; row < std::size(fixture::kProfileRows); ++row)
        for (const fixture::RowColumn &column : fixture::kProfileRowColumns) {
            const bool edit = std::string(column.name) == "name edit";
            expected.push_back({edit ? L"Edit" : L"Button",
                                CRect(column.left, fixture::kProfileRows[row].top, column.right,
                                      fixture::kProfileRows[row].bottom),
                                "row " + std::to_string(row + 1) + " " + column.name});
        }
    ExpectChildren(dialog, expected);
    // Entry 3 of the profile buttons serves as cancel.
    Cancel(dialog, fixture::kProfileButtons[3]);
}

TEST_F(DialogRects, ResetDialogsChildrenSitAtTheirWrittenRectangles)
{
    Start();
    // Both buttons open dialogs with the same button layout; SCOPED_TRACE names which one failed.
    for (const char *button : {"reset", "reset all"}) {
        SCOPED_TRACE(button);
        HWND dialog = clickForDialog(Middle(Fixed(button)));
        ASSERT_NE(dialog, nullptr);
        ExpectChildren(dialog, Buttons(fixture::kResetButtons, std::size(fixture::kResetButtons)));
        Cancel(dialog, fixture::kResetButtons[1]);
    }
}

TEST_F(DialogRects, ResetDialogsDrawTheirTextsInTheirWrittenBoxes)
{
    // The expected texts are loaded from the distributed Strings.xml, the same file the program
    // reads.
    ConstructLanguageTexts();
    LoadLanguageStrings(DistFolder() + L"Strings.xml");
    const std::vector<std::wstring> texts = {GetLanguageText(L"config", L"restore"), GetLanguageText(L"config", L"info")};
    // An empty text would skip the ink check and match the bare background, so both texts must be
    // present.
    ASSERT_FALSE(texts[0].empty());
    ASSERT_FALSE(texts[1].empty());
    Start();
    struct Case {
        const char *button;
        const wchar_t *picture;
    };
    // Each dialog has its own background picture but shares the text boxes and texts.
    for (const Case &c : {Case{"reset", L"Reset_n.jpg"}, Case{"reset all", L"ResetAll_n.jpg"}}) {
        SCOPED_TRACE(c.button);
        HWND dialog = clickForDialog(Middle(Fixed(c.button)));
        ASSERT_NE(dialog, nullptr);
        ExpectTexts(dialog, skintest::SkinsFolder() + c.picture, fixture::kResetTexts, texts,
                    std::wstring(L"dialog_texts_") + c.picture);
        Cancel(dialog, fixture::kResetButtons[1]);
    }
    DestroyLanguageTexts();
}

}  // namespace
}  // namespace testsupport
