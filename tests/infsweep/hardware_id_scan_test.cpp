// The cleaner's id test on byte strings, fed in reads of every size.
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>
#include "case_name.h"
#include "hardware_id_scan.h"

namespace {

const std::string kId = "USB\\VID_04D9&PID_0508";

// The test as the cleaner defines it, one byte at a time: j counts matched characters;
// at 0 any byte is the first one; a byte equal to character j moves on; any other byte
// is taken as a new first character.
bool ReferenceScan(const std::string &bytes)
{
    size_t j = 0;
    for (unsigned char b : bytes) {
        if (j != 0 && b == static_cast<unsigned char>(kId[j]))
            ++j;
        else
            j = 1;
        if (j == kId.size()) return true;
    }
    return false;
}

// Feeds `bytes` in pieces of the given sizes (the last size repeats), as reads would.
bool ScanInPieces(const std::string &bytes, const std::vector<size_t> &pieces)
{
    HardwareIdScan scan;
    size_t at = 0;
    for (size_t k = 0; at < bytes.size(); ++k) {
        const size_t size = std::min(pieces[std::min(k, pieces.size() - 1)], bytes.size() - at);
        if (scan.Feed(reinterpret_cast<const unsigned char *>(bytes.data()) + at, size)) return true;
        at += size;
    }
    return scan.Found();
}

struct ScanCase {
    const char *what;
    std::string bytes;
    bool found;
};

void PrintTo(const ScanCase &c, std::ostream *os) { *os << c.what; }

class HardwareIdScanTable : public ::testing::TestWithParam<ScanCase> {};

TEST_P(HardwareIdScanTable, FindsTheIdInSingleBytesOnly)
{
    const ScanCase &c = GetParam();
    ASSERT_EQ(ReferenceScan(c.bytes), c.found) << "the case itself is wrong";
    for (const std::vector<size_t> &pieces : std::vector<std::vector<size_t>>{{512}, {1}, {2}, {7}, {20, 1}, {21}})
        EXPECT_EQ(ScanInPieces(c.bytes, pieces), c.found) << "reads of " << pieces[0];
}

std::string Padded(size_t before, const std::string &text) { return std::string(before, ';') + text + "\r\n"; }

INSTANTIATE_TEST_SUITE_P(
    Cases, HardwareIdScanTable,
    ::testing::Values(
        ScanCase{"Plain", "Id=" + kId + "\r\n", true},
        ScanCase{"WholeFileIsTheId", kId, true},
        ScanCase{"EmptyFile", "", false},
        ScanCase{"IdCutShortAtTheEnd", "x" + kId.substr(0, 20), false},
        ScanCase{"FirstLetterInLowerCase", "uSB\\VID_04D9&PID_0508", true},
        ScanCase{"AnyByteAsFirstLetter", std::string("\0SB\\VID_04D9&PID_0508", 21), true},
        ScanCase{"VidInMixedCase", "USB\\Vid_04D9&PID_0508", false},
        ScanCase{"Utf16", std::string("U\0S\0B\0\\\0V\0I\0D\0_\0", 16) + "0\0004\0D\0009\0", false},
        // The byte that breaks a partial match is the new first character, and the
        // bytes before it are not looked at again: after "US" the second S is taken as
        // the first character, so the id that starts with that S's predecessor is missed.
        ScanCase{"SecondCharacterTwiceIsMissed", "USSB\\VID_04D9&PID_0508", false},
        ScanCase{"FirstCharacterTwiceIsFound", "UUSB\\VID_04D9&PID_0508", true},
        ScanCase{"IdRightAfterAPartialOne", "USB\\VID_04D9&PID_050USB\\VID_04D9&PID_0508", true},
        ScanCase{"BreakingByteStartsTheNextMatch", "USB\\VID_04D9&PID_05S" + kId.substr(1), true},
        ScanCase{"IdStartsAtTheLastByteOfARead", Padded(511, kId), true},
        ScanCase{"SecondCharacterAtTheLastByteOfARead", Padded(510, kId), true}),
    testsupport::CaseName<ScanCase>);

// Random files drawn from the id's own characters (so partial matches are everywhere),
// fed in random read sizes: the scan and the byte-by-byte test must agree on each.
TEST(HardwareIdScan, AgreesWithTheByteByByteTestOnRandomFiles)
{
    std::mt19937 random(20261216);
    const std::string alphabet = kId + "xS";
    int found = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string bytes;
        const size_t length = random() % 200;
        for (size_t i = 0; i < length; ++i) {
            // Mostly the id in order, so that many files come close to holding it.
            bytes += random() % 10 ? kId[i % kId.size()] : alphabet[random() % alphabet.size()];
        }
        std::vector<size_t> pieces;
        for (int k = 0; k < 8; ++k) pieces.push_back(1 + random() % 40);
        const bool expected = ReferenceScan(bytes);
        found += expected;
        ASSERT_EQ(ScanInPieces(bytes, pieces), expected) << testing::PrintToString(bytes);
    }
    // Both outcomes must be well represented, or the comparison proves little.
    EXPECT_GT(found, 2000);
    EXPECT_LT(found, 19000);
}

// Long files with the id's second and third characters everywhere, in runs and at every
// place of a read, fed in reads of the sweep's size and of random sizes: the scan, which
// passes over such bytes many at a time, must agree with the byte-by-byte test.
TEST(HardwareIdScan, AgreesWithTheByteByByteTestOnLongFilesInLongReads)
{
    std::mt19937 random(20261217);
    // Parts of the id everywhere; the whole id, often right after them, now and then.
    const std::vector<std::string> words = {"S", "SB", "SSB", "x", "xxxxxxxxxxxxxxx", kId.substr(0, 9),
                                            kId.substr(1, 19), "SB\\VID_04D9&P", "\\"};
    int found = 0;
    for (int round = 0; round < 4000; ++round) {
        std::string bytes;
        const size_t length = random() % 3000;
        while (bytes.size() < length)
            bytes += random() % 300 ? words[random() % words.size()] : random() % 2 ? kId : kId.substr(1);
        std::vector<size_t> pieces;
        if (round % 2) pieces.push_back(512);
        for (int k = 0; k < 8; ++k) pieces.push_back(1 + random() % 600);
        const bool expected = ReferenceScan(bytes);
        found += expected;
        ASSERT_EQ(ScanInPieces(bytes, pieces), expected) << testing::PrintToString(bytes);
    }
    EXPECT_GT(found, 400);
    EXPECT_LT(found, 3600);
}

}  // namespace
