/*
 * Keeps the registry copy of the settings block. Load reads it at start, StoreRead and StoreTold
 * write it after each keyboard read, CatchUp repeats a failed read or store before a change, and
 * StoreChange writes a changed block. Three flags carry state between calls. unreadable_ stops
 * every store until a read succeeds, behind_ records that the last store failed, and told_ keeps
 * the user from being told twice until a store succeeds. Boxes wait for a zero-delay timer on the
 * owner window and are shown through the owner's Teller.
 */
#include "settings_store.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include "message_texts.h"
#include "settings_registry.h"

namespace {

// What the keyboard holds of a block, taken over a block read from the registry.
void KeepKeyboardData(const tagQ9_SETTINGINFO &from, tagQ9_SETTINGINFO &into)
{
    into.kbMode = from.kbMode;
    into.curProfile = from.curProfile;
    // kbMode and curProfile are taken whole. Of each profile, only the key table and every slot's
    // macro area come from `from`.
    for (int p = 0; p < PROFILE_COUNT; ++p) {
        std::copy(std::begin(from.profiles[p].keyTable), std::end(from.profiles[p].keyTable),
                  std::begin(into.profiles[p].keyTable));
        for (int slot = 0; slot < MACROKEY_COUNT; ++slot)
            into.profiles[p].keyFuncs[slot].devMacro = from.profiles[p].keyFuncs[slot].devMacro;
    }
}

// The block's data as the keyboard holds it: the active profile, and every profile's key
// table and macro areas.
bool SameKeyboardData(const tagQ9_SETTINGINFO &a, const tagQ9_SETTINGINFO &b)
{
    // Only curProfile, the key tables and the macro areas are compared; kbMode is not.
    if (a.curProfile != b.curProfile) return false;
    for (int p = 0; p < PROFILE_COUNT; ++p) {
        if (std::memcmp(a.profiles[p].keyTable, b.profiles[p].keyTable, sizeof a.profiles[p].keyTable) != 0)
            return false;
        for (int slot = 0; slot < MACROKEY_COUNT; ++slot)
            if (std::memcmp(&a.profiles[p].keyFuncs[slot].devMacro, &b.profiles[p].keyFuncs[slot].devMacro,
                            sizeof(tagQ9_DEVMACRO)) != 0)
                return false;
    }
    return true;
}

}  // namespace

std::wstring RegistryBehindNote(bool registryBehind)
{
    return registryBehind ? L"\n" + GetMessageText(L"REGISTRY", L"BEHIND") : std::wstring();
}

std::wstring NotStoredNorPutBackText(const tagQ9_SETTINGINFO &before, const tagQ9_SETTINGINFO &changed,
                                     const tagQ9_SETTINGINFO *held, const std::wstring &mixedKeys,
                                     bool registryBehind)
{
    // The put-back's refused step changed nothing: both hold what they held.
    if (held && SameKeyboardData(*held, before)) return GetMessageText(L"KEYBOARDWRITE", L"NOTSTORED");
    // When held matches changed and no macro key is mixed, the keyboard kept the change, which
    // gives NOTSTOREDKEPT. When held is nullptr or matches neither block, the partial text is used
    // and names the mixed keys.
    const bool whole = held && mixedKeys.empty() && SameKeyboardData(*held, changed);
    std::wstring text = whole ? GetMessageText(L"KEYBOARDWRITE", L"NOTSTOREDKEPT")
                              : GetMessageText(L"KEYBOARDWRITE", L"NOTSTOREDPARTIAL") + mixedKeys;
    return text + L"\n" + GetMessageText(L"REGISTRY", registryBehind ? L"BEHIND" : L"CAUGHTUP");
}

void SettingsStore::SetOwner(HWND owner, Teller tell)
{
    owner_ = owner;
    tell_ = std::move(tell);
}

void SettingsStore::Load()
{
    unreadable_ = LoadSettingsBlock(block_) == StoredSettings::Unreadable;
    if (unreadable_) TellOnce(L"UNREADABLE");
}

bool SettingsStore::ReadAgain()
{
    if (!unreadable_) return true;
    // The read goes into a copy that starts as block_, so an unreadable value leaves block_ as it
    // was.
    auto stored = std::make_unique<tagQ9_SETTINGINFO>(block_);
    const StoredSettings found = LoadSettingsBlock(*stored);
    if (found == StoredSettings::Unreadable) return false;
    unreadable_ = false;
    // When the value is missing or damaged, block_ stays as it is and the next store replaces the
    // value.
    if (found == StoredSettings::Loaded) {
        KeepKeyboardData(block_, *stored);
        block_ = *stored;
    }
    return true;
}

bool SettingsStore::Store(const tagQ9_SETTINGINFO &block)
{
    behind_ = !SaveSettingsBlock(block);
    // A success lets the next failure be told again.
    if (!behind_) told_ = false;
    return !behind_;
}

void SettingsStore::StoreRead()
{
    if (!ReadAgain()) return;  // told when it was found unreadable
    if (!Store(block_)) TellOnce(L"NOTSTORED");
}

void SettingsStore::StoreTold()
{
    if (!ReadAgain()) return;
    // The caller's box tells of this read, so the failure is marked as told without a box of its
    // own.
    if (!Store(block_)) told_ = true;
}

void SettingsStore::CatchUp()
{
    if (Behind()) StoreRead();
}

bool SettingsStore::StoreChange(const tagQ9_SETTINGINFO &next)
{
    // While the value cannot be read, nothing is stored over it; the caller then puts the keyboard
    // back.
    if (unreadable_) return false;
    return Store(next);
}

void SettingsStore::TellOnce(const wchar_t *key)
{
    if (told_) return;
    told_ = true;
    pending_ = key;
    // A zero-delay timer: the box waits for the owner's message loop.
    if (!owner_ || !::SetTimer(owner_, reinterpret_cast<UINT_PTR>(this), 0, &SettingsStore::ShowPending)) {
        pending_ = nullptr;
        told_ = false;
    }
}

void CALLBACK SettingsStore::ShowPending(HWND window, UINT, UINT_PTR id, DWORD)
{
    ::KillTimer(window, id);
    // The timer is killed first so it fires only once. pending_ is cleared before the box is
    // shown, because the box's message loop could run another TellOnce.
    auto *store = reinterpret_cast<SettingsStore *>(id);
    const wchar_t *key = store->pending_;
    store->pending_ = nullptr;
    if (key && store->tell_) store->tell_(GetMessageText(L"REGISTRY", key));
}
