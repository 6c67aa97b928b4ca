// The kernel's element helpers.
#include "platform/nucpack/Xmlutils.h"

#include <gtest/gtest.h>

namespace {

using namespace nucpack::Xmlutils;

TEST(Xmlutils, ANewElementLivesInItsOwnDocumentAndTakesChildren)
{
    // No document variable is kept here: the element alone has to keep its document usable for the
    // calls that follow.
    xml::Element line = CreateElement("LINE");
    ASSERT_FALSE(line.isNull());
    EXPECT_EQ(line.nodeName(), "LINE");
    line.setAttribute("KD_CODE", "1");
    xml::Element child = CreateChildElement(line, "ROW");
    child.setAttribute("ID", "7");
    EXPECT_EQ(line.childCount(), 1u);
    EXPECT_EQ(line.firstChild().getAttribute("ID"), "7") << "the appended element is the one given back";
    EXPECT_EQ(CreateElement("LINE").attributeCount(), 0u) << "each a document of its own";
}

TEST(Xmlutils, AnAttributeReadsItsDefaultOnlyWhenAbsent)
{
    xml::Element e = CreateElement("R");
    e.setAttribute("A", "");
    // The default "0" would show if empty text were treated as missing.
    EXPECT_EQ(GetAttrDef(e, "A", "0"), "") << "present, though empty";
    EXPECT_EQ(GetAttrDef(e, "B", "0"), "0");
}

TEST(Xmlutils, TheFirstElementOfANameIsFoundAtAnyDepthInDocumentOrder)
{
    xml::Element root = CreateElement("R");
    xml::Element a = CreateChildElement(root, "A");
    xml::Element deep = CreateChildElement(a, "X");
    deep.setAttribute("N", "deep");
    xml::Element later = CreateChildElement(root, "X");
    later.setAttribute("N", "later");
    // The tree is R(A(X deep), X later). A search level by level would meet "later" first, so
    // getting "deep" proves that A's subtree is searched before A's sibling.
    EXPECT_EQ(FindFirstElement(root, "X").getAttribute("N"), "deep");
    EXPECT_TRUE(FindFirstElement(root, "Y").isNull());
    // The starting element has this name itself and still must not be returned.
    EXPECT_TRUE(FindFirstElement(root, "R").isNull()) << "below the element only";
}

} // namespace
