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
    int32_t ScanDoctype(CXmlTagEntry &entry, int32_t afterD);
};

// A-Z, '_', ':' and everything above 0x60 (a-z and all beyond ASCII) may start a name.
inline bool IsNameStart(char16_t c) { return c > 0x60 || (c >= u'A' && c <= u'Z') || c == u'_' || c == u':'; }
