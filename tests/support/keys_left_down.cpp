#include "keys_left_down.h"

#include <windows.h>

namespace testsupport {

void ReleaseKeysLeftDown()
{
    // From Backspace up: the mouse buttons below it are not keys a test types.
    for (int vk = VK_BACK; vk < 0x100; ++vk) {
        if (!(::GetAsyncKeyState(vk) & 0x8000)) continue;
        INPUT release{};
        release.type = INPUT_KEYBOARD;
        release.ki.wVk = static_cast<WORD>(vk);
        release.ki.dwFlags = KEYEVENTF_KEYUP;
        ::SendInput(1, &release, sizeof release);
    }
}

}  // namespace testsupport
