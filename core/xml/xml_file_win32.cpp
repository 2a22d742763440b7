// The Windows half of loading a document: the file is read in one piece, its
// encoding taken from a byte-order mark, a declaration or a guess, and bytes are
// converted with the system's code pages.
#include <windows.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <vector>

#include "xml_document.h"
#include "xml_file.h"

namespace {

// Only the first length bytes are compared. On a match, name becomes the file's encoding and flag
// is set in CXmlFile::flags.
struct ByteOrderMark {
    unsigned char bytes[3];
    int32_t length;
    const char16_t *name;
    uint32_t flag;
};

// Open tries the marks in this order and takes the first one that matches.
const ByteOrderMark ByteOrderMarkTable[] = {
    {{0xEF, 0xBB, 0xBF}, 3, u"UTF-8", XMLF_UTF8BOM},
    {{0xFF, 0xFE, 0}, 2, u"UTF-16LE", XMLF_UTF16LE},
    {{0xFE, 0xFF, 0}, 2, u"UTF-16BE", XMLF_UTF16BE},
};

constexpr int32_t kHeadBytes = kXmlSniffBytes;

std::u16string FormatNote(const char16_t *before, int32_t value, const char16_t *after)
{
    return before + CXmlDocument::FormatInt(value) + after;
}

}  // namespace

// The error is read first, before other calls can change it. The buffer holds 100 wide characters,
// and only the text before the first CR or LF is kept.
std::u16string CXmlDocument::SystemErrorText()
{
    const DWORD error = ::GetLastError();
    wchar_t buffer[100] = {};
    const DWORD n = ::FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                     error, 0, buffer, 100, nullptr);
    std::u16string message(reinterpret_cast<const char16_t *>(buffer), std::min<DWORD>(n, 100));
    const size_t lineEnd = message.find_first_of(u"\r\n");
    if (lineEnd != std::u16string::npos) message.resize(lineEnd);
    return message;
}

// The target code page is looked up but does not change the result. A source name that is unknown
// (-1) becomes 0, which MultiByteToWideChar takes as the system ANSI code page. For 1200, or for
// empty input, the count stays 0.
int32_t CXmlConverter::Convert(char16_t *output)
{
    int32_t targetCodePage = CXmlDocument::LookupCodePage(targetName);
    if (targetCodePage == -1) targetCodePage = 0;
    (void)targetCodePage;  // the target is always UTF-16 here
    int32_t sourceCodePage = CXmlDocument::LookupCodePage(sourceName);
    if (sourceCodePage == -1) sourceCodePage = 0;
    usedDefaultChar = false;

    int32_t count = 0;
    if (sourceCodePage == 65005) {
        // Reads little-endian groups of 4 bytes, and 1 to 3 leftover bytes are dropped. A value of
        // 0x10000 or more becomes a surrogate pair. Example: 0x1F600 gives 0xD83D and 0xDE00. When
        // writing, the loop stops at the first character that would not fit.
        for (int32_t i = 0; i + 4 <= inputLength; i += 4) {
            const uint32_t v = static_cast<uint32_t>(input[i]) | static_cast<uint32_t>(input[i + 1]) << 8 |
                               static_cast<uint32_t>(input[i + 2]) << 16 |
                               static_cast<uint32_t>(input[i + 3]) << 24;
            const int32_t units = v < 0x10000 ? 1 : 2;
            if (output) {
                if (count + units > outputCapacity) break;
                if (units == 1) {
                    output[count] = static_cast<char16_t>(v);
                } else {
                    output[count] = static_cast<char16_t>(0xD800 | (((v - 0x10000) >> 10) & 0x3FF));
                    output[count + 1] = static_cast<char16_t>(0xDC00 | (v & 0x3FF));
                }
            }
            count += units;
        }
    } else if (sourceCodePage != 1200 && inputLength > 0) {
        count = ::MultiByteToWideChar(static_cast<UINT>(sourceCodePage), 0,
                                      reinterpret_cast<const char *>(input), inputLength,
                                      reinterpret_cast<wchar_t *>(output), output ? outputCapacity : 0);
    }
    // The count is stored as the capacity, so a counting call with no output sizes the call that
    // fills the buffer.
    outputCapacity = count;
    return count;
}

void CXmlFile::Close()
{
    if (file) {
        std::fclose(file);
        file = nullptr;
    }
}

bool CXmlFile::Open(const std::wstring &path)
{
    resultText.clear();
    // The file is opened in binary mode, so bytes reach the mark check and the converters
    // unchanged.
    file = ::_wfopen(path.c_str(), L"rb");
    if (!file) {
        resultText = CXmlDocument::SystemErrorText();
        return false;
    }
    // Sizes are 32-bit throughout; a file beyond that cannot be a language file.
    long long fileSize = -1;
    if (::_fseeki64(file, 0, SEEK_END) == 0) fileSize = ::_ftelli64(file);
    if (fileSize < 0 || fileSize > INT_MAX / 2 || ::_fseeki64(file, 0, SEEK_SET) != 0) {
        // This error is set so that the diagnostic text names the size problem.
        if (fileSize > INT_MAX / 2) ::SetLastError(ERROR_FILE_TOO_LARGE);
        resultText = CXmlDocument::SystemErrorText();
        Close();
        return false;
    }
    size = static_cast<int32_t>(fileSize);
    const int32_t n = std::min(size, kHeadBytes);
    bool markFound = false;
    if (n > 0) {
        unsigned char head[kHeadBytes];
        if (std::fread(head, 1, static_cast<size_t>(n), file) != static_cast<size_t>(n)) {
            Close();
            resultText = CXmlDocument::SystemErrorText();
            return false;
        }
        // The mark flags from the caller's starting flag word are cleared, so only a mark actually
        // found in this file sets one.
        flags &= ~(XMLF_UTF16LE | XMLF_UTF8BOM | XMLF_UTF16BE);
        unitSize = 1;
        int32_t bodyStart = 0;
        for (const ByteOrderMark &mark : ByteOrderMarkTable) {
            if (n < mark.length || !std::equal(mark.bytes, mark.bytes + mark.length, head)) continue;
            flags |= mark.flag;
            // size is reduced by the mark's length, so bytesToRead later covers the body alone.
            size -= mark.length;
            if (mark.length == 2) unitSize = 2;
            encodingName = mark.name;
            bodyStart = mark.length;
            markFound = true;
            break;
        }
        ::_fseeki64(file, bodyStart, SEEK_SET);
        if (!markFound) {
            // With no mark, the head is decoded as UTF-8 only to look for a declared encoding. n
            // units are enough room because UTF-8 never gives more UTF-16 units than it has bytes.
            CXmlConverter converter(u"UTF-16", u"UTF-8", head, n);
            std::u16string headText(static_cast<size_t>(n), u'\0');
            converter.outputCapacity = n;
            headText.resize(static_cast<size_t>(std::max(converter.Convert(headText.data()), 0)));
            encodingName = CXmlDocument::SniffEncodingName(headText);
        }
        // When nothing names an encoding, a leading '<' is taken as UTF-8. Otherwise the name
        // stays empty for ReadAllText to decide.
        if (encodingName.empty() && head[0] == '<') encodingName = u"UTF-8";
    }
    // The diagnostic text starts with the encoding, for example "UTF-16LE BOM + ".
    if (!encodingName.empty()) {
        resultText = encodingName;
        if (markFound) resultText += u" BOM +";
        resultText += u" ";
    }
    return true;
}

// Units are counted as bytesToRead / unitSize, so an odd last byte of UTF-16 is read but not
// counted. Zero units are removed in place; for example "a", 0, "b" keeps 2 units and notes "(1
// nulls removed)".
bool CXmlFile::ReadBody(void *buffer)
{
    if (std::fread(buffer, 1, static_cast<size_t>(bytesToRead), file) != static_cast<size_t>(bytesToRead)) {
        resultText = CXmlDocument::SystemErrorText();
        return false;
    }
    length = bytesToRead / unitSize;
    resultText = FormatNote(u"length ", length, u" ");
    int32_t kept = 0;
    if (unitSize == 2) {
        auto *units = static_cast<char16_t *>(buffer);
        for (int32_t i = 0; i < length; ++i)
            if (units[i] != 0) units[kept++] = units[i];
    } else {
        auto *bytes = static_cast<unsigned char *>(buffer);
        for (int32_t i = 0; i < length; ++i)
            if (bytes[i] != 0) bytes[kept++] = bytes[i];
    }
    if (kept != length) {
        resultText += FormatNote(u"(", length - kept, u" nulls removed) ");
        length = kept;
    }
    // Big-endian units were read as little-endian, so each unit's bytes are swapped; for example
    // 0x4100 becomes 0x0041.
    if (unitSize == 2 && (flags & XMLF_UTF16BE)) {
        auto *units = static_cast<char16_t *>(buffer);
        for (int32_t i = 0; i < length; ++i)
            units[i] = static_cast<char16_t>((units[i] >> 8) | (units[i] << 8));
        resultText += u"endian swap ";
    }
    return true;
}

// bytesToRead must already be set; LoadFileText sets it from the size Open found.
bool CXmlFile::ReadAllText(std::u16string &documentText)
{
    resultText.clear();
    if (bytesToRead == 0) {
        resultText = u"0 length ";
        return true;
    }
    // UTF-16 is read straight into documentText, and the string is then cut to the units kept.
    if (flags & (XMLF_UTF16LE | XMLF_UTF16BE)) {
        const int32_t h = bytesToRead / 2;
        // Room for every byte read, an odd last one included.
        documentText.resize(static_cast<size_t>(h + 1 + h / 100));
        if (!ReadBody(documentText.data())) {
            documentText.clear();
            return false;
        }
        documentText.resize(static_cast<size_t>(length));
        return true;
    }
    std::vector<unsigned char> bytes(static_cast<size_t>(bytesToRead));
    if (!ReadBody(bytes.data())) return false;
    // If the bytes do not look like UTF-8, the name stays empty and Convert uses code page 0.
    if (encodingName.empty()) {
        if (CXmlDocument::LooksLikeUtf8(bytes.data(), bytesToRead)) encodingName = u"UTF-8";
        resultText += u"(used UTF-8 detection) ";
    }
    CXmlConverter converter(u"UTF-16", encodingName, bytes.data(), length);
    // The first call with no output only counts; the second call fills the string at that size.
    const int32_t count = converter.Convert(nullptr);
    documentText.reserve(static_cast<size_t>(count + count / 100));
    documentText.resize(static_cast<size_t>(count));
    if (count > 0) converter.Convert(documentText.data());
    resultText += FormatNote(u"to ", count, u" wide chars ");
    return true;
}

// XMLF_READ is set only while the file is loaded. text is cleared even when the file fails to
// open. The return value says whether the read succeeded.
bool CXmlDocument::LoadFileText(const std::wstring &path, std::u16string *resultOut, uint32_t *flagsInOut)
{
    CXmlFile file((flagsInOut ? *flagsInOut : 0) | XMLF_READ);
    const bool opened = file.Open(path);
    std::u16string result = file.resultText;
    text.clear();
    bool read = false;
    if (opened) {
        file.bytesToRead = file.size;
        read = file.ReadAllText(text);
        file.Close();
        file.flags &= ~XMLF_READ;
        // The result is empty here only when Open found no encoding name. In that case it starts
        // with "ANSI " or with the name that detection set.
        if (result.empty()) result = file.encodingName.empty() ? u"ANSI " : file.encodingName + u" ";
        result += file.resultText;
        if (flagsInOut) *flagsInOut = file.flags;
    }
    if (resultOut) *resultOut = result;
    return read;
}
