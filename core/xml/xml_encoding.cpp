// The portable half of reading a file: finding the encoding a text names for itself,
// code-page names, and the UTF-8 check used when nothing names an encoding.
#include <string>

#include "code_page_name_table.h"
#include "xml_document.h"

// Gives 0 for an empty name and 65005 for any name that starts with "UTF-32"; that test is
// case-sensitive and runs before folding, so "utf-32" goes to the table instead. A name of 100 or
// more units gives -1. Any other name is folded to ASCII lower case and looked up in the table.
int32_t CXmlDocument::LookupCodePage(std::u16string_view name)
{
    if (name.empty()) return 0;
    if (name.substr(0, 6) == u"UTF-32") return 65005;
    if (name.size() >= 100) return -1;
    std::u16string folded(name);
    for (char16_t &c : folded)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 0x20);
    return LookupCodePageName(folded);
}

// Decodes one UTF-8 sequence and moves cursor past the bytes it used; cursor must be below end.
// The lead byte's bits give the count of continuation bytes. Example: C3 A9 has one continuation,
// so the result is (0x03 << 6) | 0x29 = 0xE9. It returns -1 when the lead has 0x20, 0x10 and 0x08
// all set, or when a continuation byte is missing or below 0x80.
int32_t CXmlDocument::ReadUtf8Char(const unsigned char *&cursor, const unsigned char *end)
{
    const unsigned char lead = *cursor++;
    if (lead < 0x80) return lead;
    int continuations;
    int32_t value;
    if (!(lead & 0x20)) {
        continuations = 1;
        value = lead & 0x1F;
    } else if (!(lead & 0x10)) {
        continuations = 2;
        value = lead & 0x0F;
    } else if (!(lead & 0x08)) {
        continuations = 3;
        value = lead & 0x07;
    } else {
        return -1;
    }
    while (continuations-- > 0) {
        if (cursor == end || *cursor < 0x80) return -1;
        value = value << 6 | (*cursor++ & 0x3F);
    }
    return value;
}

// Only the bytes before the first zero byte are judged. A negative length checks nothing and gives
// true.
bool CXmlDocument::LooksLikeUtf8(const unsigned char *bytes, int32_t length)
{
    const unsigned char *end = bytes + (length > 0 ? length : 0);
    for (const unsigned char *p = bytes; p < end && *p != 0;) {
        if (*p < 0x80) {
            ++p;
        } else if (ReadUtf8Char(p, end) == -1) {
            return false;
        }
    }
    return true;
}

namespace {

// Gives the charset named in a meta element's content value ("text/html; charset=x").
std::u16string CharsetOfContent(std::u16string_view text, const CXmlToken &content)
{
    // The scan is cut at the end of the content value, so a "charset" later in the tag is never
    // reached.
    CXmlToken names(text.substr(0, static_cast<size_t>(content.end + 1)), XMLF_NOCASE);
    names.pos = content.start;
    while (names.ScanName()) {
        if (!names.NameEquals(u"charset")) continue;
        const int32_t afterCharset = names.pos;
        if (names.ScanName() && names.GetView() == u"=") {
            names.ScanName();
            return names.GetText();
        }
        // When "charset" is not followed by "=", scanning resumes after "charset" and looks for
        // another one.
        names.pos = afterCharset;
    }
    return {};
}

}  // namespace

// The first processing instruction counts only if no markup came before it. If it is named "xml",
// its encoding attribute is the answer. Otherwise the first element must be "html", and then a
// meta element with http-equiv "Content-Type" gives the charset of its content value. An error,
// the end of the text, or the end tag of head gives an empty name.
std::u16string CXmlDocument::SniffEncodingName(std::u16string_view text)
{
    CXmlToken scan(text, XMLF_NOCASE);
    CXmlTagEntry entry;
    bool markupSeen = false;
    bool htmlMet = false;
    for (;;) {
        const int32_t kind = scan.ScanNode(entry);
        if (kind == XMLNODE_ERROR || kind == XMLNODE_END) return {};
        if (kind == XMLNODE_PI) {
            if (markupSeen) continue;
            markupSeen = true;
            CXmlToken target(text, XMLF_NOCASE);
            target.pos = entry.start + 2;
            target.ScanName();
            if (!target.NameEquals(u"xml")) continue;
            if (target.SeekAttribute(u"encoding")) return target.GetText();
            return {};
        }
        if (kind == XMLNODE_ENDTAG) {
            markupSeen = true;
            if (scan.NameEquals(u"head")) return {};
            continue;
        }
        if (kind != XMLNODE_ELEMENT) continue;
        markupSeen = true;
        CXmlToken name(text, XMLF_NOCASE);
        name.pos = entry.start + 1;
        name.ScanName();
        // The first element decides the kind of document: anything but "html" ends the search with
        // no name.
        if (!htmlMet) {
            if (!name.NameEquals(u"html")) return {};
            htmlMet = true;
            continue;
        }
        if (!name.NameEquals(u"meta")) continue;
        CXmlToken attribute(text, XMLF_NOCASE);
        attribute.pos = entry.start + 1;
        if (!attribute.SeekAttribute(u"http-equiv") || !attribute.NameEquals(u"Content-Type")) continue;
        // The scan is rewound because SeekAttribute moved past http-equiv, and content may come
        // before it in the tag.
        attribute.pos = entry.start + 1;
        if (!attribute.SeekAttribute(u"content")) return {};
        return CharsetOfContent(text, attribute);
    }
}
