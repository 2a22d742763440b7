// The attribute part of a start tag (or the rest of a bad tag), shared by the node
// scanner and the tree builder's short path for start tags.
#pragma once
#include <cstdint>

#include "xml_find.h"

inline bool IsXmlSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

enum class TagBodyEnd { Closed, BeforeLessThan, Unterminated };

struct TagBodyScan {
    TagBodyEnd how;
    // Closed: on the closing '>'; BeforeLessThan: on the '<' that ends a bad tag.
    const char16_t *stop;
    bool empty;  // a start tag closed by "/>"
};

// Scans from p (after the tag's name, or on a bad tag's offending character) to the
// tag's end. Quotes count only where an attribute value starts, so a stray quotation
// mark cannot swallow the document. nameEnd (start tags) tells where "/>" may begin.
template <bool startTag>
inline TagBodyScan ScanTagBody(const char16_t *p, const char16_t *nameEnd, const char16_t *end)
{
    // A bad tag also ends before the next '<'; a start tag does not.
    const char16_t lessThanOrNone = startTag ? u'>' : u'<';
    for (;;) {
        p = FindAnyOfNearby(p, end, u'>', u'=', lessThanOrNone);
        if (p == end) return {TagBodyEnd::Unterminated, end, false};
        if (*p == u'>') {
            // "/>" directly after the name, after white space or after a quoted value.
            bool empty = false;
            if (startTag && p - 1 >= nameEnd && p[-1] == u'/') {
                const char16_t before = p - 2 >= nameEnd ? p[-2] : 0;
                empty = before == 0 || IsXmlSpace(before) || before == u'"' || before == u'\'';
            }
            return {TagBodyEnd::Closed, p, empty};
        }
        if (*p == u'<') return {TagBodyEnd::BeforeLessThan, p, false};
        // '=': a value may follow, quoted after optional white space; a second '='
        // right after the first expects none.
        if (p[-1] == u'=') {
            ++p;
            continue;
        }
        ++p;
        while (p < end && IsXmlSpace(*p)) ++p;
        if (p < end && (*p == u'"' || *p == u'\'')) {
            p = FindNearby(p + 1, end, *p);
            if (p == end) return {TagBodyEnd::Unterminated, end, false};
            ++p;
        }
    }
}
