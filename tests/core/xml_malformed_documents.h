// Generated malformed documents and a digest of everything parsing leaves behind, so
// that a change to the tree builder can be held to the results of an earlier reader:
// element records (every link, span and flag), the problem text and the result.
#pragma once
#include <cstdint>
#include <string>

#include "xml_document.h"

namespace xmltest {

// A small generator of our own (not a library's distribution) so that the documents
// are the same with every compiler and C++ library.
class FixedSequence {
public:
    explicit FixedSequence(uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {}
    uint32_t Below(uint32_t bound)
    {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return static_cast<uint32_t>((state >> 11) % bound);
    }

private:
    uint64_t state;
};

// Pieces that leave elements open, end them out of order, end nothing, or hold names
// that only partly agree (the end-tag rule lets "a" close "a=b" and "a[1]").
inline const char16_t *const kMalformedPieces[] = {
    u"<a>", u"<a>", u"<b>", u"<b>", u"<c>", u"<br>", u"<p>", u"<a x='1'>", u"<b y=\"</b>\">",
    u"<A>", u"<a=b>", u"<a[1]>", u"<a=b=c>", u"<\u00E9>", u"<\u00C9a>", u"<ab>",
    u"</a>", u"</a>", u"</b>", u"</b>", u"</c>", u"</br>", u"</p>", u"</a >", u"</A>", u"</a=b>",
    u"</a[1]>", u"</a=>", u"</a=b=c>", u"</\u00E9>", u"</\u00C9A>", u"</x>", u"</ab>", u"</>",
    u"<a/>", u"<b />", u"<c x='1'/>", u"line", u" ", u"\n", u"&amp;",
    u"<!-- c -->", u"<![CDATA[<a>]]>", u"<?p x?>", u"<!DOCTYPE a [<!ELEMENT a ANY>]>",
    u"<!DOCTYPE a SYSTEM \"x>y\">", u"<!x>", u"< a>", u"<!-x>", u"<![x>", u"<", u">", u"/",
};

// Document number `index` of the sequence: 1 to 60 pieces (every fifth up to 400),
// mostly inside a root element (so that the first problem text is not replaced by
// "Root element has sibling"), sometimes cut short.
inline std::u16string MalformedDocument(uint32_t index)
{
    FixedSequence random(index);
    constexpr uint32_t kPieceCount = sizeof(kMalformedPieces) / sizeof(kMalformedPieces[0]);
    const bool rooted = random.Below(4) != 0;
    std::u16string text = rooted ? u"<r>" : u"";
    const uint32_t pieces = 1 + random.Below(index % 5 == 0 ? 400 : 60);
    for (uint32_t i = 0; i < pieces; ++i) text += kMalformedPieces[random.Below(kPieceCount)];
    if (rooted) text += u"</r>";
    if (random.Below(4) == 0) text.resize(random.Below(static_cast<uint32_t>(text.size()) + 1));
    return text;
}

// Odd documents are parsed with names compared regardless of ASCII letter case.
inline uint32_t MalformedDocumentFlags(uint32_t index) { return index % 2 ? XMLF_NOCASE : 0; }

// FNV-1a over the parse result, the result text and every record in use.
inline uint64_t ParseDigest(const CXmlDocument &doc, bool wellFormed)
{
    uint64_t hash = 0xCBF29CE484222325ull;
    auto add = [&hash](uint32_t value) {
        for (int byte = 0; byte < 4; ++byte) {
            hash ^= (value >> (8 * byte)) & 0xFF;
            hash *= 0x100000001B3ull;
        }
    };
    add(wellFormed);
    add(static_cast<uint32_t>(doc.resultText.size()));
    for (char16_t c : doc.resultText) add(c);
    add(static_cast<uint32_t>(doc.usedNodes));
    for (int32_t n = 0; n < doc.usedNodes; ++n) {
        const CXmlNode &node = doc.Node(n);
        for (uint32_t field : {static_cast<uint32_t>(node.start), static_cast<uint32_t>(node.length),
                               node.tagLengths, node.flags, static_cast<uint32_t>(node.parent),
                               static_cast<uint32_t>(node.firstChild), static_cast<uint32_t>(node.nextSibling),
                               static_cast<uint32_t>(node.prevSibling)})
            add(field);
    }
    return hash;
}

// Parses document number `index` as the language loader would leave it.
inline uint64_t MalformedDocumentDigest(uint32_t index)
{
    CXmlDocument doc;
    doc.text = MalformedDocument(index);
    doc.flags = MalformedDocumentFlags(index);
    doc.resultText.clear();
    const bool wellFormed = doc.Parse();
    return ParseDigest(doc, wellFormed);
}

}  // namespace xmltest
