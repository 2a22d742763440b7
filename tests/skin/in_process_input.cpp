/*
 * Drives xdotool against this process's own windows. XdotoolPumping polls the run's exit code
 * between 10 ms pumps, and it reports a timeout if the run is still going at the deadline. Each
 * message goes first through the pre-translate walk and is dispatched only when that walk does not
 * take it. A final 250 ms pump catches events that arrive late.
 */
#include "in_process_input.h"

#include <windows.h>
#include "classlib.h"
#include "xdotool_input.h"

namespace skintest {

void PumpWithPreTranslate(std::chrono::milliseconds duration)
{
    const auto end = std::chrono::steady_clock::now() + duration;
    // A do-while, so even a zero duration drains the queue once.
    do {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (!CWnd::WalkPreTranslateTree(&msg)) {
                ::TranslateMessage(&msg);
                ::DispatchMessageW(&msg);
            }
        }
        ::Sleep(5);
    } while (std::chrono::steady_clock::now() < end);
}

bool XdotoolPumping(const std::wstring &arguments)
{
    testsupport::XdotoolRun run(arguments);
    const auto end = std::chrono::steady_clock::now() + testsupport::kHostCommandTimeout;
    while (!run.exitCode() && std::chrono::steady_clock::now() < end) PumpWithPreTranslate(std::chrono::milliseconds(10));
    if (!run.exitCode()) run.reportTimeout(testsupport::kHostCommandTimeout);
    PumpWithPreTranslate(std::chrono::milliseconds(250));
    return run.exitCode().value_or(-1) == 0;
}

}  // namespace skintest
