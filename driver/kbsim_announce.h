// The system's word that the keyboard's USB interface arrived or left, as the simulated
// keyboard gives it when it is plugged in or unplugged.
#pragma once
#include <windows.h>

namespace kbsim {

// The interface name and class of the keyboard's USB device interface.
extern const wchar_t *const kInterfaceName;

// Sends WM_DEVICECHANGE `event` (DBT_DEVICEARRIVAL or DBT_DEVICEREMOVECOMPLETE) with the
// interface's DEV_BROADCAST_DEVICEINTERFACE_W to every top-level window of the desktop,
// hidden ones included, and waits for each answer (a window that does not answer
// within a few seconds is passed over). Windows tells only the windows registered for
// the interface's class; nothing here can ask which those are, and a window that did not
// register leaves the message to its default handling. Returns the number of windows
// that answered.
int AnnounceInterfaceChange(UINT event);

}  // namespace kbsim
