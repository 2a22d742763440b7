#include "xml_open_names.h"

#include <algorithm>

namespace {

bool EndsPiece(char16_t c) { return c == u'=' || c == u'[' || c == u']'; }

// Calls piece(units) for each piece of a name: a new piece starts before every '=',
// '[' or ']' but the first unit.
template <typename Piece>
bool ForEachPiece(std::u16string_view name, Piece piece)
{
    size_t start = 0;
    for (size_t i = 1; i <= name.size(); ++i) {
        if (i < name.size() && !EndsPiece(name[i])) continue;
        if (!piece(name.substr(start, i - start))) return false;
        start = i;
    }
    return true;
}

// The unit as compared: ASCII letters fold while `folding`, which ends after the
// first unit above 0x7F.
char16_t Compared(char16_t c, bool &folding)
{
    if (!folding) return c;
    if (c > 0x7F) {
        folding = false;
        return c;
    }
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 0x20) : c;
}

}  // namespace

size_t CXmlOpenNames::PieceHash::operator()(const PieceKey &key) const
{
    uint64_t hash = 0xCBF29CE484222325ull ^ static_cast<uint32_t>(key.point);
    bool folding = noCase && key.folding;
    for (char16_t c : key.units) {
        hash ^= Compared(c, folding);
        hash *= 0x100000001B3ull;
    }
    return static_cast<size_t>(hash ^ (hash >> 29));
}

bool CXmlOpenNames::PieceEqual::operator()(const PieceKey &a, const PieceKey &b) const
{
    if (a.point != b.point || a.units.size() != b.units.size()) return false;
    bool foldingA = noCase && a.folding, foldingB = noCase && b.folding;
    for (size_t i = 0; i < a.units.size(); ++i)
        if (Compared(a.units[i], foldingA) != Compared(b.units[i], foldingB)) return false;
    return true;
}

CXmlOpenNames::CXmlOpenNames(bool noCase)
    : points(16, PieceHash{noCase}, PieceEqual{noCase}), innermostAt{-1}, foldsAfter{true}
{
}

int32_t CXmlOpenNames::Find(int32_t point, std::u16string_view units) const
{
    if (point == lastFrom && units == lastUnits) return lastTo;
    const auto found = points.find(PieceKey{point, foldsAfter[static_cast<size_t>(point)], units});
    lastFrom = point;
    lastUnits = units;
    lastTo = found == points.end() ? -1 : found->second;
    return lastTo;
}

int32_t CXmlOpenNames::Add(int32_t point, std::u16string_view units)
{
    // Most names come again and again: looked up first, a piece costs no allocation.
    const int32_t found = Find(point, units);
    if (found >= 0) return found;
    const bool folding = foldsAfter[static_cast<size_t>(point)];
    const int32_t added = static_cast<int32_t>(innermostAt.size());
    points.emplace(PieceKey{point, folding, units}, added);
    lastTo = added;
    bool after = folding;
    for (char16_t c : units) Compared(c, after);
    innermostAt.push_back(-1);
    foldsAfter.push_back(after);
    return added;
}

void CXmlOpenNames::StartEntry(int32_t point, int32_t position)
{
    int32_t &innermost = innermostAt[static_cast<size_t>(point)];
    entries.push_back(Entry{point, innermost, position, 1});
    innermost = static_cast<int32_t>(entries.size()) - 1;
}

void CXmlOpenNames::PushPieces(std::u16string_view name)
{
    int32_t point = 0;
    int32_t pieces = 0;
    ForEachPiece(name, [&](std::u16string_view piece) {
        point = Add(point, piece);
        Enter(point, open);
        ++pieces;
        return true;
    });
    lastOnePiece = name;
    lastOnePiecePoint = pieces == 1 ? point : -1;
}

void CXmlOpenNames::Load(const CXmlTagStack &stack)
{
    const int32_t count = stack.Count();
    while (open < count) {
        Push(stack.Name(open));
        // Malformed text opens one name many times over: a run of the same one-piece
        // name joins the run its first element grew or started at that point, at the
        // cost of one comparison per element.
        if (lastOnePiecePoint < 0) continue;
        int32_t runEnd = open;
        while (runEnd < count && stack.NameIs(runEnd, lastOnePiece)) ++runEnd;
        entries.back().count += runEnd - open;
        open = runEnd;
    }
}

void CXmlOpenNames::Pop() { PopTo(open - 1); }

void CXmlOpenNames::PopTo(int32_t count)
{
    // Newest first, as each entry hides the one below it at its point. Only the last
    // entry left can hold elements on both sides of `count`.
    while (!entries.empty()) {
        Entry &last = entries.back();
        if (last.position < count) {
            last.count = std::min(last.count, count - last.position);
            break;
        }
        innermostAt[static_cast<size_t>(last.point)] = last.below;
        entries.pop_back();
    }
    open = count;
}

int32_t CXmlOpenNames::Innermost(std::u16string_view endName) const
{
    int32_t point = 0;
    const bool found = ForEachPiece(endName, [&](std::u16string_view piece) {
        point = Find(point, piece);
        return point >= 0;
    });
    if (!found || point == 0) return -1;
    const int32_t entry = innermostAt[static_cast<size_t>(point)];
    if (entry < 0) return -1;
    const Entry &run = entries[static_cast<size_t>(entry)];
    return run.position + run.count - 1;
}
