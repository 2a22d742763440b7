// Building the element tree: a single pass over the text with a stack of open tags.
// Well-formed start tags, end tags of the innermost element, comments and CDATA are
// taken in place; every other node goes through the node scanner. Bad markup is
// recorded (the first problem wins) and skipped; elements left open are closed where
// their parent closes, their children moved up beside them. Malformed text costs no
// more than well-formed text of the same length.
#include "xml_document.h"

#include <algorithm>

#include "xml_find.h"
#include "xml_open_names.h"
#include "xml_tag_body.h"
#include "xml_tag_stack.h"
#include "xml_token.h"

CXmlDocument::CXmlDocument()
{
    Parse();
    flags = 0;
}

CXmlDocument::~CXmlDocument() = default;

void CXmlDocument::RewindPosition()
{
    parentNode = 0;
    currentNode = 0;
    childNode = 0;
    currentKind = 0;
}

int32_t CXmlDocument::CompareNoCase(const char16_t *a, const char16_t *b, int32_t count)
{
    bool exact = false;
    for (int32_t i = 0; i < count; ++i) {
        const char16_t x = a[i], y = b[i];
        if (x == y) {
            if (x > 0x7F) exact = true;
            continue;
        }
        if (!exact && ((x >= u'a' && x <= u'z' && y == x - 0x20) ||
                       (y >= u'a' && y <= u'z' && x == y - 0x20)))
            continue;
        return static_cast<int32_t>(x) - static_cast<int32_t>(y);
    }
    return 0;
}

std::u16string CXmlDocument::FormatInt(int32_t value)
{
    char16_t digits[12];
    int32_t n = 0;
    int64_t v = value;
    const bool negative = v < 0;
    if (negative) v = -v;
    do {
        digits[n++] = static_cast<char16_t>(u'0' + v % 10);
        v /= 10;
    } while (v != 0);
    std::u16string text;
    if (negative) text += u'-';
    while (n > 0) text += digits[--n];
    return text;
}

bool CXmlDocument::GrowNodeTable(int32_t wanted)
{
    if (wanted == 0) wanted = std::max(usedNodes + usedNodes / 2, usedNodes + 1);
    if (nodeCapacity >= wanted) return true;
    const int32_t oldLast = nodeCapacity > 0 ? (nodeCapacity - 1) >> 16 : -1;
    int32_t newLast = (wanted - 1) >> 16;
    if (newLast > oldLast + 1) {
        newLast = oldLast + 1;
        wanted = (newLast + 1) * kPageRecords;
    }
    if (static_cast<int32_t>(nodePages.size()) <= newLast)
        nodePages.resize(static_cast<size_t>(newLast) * 2 + 4);
    const int32_t oldLastRecords = oldLast >= 0 ? nodeCapacity - oldLast * kPageRecords : 0;
    if (oldLast >= 0 && oldLast < newLast && oldLastRecords < kPageRecords) {
        std::unique_ptr<CXmlNode[]> full(new CXmlNode[kPageRecords]);
        std::copy_n(nodePages[oldLast].get(), oldLastRecords, full.get());
        nodePages[oldLast] = std::move(full);
    }
    std::unique_ptr<CXmlNode[]> last(new CXmlNode[wanted - newLast * kPageRecords]);
    if (newLast == oldLast) std::copy_n(nodePages[oldLast].get(), oldLastRecords, last.get());
    nodePages[newLast] = std::move(last);
    nodeCapacity = wanted;
    return true;
}

bool CXmlDocument::Parse()
{
    const std::u16string loadText = resultText;
    RewindPosition();
    GrowNodeTable(static_cast<int32_t>(text.size() / 64 + 8));
    usedNodes = 1;
    At(0) = CXmlNode{};
    if (text.empty()) {
        resultText = u"Empty document";
    } else {
        CXmlToken token(text, flags);
        const int32_t first = BuildNodeTree(token);
        At(0).length = static_cast<int32_t>(text.size());
        if (first == 0) {
            resultText = u"No root element";
        } else {
            At(0).firstChild = first;
            if (At(first).nextSibling != 0) resultText = u"Root element has sibling";
        }
    }
    RewindPosition();
    if (!loadText.empty()) resultText = resultText.empty() ? loadText : loadText + u" " + resultText;
    const CXmlNode &document = At(0);
    return nodeCapacity > 0 && !(document.flags & XMLNODEF_ILLFORMED) && document.firstChild != 0 &&
           At(document.firstChild).nextSibling == 0;
}

int32_t CXmlDocument::BuildNodeTree(CXmlToken &token)
{
    resultText.clear();
    token.pos = 0;
    const uint32_t level = At(0).flags & XMLNODEF_LEVEL_MASK;
    int32_t parent = 0;
    // The last child of `parent` (0: none yet), kept here so that linking a new element
    // needs no walk through the records: an element closed by its end tag is its
    // parent's last child, as nothing is added to the parent while it is open.
    int32_t lastChild = 0;
    CXmlTagStack stack(token.text.data());
    // What the scanner or a short path found at the current position.
    CXmlTagEntry entry;

    // The open names, indexed only when an end tag does not close the innermost
    // element: the stack's first Count() entries are in it.
    CXmlOpenNames openNames((token.flags & XMLF_NOCASE) != 0);
    // The last end tag that closed nothing, and the open elements it met: their count
    // and the records made so far tell them apart, as only a new element (a new
    // record) brings the count back after a close. The same name meeting the same
    // open elements closes nothing again and has nothing new to record.
    struct Unmatched {
        std::u16string_view name;  // lies in the text
        int32_t open = -1;
        int32_t records = -1;
        // Where the name at `at` ends when it is this name again and meets the same
        // open elements; nullptr otherwise.
        const char16_t *NameEndAt(const char16_t *at, const char16_t *textEnd, int32_t openNow,
                                  int32_t recordsNow) const
        {
            if (openNow != open || recordsNow != records || static_cast<size_t>(textEnd - at) <= name.size())
                return nullptr;
            const char16_t *const end = at + name.size();
            return EndsTagName(*end) && SameUnits(at, name.data(), name.size(), textEnd) ? end : nullptr;
        }
    } unmatched;
    auto pop = [&] {
        stack.Pop();
        if (openNames.Count() > stack.Count()) openNames.Pop();
    };

    // Closes the open elements above stack height `keep` that have no end tag of their
    // own; `newParent` is the record left innermost (the one at height keep - 1), and
    // the innermost closed element is named in the problem text via `describe`. Each
    // one's children follow it among its parent's children. Its own children end with
    // the element closed just before it (the ones after that came up from there and
    // have newParent already), so each record gets its new parent once, while it is
    // still near in memory.
    auto closeUnended = [&](int32_t keep, int32_t newParent, auto describe) {
        int32_t closedBefore = 0;
        bool described = !resultText.empty();
        for (int32_t open = stack.Count() - 1; open >= keep; --open) {
            const int32_t e = parent;
            CXmlNode &element = At(e);
            const int32_t startTagLength = element.StartTagLength();
            element.SetTagLengths(startTagLength, 0);
            element.length = startTagLength;
            uint32_t elementFlags = element.flags | XMLNODEF_NOTENDED;
            const int32_t ownFirst = element.firstChild;
            if (ownFirst != 0) {
                CXmlNode &firstChild = At(ownFirst);
                CXmlNode *child = &firstChild;
                for (int32_t c = ownFirst;;) {
                    child->parent = newParent;
                    if (c == closedBefore || child->nextSibling == 0) break;
                    c = child->nextSibling;
                    child = &At(c);
                }
                // The element is its parent's last child, being still open.
                const int32_t lastChild = firstChild.prevSibling;
                firstChild.flags &= ~XMLNODEF_FIRST;
                firstChild.prevSibling = e;
                element.nextSibling = ownFirst;
                element.firstChild = 0;
                // The parent's first child keeps its last child; that is often the
                // element itself.
                if (elementFlags & XMLNODEF_FIRST) element.prevSibling = lastChild;
                else At(At(element.parent).firstChild).prevSibling = lastChild;
            }
            if (elementFlags & XMLNODEF_ERROR) {
                elementFlags &= ~XMLNODEF_ERROR;
                At(element.parent).flags |= XMLNODEF_ERROR;
            }
            element.flags = elementFlags;
            if (!described) {
                resultText = describe(stack.Name(open), element.start);
                described = true;
            }
            closedBefore = e;
            parent = element.parent;
        }
        if (stack.Count() > keep) {
            At(0).flags |= XMLNODEF_ILLFORMED;
            stack.PopTo(keep);
            if (openNames.Count() > keep) openNames.PopTo(keep);
        }
    };

    // Short paths for the commonest markup run on local pointers; anything else (and
    // anything unusual in a tag) goes to the node scanner, which then sees the same
    // position and reports the same node.
    const char16_t *const t = token.text.data();
    const char16_t *const textEnd = t + token.text.size();
    const char16_t *p = t;
    for (;;) {
        // Text and white space are passed over here, so they need no scan of their own.
        if (p != textEnd && *p != u'<') p = Find(p, textEnd, u'<');
        const char16_t second = textEnd - p >= 2 ? p[1] : u'\0';
        int32_t kind = XMLNODE_END;
        bool scanned = false;
        if (IsNameStart(second)) {
            // A start tag; most have no attributes, their '>' following the name.
            const char16_t *const nameEnd = FindTagNameEnd(p + 2, textEnd);
            TagBodyScan body{TagBodyEnd::Closed, nameEnd, false};
            if (nameEnd == textEnd || *nameEnd != u'>') body = ScanTagBody<true>(nameEnd, nameEnd, textEnd);
            if (body.how == TagBodyEnd::Closed) {
                kind = XMLNODE_ELEMENT;
                entry.start = static_cast<int32_t>(p - t);
                entry.length = static_cast<int32_t>(body.stop + 1 - p);
                entry.flags = body.empty ? XMLTAG_EMPTY : 0;
                entry.name = std::u16string_view(p + 1, static_cast<size_t>(nameEnd - (p + 1)));
                p = body.stop + 1;
                scanned = true;
                // A start tag too long for its record is unreadable markup, as a bad
                // tag is: its element's text would begin inside the tag. (The node
                // scanner reports only the start tags that end nowhere, so every
                // element comes through here.)
                if (entry.length > kXmlLongestStartTag) {
                    kind = XMLNODE_ERROR;
                    entry.problemWhat = u"tag";
                    entry.unterminated = false;
                    entry.problemOffset = entry.start;
                }
            }
        } else if (second == u'/') {
            // The end tag that closed nothing just before (so not the innermost
            // element's either) is passed over.
            const char16_t *const unmatchedEnd = unmatched.NameEndAt(p + 2, textEnd, stack.Count(), usedNodes);
            if (unmatchedEnd != nullptr) {
                const char16_t *const close = *unmatchedEnd == u'>' ? unmatchedEnd : Find(unmatchedEnd, textEnd, u'>');
                if (close != textEnd) {
                    // Malformed text repeats such a tag: the same units again right
                    // after it are the same tag meeting the same open elements.
                    const size_t tagLength = static_cast<size_t>(close + 1 - p);
                    p = close + 1;
                    const size_t repeats = static_cast<size_t>(FindPeriodEnd(p, textEnd, tagLength) - p) / tagLength;
                    p += repeats * tagLength;
                    continue;
                }
            }
            // An end tag of the innermost open element: a start tag's name holds no unit
            // that ends a tag name, so the end tag's name is the same when the unit
            // after it ends a name.
            const std::u16string_view name = stack.InnermostName();
            const char16_t *const nameEnd = p + 2 + std::min(name.size(), static_cast<size_t>(textEnd - p - 2));
            if (stack.Count() > 0 && nameEnd != textEnd && EndsTagName(*nameEnd) &&
                SameUnits(p + 2, name.data(), name.size(), textEnd)) {
                const char16_t *const close = *nameEnd == u'>' ? nameEnd : Find(nameEnd, textEnd, u'>');
                if (close != textEnd) {
                    CXmlNode &closed = At(parent);
                    const int32_t endLength = static_cast<int32_t>(close + 1 - p);
                    closed.length = static_cast<int32_t>(p - t) + endLength - closed.start;
                    closed.SetTagLengths(closed.StartTagLength(), endLength);
                    pop();
                    lastChild = parent;
                    parent = closed.parent;
                    p = close + 1;
                    continue;
                }
            }
            // Any other end tag, as the node scanner would report it: the name up to
            // the first unit that ends a tag name, the tag up to the next '>'.
            const char16_t *const anyNameEnd = FindTagNameEnd(p + 2, textEnd);
            const char16_t *const close = Find(anyNameEnd, textEnd, u'>');
            if (close != textEnd) {
                kind = XMLNODE_ENDTAG;
                entry.start = static_cast<int32_t>(p - t);
                entry.length = static_cast<int32_t>(close + 1 - p);
                token.start = static_cast<int32_t>(p + 2 - t);
                token.end = static_cast<int32_t>(anyNameEnd - t) - 1;
                p = close + 1;
                scanned = true;
            }
        } else if (second == u'!' && textEnd - p >= 4) {
            // Comments and CDATA sections are passed over; only an unterminated one
            // needs the scanner's problem text.
            const char16_t *close = textEnd;
            if (p[2] == u'-' && p[3] == u'-') close = FindGreaterThanAfter(p + 4, textEnd, u'-', u'-');
            else if (p[2] == u'[' && p[3] == u'C') close = FindGreaterThanAfter(p + 4, textEnd, u']', u']');
            if (close != textEnd) {
                p = close + 1;
                continue;
            }
        }
        if (!scanned) {
            token.pos = static_cast<int32_t>(p - t);
            kind = token.ScanNode(entry);
            p = t + token.pos;
        }
        if (kind == XMLNODE_ELEMENT) {
            // A new record, linked as the last child of the innermost open element; it
            // stays open (its name pushed) unless it is an empty-element tag.
            if (usedNodes == nodeCapacity) GrowNodeTable(0);
            const int32_t n = usedNodes++;
            CXmlNode &node = At(n);
            CXmlNode &parentRecord = At(parent);
            uint32_t nodeFlags = (level + static_cast<uint32_t>(stack.Count())) & XMLNODEF_LEVEL_MASK;
            if (lastChild == 0) {
                parentRecord.firstChild = n;
                node.prevSibling = n;
                nodeFlags |= XMLNODEF_FIRST;
            } else {
                At(lastChild).nextSibling = n;
                node.prevSibling = lastChild;
                At(parentRecord.firstChild).prevSibling = n;
            }
            node.flags = nodeFlags;
            node.parent = parent;
            node.nextSibling = 0;
            node.firstChild = 0;
            node.start = entry.start;
            node.length = entry.length;
            node.SetTagLengths(entry.length, 0);
            if (entry.flags & XMLTAG_EMPTY) {
                lastChild = n;
            } else {
                stack.Push(entry.name);
                parent = n;
                lastChild = 0;
            }
            continue;
        }
        switch (kind) {
        case XMLNODE_ENDTAG: {
            openNames.Load(stack);
            const int32_t found = openNames.Innermost(token.GetView());
            if (found < 0) {
                unmatched = {token.GetView(), stack.Count(), usedNodes};
                At(0).flags |= XMLNODEF_ILLFORMED;
                At(parent).flags |= XMLNODEF_ERROR;
                if (resultText.empty())
                    resultText = u"No start tag for end tag '" + token.GetText() + u"' at offset " +
                                 FormatInt(entry.start);
                break;
            }
            // The elements above the found one are closed below, so reaching its
            // record costs no more than closing them.
            int32_t foundRecord = parent;
            for (int32_t k = stack.Count() - 1; k > found; --k) foundRecord = At(foundRecord).parent;
            CXmlNode &closed = At(foundRecord);
            closed.length = entry.start + entry.length - closed.start;
            closed.SetTagLengths(closed.StartTagLength(), entry.length);
            const int32_t endStart = entry.start;
            closeUnended(found + 1, foundRecord, [&](std::u16string_view name, int32_t start) {
                return u"End tag '" + token.GetText() + u"' at offset " + FormatInt(endStart) +
                       u" does not match start tag '" + std::u16string(name) + u"' at offset " +
                       FormatInt(start);
            });
            pop();
            parent = closed.parent;
            break;
        }
        case XMLNODE_ERROR:
            At(0).flags |= XMLNODEF_ILLFORMED;
            At(parent).flags |= XMLNODEF_ERROR;
            if (resultText.empty()) resultText = entry.ProblemText();
            break;
        case XMLNODE_END:
            closeUnended(0, 0, [](std::u16string_view name, int32_t start) {
                return u"Element '" + std::u16string(name) + u"' at offset " + FormatInt(start) +
                       u" not ended";
            });
            return At(0).firstChild;
        default:
            break;
        }
        // Closing elements without their end tags moves children up: the last child
        // is taken from the records again.
        const int32_t firstOfParent = At(parent).firstChild;
        lastChild = firstOfParent != 0 ? At(firstOfParent).prevSibling : 0;
    }
}
