// Real input to windows of the test process itself: while xdotool runs, this thread's
// messages are pumped (or xdotool's events would wait for a thread that does not
// look), passing the library's pre-translation walk as the programs' modal loops do,
// so that tooltips get their relayed mouse messages.
#pragma once
#include <chrono>
#include <string>

namespace skintest {

// Pumps this thread's messages for `duration`.
void PumpWithPreTranslate(std::chrono::milliseconds duration);

// Runs xdotool with `arguments`, pumping meanwhile and a little after; true when it
// ended with exit code 0.
bool XdotoolPumping(const std::wstring &arguments);

}  // namespace skintest
