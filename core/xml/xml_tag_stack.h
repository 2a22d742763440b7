// The open tags while the element tree is built.
#pragma once
#include <cstdint>
#include <algorithm>
#include <memory>
#include <utility>

#include "xml_node.h"

class CXmlTagStack {
public:
    CXmlTagStack() : entries(new CXmlTagEntry[6]), capacity(6) {}

    // The free entry above the top, where the scanner reports the next node.
    CXmlTagEntry &Above() { return entries[count]; }
    CXmlTagEntry &operator[](int32_t index) { return entries[index]; }
    int32_t Count() const { return count; }

    // Keeps the entry above the top as the new top; a free entry always remains.
    void Push()
    {
        if (++count == capacity) Grow();
    }
    void Pop() { --count; }

private:
    void Grow()
    {
        const int32_t grown = capacity * 2 + 6;
        std::unique_ptr<CXmlTagEntry[]> larger(new CXmlTagEntry[grown]);
        std::copy_n(entries.get(), count, larger.get());
        entries = std::move(larger);
        capacity = grown;
    }

    std::unique_ptr<CXmlTagEntry[]> entries;
    int32_t capacity;
    int32_t count = 0;
};
