// Shows a parsed document's element tree as text: names in document order, children
// in parentheses, '~' after an element closed without its end tag. The walk checks
// the links as it goes, so a broken tree cannot pass as a well-shaped one.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "xml_document.h"

namespace xmltest {

inline std::string Narrow(std::u16string_view text)
{
    std::string out;
    for (char16_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

inline std::string ElementName(const CXmlDocument &doc, int32_t node)
{
    CXmlToken token(doc.text, doc.flags);
    token.pos = doc.Node(node).start + 1;
    token.ScanName();
    return Narrow(token.GetView());
}

inline void AppendChildren(const CXmlDocument &doc, int32_t parent, std::string &out, int32_t &visited)
{
    bool firstChild = true;
    for (int32_t n = doc.Node(parent).firstChild; n != 0; n = doc.Node(n).nextSibling) {
        if (++visited >= doc.usedNodes) {
            ADD_FAILURE() << "more elements linked than records in use";
            return;
        }
        EXPECT_EQ(doc.Node(n).parent, parent) << "element at " << doc.Node(n).start;
        if (!firstChild) out += ' ';
        firstChild = false;
        out += ElementName(doc, n);
        if (doc.Node(n).flags & XMLNODEF_NOTENDED) out += '~';
        if (doc.Node(n).firstChild != 0) {
            out += '(';
            AppendChildren(doc, n, out, visited);
            out += ')';
        }
    }
}

inline std::string TreeOf(const CXmlDocument &doc)
{
    std::string out;
    int32_t visited = 0;
    AppendChildren(doc, 0, out, visited);
    EXPECT_EQ(visited, doc.usedNodes - 1) << "every element record is in the tree";
    return out;
}

}  // namespace xmltest
