// Texts of tooltips that live in another process. A tooltip answers its requests with
// pointers into its own process, so the requests' buffers are placed there.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <cstddef>
#include <optional>
#include <string>

namespace testsupport {

// A buffer in another process for one tool's description followed by its text.
class RemoteToolBuffer {
public:
    RemoteToolBuffer(DWORD pid, std::size_t textChars);
    ~RemoteToolBuffer();
    RemoteToolBuffer(const RemoteToolBuffer &) = delete;
    RemoteToolBuffer &operator=(const RemoteToolBuffer &) = delete;

    bool valid() const { return remote_ != nullptr; }

    // Sends `request` (TTM_GETCURRENTTOOLW, TTM_ENUMTOOLSW) with `wParam` and then asks
    // for the text of the tool it described; nothing when either request fails.
    std::optional<std::wstring> toolText(HWND tooltip, UINT request, WPARAM wParam);

private:
    HANDLE process_ = nullptr;
    BYTE *remote_ = nullptr;
    std::size_t textChars_;
};

}  // namespace testsupport
