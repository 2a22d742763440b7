// Child program: begins a write as the settings program does, registering with the
// monitor first, while no monitor is running. It must never reach the write: the
// process ends after the warning box is closed.
#include <windows.h>
#include <memory>
#include "default_settings.h"
#include "monitor_link.h"
#include "usb_driver.h"

int main()
{
    auto block = std::make_unique<tagQ9_SETTINGINFO>();
    MakeDefaultSettingsBlock(*block);
    CUSBDriver::OpenDevice();
    RegisterWithMonitor(nullptr);
    bool reached = false;
    WriteAndActivateProfile(*block, reached);
    return 3;  // reached only when the registration came back
}
