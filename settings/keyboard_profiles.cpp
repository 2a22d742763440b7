#include "keyboard_profiles.h"

#include <cstring>
#include <memory>
#include <string>
#include "app_name.h"
#include "message_texts.h"
#include "monitor_link.h"
#include "settings_registry.h"
#include "usb_driver.h"

namespace {

// Read only the active profile, as a switch on the keyboard needs.
constexpr unsigned kActiveProfileOnly = 0;

unsigned ProfileBits(const std::vector<std::uint8_t> &profiles)
{
    unsigned bits = 0;
    for (std::uint8_t number : profiles)
        if (number >= 1 && number <= PROFILE_COUNT) bits |= 1u << (number - 1);
    return bits;
}

bool SameKeyboardData(const tagQ9_KEYFUNCINFO &a, const tagQ9_KEYCODE &aEntry, const tagQ9_KEYFUNCINFO &b,
                      const tagQ9_KEYCODE &bEntry)
{
    return std::memcmp(&a.devMacro, &b.devMacro, sizeof a.devMacro) == 0 &&
           std::memcmp(&aEntry, &bEntry, sizeof aEntry) == 0;
}

void ReplaceAll(std::wstring &text, std::wstring_view mark, const std::wstring &by)
{
    for (std::size_t at = text.find(mark); at != std::wstring::npos; at = text.find(mark, at + by.size()))
        text.replace(at, mark.size(), by);
}

}  // namespace

bool KeyboardProfiles::Connect(bool tell)
{
    CUSBDriver::OpenDevice();
    activeKnown_ = false;
    if (!CUSBDriver::m_hDevice) return false;
    if (ReadWithRetry(block_, EVERY_PROFILE)) return true;
    if (tell) TellUnread();
    return false;
}

bool KeyboardProfiles::KeyboardUnread() const { return CUSBDriver::m_hDevice && !activeKnown_; }

void KeyboardProfiles::Disconnect()
{
    CUSBDriver::CloseDevice();
    activeKnown_ = false;
}

bool KeyboardProfiles::ReadSwitchedProfile()
{
    if (ReadWithRetry(block_, kActiveProfileOnly)) return true;
    // The sender of the switch waits for the answer, not for the user.
    ::PostMessageW(owner_, WM_SETTING_KEYBOARDUNREAD, 0, 0);
    return false;
}

bool KeyboardProfiles::ReadIfUnknown()
{
    return !activeKnown_ && CUSBDriver::m_hDevice && ReadWithRetry(block_, EVERY_PROFILE);
}

bool KeyboardProfiles::ReadWithRetry(tagQ9_SETTINGINFO &into, unsigned which)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        const BOOL read = which == kActiveProfileOnly ? ReadKeyboardProfile(into) : ReadKeyboardProfiles(into, which);
        if (read) {
            activeKnown_ = true;
            return true;
        }
        if (!CUSBDriver::m_hDevice) break;
    }
    activeKnown_ = false;
    return false;
}

bool KeyboardProfiles::Apply(const Edit &edit)
{
    // The monitor is looked for once, before the first request: a change that has begun
    // is never cut short by the missing-monitor exit.
    bool registered = false;
    // A change is made on what the keyboard holds, never on a profile that is only
    // believed to be active.
    if (!activeKnown_) {
        RegisterWithMonitor(owner_);
        registered = true;
        ReadWithRetry(block_, EVERY_PROFILE);
    }
    auto next = std::make_unique<tagQ9_SETTINGINFO>(block_);
    const std::vector<std::uint8_t> order = edit(*next);
    if (order.empty() && next->curProfile == block_.curProfile &&
        std::memcmp(next.get(), &block_, sizeof block_) == 0)
        return false;
    if (!activeKnown_) {
        Tell(GetMessageText(L"KEYBOARDWRITE", L"REFUSED"));
        return false;
    }
    if (!registered) RegisterWithMonitor(owner_);

    std::vector<std::uint8_t> sent;
    bool reached = false;
    bool taken = WriteProfiles(*next, order, sent, reached);
    bool saveFailed = false;
    if (taken && !SaveSettingsBlock(*next)) {
        // The registry would still record the old data: the keyboard goes back to it.
        saveFailed = true;
        taken = false;
    }
    if (taken) {
        block_ = *next;
        // The keyboard is the source of truth: what it now holds is read back. A read it
        // refuses leaves the block as written, which is what the keyboard took.
        if (!ReadWithRetry(block_, sent.empty() ? kActiveProfileOnly : ProfileBits(sent))) TellUnread();
        return true;
    }
    if (!reached) {
        Tell(GetMessageText(L"KEYBOARDWRITE", L"REFUSED"));
        return false;
    }
    if (PutBack(sent)) {
        Tell(GetMessageText(L"KEYBOARDWRITE", saveFailed ? L"NOTSTORED" : L"REFUSED"));
        return false;
    }
    std::wstring mixedKeys;
    TakeWhatTheKeyboardHolds(*next, sent, mixedKeys);
    Tell(GetMessageText(L"KEYBOARDWRITE", L"PARTIAL") + mixedKeys);
    return false;
}

bool KeyboardProfiles::WriteProfiles(tagQ9_SETTINGINFO &next, const std::vector<std::uint8_t> &order,
                                     std::vector<std::uint8_t> &sent, bool &reached)
{
    if (order.empty()) return ActivateKeyboardProfile(next, reached);
    for (std::uint8_t number : order) {
        next.curProfile = number;
        sent.push_back(number);
        if (!WriteProfileToKeyboard(next, reached)) return false;
    }
    return true;
}

bool KeyboardProfiles::PutBack(const std::vector<std::uint8_t> &sent)
{
    // Every step is tried even after one is refused, so that as much as can be put back is.
    bool putBack = true;
    for (std::uint8_t number : sent)
        if (!SendKeyboardProfile(block_, number)) putBack = false;
    if (!ActivateKeyboardProfile(block_)) putBack = false;
    return putBack;
}

void KeyboardProfiles::TakeWhatTheKeyboardHolds(const tagQ9_SETTINGINFO &next, const std::vector<std::uint8_t> &sent,
                                                std::wstring &mixedKeys)
{
    auto read = std::make_unique<tagQ9_SETTINGINFO>(block_);
    if (!ReadWithRetry(*read, ProfileBits(sent))) {
        TellUnread();
        return;
    }
    for (std::uint8_t number : sent) {
        if (number < 1 || number > PROFILE_COUNT) continue;
        tagQ9_PROFILEINFO &held = read->profiles[number - 1];
        const tagQ9_PROFILEINFO &written = next.profiles[number - 1];
        const tagQ9_PROFILEINFO &old = block_.profiles[number - 1];
        for (int slot = 0; slot < MACROKEY_COUNT; ++slot) {
            const tagQ9_KEYCODE &entry = held.keyTable[MacroKeyTableIndex[slot]];
            const bool isOld = SameKeyboardData(held.keyFuncs[slot], entry, old.keyFuncs[slot],
                                                old.keyTable[MacroKeyTableIndex[slot]]);
            const bool isNew = SameKeyboardData(held.keyFuncs[slot], entry, written.keyFuncs[slot],
                                                written.keyTable[MacroKeyTableIndex[slot]]);
            if (isOld) continue;  // the read keeps the old record, with the keyboard's data
            if (isNew) {
                held.keyFuncs[slot] = written.keyFuncs[slot];
                continue;
            }
            std::wstring line = GetMessageText(L"KEYBOARDWRITE", L"MIXEDKEY");
            ReplaceAll(line, L"%1", std::to_wstring(slot + 1));
            ReplaceAll(line, L"%2", std::to_wstring(number));
            mixedKeys += L"\n" + line;
        }
    }
    block_ = *read;
    SaveSettingsBlock(block_);
    PostReloadToMonitor();
}

void KeyboardProfiles::Tell(const std::wstring &text) const
{
    classlib::ShowMessageBox(owner_, text.c_str(), classlib::ApplicationName().c_str(), MB_OK | MB_ICONEXCLAMATION);
}

void KeyboardProfiles::TellUnread() const
{
    unreadBox_.Show(owner_, GetMessageText(L"KEYBOARDWRITE", L"UNREAD").c_str(), classlib::ApplicationName().c_str(),
                    MB_OK | MB_ICONEXCLAMATION);
}

void KeyboardProfiles::TellUnreadIfStillTrue() const
{
    if (KeyboardUnread()) TellUnread();
}

void KeyboardProfiles::WithdrawUntrueUnread() const
{
    if (!KeyboardUnread()) unreadBox_.Withdraw();
}

bool KeyboardProfiles::KeyboardAway() const { return !CUSBDriver::m_hDevice; }
