// The open tags while the element tree is built: of each, only its name is needed
// (its record holds the rest), so deep nesting moves 16 bytes a level.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

class CXmlTagStack {
public:
    int32_t Count() const { return static_cast<int32_t>(names.size()); }
    std::u16string_view Name(int32_t index) const { return names[static_cast<size_t>(index)]; }
    std::u16string_view InnermostName() const { return names.empty() ? std::u16string_view() : names.back(); }

    void Push(std::u16string_view name) { names.push_back(name); }
    void Pop() { names.pop_back(); }
    void PopTo(int32_t count) { names.resize(static_cast<size_t>(count)); }

private:
    std::vector<std::u16string_view> names;
};
