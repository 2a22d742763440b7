// The real monitor with a settings key that may be read but not changed: it still loads
// the settings, so a restart under such a key keeps every macro key's program.
#include <gtest/gtest.h>
#include "kb_control_codes.h"
#include "monitor_fixture.h"
#include "registry_dacl.h"

using namespace std::chrono_literals;

namespace monitortest {
namespace {

using MonitorReadOnlyRegistryTest = MonitorProgramTest;

TEST_F(MonitorReadOnlyRegistryTest, AMonitorRestartedUnderAKeyThatCannotBeChangedStillStartsG1sProgram)
{
    const MarkProgram program = makeMarkProgram(L"linked to G1.exe");
    auto settings = emptySettings();
    settings->curProfile = 1;
    tagQ9_KEYFUNCINFO &g1 = settings->profiles[0].keyFuncs[0];
    g1.funcMode = MACROKEY_MODE_RUNPROGRAM;
    CopyTextField(g1.programPath, program.path);
    storeSettings(*settings);
    ASSERT_TRUE(keyboard.setActive(1));

    startMonitor();
    injectEvent(KBEVENT_MACROKEY_FIRST);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return program.runs() == 1; }, 10s)) << "G1 did not start its program";
    injectEvent(0);
    stopMonitor();

    testsupport::SettingsKeyDenial denial(testsupport::DeniedOnSettingsKey::SettingValues);
    ASSERT_TRUE(denial.set());
    startMonitor();
    injectEvent(KBEVENT_MACROKEY_FIRST);
    EXPECT_TRUE(testsupport::PumpUntil([&] { return program.runs() == 2; }, 10s))
        << "the restarted monitor did not load the settings";
}

}  // namespace
}  // namespace monitortest
