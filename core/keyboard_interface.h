// Whether a device broadcast is about the keyboard's USB interface: both programs
// follow the keyboard's arrival and removal by it.
#pragma once
#include <windows.h>
#include <dbt.h>

// True for a device-interface broadcast whose name contains the keyboard's identifier
// "USB#Vid_04D9&Pid_0508", letter case ignored. The broadcast comes from outside: its
// name is read only within the size the broadcast gives, terminated or not.
bool IsKeyboardInterfaceBroadcast(const DEV_BROADCAST_HDR *header);
