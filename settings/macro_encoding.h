// What a macro key's record means on the keyboard: the 96-byte macro area the keyboard
// plays, read into and written from the list of steps the macro-key dialog edits, the
// shortcut macros of the basic commands, and the key a macro key sends in each mode.
#pragma once
#include <windows.h>
#include <cstdint>
#include "classlib.h"
#include "q9_records.h"

using MacroStepList = CList<tagQ9_MACROINFO, tagQ9_MACROINFO &>;

// One basic command: a modifier and a key, both HID keyboard usages.
struct BasicCommand {
    std::uint8_t modifier;
    std::uint8_t key;
};
constexpr int BASIC_COMMAND_COUNT = 14;
extern const BasicCommand BasicCommandTable[BASIC_COMMAND_COUNT];

// The steps of a stored area, up to its first 00 00 pair or its 46th step.
void DecodeMacroSteps(const tagQ9_DEVMACRO &area, MacroStepList &steps);
// The stored loop count as the dialog shows it (never above the largest loop count).
int DecodedLoopCount(const tagQ9_DEVMACRO &area);
// The area for a loop count and the first 46 steps; everything after them is zero.
void EncodeMacroSteps(int loopCount, const MacroStepList &steps, tagQ9_DEVMACRO &area);
// The key names of the first 46 steps, each followed by a blank.
CString MacroStepsLabel(const MacroStepList &steps);

// The pause between two tick counts in delay units, capped at the largest delay. The
// counter may have wrapped between them.
int PauseDelayUnits(DWORD now, DWORD before);

// The shortcut macro of a basic command, played once: press modifier, press key,
// release key, release modifier. An index outside the table gives an empty macro.
tagQ9_DEVMACRO BasicCommandMacro(int commandIndex);

// The key identifier a macro key's table entry should hold for its record: the chosen
// key in key mode (and the macro key's default in the macro modes, which the dialog
// leaves in `chosenKey`), its run-program code, or its profile-switch code.
std::uint32_t MacroKeyIdentifier(const tagQ9_KEYFUNCINFO &record, int slot, std::uint32_t chosenKey);
