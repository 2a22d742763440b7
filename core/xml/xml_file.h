// Reading a file into a document's text as UTF-16 (Windows: C streams and the
// system's code-page conversion).
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

// As many bytes as the loader reads from a file's start to find its encoding.
constexpr int32_t kXmlSniffBytes = 1024;

// One conversion of bytes in a named encoding to UTF-16.
class CXmlConverter {
public:
    CXmlConverter(std::u16string_view targetName, std::u16string_view sourceName,
                  const unsigned char *input, int32_t inputLength)
        : targetName(targetName), sourceName(sourceName), input(input), inputLength(inputLength) {}

    // Converts into output (at most outputCapacity units) or, without output, only
    // counts; the count becomes the capacity for the next call and is returned.
    int32_t Convert(char16_t *output);

    std::u16string targetName;
    std::u16string sourceName;
    const unsigned char *input;
    int32_t inputLength;
    int32_t outputCapacity = 0;
    bool usedDefaultChar = false;
};

// One open file, alive only while a document loads it.
class CXmlFile {
public:
    explicit CXmlFile(uint32_t flags) : flags(flags) {}
    ~CXmlFile() { Close(); }
    CXmlFile(const CXmlFile &) = delete;
    CXmlFile &operator=(const CXmlFile &) = delete;

    // Opens for reading and decides the encoding from the file's first bytes.
    bool Open(const std::wstring &path);
    // Reads the body into documentText as UTF-16.
    bool ReadAllText(std::u16string &documentText);
    // Reads bytesToRead bytes into buffer, drops zero units, swaps big-endian UTF-16.
    bool ReadBody(void *buffer);
    void Close();

    std::FILE *file = nullptr;
    uint32_t flags;
    int32_t size = 0;
    int32_t bytesToRead = 0;
    int32_t unitSize = 1;
    int32_t length = 0;
    std::u16string resultText;
    std::u16string encodingName;
};
