// Records shared by the XML reader's scanner, tree builder and navigation.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// Flag word of a document, a file being read and a scan token.
constexpr uint32_t XMLF_UTF16LE = 0x01;  // file began with the UTF-16 LE byte-order mark
constexpr uint32_t XMLF_UTF8BOM = 0x04;  // file began with the UTF-8 byte-order mark
constexpr uint32_t XMLF_NOCASE = 0x08;   // names compare without regard to ASCII case
constexpr uint32_t XMLF_READ = 0x10;     // file record open for reading
constexpr uint32_t XMLF_UTF16BE = 0x80;  // file began with the UTF-16 BE byte-order mark

// Node kinds reported by the scanner.
constexpr int32_t XMLNODE_ENDTAG = 0;
constexpr int32_t XMLNODE_ELEMENT = 1;
constexpr int32_t XMLNODE_TEXT = 2;
constexpr int32_t XMLNODE_WHITESPACE = 4;
constexpr int32_t XMLNODE_CDATA = 8;
constexpr int32_t XMLNODE_PI = 0x10;
constexpr int32_t XMLNODE_COMMENT = 0x20;
constexpr int32_t XMLNODE_DOCTYPE = 0x40;
constexpr int32_t XMLNODE_ERROR = -1;
constexpr int32_t XMLNODE_END = -2;

// Element record flags; the low 16 bits hold the nesting level.
constexpr uint32_t XMLNODEF_LEVEL_MASK = 0xFFFF;
constexpr uint32_t XMLNODEF_FIRST = 0x80000;       // first child of its parent
constexpr uint32_t XMLNODEF_NOTENDED = 0x100000;   // closed without its end tag
constexpr uint32_t XMLNODEF_ERROR = 0x200000;      // a problem met while innermost open
constexpr uint32_t XMLNODEF_ILLFORMED = 0x800000;  // record 0 only: not well formed

// Scanner entry flag: an empty-element tag ("/>").
constexpr uint32_t XMLTAG_EMPTY = 0x10000;

// The longest start tag an element record can hold (its length has 22 bits).
constexpr int32_t kXmlLongestStartTag = 0x3FFFFF;

// One element (record 0: the document). Index: high 16 bits page, low 16 bits slot.
struct CXmlNode {
    int32_t start;        // offset of the element's '<'
    int32_t length;       // '<' to the last '>' of the end tag (start tag alone when none)
    uint32_t tagLengths;  // low 22 bits start-tag length, high 10 bits end-tag length
    uint32_t flags;
    int32_t parent;
    int32_t firstChild;
    int32_t nextSibling;
    int32_t prevSibling;  // the first child keeps the last child's index here

    int32_t StartTagLength() const { return static_cast<int32_t>(tagLengths & kXmlLongestStartTag); }
    int32_t EndTagLength() const { return static_cast<int32_t>(tagLengths >> 22); }
    void SetTagLengths(int32_t startTag, int32_t endTag)
    {
        tagLengths = (static_cast<uint32_t>(startTag) & kXmlLongestStartTag) |
                     (static_cast<uint32_t>(endTag) << 22);
    }
};
static_assert(sizeof(CXmlNode) == 32, "element records are 32 bytes");

// What the scanner reports about one node; also one open tag on the tag stack.
struct CXmlTagEntry {
    int32_t kind = XMLNODE_END;
    int32_t start = 0;
    int32_t length = 0;
    uint32_t flags = 0;
    // Tag name (start tags, processing instructions), a view into the scanned text.
    std::u16string_view name;
    // The problem of an XMLNODE_ERROR node: "Incorrect " problemWhat " at offset " N,
    // or, when unterminated, problemWhat " at offset " N " unterminated". Only a
    // document's first problem is kept, so the text is composed only when asked for.
    const char16_t *problemWhat = u"";
    bool unterminated = false;
    int32_t problemOffset = 0;
    std::u16string ProblemText() const;
};
