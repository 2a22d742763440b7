/*
 * Reads a tool's text from a tooltip control in another process through one block allocated inside
 * that process: a TTTOOLINFOW followed by room for textChars characters. The constructor opens the
 * process and commits the block. toolText writes the structure there, sends the describing request
 * and reads the description back. It then points the text at the block's tail, sends TTM_GETTEXTW
 * and copies the text out. The destructor frees the block and closes the handle.
 */
#include "remote_tooltip.h"

#include <vector>

namespace testsupport {

RemoteToolBuffer::RemoteToolBuffer(DWORD pid, std::size_t textChars) : textChars_(textChars)
{
    process_ = ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
    if (!process_) return;
    // remote_ stays nullptr when the process could not be opened or the block not committed, and
    // valid() and toolText report that.
    remote_ = static_cast<BYTE *>(::VirtualAllocEx(process_, nullptr, sizeof(TTTOOLINFOW) + textChars * sizeof(wchar_t),
                                                   MEM_COMMIT, PAGE_READWRITE));
}

RemoteToolBuffer::~RemoteToolBuffer()
{
    if (remote_) ::VirtualFreeEx(process_, remote_, 0, MEM_RELEASE);
    if (process_) ::CloseHandle(process_);
}

std::optional<std::wstring> RemoteToolBuffer::toolText(HWND tooltip, UINT request, WPARAM wParam)
{
    if (!remote_) return std::nullopt;
    TTTOOLINFOW info{};
    info.cbSize = sizeof info;
    info.lpszText = reinterpret_cast<wchar_t *>(remote_ + sizeof info);
    DWORD_PTR result = 0;
    if (!::WriteProcessMemory(process_, remote_, &info, sizeof info, nullptr) ||
        !::SendMessageTimeoutW(tooltip, request, wParam, reinterpret_cast<LPARAM>(remote_), SMTO_NORMAL, 5000,
                               &result) ||
        !result || !::ReadProcessMemory(process_, remote_, &info, sizeof info, nullptr))
        return std::nullopt;
    // The tool's own text pointer came back; the text request writes into our buffer.
    info.lpszText = reinterpret_cast<wchar_t *>(remote_ + sizeof info);
    // The text area is zeroed before the request and read back one character short of its size, so
    // the last character stays 0 and the string built below ends within the buffer.
    std::vector<wchar_t> buffer(textChars_, 0);
    if (!::WriteProcessMemory(process_, remote_, &info, sizeof info, nullptr) ||
        !::WriteProcessMemory(process_, remote_ + sizeof info, buffer.data(), textChars_ * sizeof(wchar_t), nullptr) ||
        !::SendMessageTimeoutW(tooltip, TTM_GETTEXTW, textChars_, reinterpret_cast<LPARAM>(remote_), SMTO_NORMAL, 5000,
                               &result) ||
        !::ReadProcessMemory(process_, remote_ + sizeof info, buffer.data(), (textChars_ - 1) * sizeof(wchar_t),
                             nullptr))
        return std::nullopt;
    return std::wstring(buffer.data());
}

}  // namespace testsupport
