// The keyboard's interface in a device broadcast, which both programs follow: the name
// is read only within the broadcast's size. Broadcasts are laid out so that their size
// ends where readable memory ends, so any reading past it faults.
#include <gtest/gtest.h>

#include <windows.h>
#include <dbt.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "case_name.h"
#include "keyboard_interface.h"

namespace {

// Two pages, the second one not readable.
class GuardedPages {
public:
    GuardedPages()
    {
        SYSTEM_INFO info{};
        ::GetSystemInfo(&info);
        page_ = info.dwPageSize;
        base_ = static_cast<BYTE *>(::VirtualAlloc(nullptr, 2 * page_, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
        DWORD old = 0;
        guarded_ = base_ && ::VirtualProtect(base_ + page_, page_, PAGE_NOACCESS, &old);
    }
    ~GuardedPages()
    {
        if (base_) ::VirtualFree(base_, 0, MEM_RELEASE);
    }
    bool ready() const { return guarded_; }
    // Where `bytes` bytes end at the unreadable page.
    BYTE *endingAtGuard(std::size_t bytes) const { return base_ + page_ - bytes; }

private:
    std::size_t page_ = 0;
    BYTE *base_ = nullptr;
    bool guarded_ = false;
};

const std::size_t kNameOffset = offsetof(DEV_BROADCAST_DEVICEINTERFACE_W, dbcc_name);
const std::wstring kKeyboard = L"\\\\?\\USB#Vid_04D9&Pid_0508#6&1a2b3c&0&2#{a5dcbf10-6530-11d2-901f-00c04fb951ed}";

struct BroadcastCase {
    const char *what;
    std::wstring name;       // the characters the broadcast holds
    std::size_t sizeChars;   // its size ends after this many of them (no terminator inside)
    bool keyboard;
};
void PrintTo(const BroadcastCase &c, std::ostream *os) { *os << c.what; }

const BroadcastCase kCases[] = {
    {"whole name with its zero", kKeyboard + L'\0', kKeyboard.size() + 1, true},
    {"whole name without a zero", kKeyboard, kKeyboard.size(), true},
    {"name ending with the identifier", L"\\\\?\\USB#Vid_04D9&Pid_0508", 25, true},
    {"other letter case", L"\\\\?\\usb#VID_04d9&pid_0508#x", 27, true},
    {"identifier alone", L"USB#Vid_04D9&Pid_0508", 21, true},
    {"cut before the identifiers last character", kKeyboard, 24, false},
    {"cut in the identifier", kKeyboard, 14, false},
    {"cut before the identifier", kKeyboard, 4, false},
    {"nothing of the name", kKeyboard, 0, false},
    {"another device", L"\\\\?\\USB#VID_046D&PID_C52B#5&9f&0&1", 34, false},
    {"another product of the maker", L"\\\\?\\USB#Vid_04D9&Pid_0509#5&9f", 30, false},
};

class KeyboardInterfaceBroadcast : public ::testing::TestWithParam<BroadcastCase> {};

TEST_P(KeyboardInterfaceBroadcast, IsReadOnlyWithinItsSize)
{
    const BroadcastCase &c = GetParam();
    GuardedPages pages;
    ASSERT_TRUE(pages.ready());
    const std::size_t size = kNameOffset + c.sizeChars * sizeof(wchar_t);
    BYTE *at = pages.endingAtGuard(size);
    DEV_BROADCAST_DEVICEINTERFACE_W header{};
    header.dbcc_size = static_cast<DWORD>(size);
    header.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
    std::memcpy(at, &header, kNameOffset);
    std::memcpy(at + kNameOffset, c.name.data(), c.sizeChars * sizeof(wchar_t));
    EXPECT_EQ(IsKeyboardInterfaceBroadcast(reinterpret_cast<const DEV_BROADCAST_HDR *>(at)), c.keyboard);

    // The rest of the name lying after the size changes nothing.
    std::vector<BYTE> room(kNameOffset + (kKeyboard.size() + 1) * sizeof(wchar_t) + 8, 0);
    std::memcpy(room.data(), at, size);
    const std::size_t rest = std::min(c.name.size(), kKeyboard.size());
    if (c.name.compare(0, rest, kKeyboard, 0, rest) == 0)
        std::memcpy(room.data() + kNameOffset, kKeyboard.c_str(), (kKeyboard.size() + 1) * sizeof(wchar_t));
    EXPECT_EQ(IsKeyboardInterfaceBroadcast(reinterpret_cast<const DEV_BROADCAST_HDR *>(room.data())), c.keyboard);
}

INSTANTIATE_TEST_SUITE_P(Cases, KeyboardInterfaceBroadcast, ::testing::ValuesIn(kCases),
                         testsupport::CaseName<BroadcastCase>);

TEST(KeyboardInterfaceBroadcastKinds, OnlyADeviceInterfaceBroadcastCounts)
{
    EXPECT_FALSE(IsKeyboardInterfaceBroadcast(nullptr));
    DEV_BROADCAST_VOLUME volume{};
    volume.dbcv_size = sizeof volume;
    volume.dbcv_devicetype = DBT_DEVTYP_VOLUME;
    EXPECT_FALSE(IsKeyboardInterfaceBroadcast(reinterpret_cast<const DEV_BROADCAST_HDR *>(&volume)));

    // A size shorter than the header's own fields, with the name right after them.
    GuardedPages pages;
    ASSERT_TRUE(pages.ready());
    const std::size_t bytes = kNameOffset + (kKeyboard.size() + 1) * sizeof(wchar_t);
    BYTE *at = pages.endingAtGuard(bytes);
    DEV_BROADCAST_DEVICEINTERFACE_W header{};
    header.dbcc_size = static_cast<DWORD>(kNameOffset - 4);
    header.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
    std::memcpy(at, &header, kNameOffset);
    std::memcpy(at + kNameOffset, kKeyboard.c_str(), (kKeyboard.size() + 1) * sizeof(wchar_t));
    EXPECT_FALSE(IsKeyboardInterfaceBroadcast(reinterpret_cast<const DEV_BROADCAST_HDR *>(at)));
}

}  // namespace
