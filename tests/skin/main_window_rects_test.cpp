// The real Q9Setting.exe's main window: every child it creates sits where the
// keyboard's layout (tests/fixtures) places it, and there are no others.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "layout_rects.h"
#include "main_window_buttons.h"
#include "settings_program_fixture.h"
#include "xdotool_input.h"

namespace testsupport {
namespace {

// Formats a rectangle for failure messages as its left, top, right and bottom edges: CRect(1, 2,
// 3, 4) gives "(1, 2, 3, 4)".
std::string Describe(const CRect &r)
{
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + ")";
}

class MainWindowRects : public SettingsProgramTest {};

TEST_F(MainWindowRects, EveryButtonOfTheRunningWindowSitsAtItsWrittenRectangle)
{
    monitor = std::make_unique<MonitorStandIn>();
    ASSERT_NE(monitor->hwnd(), nullptr);
    ASSERT_TRUE(startProgram());
    // The buttons are made while the window initialises; wait for the last of them.
    ASSERT_TRUE(PumpUntil([&] { return ::GetDlgItem(window, 4128) != nullptr; }, std::chrono::seconds(10)));
    // Further pumping after the last button appears gives the program time to settle before its
    // children are listed.
    PumpMessages(std::chrono::milliseconds(300));

    // What the window should have: by control id, and the id-0 buttons by rectangle.
    std::map<int, std::pair<CRect, const char *>> byId;
    std::vector<CRect> withoutId;
    // Entries with the same id overwrite each other, so a duplicated id in the layout lists would
    // leave byId below 117 and fail the count check.
    for (const auto &k : fixture::kKeyButtons) byId[k.id] = {CRect(k.left, k.top, k.right, k.bottom), k.key};
    for (const auto &m : fixture::kMediaButtons) byId[m.id] = {CRect(m.left, m.top, m.right, m.bottom), m.key};
    for (const auto &f : fixture::kFixedButtons) {
        const CRect r(f.left, f.top, f.right, f.bottom);
        // Id-0 buttons cannot be matched by id, so they are compared by rectangle alone once both
        // lists are sorted.
        if (f.id) byId[f.id] = {r, f.name};
        else withoutId.push_back(r);
    }
    ASSERT_EQ(byId.size(), 117u);
    ASSERT_EQ(withoutId.size(), 7u);

    const std::vector<skintest::ChildWindow> children = skintest::ChildWindows(window);
    std::vector<CRect> shownWithoutId;
    std::map<int, int> seen;
    for (const skintest::ChildWindow &c : children) {
        EXPECT_EQ(_wcsicmp(c.className.c_str(), L"Button"), 0) << "child id " << c.id;
        if (c.id == 0) {
            shownWithoutId.push_back(c.rect);
            continue;
        }
        // Counts how often each id occurs, so that the check below catches duplicated and missing
        // buttons.
        ++seen[c.id];
        const auto want = byId.find(c.id);
        if (want == byId.end()) {
            ADD_FAILURE() << "a button with id " << c.id << " that the layout does not have";
            continue;
        }
        EXPECT_EQ(c.rect, want->second.first)
            << want->second.second << " (id " << c.id << ") is at " << Describe(c.rect) << ", written "
            << Describe(want->second.first);
    }
    // Each layout id must be seen exactly once; operator[] yields 0 for an id that no child had.
    for (const auto &[id, want] : byId) EXPECT_EQ(seen[id], 1) << want.second << " (id " << id << ")";

    // Orders rectangles by left, then top, right and bottom, so that equal sets of rectangles line
    // up index by index after sorting.
    auto less = [](const CRect &a, const CRect &b) {
        return std::tie(a.left, a.top, a.right, a.bottom) < std::tie(b.left, b.top, b.right, b.bottom);
    };
    std::sort(withoutId.begin(), withoutId.end(), less);
    std::sort(shownWithoutId.begin(), shownWithoutId.end(), less);
    // Checking the sizes first keeps the indexing below within shownWithoutId.
    ASSERT_EQ(shownWithoutId.size(), withoutId.size()) << "frame, command and profile buttons";
    for (size_t i = 0; i < withoutId.size(); ++i)
        EXPECT_EQ(shownWithoutId[i], withoutId[i])
            << "shown " << Describe(shownWithoutId[i]) << ", written " << Describe(withoutId[i]);
}

}  // namespace
}  // namespace testsupport
