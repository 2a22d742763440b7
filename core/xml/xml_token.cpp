/*
 * Splits UTF-16 XML text into nodes and names for the reader. ScanNode reads one node at the
 * cursor pos and hands each '<' to MarkupScanner, which classifies the piece and finds where it
 * ends; a DOCTYPE with an internal subset goes on to ScanDoctype. Results go two ways: the
 * CXmlTagEntry gets kind, start, length, flags, name and a problem record, while the token's own
 * start and end hold an inclusive span (end below start when empty) that GetView, GetText and
 * NameEquals read. ScanName and SeekAttribute move pos through a tag's text and leave the piece
 * they found in that span.
 */
#include "xml_token.h"


#include "xml_document.h"

#include "xml_find.h"

namespace {

// The fourteen characters that end a name scanned by ScanName.
bool IsNameDelimiter(char16_t c)
{
    switch (c) {
    case u' ': case u'\t': case u'\n': case u'\r': case u'<': case u'>': case u'=':
    case u'\\': case u'/': case u'?': case u'!': case u'"': case u'\'': case u';':
        return true;
    default:
        return false;
    }
}

// How one piece of markup starting at '<' ended.
enum class MarkupEnd { Closed, BeforeLessThan, Unterminated, DoctypeOpened };

struct Markup {
    int32_t kind = XMLNODE_ERROR;  // XMLNODE_ERROR also while nothing is known yet
    int32_t end = 0;               // offset after its last unit
    MarkupEnd how = MarkupEnd::Closed;
    uint32_t flags = 0;
    int32_t nameStart = 0;
    int32_t nameEnd = 0;           // one past the name
    // Set only by Problem; ScanMarkup and ScanDoctype pass it to SetIncorrect when kind stays
    // XMLNODE_ERROR.
    const char16_t *problemNoun = nullptr;
};

// Holds only the text's start and length, and every method is const and works in offsets from t,
// so ScanDoctype can reuse one scanner for every nested piece.
class MarkupScanner {
public:
    explicit MarkupScanner(std::u16string_view text)
        : t(text.data()), n(static_cast<int32_t>(text.size())) {}

    // One '<'-introduced piece at lt. Inside a DOCTYPE, "<![" and "<!D" are problems.
    Markup &Scan(Markup &m, int32_t lt, bool insideDoctype) const
    {
        int32_t i = lt + 1;
        // A '<' as the last unit: kind is still XMLNODE_ERROR, so UnterminatedKindName names it
        // "tag".
        if (i >= n) return Unterminated(m);
        char16_t c = t[i];
        if (IsNameStart(c)) return StartTag(m, lt);
        if (c == u'/') {
            m.kind = XMLNODE_ENDTAG;
            m.nameStart = i + 1;
            i = TagNameEnd(i + 1);
            m.nameEnd = i;
            // With no required predecessor, the first '>' ends an end tag, so "</a b>" is accepted
            // with the name "a".
            return UpTo(m, i, u'\0', u'\0');
        }
        if (c == u'?') {
            m.kind = XMLNODE_PI;
            m.nameStart = i + 1;
            i = TagNameEnd(i + 1);
            m.nameEnd = i;
            // A processing instruction ends only at a '>' right after '?': in "<?a x>y?>" the
            // first '>' is skipped.
            return UpTo(m, i, u'?', u'\0');
        }
        if (c != u'!') return Problem(m, u"tag name character", i);
        if (++i >= n) return Unterminated(m);
        c = t[i];
        if (c == u'-') {
            if (++i >= n) return Unterminated(m);
            if (t[i] != u'-') return Problem(m, u"comment tag", i);
            m.kind = XMLNODE_COMMENT;
            // The search begins after "<!--" and ends at the first '>' preceded by "--".
            return UpTo(m, i + 1, u'-', u'-');
        }
        if (c == u'[' && !insideDoctype) {
            if (++i >= n) return Unterminated(m);
            if (t[i] != u'C') return Problem(m, u"tag", i);
            m.kind = XMLNODE_CDATA;
            // Only the 'C' after "<![" is checked; the section then ends at the first "]]>".
            return UpTo(m, i + 1, u']', u']');
        }
        if (c == u'D' && !insideDoctype) {
            m.kind = XMLNODE_DOCTYPE;
            m.how = MarkupEnd::DoctypeOpened;
            m.end = i + 1;
            // Stops just after the 'D'; ScanMarkup passes this end to ScanDoctype as the offset to
            // resume from.
            return m;
        }
        if (c == u'E' || c == u'A' || c == u'N') {
            m.kind = XMLNODE_DOCTYPE;
            // A markup declaration is still reported as XMLNODE_DOCTYPE.
            return Declaration(m, i + 1);
        }
        return Problem(m, u"! tag", i);
    }

    // A start tag at lt whose name begins at lt + 1.
    Markup &StartTag(Markup &m, int32_t lt) const
    {
        m.kind = XMLNODE_ELEMENT;
        m.nameStart = lt + 1;
        m.nameEnd = TagNameEnd(lt + 1);
        return TagBody(m, m.nameEnd, true);
    }

private:
    // The node takes the rest of the text; kind is left as found so the caller can name what was
    // left open.
    Markup &Unterminated(Markup &m) const
    {
        m.how = MarkupEnd::Unterminated;
        m.end = n;
        return m;
    }

    int32_t TagNameEnd(int32_t i) const
    {
        return static_cast<int32_t>(FindTagNameEnd(t + i, t + n) - t);
    }

    // Up to a '>' preceded by the (optional) two characters before it.
    Markup &UpTo(Markup &m, int32_t i, char16_t before1, char16_t before2) const
    {
        const char16_t *const end = t + n;
        const char16_t *p;
        if (before2) {
            p = FindGreaterThanAfter(t + i, end, before1, before2);
        } else {
            p = Find(t + i, end, u'>');
            if (before1)
                while (p != end && p[-1] != before1) p = Find(p + 1, end, u'>');
        }
        if (p == end) return Unterminated(m);
        m.end = static_cast<int32_t>(p - t) + 1;
        return m;
    }

    // A declaration inside or outside a DOCTYPE: quotes of either kind hide '>'.
    Markup &Declaration(Markup &m, int32_t i) const
    {
        char16_t quote = 0;
        for (; i < n; ++i) {
            const char16_t c = t[i];
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == u'"' || c == u'\'') {
                quote = c;
            } else if (c == u'>') {
                m.end = i + 1;
                return m;
            }
        }
        // A quote that never closes makes the declaration run to the end of the text.
        return Unterminated(m);
    }

    // A problem: the offending character and what follows are scanned like a start
    // tag's attributes, up to '>' or before the next '<'.
    Markup &Problem(Markup &m, const char16_t *noun, int32_t i) const
    {
        m.kind = XMLNODE_ERROR;
        m.problemNoun = noun;
        // nameEnd is not used by the bad-tag scan, so its value here does not matter.
        return TagBody(m, i, false);
    }

    // Attributes of a start tag (or the rest of a bad tag).
    Markup &TagBody(Markup &m, int32_t i, bool startTag) const
    {
        const TagBodyScan body = startTag ? ScanTagBody<true>(t + i, t + m.nameEnd, t + n)
                                      : ScanTagBody<false>(t + i, t + m.nameEnd, t + n);
        if (body.how == TagBodyEnd::Unterminated) return Unterminated(m);
        if (body.how == TagBodyEnd::BeforeLessThan) {
            // The end is the '<' itself, not past it, so the next scan begins on that '<'.
            m.end = static_cast<int32_t>(body.stop - t);
            m.how = MarkupEnd::BeforeLessThan;
            return m;
        }
        if (body.empty) m.flags |= XMLTAG_EMPTY;
        m.end = static_cast<int32_t>(body.stop - t) + 1;
        return m;
    }

    const char16_t *t;
    int32_t n;
};

// The word that opens an unterminated message; a piece whose kind was never known gets "tag".
const char16_t *UnterminatedKindName(int32_t kind)
{
    switch (kind) {
    case XMLNODE_ELEMENT: return u"Element tag";
    case XMLNODE_ENDTAG: return u"Element end tag";
    case XMLNODE_CDATA: return u"CDATA Section";
    case XMLNODE_PI: return u"Processing instruction";
    case XMLNODE_COMMENT: return u"Comment";
    case XMLNODE_DOCTYPE: return u"Doctype";
    default: return u"tag";
    }
}

void SetUnterminated(CXmlTagEntry &entry, const char16_t *kindName)
{
    entry.problemWhat = kindName;
    entry.unterminated = true;
    // An unterminated node is reported at its own start, not where the text ran out.
    entry.problemOffset = entry.start;
}

void SetIncorrect(CXmlTagEntry &entry, const char16_t *noun, int32_t offset)
{
    entry.problemWhat = noun;
    entry.unterminated = false;
    entry.problemOffset = offset;
}

}  // namespace

std::u16string CXmlTagEntry::ProblemText() const
{
    // Gives, for instance, "Comment at offset N unterminated" or "Incorrect tag name character at
    // offset N".
    const std::u16string offset = u" at offset " + CXmlDocument::FormatInt(problemOffset);
    if (unterminated) return problemWhat + offset + u" unterminated";
    return u"Incorrect " + std::u16string(problemWhat) + offset;
}

bool CXmlToken::SkipSpace()
{
    const int32_t n = Length();
    while (pos < n && IsXmlSpace(text[pos])) ++pos;
    // True only when a unit remains at pos.
    return pos < n;
}

bool CXmlToken::ScanName()
{
    if (!SkipSpace()) {
        // Nothing left: start = pos and end = pos - 1 leave an empty span.
        start = pos;
        end = pos - 1;
        return false;
    }
    const int32_t n = Length();
    start = pos;
    if (IsNameDelimiter(text[pos])) {
        // A delimiter is a name of one unit, so "=" or '/' still yields a piece and the caller
        // moves forward.
        ++pos;
    } else {
        while (pos < n && !IsNameDelimiter(text[pos])) ++pos;
    }
    end = pos - 1;
    return true;
}

std::u16string CXmlToken::GetText() const { return std::u16string(GetView()); }

std::u16string_view CXmlToken::GetView() const
{
    if (end < start) return {};
    return text.substr(static_cast<size_t>(start), static_cast<size_t>(end - start + 1));
}

// The span must equal a prefix of name, and name may go on only with space, '=', '/', '[' or ']':
// span "a" matches "a[1]" but not "ab"; a span longer than name never matches.
bool CXmlToken::NameEquals(std::u16string_view name) const
{
    const int32_t count = end - start + 1;
    if (count < 0 || static_cast<size_t>(count) > name.size()) return false;
    const char16_t *mine = text.data() + start;
    if (flags & XMLF_NOCASE) {
        // With XMLF_NOCASE the comparison goes to CXmlDocument::CompareNoCase for exactly count
        // units.
        if (CXmlDocument::CompareNoCase(mine, name.data(), count) != 0) return false;
    } else {
        for (int32_t i = 0; i < count; ++i)
            if (mine[i] != name[static_cast<size_t>(i)]) return false;
    }
    if (static_cast<size_t>(count) == name.size()) return true;
    switch (name[count]) {
    case u' ': case u'=': case u'/': case u'[': case u']': return true;
    default: return false;
    }
}

int32_t CXmlToken::ScanNode(CXmlTagEntry &entry)
{
    entry.start = pos;
    entry.flags = 0;
    entry.name = {};
    const int32_t n = Length();
    if (pos >= n) {
        entry.length = 0;
        return entry.kind = XMLNODE_END;
    }
    const char16_t *t = text.data();
    int32_t i = pos;
    if (t[i] != u'<') {
        int32_t kind = XMLNODE_TEXT;
        if (IsXmlSpace(t[i])) {
            while (i < n && IsXmlSpace(t[i])) ++i;
            // Only spaces up to '<' or the end count as whitespace: in "  a<" the spaces stay in a
            // text node of length 3.
            if (i == n || t[i] == u'<') kind = XMLNODE_WHITESPACE;
        }
        if (kind == XMLNODE_TEXT) i = static_cast<int32_t>(Find(t + i, t + n, u'<') - t);
        pos = i;
        entry.length = i - entry.start;
        return entry.kind = kind;
    }
    return ScanMarkup(entry);
}

int32_t CXmlToken::ScanMarkup(CXmlTagEntry &entry)
{
    Markup m;
    MarkupScanner(text).Scan(m, pos, false);
    if (m.how == MarkupEnd::DoctypeOpened) return ScanDoctype(entry, m.end);
    int32_t kind = m.kind;
    if (m.how == MarkupEnd::Unterminated) {
        kind = XMLNODE_ERROR;
        // The kind is named from m.kind before it is replaced by XMLNODE_ERROR.
        SetUnterminated(entry, UnterminatedKindName(m.kind));
    } else if (m.kind == XMLNODE_ERROR) {
        // An incorrect piece is reported at its '<', not at the offending character.
        SetIncorrect(entry, m.problemNoun, entry.start);
    } else if (m.kind == XMLNODE_ENDTAG) {
        // An end tag's name goes into the token's span, where NameEquals reads it, and not into
        // entry.name.
        start = m.nameStart;
        end = m.nameEnd - 1;
    } else if (m.kind == XMLNODE_ELEMENT || m.kind == XMLNODE_PI) {
        entry.name = text.substr(static_cast<size_t>(m.nameStart),
                                 static_cast<size_t>(m.nameEnd - m.nameStart));
    }
    entry.flags = m.flags;
    pos = m.end;
    entry.length = pos - entry.start;
    return entry.kind = kind;
}

// A DOCTYPE with its internal subset: nested declarations, comments and tags are
// scanned by the ordinary rules; the node ends at the first '>' outside them and
// outside quotes. A quote at the top level that is still open at the end of the text
// would swallow the document, so the declaration is then read again with its
// top-level quotes as ordinary characters. That happens at most once per quotation
// mark in a text: no such mark follows one that never closes.
int32_t CXmlToken::ScanDoctype(CXmlTagEntry &entry, int32_t afterD)
{
    const int32_t n = Length();
    const char16_t *t = text.data();
    const MarkupScanner scanner(text);
    int32_t kind = XMLNODE_DOCTYPE;
    auto finish = [&](int32_t endOffset) {
        pos = endOffset;
        entry.length = pos - entry.start;
        return entry.kind = kind;
    };
    // The first pass lets quotes hide '>' and '<'; the second runs only when the first ended with
    // a quote still open.
    for (const bool quotesHide : {true, false}) {
        kind = XMLNODE_DOCTYPE;
        // The end offset of the last nested piece; a problem inside the subset is reported there,
        // or at the DOCTYPE's start before any piece.
        int32_t lastGreaterThan = -1;
        char16_t quote = 0;
        int32_t i = afterD;
        while (i < n) {
            const char16_t c = t[i];
            if (quote) {
                if (c == quote) quote = 0;
                ++i;
                continue;
            }
            if (quotesHide && (c == u'"' || c == u'\'')) {
                quote = c;
                ++i;
                continue;
            }
            // A top-level '>' ends the node; kind may already be XMLNODE_ERROR from an earlier
            // nested problem.
            if (c == u'>') return finish(i + 1);
            if (c != u'<') {
                ++i;
                continue;
            }
            Markup m;
            scanner.Scan(m, i, true);
            if (m.how == MarkupEnd::Unterminated) break;
            if (m.kind == XMLNODE_ERROR) {
                kind = XMLNODE_ERROR;
                SetIncorrect(entry, m.problemNoun, lastGreaterThan >= 0 ? lastGreaterThan : entry.start);
                // A bad piece that stopped before a '<' ends the DOCTYPE there; one closed by '>'
                // lets the scan go on.
                if (m.how == MarkupEnd::BeforeLessThan) return finish(m.end);
            }
            lastGreaterThan = m.end - 1;
            i = m.end;
        }
        if (quote == 0) break;
    }
    kind = XMLNODE_ERROR;
    SetUnterminated(entry, u"Doctype");
    return finish(n);
}

bool CXmlToken::SeekAttribute(std::u16string_view name)
{
    const int32_t n = Length();
    // Starts at -1 so that the first name piece, the tag's own name, is never compared.
    int32_t index = -1;
    bool matched = false;
    bool afterEquals = false;
    auto onMatchedName = [&] {
        start = attributeNameStart;
        end = attributeNameEnd;
        return true;
    };
    for (;;) {
        // At the end of the text a matched attribute without a value still succeeds, with its name
        // as the span.
        if (!SkipSpace()) return matched ? onMatchedName() : false;
        const int32_t pieceStart = pos;
        const char16_t c = text[pos];
        const bool quoted = c == u'"' || c == u'\'';
        if (quoted) {
            int32_t close = pos + 1;
            while (close < n && text[close] != c) ++close;
            start = pos + 1;
            end = close - 1;
            // An unclosed quote runs to the end of the text and leaves pos there.
            pos = close < n ? close + 1 : close;
        } else if (afterEquals) {
            ++pos;
            while (pos < n && !IsXmlSpace(text[pos]) && text[pos] != u'>') ++pos;
            start = pieceStart;
            end = pos - 1;
        } else {
            auto endsPiece = [](char16_t u) {
                return u == u'=' || IsXmlSpace(u) || u == u'>' || u == u'/' || u == u'?';
            };
            ++pos;
            if (!endsPiece(c))
                while (pos < n && !endsPiece(text[pos])) ++pos;
            start = pieceStart;
            end = pos - 1;
        }
        if (quoted || afterEquals) {
            if (matched) return true;
            afterEquals = false;
            continue;
        }
        // A lone '=' piece: the next piece is read as a value.
        if (c == u'=' && end == start) {
            afterEquals = true;
            continue;
        }
        if (c == u'>' || c == u'/' || c == u'?') {
            // pos goes back onto the '>', '/' or '?' so that it is not consumed.
            pos = pieceStart;
            return matched ? onMatchedName() : false;
        }
        // The matched name was followed by another name, so it has no value and the span returns
        // to that name.
        if (matched) return onMatchedName();
        if (index != -1 && NameEquals(name)) {
            matched = true;
            attributeNameStart = start;
            attributeNameEnd = end;
        }
        ++index;
    }
}
