// One request sequence at a time on the keyboard, across the settings program and the
// monitor. The keyboard's transfers address whichever profile was selected last, by
// either program: a profile selected by one program between another's select and its
// transfer would have one profile's data read or written under another's number.
#pragma once
#include <windows.h>
#include "unique_handle.h"

// How long a sequence waits for the other program's sequence to end. A sequence takes
// milliseconds; a peer that holds the lock longer is hung, and the waiting program's
// user-interface thread must not hang with it.
constexpr DWORD KEYBOARD_LOCK_WAIT_MS = 2000;

// Holds the lock shared by both programs from construction to destruction. A lock
// whose holder ended without releasing it is taken over. When it cannot be had in
// time, held() is false and the sequence must send nothing.
class KeyboardSequenceLock {
public:
    explicit KeyboardSequenceLock(DWORD waitMs = KEYBOARD_LOCK_WAIT_MS);
    ~KeyboardSequenceLock();
    KeyboardSequenceLock(const KeyboardSequenceLock &) = delete;
    KeyboardSequenceLock &operator=(const KeyboardSequenceLock &) = delete;

    bool held() const { return held_; }

private:
    classlib::UniqueHandle mutex_;
    bool held_ = false;
};
