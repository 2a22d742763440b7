// Walking the element tree by names and taking an element's text. Names are matched
// in place in the document text; texts are decoded only when asked for.
#include <algorithm>

#include "named_entity_table.h"
#include "xml_document.h"

// A from of 0 starts the search at parent's first child; any other from starts at the sibling
// after it. An empty name takes that first candidate as it is. Names are read from the text just
// after each element's '<'. 0 means none, since record 0 is the document and is never a sibling or
// a child.
int32_t CXmlDocument::SeekNamedElement(int32_t from, int32_t parent, std::u16string_view name) const
{
    int32_t candidate = from != 0 ? Node(from).nextSibling : Node(parent).firstChild;
    if (name.empty()) return candidate;
    CXmlToken token(text, flags);
    for (; candidate != 0; candidate = Node(candidate).nextSibling) {
        token.pos = Node(candidate).start + 1;
        token.ScanName();
        if (token.NameEquals(name)) return candidate;
    }
    return 0;
}

// The search moves on from currentNode among parentNode's children. childNode is reset, so the
// next child search starts at the first child.
bool CXmlDocument::SeekElement(std::u16string_view name)
{
    if (nodeCapacity == 0) return false;
    const int32_t found = SeekNamedElement(currentNode, parentNode, name);
    if (found == 0) return false;
    currentNode = found;
    parentNode = Node(found).parent;
    childNode = 0;
    currentKind = XMLNODE_ELEMENT;
    return true;
}

bool CXmlDocument::SeekChildElement(std::u16string_view name)
{
    // With no current element, it first moves to the first element under parentNode, whatever its
    // name, so a child search works right after the position is reset to zero.
    if (currentNode == 0) SeekElement();
    const int32_t found = SeekNamedElement(childNode, currentNode, name);
    if (found == 0) return false;
    childNode = found;
    // currentNode and parentNode are taken again from the found child's records, which keeps the
    // three positions on one line of ancestry.
    currentNode = Node(found).parent;
    parentNode = Node(currentNode).parent;
    currentKind = currentNode != 0 ? XMLNODE_ELEMENT : 0;
    return true;
}

// Steps down one level: the current element becomes the parent and the last child found becomes
// current. If no child was found, current becomes 0, so the next SeekElement starts at the new
// parent's first child.
bool CXmlDocument::EnterChild()
{
    if (currentNode == 0 || currentKind != XMLNODE_ELEMENT) return false;
    parentNode = currentNode;
    currentNode = childNode;
    childNode = 0;
    currentKind = currentNode != 0 ? XMLNODE_ELEMENT : 0;
    return true;
}

std::u16string CXmlDocument::GetChildText() const { return GetNodeText(childNode); }

// An element that has children, or has no content after its start tag, gives an empty text.
// Content without '<' is decoded in one piece. Otherwise text pieces are decoded and joined, the
// inside of each CDATA section is copied without decoding, and other kinds of node are left out.
std::u16string CXmlDocument::GetNodeText(int32_t node) const
{
    const CXmlNode &record = Node(node);
    if (record.firstChild != 0 || record.StartTagLength() >= record.length) return {};
    const int32_t contentStart = record.start + record.StartTagLength();
    const int32_t contentEnd = record.start + record.length - record.EndTagLength();
    if (contentEnd <= contentStart) return {};
    const char16_t *content = text.data() + contentStart;
    if (std::find(content, text.data() + contentEnd, u'<') == text.data() + contentEnd)
        return DecodeEntities(content, contentEnd - contentStart);

    std::u16string result;
    CXmlToken token(text, flags);
    token.pos = contentStart;
    CXmlTagEntry entry;
    while (token.pos < contentEnd) {
        const int32_t kind = token.ScanNode(entry);
        const int32_t nodeEnd = std::min(entry.start + entry.length, contentEnd);
        if (kind == XMLNODE_TEXT) {
            result += DecodeEntities(text.data() + entry.start, nodeEnd - entry.start);
        } else if (kind == XMLNODE_CDATA) {
            // Offsets 9 and 3 skip the "<![CDATA[" and "]]>" around the section's content.
            const int32_t insideStart = entry.start + 9;
            const int32_t insideEnd = entry.start + entry.length - 3;
            if (insideEnd > insideStart) result.append(text.data() + insideStart, text.data() + insideEnd);
        } else if (kind == XMLNODE_END) {
            break;
        }
    }
    return result;
}

namespace {

// Only a lowercase 'x' and the digits a-f are read, because DecodeEntities lowercases the name
// first. Example: "#x41" gives 0x41.
uint32_t ReadCharacterReference(const char16_t *name, int32_t length)
{
    // name[0] is '#'; the digits stop at the first unit that is not one.
    uint32_t value = 0;
    if (length > 1 && name[1] == u'x') {
        for (int32_t i = 2; i < length; ++i) {
            const char16_t c = name[i];
            uint32_t digit;
            if (c >= u'0' && c <= u'9') digit = c - u'0';
            else if (c >= u'a' && c <= u'f') digit = c - u'a' + 10;
            else break;
            value = value * 16 + digit;
        }
    } else {
        for (int32_t i = 1; i < length && name[i] >= u'0' && name[i] <= u'9'; ++i)
            value = value * 10 + (name[i] - u'0');
    }
    return value;
}

}  // namespace

// The output never needs more room than the input: each reference that is replaced takes at least
// three units and writes at most two.
std::u16string CXmlDocument::DecodeEntities(const char16_t *text, int32_t length)
{
    std::u16string out(static_cast<size_t>(std::max(length, 0)), u'\0');
    int32_t written = 0;
    for (int32_t i = 0; i < length;) {
        const char16_t c = text[i];
        if (c != u'&') {
            out[written++] = c;
            ++i;
            continue;
        }
        char16_t name[9];
        int32_t nameLength = 0;
        bool writtenInLowerCase = true;
        int32_t j = i + 1;
        // Collects up to 9 ASCII units of the name, lowercased. writtenInLowerCase tells the
        // lookup whether the name was written all in lower case.
        while (nameLength < 9 && j < length && text[j] != u';' && text[j] <= 0x7F) {
            const char16_t u = text[j++];
            const bool capital = u >= u'A' && u <= u'Z';
            if (capital) writtenInLowerCase = false;
            name[nameLength++] = capital ? static_cast<char16_t>(u + 0x20) : u;
        }
        uint32_t value = 0;
        if (j < length && text[j] == u';') {
            if (nameLength > 0 && name[0] == u'#')
                value = ReadCharacterReference(name, nameLength);
            else
                value = LookupNamedEntity(std::u16string_view(name, static_cast<size_t>(nameLength)),
                                          writtenInLowerCase);
        }
        // An unknown name, a missing ';' or a value of 0 keeps the '&' as it is. Scanning resumes
        // at the unit after it, so the rest of the reference is copied unchanged.
        if (value == 0) {
            out[written++] = u'&';
            ++i;
            continue;
        }
        if (value >> 16) {
            out[written++] = static_cast<char16_t>(0xD800 | (((value - 0x10000) >> 10) & 0x3FF));
            out[written++] = static_cast<char16_t>(0xDC00 | (value & 0x3FF));
        } else {
            out[written++] = static_cast<char16_t>(value);
        }
        i = j + 1;
    }
    out.resize(static_cast<size_t>(written));
    return out;
}
