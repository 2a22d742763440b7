// An ordered list of strings with the class library's names.
#pragma once
#include <vector>
#include "cstring.h"

class CStringArray {
public:
    // Counts are ints, cast from the vector's size.
    int GetSize() const noexcept { return static_cast<int>(items_.size()); }
    int GetCount() const noexcept { return GetSize(); }
    bool IsEmpty() const noexcept { return items_.empty(); }
    // The index of the new last element.
    int Add(const CString &text)
    {
        items_.push_back(text);
        return GetSize() - 1;
    }
    // Every indexed access goes through at(), so an index out of range throws std::out_of_range; a
    // negative index becomes a huge size_t and throws too.
    const CString &GetAt(int index) const { return items_.at(static_cast<size_t>(index)); }
    void SetAt(int index, const CString &text) { items_.at(static_cast<size_t>(index)) = text; }
    CString &operator[](int index) { return items_.at(static_cast<size_t>(index)); }
    const CString &operator[](int index) const { return items_.at(static_cast<size_t>(index)); }
    void RemoveAll() noexcept { items_.clear(); }

    // Iteration is const only; elements are changed through SetAt or operator[].
    auto begin() const noexcept { return items_.begin(); }
    auto end() const noexcept { return items_.end(); }

private:
    std::vector<CString> items_;
};
