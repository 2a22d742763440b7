// Key-table positions the tests press and assign, and the entries that send A, B and C
// (as the default table holds them at those keys' own positions).
#pragma once
#include <cstdint>
#include <vector>

namespace testsupport {

constexpr int kF5 = 7;     // key position of F5
constexpr int kKeyA = 10;  // key position of A
inline const std::vector<std::uint8_t> kSendsA{0x00, 0x04, 0x00, 0x00};
inline const std::vector<std::uint8_t> kSendsB{0x00, 0x05, 0x00, 0x00};
inline const std::vector<std::uint8_t> kSendsC{0x00, 0x06, 0x00, 0x00};

}  // namespace testsupport
