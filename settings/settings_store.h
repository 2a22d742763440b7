// The registry copy of the main window's block, kept in step with what the keyboard
// holds. Whatever the registry could be read for is loaded; a value that exists but
// cannot be read is never stored over with a block it did not give; every store is
// checked, and one that fails is told once and tried again at the next read or change.
#pragma once
#include <windows.h>
#include <functional>
#include <string>
#include "q9_records.h"

class SettingsStore {
public:
    using Teller = std::function<void(const std::wstring &text)>;

    // `block` is the main window's, kept for the window's lifetime.
    explicit SettingsStore(tagQ9_SETTINGINFO &block) : block_(block) {}
    SettingsStore(const SettingsStore &) = delete;
    SettingsStore &operator=(const SettingsStore &) = delete;

    // The window whose message loop shows the store's own boxes, and how a box is shown.
    void SetOwner(HWND owner, Teller tell);

    // The registry value into the block, before the keyboard is read. A value that cannot
    // be read is told.
    void Load();

    // Stores the block after a read from the keyboard. A failure is told once, until a
    // store succeeds again.
    void StoreRead();

    // The same, for a read whose failure the caller's own box tells.
    void StoreTold();

    // Before a change: a value that could not be read is read again, and a store that
    // failed is tried again, so that the change is made on what the registry records.
    void CatchUp();

    // Stores `next`, the block with a change the keyboard took; false when the registry
    // did not take it. Nothing is told: the caller puts the keyboard back and tells.
    bool StoreChange(const tagQ9_SETTINGINFO &next);

    // The registry does not record the block (a store failed, or the value cannot be read).
    bool Behind() const { return behind_ || unreadable_; }

private:
    // Reads a value that could not be read before; true once it has been read (or found
    // missing or damaged, which a store may replace). Its records are taken, and the
    // block keeps the keyboard's data.
    bool ReadAgain();
    bool Store(const tagQ9_SETTINGINFO &block);
    // Shows `text` from the owner's message loop, once until a store succeeds: never from
    // inside a message another program waits on, nor before the window shows.
    void TellOnce(const wchar_t *key);
    static void CALLBACK ShowPending(HWND window, UINT, UINT_PTR id, DWORD);

    tagQ9_SETTINGINFO &block_;
    HWND owner_ = nullptr;
    Teller tell_;
    bool unreadable_ = false;  // the value exists but could not be read
    bool behind_ = false;      // the last store failed
    bool told_ = false;        // the user knows the registry is behind
    const wchar_t *pending_ = nullptr;  // the text key of a box not yet shown
};

// The box after a change the keyboard took and the registry did not, when the keyboard
// then refused to be put back: what the keyboard holds, as read afterwards (`held`;
// nullptr when that read failed), against the block before the change and the change,
// and whether the registry records it. `mixedKeys` names the macro keys that hold neither.
std::wstring NotStoredNorPutBackText(const tagQ9_SETTINGINFO &before, const tagQ9_SETTINGINFO &changed,
                                     const tagQ9_SETTINGINFO *held, const std::wstring &mixedKeys,
                                     bool registryBehind);
// The line that says the registry does not record what the keyboard holds; empty when it does.
std::wstring RegistryBehindNote(bool registryBehind);
