#include "skin_screen.h"

#include <fstream>
#include <vector>

#include "host_path.h"
#include "test_process.h"

namespace skintest {

namespace {

// Runs a native shell command and waits for it through a marker file (Wine gives no
// process handle for native programs).
bool RunNative(const std::string &command)
{
    static int counter = 0;
    const std::string marker = "/tmp/q9-skin-" + std::to_string(::GetCurrentProcessId()) + "-" +
                               std::to_string(++counter) + ".done";
    const std::string line = "sh -c \"" + command + "; echo $? > " + marker + ".part && mv " + marker + ".part " +
                             marker + "\"";
    std::wstring wide(line.begin(), line.end());
    std::vector<wchar_t> buffer(wide.begin(), wide.end());
    buffer.push_back(0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!::CreateProcessW(L"Z:\\bin\\sh", buffer.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
        return false;
    if (info.hThread) ::CloseHandle(info.hThread);
    if (info.hProcess) ::CloseHandle(info.hProcess);
    std::wstring windowsMarker = L"Z:" + std::wstring(marker.begin(), marker.end());
    for (auto &ch : windowsMarker)
        if (ch == L'/') ch = L'\\';
    int code = -1;
    testsupport::PumpUntil(
        [&] {
            std::ifstream in(marker);
            return static_cast<bool>(in >> code);
        },
        std::chrono::seconds(20));
    ::DeleteFileW(windowsMarker.c_str());
    return code == 0;
}

}  // namespace

GdiplusSession::GdiplusSession()
{
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&token_, &input, nullptr);
}
GdiplusSession::~GdiplusSession() { Gdiplus::GdiplusShutdown(token_); }

Picture::Picture(const std::wstring &path) : bitmap_(std::make_unique<Gdiplus::Bitmap>(path.c_str())) {}

COLORREF Picture::pixel(int x, int y) const
{
    Gdiplus::Color c;
    bitmap_->GetPixel(x, y, &c);
    return RGB(c.GetR(), c.GetG(), c.GetB());
}

int Picture::alpha(int x, int y) const
{
    Gdiplus::Color c;
    bitmap_->GetPixel(x, y, &c);
    return c.GetA();
}

std::wstring SkinsFolder() { return testsupport::DistFolder() + L"Skins\\"; }

std::unique_ptr<Picture> TakeScreenshot(const std::wstring &name)
{
    const std::wstring folder = testsupport::TestsFolder() + L"..\\screenshots";
    ::CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring file = folder + L"\\" + name + L".png";
    ::DeleteFileW(file.c_str());
    const std::string unixFile = testsupport::UnixPath(file);
    if (unixFile.empty() || !RunNative("import -window root '" + unixFile + "'")) return std::make_unique<Picture>(L"");
    return std::make_unique<Picture>(file);
}

int DifferingPixels(const Picture &screen, int originX, int originY, const Picture &sheet, const RECT &rect)
{
    int differing = 0;
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            differing += screen.pixel(originX + x, originY + y) != sheet.pixel(x, y);
    return differing;
}

}  // namespace skintest
