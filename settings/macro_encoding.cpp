/*
 * Converts between the keyboard's stored macro area and the dialog's list of steps, and builds the
 * fixed macros for the basic commands. Decoding stops at the first all-zero step. Encoding zeroes
 * the area and writes at most MACRO_MAX_STEPS steps, each a byte that holds the release flag and
 * the pause, followed by the key's usage code, with the loop count stored high byte first. The
 * helpers also build a macro's label, turn a pause between two tick counts into delay units, and
 * choose the key identifier a record reports.
 */
#include "macro_encoding.h"

#include <cstring>

#include "key_codes.h"
#include "key_names.h"

// Each entry is a modifier usage and a key usage; BasicCommandMacro indexes this table with the
// record's commandIndex.
const BasicCommand BasicCommandTable[BASIC_COMMAND_COUNT] = {
    {0xE0, 0x11},  // New: left Ctrl + N
    {0xE0, 0x06},  // Copy: left Ctrl + C
    {0xE0, 0x1B},  // Cut: left Ctrl + X
    {0xE0, 0x19},  // Paste: left Ctrl + V
    {0xE0, 0x04},  // Select all: left Ctrl + A
    {0xE0, 0x09},  // Find: left Ctrl + F
    {0xE0, 0x13},  // Print: left Ctrl + P
    {0xE0, 0x16},  // Save: left Ctrl + S
    {0xE2, 0x29},  // Switch window: left Alt + Esc
    {0xE3, 0x07},  // Show the desktop: left GUI + D
    {0xE2, 0x3D},  // Close the window: left Alt + F4
    {0xE3, 0x0F},  // Lock the computer: left GUI + L
    {0xE3, 0x08},  // Open the explorer: left GUI + E
    {0xE3, 0x15},  // Run: left GUI + R
};

void DecodeMacroSteps(const tagQ9_DEVMACRO &area, MacroStepList &steps)
{
    steps.RemoveAll();
    for (const tagQ9_DEVMACROSTEP &step : area.steps) {
        // Steps after the first all-zero step are ignored, even when later ones are not zero.
        if (step.flagDelay == 0 && step.usage == 0) break;
        const std::uint32_t keyId = KeyCodeToVirtualKey(tagQ9_KEYCODE{KEYCODE_TYPE_KEYBOARD, {step.usage, 0, 0}});
        tagQ9_MACROINFO element{static_cast<std::uint8_t>(keyId & 0xFF),
                                static_cast<std::uint8_t>(step.flagDelay & MACRO_FLAG_RELEASE),
                                static_cast<std::uint16_t>(step.flagDelay & 0x7F)};
        steps.AddTail(element);
    }
}

int DecodedLoopCount(const tagQ9_DEVMACRO &area)
{
    // High byte first: stored bytes 0x01 and 0x02 give 258; a larger count is capped at
    // MACRO_MAX_LOOP.
    const int loop = area.loopCount[0] * 256 + area.loopCount[1];
    return loop > MACRO_MAX_LOOP ? MACRO_MAX_LOOP : loop;
}

void EncodeMacroSteps(int loopCount, const MacroStepList &steps, tagQ9_DEVMACRO &area)
{
    std::memset(&area, 0, sizeof area);
    area.loopCount[0] = static_cast<std::uint8_t>((loopCount >> 8) & 0xFF);
    area.loopCount[1] = static_cast<std::uint8_t>(loopCount & 0xFF);
    int index = 0;
    // Steps beyond MACRO_MAX_STEPS are not written.
    for (POSITION pos = steps.GetHeadPosition(); pos && index < MACRO_MAX_STEPS; ++index) {
        const tagQ9_MACROINFO &element = steps.GetNext(pos);
        tagQ9_DEVMACROSTEP &step = area.steps[index];
        // Only seven bits of pause fit beside the release flag in the same byte.
        step.flagDelay = static_cast<std::uint8_t>((element.delay & 0x7F) | (element.flags & MACRO_FLAG_RELEASE));
        step.usage = VirtualKeyToKeyCode(element.vk).data[0];
    }
    area.endMark[0] = area.endMark[1] = 0;
}

CString MacroStepsLabel(const MacroStepList &steps)
{
    CString label;
    int index = 0;
    for (POSITION pos = steps.GetHeadPosition(); pos && index < MACRO_MAX_STEPS; ++index) {
        label += CString(GetKeyName(steps.GetNext(pos).vk));
        label += L" ";
    }
    return label;
}

int PauseDelayUnits(DWORD now, DWORD before)
{
    // Unsigned subtraction keeps the pause right across a tick-count wraparound: before 0xFFFFFFF0
    // and now 0x10 give 0x20 milliseconds. Division truncates, so a pause shorter than one unit
    // gives 0, which OnHookKeyEvent records as no delay entry.
    const DWORD units = static_cast<DWORD>(now - before) / MACRO_DELAY_UNIT_MS;
    return units > static_cast<DWORD>(MACRO_MAX_DELAY) ? MACRO_MAX_DELAY : static_cast<int>(units);
}

tagQ9_DEVMACRO BasicCommandMacro(int commandIndex)
{
    tagQ9_DEVMACRO area{};
    area.loopCount[1] = 1;
    // An out-of-range index gives a macro with a loop count of 1 and no steps.
    if (commandIndex < 0 || commandIndex >= BASIC_COMMAND_COUNT) return area;
    const BasicCommand &command = BasicCommandTable[commandIndex];
    // Modifier pressed, key pressed, key released, modifier released, each with no pause.
    area.steps[0] = {0x00, command.modifier};
    area.steps[1] = {0x00, command.key};
    area.steps[2] = {MACRO_FLAG_RELEASE, command.key};
    area.steps[3] = {MACRO_FLAG_RELEASE, command.modifier};
    return area;
}

// Run-program records report KEYID_RUNPROGRAM_FIRST plus the slot, with offset 0 for slots outside
// 1..MACROKEY_COUNT-1. Profile records report KEYID_PROFILE_FIRST plus index 1 or 2, and any other
// index gives KEYID_PROFILE_FIRST. All other modes report the chosen key.
std::uint32_t MacroKeyIdentifier(const tagQ9_KEYFUNCINFO &record, int slot, std::uint32_t chosenKey)
{
    switch (record.funcMode) {
    case MACROKEY_MODE_RUNPROGRAM:
        return KEYID_RUNPROGRAM_FIRST + (slot >= 1 && slot < MACROKEY_COUNT ? static_cast<std::uint32_t>(slot) : 0);
    case MACROKEY_MODE_PROFILE:
        if (record.profileIndex == 1 || record.profileIndex == 2)
            return KEYID_PROFILE_FIRST + static_cast<std::uint32_t>(record.profileIndex);
        return KEYID_PROFILE_FIRST;
    default:
        return chosenKey;
    }
}
