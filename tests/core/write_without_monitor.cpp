// Child program: writes a profile while no monitor is running. It must never return
// from the write: the process ends after the warning box is closed.
#include <windows.h>
#include <memory>
#include "default_settings.h"
#include "usb_driver.h"

int main()
{
    auto block = std::make_unique<tagQ9_SETTINGINFO>();
    MakeDefaultSettingsBlock(*block);
    CUSBDriver::OpenDevice();
    WriteKeyboardProfile(nullptr, *block);
    return 3;  // reached only when the write came back
}
