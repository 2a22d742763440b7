// Feeds arbitrary texts to the parser and walks whatever tree it builds: every
// element reachable once, every link and span inside the text, every text readable.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "xml_document.h"
#include "xml_file.h"

namespace {

constexpr size_t kSniffedBytes = kXmlSniffBytes;

void Check(bool condition)
{
    if (!condition) std::abort();
}

// The first byte picks how the rest becomes UTF-16: byte by byte (markup-rich) or
// as little-endian pairs (any unit value).
std::u16string TextOf(const uint8_t *data, size_t size)
{
    std::u16string text;
    if (size == 0) return text;
    const bool pairs = data[0] & 1;
    ++data;
    --size;
    if (pairs) {
        for (size_t i = 0; i + 1 < size; i += 2) text += static_cast<char16_t>(data[i] | data[i + 1] << 8);
    } else {
        for (size_t i = 0; i < size; ++i) text += static_cast<char16_t>(data[i]);
    }
    return text;
}

void CheckTree(CXmlDocument &doc)
{
    const int32_t textLength = static_cast<int32_t>(doc.text.size());
    std::vector<char> seen(static_cast<size_t>(doc.usedNodes), 0);
    std::vector<int32_t> pending{0};
    int32_t visited = 0;
    while (!pending.empty()) {
        const int32_t parent = pending.back();
        pending.pop_back();
        int32_t last = 0;
        for (int32_t n = doc.Node(parent).firstChild; n != 0; n = doc.Node(n).nextSibling) {
            Check(n > 0 && n < doc.usedNodes && !seen[n]);
            seen[n] = 1;
            ++visited;
            const CXmlNode &node = doc.Node(n);
            Check(node.parent == parent);
            Check(node.start >= 0 && node.length > 0 && node.start + node.length <= textLength);
            Check(doc.text[node.start] == u'<');
            Check(node.StartTagLength() <= node.length);
            Check(node.EndTagLength() + node.StartTagLength() <= node.length);
            doc.GetNodeText(n);
            if (node.firstChild != 0) pending.push_back(n);
            last = n;
        }
        if (last != 0) Check(doc.Node(doc.Node(parent).firstChild).prevSibling == last);
    }
    Check(visited == doc.usedNodes - 1);
}

// The language lookup: section and key by the names of the first elements met.
void Lookups(CXmlDocument &doc)
{
    doc.RewindPosition();
    for (int i = 0; i < 64 && doc.SeekChildElement(u""); ++i) {
        CXmlToken token(doc.text, doc.flags);
        token.pos = doc.Node(doc.childNode).start + 1;
        token.ScanName();
        const std::u16string name = token.GetText();
        doc.GetChildText();
        const int32_t child = doc.childNode;
        if (i % 3 == 0) {
            doc.EnterChild();
            doc.SeekChildElement(name);
            doc.SeekElement(name);
        } else {
            Check(doc.SeekNamedElement(0, doc.currentNode, name) != 0 || child == 0);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Inputs up to 1 MiB of text: long malformed documents show any cost that grows
    // faster than the input, as a timeout.
    if (size > (1u << 20) + 1) return 0;
    CXmlDocument doc;
    doc.text = TextOf(data, size);
    doc.Parse();
    CheckTree(doc);
    Lookups(doc);
    CXmlDocument::DecodeEntities(doc.text.data(), static_cast<int32_t>(doc.text.size()));
    // The loader sniffs only a file's first bytes, so the sniffing here sees only the
    // first bytes after the one that picks the units: a cost over the whole input
    // would be one that the program never pays.
    const std::u16string head = TextOf(data, std::min(size, 1 + kSniffedBytes));
    const std::u16string encoding = CXmlDocument::SniffEncodingName(head);
    CXmlDocument::LookupCodePage(encoding);
    CXmlDocument::LookupCodePage(doc.text.substr(0, 120));
    CXmlDocument::LooksLikeUtf8(data, static_cast<int32_t>(size));
    // The same text parsed again in the same document reuses the node table (short
    // texts only: the long ones are there to show the cost of one parse).
    if (size > 1 << 16) return 0;
    const int32_t used = doc.usedNodes;
    doc.resultText.clear();
    doc.Parse();
    Check(doc.usedNodes == used);
    return 0;
}
