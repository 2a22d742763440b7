// Automatic profile switching: which profile the program in the foreground asks for.
#pragma once
#include <windows.h>
#include <functional>
#include <string>
#include <string_view>
#include "q9_records.h"

constexpr const wchar_t *UNKNOWN_MODULE_NAME = L"<unknown>";

// Base name of the process's first module (its executable), or "<unknown>". Where
// the modules cannot be listed (a 64-bit process seen from a 32-bit one, a process
// that refuses to have its memory read), the base name of the process's image.
std::wstring GetProcessModuleName(DWORD processId);
// Base name of the process's image file, at most 259 characters; empty when the
// process cannot be queried.
std::wstring ProcessImageBaseName(DWORD processId);
// The same for the process that owns the foreground window; "<unknown>" when none.
std::wstring ForegroundModuleName();

std::wstring LowerCase(std::wstring_view text);

// A profile matches when its automatic switch is on and its linked program name, of
// four or more characters, is found inside `moduleName` (both lower-cased). The last
// of profiles 1..3 that matches is handed to `applyProfile`, once, unless that profile
// already is current; what becomes current is the switch's business. Nothing happens
// while curProfile names no profile.
void SwitchProfileForModule(const tagQ9_SETTINGINFO &settings, std::wstring_view moduleName,
                            const std::function<void(std::uint8_t profile)> &applyProfile);
