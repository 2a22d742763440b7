#include "keyboard_lock.h"

#include "shared_names.h"

KeyboardSequenceLock::KeyboardSequenceLock(DWORD waitMs)
    : mutex_(::CreateMutexW(nullptr, FALSE, KEYBOARD_MUTEX_NAME))
{
    if (!mutex_) return;
    // An abandoned lock was held by a program that ended mid-sequence: the keyboard is
    // whole again for the next one (a sequence leaves no state behind it that the next
    // relies on), so it is taken as acquired.
    const DWORD waited = ::WaitForSingleObject(mutex_.get(), waitMs);
    held_ = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
}

KeyboardSequenceLock::~KeyboardSequenceLock()
{
    if (held_) ::ReleaseMutex(mutex_.get());
}
