// InfSweep.exe run as a child process against files in the test prefix's own Windows
// INF folder: the files a case places there, and the folder outside the INF tree that
// links may lead to.
#pragma once
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace infsweeptest {

extern const std::string kId;

std::wstring InfFolder();
bool Exists(const std::wstring &path);
std::string Utf16Bytes(const std::string &text);
// `text` placed so that it starts at byte `offset` of a file of filler lines.
std::string At(size_t offset, const std::string &text, size_t totalSize = 0);
// A small setup-information file that names `hardwareId`.
std::string InfText(const std::string &hardwareId);
// The file's bytes (through a link, what it leads to); empty when it cannot be read.
std::string FileBytes(const std::wstring &path);

class InfSweepTest : public ::testing::Test {
protected:
    void TearDown() override;

    // Creates `relative` (below the INF folder, with any folders it needs) holding `bytes`.
    std::wstring placeFile(const std::wstring &relative, const std::string &bytes);
    // The same at a full path, plain or in the extended (\\?\) form.
    std::wstring placeFileAt(const std::wstring &path, const std::string &bytes);
    void makeFolder(const std::wstring &folder);

    // Runs the cleaner to its end and expects its exit code 0.
    static void runSweep();

    std::vector<std::wstring> createdFiles_;
    std::vector<std::wstring> createdFolders_;
};

// Cases with links and with entries changed from the host side while the sweep runs.
class InfSweepLinkTest : public InfSweepTest {
protected:
    void TearDown() override;

    // The folder beside the Windows folder, out of the INF tree.
    static std::wstring OutsideFolder();
    // A matching file in that folder.
    std::wstring placeOutside(const std::wstring &fileName);
    // `path` (a link to be made), removed on the host side after the case.
    std::wstring linkAt(const std::wstring &path);
    // A folder below the INF folder that the host side removes whole after the case
    // (links in it are removed, not followed).
    std::wstring hostRemovedFolder(const std::wstring &relative);

private:
    std::vector<std::wstring> links_;
    std::vector<std::wstring> hostRemoved_;
};

}  // namespace infsweeptest
