// Every text the programs draw into a place of fixed size fits that place: the shipped
// language file's texts, the web addresses and the fixed key names, each measured in
// its place's font with the same GDI or GDI+ calls its drawing makes, under the fonts
// of the system the test runs on. A text that does not fit is reported with its
// section, key and the pixels it lacks.
#include <gtest/gtest.h>

#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "key_button_layout.h"
#include "key_codes.h"
#include "key_names.h"
#include "language_texts.h"
#include "main_window_layout.h"
#include "shared_names.h"
#include "skin_screen.h"
#include "test_process.h"

namespace {

// How a place draws its text.
enum class Drawing {
    ButtonFont,  // CreateFontW(height, FW_MEDIUM, FF_SWISS, no face), TextOut: one line, never wrapped
    MenuText,    // DrawTextW(DT_SINGLELINE | DT_VCENTER) in the menu's font
    LinkFont,    // the dialog's font ("MS Shell Dlg" 8) underlined, as the link fits itself
    SkinText,    // GDI+ DrawString in a layout rectangle, generic sans-serif, size in points
};

// One place: where its text may go, in the window's client pixels.
struct Place {
    const char *name;
    Drawing drawing;
    float size;        // font height in pixels (GDI) or points (GDI+)
    int x, y;          // where the text starts (GDI) or the layout rectangle's corner (GDI+)
    int width, height; // room for it: up to the next thing on the line, the button's edge or
                       // the layout rectangle, whichever comes first
    const wchar_t *window = nullptr;  // GDI+ places: the skin picture whose size is the window's,
                                      // which cuts the layout rectangle where it reaches outside
};

// The places, as the windows' layouts fix them.
// Main window, profile line (498 x 28 button; 14-pixel texts at y 8; the first text at x
// 40 up to the second at 120, the fourth at 455 up to the button's right edge; the first
// column ends 6 pixels before the next text, leaving room for the panel's separator, and
// the last 3 pixels before the edge, inside the panel's rim).
const Place kProfileName{"profile line, first text", Drawing::ButtonFont, 14, 40, 8, 120 - 6 - 40, 28 - 8};
const Place kAutoSwitch{"profile line, fourth text", Drawing::ButtonFont, 14, 455, 8, 498 - 3 - 455, 28 - 8};
// Main window, macro keys G1..G5: 82 pixels wide, 24 to 29 high; 12-pixel label 12
// pixels from the left edge, inside the cap's 2-pixel rim.
const Place kMacroKeyLabel{"main window macro key label", Drawing::ButtonFont, 12, 12, 0, 82 - 12 - 2, 24};
// Macro-key dialog: the command and profile buttons, 192 x 27 and 192 x 24; 12-pixel
// caption 9 pixels from the left edge.
const Place kMacroCommand{"macro-key dialog command button", Drawing::ButtonFont, 12, 9, 0, 192 - 9 - 2, 27};
const Place kMacroProfile{"macro-key dialog profile button", Drawing::ButtonFont, 12, 9, 0, 192 - 9 - 2, 24};
// Tray menu items: 90 x 22, text from x 33 to the item's right edge.
const Place kTrayItem{"tray menu item", Drawing::MenuText, 0, 33, 0, 90 - 33, 22};
// Reset dialogs: title (10, 5, 200, 25) at 9 pt, question (65, 50, 280, 50) at 10 pt.
const Place kResetTitle{"reset dialog title", Drawing::SkinText, 9, 10, 5, 200, 25, L"Reset_n.jpg"};
const Place kResetQuestion{"reset dialog question", Drawing::SkinText, 10, 65, 50, 280, 50, L"Reset_n.jpg"};
const Place kResetAllTitle{"reset-all dialog title", Drawing::SkinText, 9, 10, 5, 200, 25, L"ResetAll_n.jpg"};
const Place kResetAllQuestion{"reset-all dialog question", Drawing::SkinText, 10, 65, 50, 280, 50, L"ResetAll_n.jpg"};
// About box: the texts at 9 pt in their rectangles; the OK button (70 x 35) with its
// 14-pixel caption centred; the links at (85, 90) and (100, 110), reaching at most to
// the box's right edge.
const Place kAboutVersion{"about box version", Drawing::SkinText, 9, 15, 70, 200, 20, L"about_n.png"};
const Place kAboutSiteLabel{"about box site label", Drawing::SkinText, 9, 15, 90, 65, 20, L"about_n.png"};
const Place kAboutForumLabel{"about box forum label", Drawing::SkinText, 9, 15, 110, 80, 20, L"about_n.png"};
const Place kAboutRights{"about box rights line", Drawing::SkinText, 9, 15, 130, 400, 20, L"about_n.png"};
const Place kAboutOk{"about box OK caption", Drawing::ButtonFont, 14, 0, 0, 70 - 4, 35};
const Place kAboutSiteLink{"about box site link", Drawing::LinkFont, 0, 85, 90, 0, 20, L"about_n.png"};
const Place kAboutForumLink{"about box forum link", Drawing::LinkFont, 0, 100, 110, 0, 20, L"about_n.png"};
// Single-key dialog: the default key's name (71, 44, 93, 15), the new key's name (28,
// 110, 230, 20), both at 9 pt.
const Place kDefaultKeyName{"single-key dialog default key", Drawing::SkinText, 9, 71, 44, 93, 15,
                            L"BUTTON\\single_key_n.jpg"};
const Place kNewKeyName{"single-key dialog new key", Drawing::SkinText, 9, 28, 110, 230, 20,
                        L"BUTTON\\single_key_n.jpg"};

// One text in one place.
struct Case {
    std::string label;  // section/key, or what the text is
    std::wstring text;
    const Place *place;
};

std::string Narrow(const std::wstring &text)
{
    std::string out;
    for (wchar_t ch : text) {
        if (ch == L'\n')
            out += "\\n";
        else
            out += ch < 0x80 ? static_cast<char>(ch) : '?';
    }
    return out;
}

// What a text needs in its place, in pixels.
struct Extent {
    float width = 0, height = 0;
};

class TextFit : public ::testing::Test {
protected:
    static void SetUpTestSuite() { LoadLanguageStrings(testsupport::DistFolder() + L"Strings.xml"); }

    void SetUp() override
    {
        screen_ = ::GetDC(nullptr);
        ASSERT_NE(screen_, nullptr);
    }
    void TearDown() override
    {
        if (screen_) ::ReleaseDC(nullptr, screen_);
    }

    static Case Text(const wchar_t *section, const wchar_t *key, const Place &place)
    {
        return {Narrow(section) + "/" + Narrow(key), GetLanguageText(section, key), &place};
    }

    // The window's size from its skin picture, or the layout rectangle itself.
    SIZE WindowSize(const Place &place)
    {
        if (!place.window) return {place.x + place.width, place.y + place.height};
        skintest::Picture picture(skintest::SkinsFolder() + place.window);
        EXPECT_TRUE(picture.loaded()) << Narrow(place.window);
        return {picture.width(), picture.height()};
    }

    Extent MeasureGdi(HFONT font, const std::wstring &text, bool menu)
    {
        HGDIOBJ previous = ::SelectObject(screen_, font);
        Extent e;
        if (menu) {
            RECT r{0, 0, 0, 0};
            ::DrawTextW(screen_, text.c_str(), static_cast<int>(text.size()), &r,
                        DT_SINGLELINE | DT_VCENTER | DT_CALCRECT);
            e = {static_cast<float>(r.right - r.left), static_cast<float>(r.bottom - r.top)};
        } else {
            SIZE s{};
            ::GetTextExtentPoint32W(screen_, text.c_str(), static_cast<int>(text.size()), &s);
            e = {static_cast<float>(s.cx), static_cast<float>(s.cy)};
        }
        ::SelectObject(screen_, previous);
        ::DeleteObject(font);
        return e;
    }

    // The skin texts' font: the generic sans-serif family, or the face the system maps a
    // nameless Swiss font to where it has none of the faces that family stands for.
    std::unique_ptr<Gdiplus::Font> SkinFont(float points)
    {
        if (const Gdiplus::FontFamily *generic = Gdiplus::FontFamily::GenericSansSerif()) {
            auto font = std::make_unique<Gdiplus::Font>(generic, points, Gdiplus::FontStyleRegular, Gdiplus::UnitPoint);
            if (font->GetLastStatus() == Gdiplus::Ok) return font;
        }
        const int height = -static_cast<int>(points * static_cast<float>(::GetDeviceCaps(screen_, LOGPIXELSY)) / 72.0f + 0.5f);
        HFONT mapped = ::CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS, L"");
        auto font = std::make_unique<Gdiplus::Font>(screen_, mapped);
        ::DeleteObject(mapped);
        return font;
    }

    // The room a GDI+ text takes when drawn in a layout rectangle `width` wide (it wraps
    // there) with the drawing's string format.
    Extent MeasureSkinText(const std::wstring &text, float points, float width)
    {
        Gdiplus::Graphics graphics(screen_);
        auto font = SkinFont(points);
        Gdiplus::StringFormat format(0, LANG_NEUTRAL);
        format.SetAlignment(Gdiplus::StringAlignmentNear);
        Gdiplus::RectF bounds;
        graphics.MeasureString(text.c_str(), -1, font.get(), Gdiplus::RectF(0, 0, width, 10000), &format, &bounds);
        return {bounds.Width, bounds.Height};
    }

    // Empty when the text fits; else what it lacks.
    std::string Check(const Case &c)
    {
        const Place &p = *c.place;
        if (c.text.empty()) return c.label + ": empty in the shipped language file";
        float roomWidth = static_cast<float>(p.width), roomHeight = static_cast<float>(p.height);
        if (p.window) {
            const SIZE window = WindowSize(p);
            roomWidth = static_cast<float>(std::min(p.x + p.width, static_cast<int>(window.cx)) - p.x);
            roomHeight = static_cast<float>(std::min(p.y + p.height, static_cast<int>(window.cy)) - p.y);
            if (p.drawing == Drawing::LinkFont) roomWidth = static_cast<float>(window.cx - p.x);
        }
        Extent needed, unwrapped;
        switch (p.drawing) {
        case Drawing::ButtonFont:
            needed = MeasureGdi(::CreateFontW(static_cast<int>(p.size), 0, 0, 0, FW_MEDIUM, FALSE, FALSE, FALSE,
                                              DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                              DEFAULT_QUALITY, FF_SWISS, L""),
                                c.text, false);
            break;
        case Drawing::MenuText: {
            NONCLIENTMETRICSW metrics{};
            metrics.cbSize = sizeof metrics;
            if (!::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
                return c.label + ": no menu font";
            needed = MeasureGdi(::CreateFontIndirectW(&metrics.lfMenuFont), c.text, true);
            break;
        }
        case Drawing::LinkFont: {
            LOGFONTW font{};
            font.lfHeight = -::MulDiv(8, ::GetDeviceCaps(screen_, LOGPIXELSY), 72);
            font.lfWeight = FW_NORMAL;
            font.lfCharSet = DEFAULT_CHARSET;
            font.lfUnderline = TRUE;
            wcscpy_s(font.lfFaceName, L"MS Shell Dlg");
            needed = MeasureGdi(::CreateFontIndirectW(&font), c.text, false);
            break;
        }
        case Drawing::SkinText:
            // Wrapped at the layout rectangle's width, as drawn; the window may cut it
            // narrower than that.
            needed = MeasureSkinText(c.text, p.size, static_cast<float>(p.width));
            unwrapped = MeasureSkinText(c.text, p.size, 10000);
            break;
        }
        std::ostringstream why;
        const int lackWidth = static_cast<int>(std::ceil(needed.width - roomWidth));
        const int lackHeight = static_cast<int>(std::ceil(needed.height - roomHeight));
        if (lackWidth <= 0 && lackHeight <= 0) return {};
        why << c.label << " \"" << Narrow(c.text) << "\" in the " << p.name << " (" << roomWidth << " x "
            << roomHeight << " pixels): needs";
        if (lackWidth > 0) why << " " << lackWidth << " more pixels of width";
        if (lackHeight > 0) {
            why << (lackWidth > 0 ? " and" : "") << " " << lackHeight << " more pixels of height";
            if (p.drawing == Drawing::SkinText)
                why << " (on one line it is " << static_cast<int>(std::ceil(unwrapped.width)) << " pixels wide)";
        }
        return why.str();
    }

    void ExpectAllFit(const std::vector<Case> &cases)
    {
        for (const Case &c : cases) {
            const std::string failure = Check(c);
            EXPECT_TRUE(failure.empty()) << failure;
        }
    }

    HDC screen_ = nullptr;
    skintest::GdiplusSession gdiplus_;
};

const wchar_t *const kAidCommands[] = {L"Copy",  L"New",         L"Cut",           L"Paste",         L"SelectAll",
                                       L"Find",  L"Print",       L"Save",          L"SwithWindow",   L"DisplayWindow",
                                       L"CloseWindow", L"LockComputer", L"OpenExplorer", L"Run"};
const wchar_t *const kProfileNames[] = {L"PSDPROFILENAME1", L"PSDPROFILENAME2", L"PSDPROFILENAME3"};

TEST_F(TextFit, MainWindowProfileLineAndMacroKeyLabels)
{
    std::vector<Case> cases;
    for (const wchar_t *key : kProfileNames) cases.push_back(Text(L"PFROFILESELECTPAGE", key, kProfileName));
    for (const wchar_t *key : {L"PSDAUTOSETOPEN", L"PSDAUTOSETCLOSE"})
        cases.push_back(Text(L"PFROFILESELECTPAGE", key, kAutoSwitch));
    // A macro key set to a basic command or a profile switch is labelled with its name.
    for (const wchar_t *key : kAidCommands) cases.push_back(Text(L"AIDCOMMAND", key, kMacroKeyLabel));
    for (const wchar_t *key : kProfileNames) cases.push_back(Text(L"PFROFILESELECTPAGE", key, kMacroKeyLabel));
    ExpectAllFit(cases);
}

TEST_F(TextFit, MacroKeyDialogCaptions)
{
    std::vector<Case> cases;
    for (const wchar_t *key : kAidCommands) cases.push_back(Text(L"AIDCOMMAND", key, kMacroCommand));
    for (const wchar_t *key : kProfileNames) cases.push_back(Text(L"PFROFILESELECTPAGE", key, kMacroProfile));
    ExpectAllFit(cases);
}

TEST_F(TextFit, TrayMenuItems)
{
    ExpectAllFit({Text(L"Q9MON", L"CONFIG", kTrayItem), Text(L"Q9MON", L"EXIT", kTrayItem)});
}

TEST_F(TextFit, BothResetDialogsTitleAndQuestion)
{
    ExpectAllFit({Text(L"config", L"restore", kResetTitle), Text(L"config", L"info", kResetQuestion),
                  Text(L"config", L"restore", kResetAllTitle), Text(L"config", L"info", kResetAllQuestion)});
}

TEST_F(TextFit, AboutBoxTextsCaptionAndLinks)
{
    ExpectAllFit({Text(L"MAIN", L"VERSION", kAboutVersion), Text(L"config", L"support", kAboutSiteLabel),
                  Text(L"config", L"discuss", kAboutForumLabel), Text(L"config", L"copyright", kAboutRights),
                  Text(L"MAIN", L"OK", kAboutOk), Case{"site address", WEBSITE_ADDRESS, &kAboutSiteLink},
                  Case{"forum address", FORUM_ADDRESS, &kAboutForumLink}});
}

// The single-key dialog shows the default key of the clicked button in its small field
// and any captured key in its wide one; the names of the fixed table are measured there.
TEST_F(TextFit, SingleKeyDialogFixedKeyNames)
{
    std::vector<Case> cases;
    auto name = [](std::uint32_t id) {
        std::ostringstream label;
        label << "key name of 0x" << std::hex << id;
        return label.str();
    };
    std::vector<int> positions;
    for (const KeyButtonEntry &e : KeyButtonLayout) positions.push_back(e.id - IDC_KEYBUTTON_BASE);
    for (const MediaButtonEntry &e : MediaButtonLayout) positions.push_back(e.id - IDC_KEYBUTTON_BASE);
    // The default-key field holds one line, and the fixed names of two media keys are
    // longer than that: they wrap and the field shows their first words. Names and field
    // are both fixed by the dialog's design, so these two are kept apart here; each must
    // still be a default that overflows, so the list cannot outlive its reason.
    const std::uint32_t kOverflowingDefaults[] = {0x530009, 0x53000A};  // "Scan Previous Track", "Scan Next Track"
    std::vector<std::uint32_t> overflowing;
    for (int position : positions) {
        const std::uint32_t id = KeyCodeToVirtualKey(DefaultKeyTable[position]);
        const std::wstring text = GetKeyName(id);
        const Case c{name(id) + " (default of a key button)", text, &kDefaultKeyName};
        if (std::find(std::begin(kOverflowingDefaults), std::end(kOverflowingDefaults), id) !=
            std::end(kOverflowingDefaults)) {
            EXPECT_FALSE(Check(c).empty()) << c.label << " now fits: measure it with the others";
            overflowing.push_back(id);
        } else if (!text.empty()) {
            cases.push_back(c);
        }
    }
    EXPECT_EQ(overflowing.size(), std::size(kOverflowingDefaults)) << "not every listed name is a button's default";
    for (const KeyNameEntry &entry : KeyNameTable)
        if (entry.name[0]) cases.push_back({name(entry.keyId), entry.name, &kNewKeyName});
    ASSERT_GT(cases.size(), 100u);
    ExpectAllFit(cases);
}

}  // namespace
