#include "keyboard_profiles.h"

#include <cstring>
#include <memory>
#include <string>
#include "app_name.h"
#include "message_texts.h"
#include "monitor_link.h"
#include "usb_driver.h"

namespace {

// Read only the active profile, as a switch on the keyboard needs.
constexpr unsigned kActiveProfileOnly = 0;

bool IsProfileNumber(unsigned number) { return number >= 1 && number <= PROFILE_COUNT; }

// A profile number outside 1..3 names no profile: it is never sent.
std::vector<std::uint8_t> ProfileNumbersOnly(std::vector<std::uint8_t> order)
{
    std::vector<std::uint8_t> kept;
    for (std::uint8_t number : order)
        if (IsProfileNumber(number)) kept.push_back(number);
    return kept;
}

unsigned ProfileBits(const std::vector<std::uint8_t> &profiles)
{
    unsigned bits = 0;
    for (std::uint8_t number : profiles)
        if (IsProfileNumber(number)) bits |= 1u << (number - 1);
    return bits;
}

bool SameKeyboardData(const tagQ9_KEYFUNCINFO &a, const tagQ9_KEYCODE &aEntry, const tagQ9_KEYFUNCINFO &b,
                      const tagQ9_KEYCODE &bEntry)
{
    return std::memcmp(&a.devMacro, &b.devMacro, sizeof a.devMacro) == 0 &&
           std::memcmp(&aEntry, &bEntry, sizeof aEntry) == 0;
}

// The key tables and macro areas of the profiles `which` (bits) are the same in both.
bool SameKeyboardData(const tagQ9_SETTINGINFO &a, const tagQ9_SETTINGINFO &b, unsigned which)
{
    for (int p = 0; p < PROFILE_COUNT; ++p) {
        if (!(which & (1u << p))) continue;
        const tagQ9_PROFILEINFO &x = a.profiles[p], &y = b.profiles[p];
        if (std::memcmp(x.keyTable, y.keyTable, sizeof x.keyTable) != 0) return false;
        for (int slot = 0; slot < MACROKEY_COUNT; ++slot)
            if (std::memcmp(&x.keyFuncs[slot].devMacro, &y.keyFuncs[slot].devMacro, sizeof x.keyFuncs[slot].devMacro) != 0)
                return false;
    }
    return true;
}

void ReplaceAll(std::wstring &text, std::wstring_view mark, const std::wstring &by)
{
    for (std::size_t at = text.find(mark); at != std::wstring::npos; at = text.find(mark, at + by.size()))
        text.replace(at, mark.size(), by);
}

}  // namespace

bool KeyboardProfiles::Connect()
{
    CUSBDriver::OpenDevice();
    everyRead_ = false;
    if (!CUSBDriver::m_hDevice) return false;
    if (ReadWithRetry(EVERY_PROFILE)) return true;
    // Not from here: at the start the window is not shown yet, and at an arrival the
    // system waits for the answer.
    if (KeyboardUnread()) ::PostMessageW(owner_, WM_SETTING_KEYBOARDUNREAD, 0, 0);
    return false;
}

bool KeyboardProfiles::KeyboardUnread() const { return CUSBDriver::m_hDevice && !everyRead_; }

void KeyboardProfiles::Disconnect()
{
    CUSBDriver::CloseDevice();
    everyRead_ = false;
}

bool KeyboardProfiles::ReadSwitchedProfile()
{
    if (ReadWithRetry(kActiveProfileOnly)) return true;
    // The sender of the switch waits for the answer, not for the user.
    ::PostMessageW(owner_, WM_SETTING_KEYBOARDUNREAD, 0, 0);
    return false;
}

bool KeyboardProfiles::ReadIfUnknown()
{
    return !everyRead_ && CUSBDriver::m_hDevice && ReadWithRetry(EVERY_PROFILE);
}

bool KeyboardProfiles::ReadWithRetry(unsigned which, std::wstring *mixedKeys)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        const BOOL read = which == kActiveProfileOnly ? ReadActiveProfile(block_) : ReadListedProfiles(block_, which);
        if (!read) {
            if (!CUSBDriver::m_hDevice) break;
            continue;
        }
        if (which == EVERY_PROFILE) everyRead_ = true;
        const unsigned readNow = which == kActiveProfileOnly ? ProfileBits({block_.curProfile}) : which;
        if (unsettled_ && (unsettled_->profiles & readNow)) Settle(readNow, mixedKeys);
        // A caller that collects the mixed keys tells the outcome in a box of its own,
        // the registry's part included.
        if (mixedKeys)
            store_.StoreTold();
        else
            store_.StoreRead();
        return true;
    }
    everyRead_ = false;
    return false;
}

void KeyboardProfiles::Settle(unsigned read, std::wstring *mixedKeys)
{
    std::wstring named;
    for (std::uint8_t number = 1; number <= PROFILE_COUNT; ++number)
        if (read & unsettled_->profiles & (1u << (number - 1))) SettleMacroKeys(number, *unsettled_, named);
    unsettled_->profiles &= ~read;
    if (!unsettled_->profiles) unsettled_.reset();
    PostReloadToMonitor();
    if (mixedKeys) {
        *mixedKeys += named;
    } else if (!named.empty()) {
        // The sender of a switch waits for the answer, not for the user.
        if (::InSendMessage()) ::ReplyMessage(1);
        Tell(named.substr(1));  // without the line break that joins it to another text
    }
}

void KeyboardProfiles::SettleMacroKeys(std::uint8_t number, const Unsettled &unsettled, std::wstring &mixedKeys)
{
    tagQ9_PROFILEINFO &held = block_.profiles[number - 1];
    const tagQ9_PROFILEINFO &written = unsettled.written->profiles[number - 1];
    const tagQ9_PROFILEINFO &old = unsettled.old->profiles[number - 1];
    for (int slot = 0; slot < MACROKEY_COUNT; ++slot) {
        const tagQ9_KEYCODE &entry = held.keyTable[MacroKeyTableIndex[slot]];
        const bool isOld = SameKeyboardData(held.keyFuncs[slot], entry, old.keyFuncs[slot],
                                            old.keyTable[MacroKeyTableIndex[slot]]);
        const bool isNew = SameKeyboardData(held.keyFuncs[slot], entry, written.keyFuncs[slot],
                                            written.keyTable[MacroKeyTableIndex[slot]]);
        // A key that holds neither function is recorded as holding none: no mode, no
        // label, no program, only the data the keyboard plays.
        tagQ9_KEYFUNCINFO record{};
        if (isOld)
            record = old.keyFuncs[slot];
        else if (isNew)
            record = written.keyFuncs[slot];
        record.devMacro = held.keyFuncs[slot].devMacro;
        held.keyFuncs[slot] = record;
        if (isOld || isNew) continue;
        std::wstring line = GetMessageText(L"KEYBOARDWRITE", L"MIXEDKEY");
        ReplaceAll(line, L"%1", std::to_wstring(slot + 1));
        ReplaceAll(line, L"%2", std::to_wstring(number));
        mixedKeys += L"\n" + line;
    }
}

bool KeyboardProfiles::Apply(const Edit &edit)
{
    store_.CatchUp();
    // The box that asks for the monitor, and one a read tells, run the window's messages
    // until the user answers; a switch or the monitor's start among them reads the
    // keyboard afresh. Both come first, before the first request: what the change writes,
    // compares and puts back, and the profile the keyboard ends on, are taken from the
    // block as they leave it, and a change that has begun is never cut short by the
    // missing-monitor exit.
    if (everyRead_ && !Changes(edit)) return false;
    const bool monitorWasRunning = RegisterWithMonitor(owner_);
    // A change is made on what the keyboard holds, never on a profile that is only
    // believed to be active, nor on a copy of one it was never read from. Without a
    // monitor no switch on the keyboard was told, and one that starts while the box is up
    // may not have been heard of yet.
    if (CUSBDriver::m_hDevice && !everyRead_)
        ReadWithRetry(EVERY_PROFILE);
    else if (CUSBDriver::m_hDevice && !monitorWasRunning)
        ReadWithRetry(kActiveProfileOnly);

    // The monitor follows the keyboard's own switches, not the ones a write makes.
    const std::uint8_t activeBefore = block_.curProfile;
    const bool taken = ApplyEdit(edit);
    if (block_.curProfile != activeBefore) monitorBehind_ = true;
    return taken;
}

void KeyboardProfiles::TellMonitor()
{
    PostReloadToMonitor();
    monitorBehind_ = false;
}

bool KeyboardProfiles::Prepare(const Edit &edit, tagQ9_SETTINGINFO &next, std::vector<std::uint8_t> &order) const
{
    order = ProfileNumbersOnly(edit(next));
    if (!IsProfileNumber(next.curProfile)) next.curProfile = block_.curProfile;
    return !order.empty() || next.curProfile != block_.curProfile || std::memcmp(&next, &block_, sizeof block_) != 0;
}

bool KeyboardProfiles::Changes(const Edit &edit) const
{
    auto next = std::make_unique<tagQ9_SETTINGINFO>(block_);
    std::vector<std::uint8_t> order;
    return Prepare(edit, *next, order);
}

bool KeyboardProfiles::ApplyEdit(const Edit &edit)
{
    auto next = std::make_unique<tagQ9_SETTINGINFO>(block_);
    std::vector<std::uint8_t> order;
    if (!Prepare(edit, *next, order)) return false;
    if (!everyRead_) {
        // An open keyboard that cannot be read was promised no change until it can be.
        Tell(GetMessageText(L"KEYBOARDWRITE", CUSBDriver::m_hDevice ? L"UNREAD" : L"REFUSED"));
        return false;
    }

    std::vector<std::uint8_t> sent;
    bool reached = false;
    bool taken = WriteProfiles(*next, order, sent, reached);
    bool saveFailed = false;
    if (taken && !store_.StoreChange(*next)) {
        // The registry would still record the old data: the keyboard goes back to it.
        saveFailed = true;
        taken = false;
    }
    if (taken) {
        block_ = *next;
        // The keyboard is the source of truth: what it now holds is read back. A read it
        // refuses leaves the block as written, which is what the keyboard took.
        if (!ReadWithRetry(sent.empty() ? kActiveProfileOnly : ProfileBits(sent))) TellUnread();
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
    Tell(TakeWhatTheKeyboardHolds(*next, sent, saveFailed));
    return false;
}

bool KeyboardProfiles::WriteProfiles(tagQ9_SETTINGINFO &next, const std::vector<std::uint8_t> &order,
                                     std::vector<std::uint8_t> &sent, bool &reached)
{
    // Each profile's write makes it active; the keyboard then goes back to the profile
    // the change is to end on, so that a switch the user made stands.
    const std::uint8_t endActive = next.curProfile;
    for (std::uint8_t number : order) {
        next.curProfile = number;
        sent.push_back(number);
        const bool written = WriteAndActivateProfile(next, reached);
        next.curProfile = endActive;
        if (!written) return false;
    }
    if (!order.empty() && order.back() == endActive) return true;
    return ActivateCurrentProfile(next, reached);
}

bool KeyboardProfiles::PutBack(const std::vector<std::uint8_t> &sent)
{
    // Every step is tried even after one is refused, so that as much as can be put back is.
    bool putBack = true;
    for (std::uint8_t number : sent)
        if (!SendProfileWithoutActivating(block_, number)) putBack = false;
    if (!ActivateCurrentProfile(block_)) putBack = false;
    return putBack;
}

std::wstring KeyboardProfiles::TakeWhatTheKeyboardHolds(const tagQ9_SETTINGINFO &next,
                                                        const std::vector<std::uint8_t> &sent, bool saveFailed)
{
    const unsigned touched = ProfileBits(sent);
    auto old = std::make_unique<tagQ9_SETTINGINFO>(block_);
    // Until a read shows what the keyboard holds, either record may be the one it plays;
    // a read-back refused now is settled by the next read that succeeds.
    if (touched)
        unsettled_ = std::make_unique<Unsettled>(
            Unsettled{touched, std::make_unique<tagQ9_SETTINGINFO>(*old), std::make_unique<tagQ9_SETTINGINFO>(next)});
    const std::wstring partial = GetMessageText(L"KEYBOARDWRITE", L"PARTIAL");
    std::wstring mixedKeys;
    const bool read = ReadWithRetry(touched, &mixedKeys);
    if (!read)
        TellUnread();
    else if (!touched)
        PostReloadToMonitor();  // the keyboard may have been left on another profile; a settled read told the monitor
    // A change the registry refused: the box says what the keyboard holds of it, and what
    // the registry records.
    if (saveFailed) return NotStoredNorPutBackText(*old, next, read ? &block_ : nullptr, mixedKeys, store_.Behind());
    const std::wstring registryNote = RegistryBehindNote(store_.Behind());
    if (!read) return partial + registryNote;
    if (block_.curProfile == old->curProfile && SameKeyboardData(block_, *old, touched))
        return GetMessageText(L"KEYBOARDWRITE", L"REFUSED") + registryNote;
    return partial + mixedKeys + registryNote;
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
