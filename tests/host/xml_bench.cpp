// Parse throughput of the XML reader against pugixml on the same documents.
// Usage: xml_bench STRINGS_XML. Prints MB/s (of the UTF-8 input) and the ratio.
#include <pugixml.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "xml_document.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

using Clock = std::chrono::steady_clock;

// UTF-8 to UTF-16 as the loader's system conversion would give it (valid input).
std::u16string Utf16Of(const std::string &bytes)
{
    std::u16string out;
    out.reserve(bytes.size());
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const unsigned char *end = p + bytes.size();
    while (p < end) {
        const int32_t c = CXmlDocument::ReadUtf8Char(p, end);
        if (c < 0) {
            out += u'\xFFFD';
        } else if (c >= 0x10000) {
            out += static_cast<char16_t>(0xD800 | ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 | (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

// A language-file-like document of about `bytes` bytes: sections of keys with
// attributes, entity references, comments, CDATA and some non-ASCII text.
std::string GeneratedDocument(size_t bytes)
{
    std::string doc = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Language name=\"generated\">\n";
    for (int section = 0; doc.size() < bytes; ++section) {
        doc += "  <SECTION" + std::to_string(section % 50) + " id=\"" + std::to_string(section) + "\">\n";
        doc += "    <!-- keys of section " + std::to_string(section) + " -->\n";
        for (int key = 0; key < 40; ++key) {
            const std::string name = "key" + std::to_string(key);
            switch (key % 4) {
            case 0: doc += "    <" + name + ">Open the profile &amp; apply it</" + name + ">\n"; break;
            case 1: doc += "    <" + name + " hint='x &gt; y'>Caf\xC3\xA9 \xE2\x82\xAC " + std::to_string(key) + "</" + name + ">\n"; break;
            case 2: doc += "    <" + name + "><![CDATA[<raw> & text]]></" + name + ">\n"; break;
            default: doc += "    <" + name + " empty=\"yes\"/>\n"; break;
            }
        }
        doc += "  </SECTION" + std::to_string(section % 50) + ">\n";
    }
    doc += "</Language>\n";
    return doc;
}

// The two malformed documents that once took quadratic time, at about `bytes` bytes:
// a paragraph of unended line breaks, and unended elements followed by as many end
// tags that close nothing.
std::string UnendedLineBreaks(size_t bytes)
{
    std::string doc = "<p>";
    while (doc.size() + 8 + 4 <= bytes) doc += "line<br>";
    return doc + "</p>";
}

std::string StrayEndTags(size_t bytes)
{
    const size_t pairs = bytes / 7;
    std::string doc;
    doc.reserve(pairs * 7);
    for (size_t i = 0; i < pairs; ++i) doc += "<a>";
    for (size_t i = 0; i < pairs; ++i) doc += "</b>";
    return doc;
}

// One side of a comparison: `prepare` (untimed) refills the input the parse consumes
// or overwrites, `parse` is timed alone.
template <typename Prepare, typename Parse>
struct Contender {
    Prepare prepare;
    Parse parse;
    double best = 1e30;  // the best total of `loops` parses so far

    void Round(int loops)
    {
        double total = 0;
        for (int i = 0; i < loops; ++i) {
            prepare();
            const auto start = Clock::now();
            parse();
            total += std::chrono::duration<double>(Clock::now() - start).count();
        }
        best = std::min(best, total);
    }
};

template <typename Prepare, typename Parse>
Contender<Prepare, Parse> MakeContender(Prepare prepare, Parse parse)
{
    return {prepare, parse};
}

void Measure(const char *label, const std::string &utf8, int loops, int repeats)
{
    // pugixml parses in place, so its buffer is refilled before every parse.
    std::vector<char> buffer(utf8.size());
    size_t pugiChildren = 0;
    auto theirs = MakeContender([&] { std::memcpy(buffer.data(), utf8.data(), utf8.size()); },
                                [&] {
                                    pugi::xml_document pdoc;
                                    pdoc.load_buffer_inplace(buffer.data(), buffer.size());
                                    pugiChildren = static_cast<size_t>(
                                        std::distance(pdoc.first_child().begin(), pdoc.first_child().end()));
                                });

    // q9xml parses the UTF-16 text the loader leaves in the document.
    CXmlDocument doc;
    const std::u16string text = Utf16Of(utf8);
    doc.text = text;
    auto ours = MakeContender([&] { doc.resultText.clear(); }, [&] { doc.Parse(); });

    // The two take turns, so that a busy spell of the machine meets both, and the best
    // round of each counts.
    for (int r = 0; r < repeats; ++r) {
        theirs.Round(loops);
        ours.Round(loops);
    }
    int32_t children = 0;
    doc.RewindPosition();
    doc.SeekElement();
    while (doc.SeekChildElement(u"")) ++children;

    const double mb = static_cast<double>(utf8.size()) / 1e6;
    const double ourSeconds = ours.best / loops, theirSeconds = theirs.best / loops;
    std::printf("%-16s %7.3f MB  q9xml %7.1f MB/s  pugixml %7.1f MB/s  ratio %.2f  (%d elements; root children %d / %zu)\n",
                label, mb, mb / ourSeconds, mb / theirSeconds, theirSeconds / ourSeconds, doc.usedNodes - 1, children,
                pugiChildren);
}

}  // namespace

int main(int argc, char **argv)
{
#ifdef __GLIBC__
    // Freed memory stays in the process, so no run pays for fresh pages from the
    // system (costly on this machine): pugixml allocates per parse, q9xml reuses its
    // node table.
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
#endif
    if (argc < 2) {
        std::fprintf(stderr, "usage: xml_bench STRINGS_XML\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::string strings((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (strings.empty()) {
        std::fprintf(stderr, "xml_bench: cannot read %s\n", argv[1]);
        return 1;
    }
    // What each figure holds, so that like is compared with like.
    std::printf("  pugixml: load_buffer_inplace of the UTF-8 bytes (its own encoding check; UTF-8 needs no\n"
                "           conversion), entity and end-of-line decoding in place, the document's own\n"
                "           allocation and release; refilling its buffer is not timed.\n"
                "  q9xml:   Parse() of the UTF-16 text the loader leaves in the document, node table reused;\n"
                "           the loader's UTF-8 to UTF-16 conversion is not timed (pugixml converts nothing\n"
                "           for UTF-8), and entities are decoded only when a text is asked for.\n");
    Measure("Strings.xml", strings, 2000, 9);
    Measure("generated 20 MB", GeneratedDocument(20u << 20), 1, 9);
    // pugixml stops at the first mismatched end tag; the reader goes on to the end.
    Measure("<br> x n, 1 MB", UnendedLineBreaks(1u << 20), 3, 15);
    Measure("<a>n </b>n 1 MB", StrayEndTags(1u << 20), 3, 15);
    std::printf("  target for the two malformed documents: ratio 0.33 or more (within 3x of pugixml)\n");
    return 0;
}
