// The read-only, lenient XML document reader behind the language file: it loads a
// file of any common encoding as UTF-16, builds a tree of element records and walks
// it by element names. It never rejects a document; resultText keeps a diagnostic
// text of what it found and of the first problem.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "xml_node.h"
#include "xml_token.h"

class CXmlDocument {
public:
    CXmlDocument();
    ~CXmlDocument();
    CXmlDocument(const CXmlDocument &) = delete;
    CXmlDocument &operator=(const CXmlDocument &) = delete;

#ifdef _WIN32
    // Loads the file into text. resultOut (optional) receives the diagnostic text;
    // flagsInOut (optional) gives the starting flag word and receives the file's.
    bool LoadFileText(const std::wstring &path, std::u16string *resultOut, uint32_t *flagsInOut);
    // The system's message for the calling thread's last error, first line only.
    static std::u16string SystemErrorText();
#endif

    // Encoding helpers of the loader (portable).
    static std::u16string SniffEncodingName(std::u16string_view text);
    static int32_t LookupCodePage(std::u16string_view name);
    static bool LooksLikeUtf8(const unsigned char *bytes, int32_t length);
    static int32_t ReadUtf8Char(const unsigned char *&cursor, const unsigned char *end);

    // Builds the element tree from text; true when the document is well formed.
    bool Parse();
    void RewindPosition();
    static int32_t CompareNoCase(const char16_t *a, const char16_t *b, int32_t count);
    static std::u16string FormatInt(int32_t value);

    // Navigation by element names; the position lives in the document.
    int32_t SeekNamedElement(int32_t from, int32_t parent, std::u16string_view name) const;
    bool SeekElement(std::u16string_view name = {});
    bool SeekChildElement(std::u16string_view name);
    bool EnterChild();
    std::u16string GetChildText() const;
    std::u16string GetNodeText(int32_t node) const;
    static std::u16string DecodeEntities(const char16_t *text, int32_t length);

    // The element record at index (record 0 is the document); index < usedNodes.
    const CXmlNode &Node(int32_t index) const { return nodePages[index >> 16][index & 0xFFFF]; }
    int32_t NodeCapacity() const { return nodeCapacity; }

    std::u16string text;
    std::u16string resultText;
    uint32_t flags = 0;

    int32_t parentNode = 0;
    int32_t currentNode = 0;
    int32_t childNode = 0;
    int32_t currentKind = 0;
    int32_t usedNodes = 0;

private:
    static constexpr int32_t kPageRecords = 65536;

    CXmlNode &At(int32_t index) { return nodePages[index >> 16][index & 0xFFFF]; }
    int32_t BuildNodeTree(CXmlToken &token);
    bool GrowNodeTable(int32_t wanted);

    std::vector<std::unique_ptr<CXmlNode[]>> nodePages;  // size() is the page-slot count
    int32_t nodeCapacity = 0;
};
