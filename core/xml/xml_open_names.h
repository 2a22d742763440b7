// The names of the open elements, indexed so that an end tag finds the innermost open
// element it closes in time proportional to its name's length, however deep the
// stack: a document of many unended elements and stray end tags stays linear.
#pragma once
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "xml_tag_stack.h"

// An end tag's name closes an open element when it equals the element's name, or the
// element's name goes on with '=', '[' or ']' after it (a start tag's name never holds
// the other characters that may follow, space and '/'). So every name is cut before
// each of those three characters, and every cut and the whole name are points of a
// tree of names; each point keeps the open elements whose name passes through it.
class CXmlOpenNames {
public:
    // noCase: names compare without regard to ASCII letter case up to their first
    // unit above 0x7F, as the scanner's case-blind comparison does.
    explicit CXmlOpenNames(bool noCase);

    // Adds the next open element (its position on the open stack is Count()).
    void Push(std::u16string_view name)
    {
        // Malformed text mostly opens one name again and again: the same units as the
        // last name, when that was one piece, lead to its point again.
        if (lastOnePiecePoint >= 0 && SameUnits(name, lastOnePiece)) Enter(lastOnePiecePoint, open);
        else PushPieces(name);
        ++open;
    }
    // Adds the open elements of `stack` from position Count() on.
    void Load(const CXmlTagStack &stack);
    // Removes the last element added.
    void Pop();
    // Removes the elements added after the first `count`.
    void PopTo(int32_t count);
    int32_t Count() const { return open; }
    // The position of the innermost element that an end tag of this name closes; -1
    // when none does.
    int32_t Innermost(std::u16string_view endName) const;

private:
    struct PieceKey {
        int32_t point;           // the point the piece continues from
        bool folding;            // ASCII letters still fold at the piece's start
        std::u16string_view units;
    };
    struct PieceHash {
        bool noCase;
        size_t operator()(const PieceKey &key) const;
    };
    struct PieceEqual {
        bool noCase;
        bool operator()(const PieceKey &a, const PieceKey &b) const;
    };
    // A run of open elements at consecutive positions whose names pass through one
    // point, the next element innermost there added to the run.
    struct Entry {
        int32_t point;
        int32_t below;     // the entry this one hides at its point (-1: none)
        int32_t position;  // the first open element's position on the stack
        int32_t count;
    };

    static bool SameUnits(std::u16string_view a, std::u16string_view b)
    {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i] != b[i]) return false;
        return true;
    }
    void PushPieces(std::u16string_view name);
    // Makes the element at `position` the innermost one at `point`.
    void Enter(int32_t point, int32_t position)
    {
        // Entries are in the order of their positions; a run ends at the last one.
        // Growing a run is the common case and stays inline.
        if (!entries.empty()) {
            Entry &last = entries.back();
            if (last.point == point && last.position + last.count == position) {
                ++last.count;
                return;
            }
        }
        StartEntry(point, position);
    }
    void StartEntry(int32_t point, int32_t position);

    // The point after `units` from `point`: Find gives -1 when there is none, Add
    // makes it.
    int32_t Find(int32_t point, std::u16string_view units) const;
    int32_t Add(int32_t point, std::u16string_view units);

    std::unordered_map<PieceKey, int32_t, PieceHash, PieceEqual> points;
    std::vector<int32_t> innermostAt;  // per point: the innermost entry there, -1 none
    std::vector<bool> foldsAfter;      // per point: ASCII letters still fold after it
    std::vector<Entry> entries;
    int32_t open = 0;
    // The last piece looked up and where it led (malformed text mostly repeats one
    // name); a piece with the same units from the same point leads to the same point.
    mutable int32_t lastFrom = -1;
    mutable std::u16string_view lastUnits;
    mutable int32_t lastTo = -1;
    // The last name added, when it is one piece, and its point: the same units lead
    // there again without a look at its pieces.
    std::u16string_view lastOnePiece;
    int32_t lastOnePiecePoint = -1;
};
