// A scan position over a UTF-16 text: names, values and whole nodes.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "xml_find.h"
#include "xml_node.h"
#include "xml_tag_body.h"

class CXmlToken {
public:
    CXmlToken(std::u16string_view text, uint32_t flags) : text(text), flags(flags) {}

    // Advances pos over space, tab, LF and CR; false when it stops at the end.
    bool SkipSpace();
    // The next name (or the one delimiter character found instead); false at the end.
    bool ScanName();
    // The units from start to end; empty when end < start.
    std::u16string GetText() const;
    std::u16string_view GetView() const;
    // The token's units equal name, and name ends there or goes on with " =/[]".
    bool NameEquals(std::u16string_view name) const;
    // Scans the node at pos into entry, moves pos past it and returns its kind.
    int32_t ScanNode(CXmlTagEntry &entry);
    // Short paths for the commonest nodes, tried before ScanNode: when the node at pos
    // is of their kind and well formed, they do what ScanNode would do and return true;
    // otherwise they change nothing.
    // An end tag named exactly `name` and closed by '>'.
    bool ScanEndTagOf(std::u16string_view name, CXmlTagEntry &entry);
    // A start tag closed by '>'.
    bool ScanStartTag(CXmlTagEntry &entry);
    // From pos (on a tag's name), puts the token on the value of attribute `name`
    // (or on the name itself when it has no value).
    bool SeekAttribute(std::u16string_view name);

    int32_t start = 0;
    int32_t end = -1;
    int32_t pos = 0;
    std::u16string_view text;
    uint32_t flags;
    // Where SeekAttribute found the wanted attribute's name.
    int32_t attributeNameStart = 0;
    int32_t attributeNameEnd = -1;

private:
    int32_t Length() const { return static_cast<int32_t>(text.size()); }
    int32_t ScanMarkup(CXmlTagEntry &entry);
    int32_t ScanDoctype(CXmlTagEntry &entry, int32_t i);
};

// A-Z, '_', ':' and everything above 0x60 (a-z and all beyond ASCII) may start a name.
inline bool IsNameStart(char16_t c) { return (c >= u'A' && c <= u'Z') || c == u'_' || c == u':' || c > 0x60; }

// Most end tags close the innermost open element: comparing its name in place saves
// scanning the end tag's name and then comparing it. Inline, as it runs for every node.
inline bool CXmlToken::ScanEndTagOf(std::u16string_view name, CXmlTagEntry &entry)
{
    const int32_t n = Length();
    const char16_t *t = text.data();
    const int32_t nameStart = pos + 2;
    const int32_t nameEnd = nameStart + static_cast<int32_t>(name.size());
    // A start tag's name holds no unit that ends a tag name, so the end tag's name is
    // the same when the unit after it ends a name.
    if (nameEnd >= n || t[pos + 1] != u'/' || t[pos] != u'<' || !EndsTagName(t[nameEnd])) return false;
    if (!SameUnits(t + nameStart, name.data(), name.size(), t + n)) return false;
    // The end tag's '>' mostly follows its name directly.
    const char16_t *const close = t[nameEnd] == u'>' ? t + nameEnd : Find(t + nameEnd, t + n, u'>');
    if (close == t + n) return false;
    entry.kind = XMLNODE_ENDTAG;
    entry.start = pos;
    entry.flags = 0;
    entry.name = {};
    start = nameStart;
    end = nameEnd - 1;
    pos = static_cast<int32_t>(close - t) + 1;
    entry.length = pos - entry.start;
    return true;
}

// Inline for the same reason; attributes take the shared tag-body scan.
inline bool CXmlToken::ScanStartTag(CXmlTagEntry &entry)
{
    const int32_t n = Length();
    const char16_t *t = text.data();
    if (pos + 1 >= n || t[pos] != u'<' || !IsNameStart(t[pos + 1])) return false;
    const char16_t *const nameEnd = FindTagNameEnd(t + pos + 2, t + n);
    const char16_t *close = nameEnd;
    uint32_t tagFlags = 0;
    // Most start tags have no attributes: their '>' follows the name.
    if (nameEnd == t + n || *nameEnd != u'>') {
        const TagBodyScan body = ScanTagBody<true>(nameEnd, nameEnd, t + n);
        if (body.how != TagBodyEnd::Closed) return false;
        close = body.stop;
        if (body.empty) tagFlags = XMLTAG_EMPTY;
    }
    entry.kind = XMLNODE_ELEMENT;
    entry.start = pos;
    entry.flags = tagFlags;
    entry.name = std::u16string_view(t + pos + 1, static_cast<size_t>(nameEnd - (t + pos + 1)));
    pos = static_cast<int32_t>(close - t) + 1;
    entry.length = pos - entry.start;
    return true;
}
