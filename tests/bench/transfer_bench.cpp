// Prints the cost of one driver round trip and of the read and write sequences, each
// against a bare loop of the same requests.
#include <windows.h>
#include <algorithm>
#include <cstdio>
#include <vector>
#include <memory>
#include "default_settings.h"
#include "kb_control_codes.h"
#include "usb_driver.h"

namespace {

// Performance-counter time in seconds. The frequency is queried on the first call only and kept in
// the static.
double Seconds()
{
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        ::QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER now;
    ::QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Wall time of one call of f, in microseconds.
template <typename F>
double MicrosecondsOf(F &&f)
{
    const double start = Seconds();
    f();
    return (Seconds() - start) * 1e6;
}

// Takes the vector by value, so sorting leaves the caller's figures in run order. With 300 runs it
// returns values[150].
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// One synchronous request on the driver class's shared handle. Only the success flag is returned;
// the byte count is dropped.
bool Send(std::uint32_t code, const void *in, DWORD inBytes, void *out, DWORD outBytes)
{
    DWORD returned = 0;
    return ::DeviceIoControl(CUSBDriver::m_hDevice, code, const_cast<void *>(in), inBytes, out, outBytes, &returned,
                             nullptr);
}

// The read sequence's requests, keyboard already in mode 7, without the block's bookkeeping.
void BareRead()
{
    // The buffers are as large as the requests take them: 480 bytes of macro data and a 640-byte
    // key table.
    std::uint8_t mode = 0, profile = 0;
    std::uint8_t macros[480], table[640];
    Send(IOCTL_KB_GET_MODE, nullptr, 0, &mode, 1);
    Send(IOCTL_KB_GET_ACTIVE_PROFILE, nullptr, 0, &profile, 1);
    Send(IOCTL_KB_SELECT_PROFILE, &profile, 1, nullptr, 0);
    Send(IOCTL_KB_GET_MODE, nullptr, 0, &mode, 1);
    Send(IOCTL_KB_GET_MACRO_DATA, nullptr, 0, macros, sizeof macros);
    Send(IOCTL_KB_GET_KEY_TABLE, nullptr, 0, table, sizeof table);
}

// Mode check, profile select and activate, then the macro data and a key table, with no
// bookkeeping between the requests.
void BareWrite(const tagQ9_SETTINGINFO &block)
{
    std::uint8_t mode = 0, profile = block.curProfile;
    std::uint8_t macros[480];
    Send(IOCTL_KB_GET_MODE, nullptr, 0, &mode, 1);
    Send(IOCTL_KB_SELECT_PROFILE, &profile, 1, nullptr, 0);
    Send(IOCTL_KB_ACTIVATE_PROFILE, &profile, 1, nullptr, 0);
    Send(IOCTL_KB_SET_MACRO_DATA, macros, sizeof macros, nullptr, 0);
    // The key table always comes from profiles[0], whatever curProfile holds.
    Send(IOCTL_KB_SET_KEY_TABLE, block.profiles[0].keyTable, 640, nullptr, 0);
}

}  // namespace

int main(int argc, char **argv)
{
    // Defaults to 300 runs.
    const int runs = argc > 1 ? std::atoi(argv[1]) : 300;
    if (!CUSBDriver::OpenDevice()) {
        std::fprintf(stderr, "transfer_bench: the keyboard's device cannot be opened\n");
        return 1;
    }
    // The block starts from the defaults and is then overwritten by a read of the active profile;
    // the timed writes send this block back.
    auto block = std::make_unique<tagQ9_SETTINGINFO>();
    MakeDefaultSettingsBlock(*block);
    ReadActiveProfile(*block);  // the keyboard now in mode 7

    // The figures alternate run by run, so a machine that speeds up or slows down
    // affects both sides of a ratio alike; medians are quoted.
    std::vector<double> roundTrip, bareRead, read, bareWrite, write;
    for (int i = 0; i < runs; ++i) {
        // The cheapest request, a single GET_MODE, as the floor for the other figures.
        roundTrip.push_back(MicrosecondsOf([] {
            std::uint8_t mode;
            CUSBDriver::GetMode(&mode);
        }));
        bareRead.push_back(MicrosecondsOf(BareRead));
        // Each run reads into the same block, so the write that follows sends what was just read.
        read.push_back(MicrosecondsOf([&] { ReadActiveProfile(*block); }));
        bareWrite.push_back(MicrosecondsOf([&] { BareWrite(*block); }));
        write.push_back(MicrosecondsOf([&] {
            // reached is an out-parameter that the benchmark does not look at.
            bool reached = false;
            WriteAndActivateProfile(*block, reached);
        }));
    }

    std::printf("median of %d runs each\n", runs);
    std::printf("driver round trip (GET_MODE)       %8.1f us\n", Median(roundTrip));
    // The target ratio of 1.10 allows the full sequence at most 10% more time than its bare
    // requests: 1100 us against 1000 us bare just passes.
    std::printf("ReadActiveProfile                  %8.1f us   bare requests %8.1f us   ratio %.3f (target <= 1.10)\n",
                Median(read), Median(bareRead), Median(read) / Median(bareRead));
    std::printf("WriteAndActivateProfile            %8.1f us   bare requests %8.1f us   ratio %.3f (target <= 1.10)\n",
                Median(write), Median(bareWrite), Median(write) / Median(bareWrite));
    return 0;
}
