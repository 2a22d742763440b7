// The keyboard's three profiles as the settings program knows them, and the one way a
// change reaches the keyboard. The main window's block mirrors what the keyboard holds
// (key tables and macro areas of every profile, the active profile) and what the
// registry records; a change is written whole, or put back and told, and every request
// sequence to the keyboard is reached only through here.
#pragma once
#include <windows.h>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "dialog_front.h"
#include "q9_records.h"
#include "settings_store.h"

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
    void SetOwner(HWND owner)
    {
        owner_ = owner;
        store_.SetOwner(owner, [this](const std::wstring &text) { Tell(text); });
    }

    // The registry's copy into the block, before the keyboard is first read (see
    // SettingsStore::Load).
    void LoadStoredSettings() { store_.Load(); }

    // Opens the keyboard (a held handle is closed first) and reads every profile it
    // holds; a keyboard that is there but cannot be read is told once the window takes
    // its posted messages. True once read.
    bool Connect();
    // The keyboard is open, and its profiles are not all read.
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
    // posted); until every profile is read, no change is written.
    bool ReadSwitchedProfile();

    // Reads every profile when not all are read, so that what is shown is what the
    // keyboard holds; silent. True when the block now holds a read it did not.
    bool ReadIfUnknown();

    // Applies a change made for the keyboard. `edit` gets a copy of the block as the
    // keyboard holds it when the change is written, changes it and answers the profiles to
    // write, in order; it may be called more than once, and changes nothing but its copy.
    // The keyboard ends on the copy's curProfile, which the edit leaves as it is unless the
    // user chose another active profile. No profiles: only that curProfile is made active
    // when it differs, and records changed beside the keyboard's data are stored. A profile
    // number outside 1..3 (in the order or as curProfile) names no profile and is not
    // sent. The monitor is looked for first (the box that asks for it waits for the
    // user); while not every profile is read, every profile is then read, and when the
    // monitor was not running, the keyboard's active profile; when a read fails the change
    // is refused. True when the keyboard and the registry took the whole change; false
    // when there was nothing to change, or when both keep (or were put back to) what they
    // held and the user has been told.
    using Edit = std::function<std::vector<std::uint8_t>(tagQ9_SETTINGINFO &next)>;
    bool Apply(const Edit &edit);

    // A change left the keyboard on another active profile than the one it was on, which
    // the monitor knows nothing of until it is told.
    bool MonitorBehind() const { return monitorBehind_; }
    // Has the monitor reload the registry's block and the keyboard's active profile.
    void TellMonitor();

private:
    // The edit applied to `next`, a copy of the block: the profiles to write in `order`;
    // false when it changes nothing.
    bool Prepare(const Edit &edit, tagQ9_SETTINGINFO &next, std::vector<std::uint8_t> &order) const;
    bool Changes(const Edit &edit) const;
    // The change from the block as it stands, with nothing more to wait for.
    bool ApplyEdit(const Edit &edit);
    // The records on both sides of a change whose put-back and read-back the keyboard
    // refused: on the profiles not read since, the keyboard may hold either, or parts of
    // both.
    struct Unsettled {
        unsigned profiles;  // bits as for ReadListedProfiles
        std::unique_ptr<tagQ9_SETTINGINFO> old, written;
    };

    // Reads the profiles of `which` (bits as for ReadListedProfiles) into the block,
    // once more when the keyboard refuses. A read of every profile that succeeds makes
    // every profile read; any read that succeeds settles the unsettled profiles it read
    // (the keys that hold neither function are added to `mixedKeys`, or told when it is
    // null). A read that fails leaves not every profile read.
    bool ReadWithRetry(unsigned which, std::wstring *mixedKeys = nullptr);
    // The unsettled profiles of `read`, just read: settled, stored and the monitor told;
    // the keys that hold neither function are added to `mixedKeys`, or told when it is
    // null.
    void Settle(unsigned read, std::wstring *mixedKeys);
    // Each macro key of profile `number` keeps the record (old or written) whose data the
    // keyboard holds, or holds none; a key with neither is added to `mixedKeys`.
    void SettleMacroKeys(std::uint8_t number, const Unsettled &unsettled, std::wstring &mixedKeys);
    // Writes `next`'s profiles `order`; `sent` gets each profile a request went to.
    bool WriteProfiles(tagQ9_SETTINGINFO &next, const std::vector<std::uint8_t> &order,
                       std::vector<std::uint8_t> &sent, bool &reached);
    // The profiles `sent` and the active profile back as the block has them.
    bool PutBack(const std::vector<std::uint8_t> &sent);
    // After a put-back the keyboard refused: the block takes what the keyboard holds on
    // every profile `sent`, each macro key keeping the record (old or new) whose data the
    // keyboard holds. Answers the text that tells it: refused when the keyboard holds
    // none of the change, partial (with the keys that hold neither function) otherwise;
    // after a store the registry refused (`saveFailed`), what the keyboard holds of the
    // change and what the registry records.
    std::wstring TakeWhatTheKeyboardHolds(const tagQ9_SETTINGINFO &next, const std::vector<std::uint8_t> &sent,
                                          bool saveFailed);
    void Tell(const std::wstring &text) const;

    tagQ9_SETTINGINFO &block_;
    SettingsStore store_{block_};
    HWND owner_ = nullptr;
    mutable classlib::WithdrawableMessageBox unreadBox_;
    bool monitorBehind_ = false;
    // Every profile has been read since the keyboard was opened, and no read has failed
    // since. A read of the active profile alone makes it known, not the other two read.
    bool everyRead_ = false;
    // Kept over the keyboard's absence: it keeps its profiles.
    std::unique_ptr<Unsettled> unsettled_;
};
