// The keyboard's three profiles as the settings program knows them, and the one way a
// change reaches the keyboard. The main window's block mirrors what the keyboard holds
// (key tables and macro areas of every profile, the active profile) and what the
// registry records; a change is written whole, or put back and told, and every request
// sequence to the keyboard is reached only through here.
#pragma once
#include <windows.h>
#include <cstdint>
#include <functional>
#include <vector>
#include "dialog_front.h"
#include "q9_records.h"

// Posted to the owner when the keyboard could not be read: the user is told once the
// message that asked for the read has been answered (see TellUnreadIfStillTrue).
constexpr UINT WM_SETTING_KEYBOARDUNREAD = WM_APP + 1;

class KeyboardProfiles {
public:
    // `block` is the main window's, kept for the window's lifetime.
    explicit KeyboardProfiles(tagQ9_SETTINGINFO &block) : block_(block) {}
    KeyboardProfiles(const KeyboardProfiles &) = delete;
    KeyboardProfiles &operator=(const KeyboardProfiles &) = delete;

    // The window that owns the messages and registers with the monitor.
    void SetOwner(HWND owner) { owner_ = owner; }

    // Opens the keyboard (a held handle is closed first) and reads every profile it
    // holds; a keyboard that is there but cannot be read is told, unless `tell` is false
    // (see KeyboardUnread). True once read.
    bool Connect(bool tell = true);
    // The keyboard is open, and its last read failed.
    bool KeyboardUnread() const;
    // Tells the user that the keyboard's profiles could not be read; nothing when that
    // box is up already.
    void TellUnread() const;
    // The same, when it still holds (the keyboard is there and unread), for the
    // WM_SETTING_KEYBOARDUNREAD posted earlier.
    void TellUnreadIfStillTrue() const;
    // Takes the box of TellUnread down when it no longer holds.
    void WithdrawUntrueUnread() const;
    // The keyboard is away: no device is open.
    bool KeyboardAway() const;
    // The keyboard went away: nothing more is sent, and its active profile is unknown.
    void Disconnect();
    // The keyboard switched profiles by itself: its active profile is read back. A
    // keyboard that cannot be read is told afterwards (WM_SETTING_KEYBOARDUNREAD is
    // posted); until a read succeeds, no change is written.
    bool ReadSwitchedProfile();

    // Reads every profile again when the last read failed, so that what is shown is
    // what the keyboard holds; silent. True when the block now holds a read it did not.
    bool ReadIfUnknown();

    // Applies a change made for the keyboard. `edit` gets a copy of the block as the
    // keyboard holds it now, changes it and answers the profiles to write, in order (the
    // last ends active). No profiles: only the copy's curProfile is made active when it
    // differs, and records changed beside the keyboard's data are stored. True when the
    // keyboard and the registry took the whole change; false when there was nothing to
    // change, or when both keep (or were put back to) what they held and the user has
    // been told.
    using Edit = std::function<std::vector<std::uint8_t>(tagQ9_SETTINGINFO &next)>;
    bool Apply(const Edit &edit);

private:
    // Reads the profiles of `which` (bits as for ReadKeyboardProfiles) into `into`, once
    // more when the keyboard refuses; the active profile counts as known afterwards
    // exactly when one of the two reads succeeded.
    bool ReadWithRetry(tagQ9_SETTINGINFO &into, unsigned which);
    // Writes `next`'s profiles `order`; `sent` gets each profile a request went to.
    bool WriteProfiles(tagQ9_SETTINGINFO &next, const std::vector<std::uint8_t> &order,
                       std::vector<std::uint8_t> &sent, bool &reached);
    // The profiles `sent` and the active profile back as the block has them.
    bool PutBack(const std::vector<std::uint8_t> &sent);
    // After a put-back the keyboard refused: the block takes what the keyboard holds on
    // every profile `sent`, each macro key keeping the record (old or new) whose data the
    // keyboard holds; the keys that hold neither are added to `mixedKeys`.
    void TakeWhatTheKeyboardHolds(const tagQ9_SETTINGINFO &next, const std::vector<std::uint8_t> &sent,
                                  std::wstring &mixedKeys);
    void Tell(const std::wstring &text) const;

    tagQ9_SETTINGINFO &block_;
    HWND owner_ = nullptr;
    mutable classlib::WithdrawableMessageBox unreadBox_;
    bool activeKnown_ = false;  // the last read of the keyboard succeeded
};
