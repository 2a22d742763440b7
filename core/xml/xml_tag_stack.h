// The open tags while the element tree is built: of each, only its name is needed
// (its record holds the rest), kept as its place in the text, so that deep nesting
// moves 8 bytes a level.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

class CXmlTagStack {
public:
    explicit CXmlTagStack(const char16_t *text) : text(text) {}

    int32_t Count() const { return static_cast<int32_t>(names.size()); }
    std::u16string_view Name(int32_t index) const { return ViewOf(names[static_cast<size_t>(index)]); }
    std::u16string_view InnermostName() const { return names.empty() ? std::u16string_view() : ViewOf(names.back()); }
    // Whether the name at index has exactly the units of name.
    bool NameIs(int32_t index, std::u16string_view name) const
    {
        const Place place = names[static_cast<size_t>(index)];
        if (static_cast<size_t>(place.length) != name.size()) return false;
        const char16_t *const units = text + place.start;
        for (size_t i = 0; i < name.size(); ++i)
            if (units[i] != name[i]) return false;
        return true;
    }

    // name lies in the text.
    void Push(std::u16string_view name)
    {
        names.push_back(Place{static_cast<int32_t>(name.data() - text), static_cast<int32_t>(name.size())});
    }
    void Pop() { names.pop_back(); }
    void PopTo(int32_t count) { names.resize(static_cast<size_t>(count)); }

private:
    struct Place {
        int32_t start;
        int32_t length;
    };
    std::u16string_view ViewOf(Place place) const
    {
        return std::u16string_view(text + place.start, static_cast<size_t>(place.length));
    }

    const char16_t *text;
    std::vector<Place> names;
};
