/*
 * Exercises the XML document library by loading or building small documents, changing them through
 * element handles and comparing the serialised text. Small helpers turn handles into plain strings
 * and pairs, which gtest can compare and print, and Load is the usual way in from literal text.
 * Tests make their own documents, so nothing passes from one to the next and their order is free.
 * Two rules run through them: a handle keeps its element usable whatever happens to the document,
 * and reading something absent gives an empty result while an invalid change throws.
 */
#include "platform/xml/XmlDom.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using xml::Document;
using xml::Element;

namespace {

// Appends the value of the attribute "n" to the name, so that equal names can be told apart: <A
// n="1"/> becomes "A1" and a plain <A/> stays "A".
std::vector<std::string> Names(const std::vector<Element>& list)
{
    std::vector<std::string> out;
    for (const Element& e : list)
        out.push_back(e.nodeName() + (e.hasAttribute("n") ? e.getAttribute("n") : ""));
    return out;
}

// Keeps the order in which the element lists its attributes, so a comparison checks positions as
// well as values.
std::vector<std::pair<std::string, std::string>> Attrs(const Element& e)
{
    std::vector<std::pair<std::string, std::string>> out;
    for (xml::Attribute a : e.attributes())
        out.emplace_back(a.name(), a.value());
    return out;
}

// Gives the text an XML parser reports for raw line ends: CR LF and a lone CR each become one LF.
std::string NormaliseLineEnds(const std::string& s)
{
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\r') {
            out += '\n';
            // Skips the LF of a CR LF pair, which would otherwise count as a second line end. The
            // bound check covers a CR at the very end.
            if (i + 1 < s.size() && s[i + 1] == '\n')
                ++i;
        } else {
            out += s[i];
        }
    }
    return out;
}

Document Load(const std::string& text)
{
    Document doc;
    // EXPECT rather than ASSERT, because gtest's ASSERT macros need a function returning void.
    // After a failed load the test therefore goes on with an empty document.
    EXPECT_TRUE(doc.loadXML(text)) << doc.parseError().text();
    return doc;
}

} // namespace

TEST(XmlDom, AttributesKeepPositionOnOverwriteAndAppendNewOnes)
{
    Document doc;
    Element e = doc.createElement("ROW");
    e.setAttribute("ID", 5);
    e.setAttribute("NAME", "a");
    e.setAttribute("VERSION", std::string("1"));
    e.setAttribute("ID", "7"); // overwrite keeps the first place
    e.setAttribute("CAPTION", "");
    using P = std::pair<std::string, std::string>;
    EXPECT_EQ(Attrs(e), (std::vector<P>{{"ID", "7"}, {"NAME", "a"}, {"VERSION", "1"}, {"CAPTION", ""}}));
    EXPECT_EQ(e.attributeCount(), 4u);
    EXPECT_EQ(e.xml(), R"(<ROW ID="7" NAME="a" VERSION="1" CAPTION=""/>)");

    // The bulk writer appends without a search.
    Element fresh = doc.createElement("ROW");
    fresh.appendAttribute("B", "2");
    fresh.appendAttribute("A", "1");
    EXPECT_EQ(fresh.xml(), R"(<ROW B="2" A="1"/>)");
    // Leaving out the search does not leave out the name check.
    EXPECT_THROW(fresh.appendAttribute("1x", ""), xml::EXMLError);

    e.removeAttribute("NAME");
    // Removing an absent attribute does nothing and does not throw.
    e.removeAttribute("MISSING");
    e.setAttribute("NAME", "b"); // back, at the end now
    EXPECT_EQ(Attrs(e), (std::vector<P>{{"ID", "7"}, {"VERSION", "1"}, {"CAPTION", ""}, {"NAME", "b"}}));
}

TEST(XmlDom, AbsentAttributeReadsEmptyButIsToldApartFromEmpty)
{
    Document doc = Load(R"(<R A="" B="x"/>)");
    Element r = doc.documentElement();
    EXPECT_EQ(r.getAttribute("A"), "");
    EXPECT_EQ(r.getAttribute("C"), "");
    EXPECT_TRUE(r.hasAttribute("A"));
    EXPECT_FALSE(r.hasAttribute("C"));
    // The optional is the form that separates the two cases in one call: A holds an empty string,
    // C holds nothing.
    EXPECT_EQ(r.getAttributeOpt("A"), std::optional<std::string>(""));
    EXPECT_EQ(r.getAttributeOpt("C"), std::nullopt);
    EXPECT_EQ(r.attributeView("B"), "x");
    EXPECT_STREQ(r.attributeCStr("C"), "");
    // A name that is a prefix of another is not that other.
    EXPECT_FALSE(r.hasAttribute(""));
    // The only attribute is AB, so a lookup that compared just the first letters would wrongly
    // find A.
    EXPECT_EQ(Load(R"(<R AB="1"/>)").documentElement().getAttributeOpt("A"), std::nullopt);
}

TEST(XmlDom, InvalidNamesAreRefused)
{
    Document doc;
    // In turn: an empty name, a leading digit, a space, a markup character, a leading hyphen and
    // an equals sign. Elements and attributes follow the same rule.
    for (const char* bad : {"", "1A", "A B", "A<", "-x", "a=b"}) {
        EXPECT_THROW(doc.createElement(bad), xml::EXMLError) << bad;
        EXPECT_THROW(doc.createElement("R").setAttribute(bad, "v"), xml::EXMLError) << bad;
    }
    // Letters outside ASCII are valid, and so are digits, dots and hyphens after the first
    // character.
    EXPECT_NO_THROW(doc.createElement("СПРАВОЧНИК").setAttribute("Имя_1.x-y", "v"));
}

TEST(XmlDom, NullElementReadsEmptyAndRefusesWrites)
{
    // A default-constructed handle points at no element. Reads and navigation can be chained
    // through it without a check, while writes throw whether it is the target or the argument.
    Element null;
    EXPECT_TRUE(null.isNull());
    EXPECT_FALSE(null);
    EXPECT_EQ(null.nodeName(), "");
    EXPECT_EQ(null.getAttribute("A"), "");
    EXPECT_TRUE(null.childNodes().empty());
    EXPECT_TRUE(null.firstChild().isNull());
    EXPECT_EQ(null.xml(), "");
    EXPECT_THROW(null.setAttribute("A", "1"), xml::EXMLError);
    EXPECT_THROW(null.appendChild(Document().createElement("X")), xml::EXMLError);
    EXPECT_THROW(Document().createElement("X").appendChild(null), xml::EXMLError);
}

TEST(XmlDom, FreshDocumentBuildsWithCreateAndAppend)
{
    Document doc;
    EXPECT_TRUE(doc.documentElement().isNull());
    EXPECT_EQ(doc.xml(), "");
    Element data = doc.createElement("DATA");
    // Detached elements are not part of the document.
    EXPECT_TRUE(doc.documentElement().isNull());
    EXPECT_EQ(doc.xml(), "");
    doc.appendChild(data);
    EXPECT_EQ(doc.documentElement(), data);
    // A document has one root element, so a second append is refused. Replacing the root takes
    // setDocumentElement, as below.
    EXPECT_THROW(doc.appendChild(doc.createElement("OTHER")), xml::EXMLError);

    Element row = doc.createElement("ROW");
    data.appendChild(row);
    row.setAttribute("ID", "1"); // the handle still reaches the appended element
    EXPECT_EQ(doc.xml(), R"(<DATA><ROW ID="1"/></DATA>)");
    EXPECT_EQ(row.parentNode(), data);
    // The parent of the root reads as null, not as some element for the document, so a walk
    // upwards ends here.
    EXPECT_TRUE(data.parentNode().isNull());

    // Replacing the document element detaches the old one.
    Element other = doc.createElement("RESULT");
    doc.setDocumentElement(other);
    EXPECT_EQ(doc.xml(), "<RESULT/>");
    // The detached tree keeps its content and stays usable through the old handle, though searches
    // from the document no longer see it.
    EXPECT_EQ(data.xml(), R"(<DATA><ROW ID="1"/></DATA>)");
    EXPECT_TRUE(doc.selectNodes("//ROW").empty());
}

TEST(XmlDom, ChildrenInOrderAndMovesWithinADocument)
{
    Document doc = Load("<R><A/>text<B/><!--c--><C/></R>");
    Element r = doc.documentElement();
    // Only elements are listed; the text and the comment between them are skipped here, and in the
    // sibling steps and the count below.
    EXPECT_EQ(Names(r.childNodes()), (std::vector<std::string>{"A", "B", "C"}));
    std::vector<std::string> seen;
    for (Element c : r.children())
        seen.push_back(c.nodeName());
    EXPECT_EQ(seen, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(r.childCount(), 3u);
    EXPECT_EQ(r.firstChild().nodeName(), "A");
    EXPECT_EQ(r.lastChild().nodeName(), "C");
    EXPECT_EQ(r.firstChild().nextSibling().nodeName(), "B");
    EXPECT_EQ(r.lastChild().previousSibling().nodeName(), "B");
    EXPECT_TRUE(r.lastChild().nextSibling().isNull());
    EXPECT_EQ(r.childByName("C"), r.lastChild());

    // Appending an element already in the tree moves it.
    r.appendChild(r.firstChild());
    EXPECT_EQ(Names(r.childNodes()), (std::vector<std::string>{"B", "C", "A"}));
    // The first argument is moved in front of the second: A, now last, goes before B. It lands
    // after the text, which is why the text comes first in the result.
    r.insertBefore(r.lastChild(), r.firstChild());
    EXPECT_EQ(Names(r.childNodes()), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(doc.xml(), "<R>text<A/><B/><!--c--><C/></R>"); // the text node stayed first

    Element b = r.removeChild(r.childByName("B"));
    EXPECT_EQ(Names(r.childNodes()), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(b.nodeName(), "B");
    EXPECT_TRUE(b.parentNode().isNull());
    // The element was detached just above and is no longer a child of r, so removing it again
    // throws.
    EXPECT_THROW(r.removeChild(b), xml::EXMLError);

    // No element goes into its own subtree.
    Element a = r.firstChild();
    // Moving a parent below its own child would cut both off in a loop. The check comes before any
    // change, as the unaltered text at the end shows.
    EXPECT_THROW(a.appendChild(r), xml::EXMLError);
    EXPECT_THROW(a.appendChild(a), xml::EXMLError);
    EXPECT_EQ(doc.xml(), "<R>text<A/><!--c--><C/></R>");
}

TEST(XmlDom, AppendingFromAnotherDocumentCopiesDeeply)
{
    Document source = Load(R"(<S><ROW ID="1"><D X="y"/></ROW></S>)");
    Document target;
    target.appendChild(target.createElement("T"));
    Element row = source.documentElement().firstChild();
    // Use the returned handle: it refers to the copy inside the target, while row still refers to
    // the source.
    Element copy = target.documentElement().appendChild(row);
    EXPECT_NE(copy, row);
    EXPECT_EQ(target.xml(), R"(<T><ROW ID="1"><D X="y"/></ROW></T>)");
    // The source is unchanged, and the copy is independent.
    copy.setAttribute("ID", "2");
    EXPECT_EQ(source.xml(), R"(<S><ROW ID="1"><D X="y"/></ROW></S>)");
    Document third;
    // Setting a foreign element as root copies it too, and the ID is still 1 because only the
    // first copy was edited.
    third.setDocumentElement(row);
    EXPECT_EQ(third.xml(), R"(<ROW ID="1"><D X="y"/></ROW>)");
}

TEST(XmlDom, ElementsOutliveTheirDocumentAndItsReload)
{
    Element row;
    {
        Document doc = Load(R"(<D><ROW ID="9"/></D>)");
        row = doc.documentElement().firstChild();
        // The reload gives the document a new tree, but row goes on holding its element from the
        // old one.
        ASSERT_TRUE(doc.loadXML("<OTHER/>"));
        EXPECT_EQ(row.getAttribute("ID"), "9");
        EXPECT_EQ(doc.xml(), "<OTHER/>");
    }
    // By now the document itself is gone, and the element can still be read and written.
    EXPECT_EQ(row.xml(), R"(<ROW ID="9"/>)");
    row.setAttribute("X", "1");
    EXPECT_EQ(row.xml(), R"(<ROW ID="9" X="1"/>)");

    // Copies of a document share it, as interface pointers do.
    Document a;
    Document b = a;
    // Loading through one copy changes what the other sees, since both stand for the same
    // document. Only clone gives a separate one.
    ASSERT_TRUE(b.loadXML("<X/>"));
    EXPECT_EQ(a.xml(), "<X/>");
    EXPECT_TRUE(a == b);
    Document c = a.clone();
    c.documentElement().setAttribute("k", "v");
    EXPECT_EQ(a.xml(), "<X/>");
    EXPECT_EQ(c.xml(), R"(<X k="v"/>)");
}

TEST(XmlDom, GetElementsByTagNameInDocumentOrder)
{
    // The n values number the elements in document order, so a correct walk lists them ascending.
    // A4 lies deeper than A5 but comes before it.
    Document doc = Load(R"(<R n="0"><A n="1"><A n="2"/><B n="3"><A n="4"/></B></A><A n="5"/></R>)");
    EXPECT_EQ(Names(doc.getElementsByTagName("A")), (std::vector<std::string>{"A1", "A2", "A4", "A5"}));
    EXPECT_EQ(Names(doc.getElementsByTagName("*")), (std::vector<std::string>{"R0", "A1", "A2", "B3", "A4", "A5"}));
    Element a1 = doc.documentElement().firstChild();
    // From an element: descendants only, not the element itself.
    EXPECT_EQ(Names(a1.getElementsByTagName("A")), (std::vector<std::string>{"A2", "A4"}));
    EXPECT_EQ(Names(a1.getElementsByTagName("*")), (std::vector<std::string>{"A2", "B3", "A4"}));
    EXPECT_TRUE(doc.getElementsByTagName("Z").empty());
    // A2 has no children, so even the wildcard finds nothing.
    EXPECT_TRUE(a1.firstChild().getElementsByTagName("*").empty());
    // Detached elements are not found from the document.
    doc.documentElement().removeChild(doc.documentElement().lastChild());
    EXPECT_EQ(Names(doc.getElementsByTagName("A")), (std::vector<std::string>{"A1", "A2", "A4"}));
}

TEST(XmlDom, SelectNodesWithXPath)
{
    Document doc = Load(R"(<DATA><ROW ID="1" T="a"/><ROW ID="2" T="b"/><X><ROW ID="3" T="a"/></X></DATA>)");
    // This path takes direct children of the root only. The "//" query below also reaches the row
    // inside X.
    EXPECT_EQ(doc.selectNodes("/DATA/ROW").size(), 2u);
    std::vector<std::string> ids;
    for (const Element& e : doc.selectNodes("//ROW[@T='a']"))
        ids.push_back(e.getAttribute("ID"));
    EXPECT_EQ(ids, (std::vector<std::string>{"1", "3"}));
    Element root = doc.documentElement();
    // A path without a leading slash starts at the element it is called on.
    EXPECT_EQ(root.selectSingleNode("X/ROW").getAttribute("ID"), "3");
    EXPECT_TRUE(root.selectSingleNode("NOPE").isNull());
    // A number comes back as "3", with no decimals. The "//" searches the whole tree, not just
    // what lies below the element.
    EXPECT_EQ(root.selectString("count(//ROW)"), "3");
    EXPECT_EQ(root.firstChild().selectString("@T"), "a");
    // Attribute results are not elements and are left out.
    EXPECT_TRUE(root.selectNodes("ROW/@ID").empty());

    // A detached element is searched on its own.
    Element lone = doc.createElement("ROW");
    lone.appendChild(doc.createElement("ROW"));
    // Still three: the two rows made above belong to no place in the document, although it created
    // them.
    EXPECT_EQ(doc.selectNodes("//ROW").size(), 3u);
    // (its tree is itself: "//" starts at the detached element)
    EXPECT_EQ(lone.selectNodes("//ROW").size(), 2u);
    // The relative path looks at children only, so the detached element does not find itself.
    EXPECT_EQ(lone.selectNodes("ROW").size(), 1u);
}

TEST(XmlDom, XPathLiteralKeepsValuesOutOfTheQuery)
{
    Document doc;
    Element root = doc.appendChild(doc.createElement("D"));
    // Covers no quotes, each kind alone, both kinds together and the empty value. Pasted raw
    // between apostrophes, "x' or '1'='1" would turn the condition into one that matches every
    // row.
    const std::string values[] = {"plain", "it's", "say \"hi\"", "both ' and \"", "'", "''\"", "x' or '1'='1", ""};
    for (const std::string& v : values) {
        Element row = root.appendChild(doc.createElement("ROW"));
        row.setAttribute("CODE", v);
    }
    for (const std::string& v : values) {
        std::vector<Element> found = doc.selectNodes("/D/ROW[@CODE=" + xml::XPathLiteral(v) + "]");
        // Exactly one hit shows that the value was compared as data. An unescaped quote would give
        // an error or a different number of rows.
        ASSERT_EQ(found.size(), 1u) << v << " -> " << xml::XPathLiteral(v);
        EXPECT_EQ(found[0].getAttribute("CODE"), v);
    }
    EXPECT_EQ(xml::XPathLiteral("it's"), "\"it's\"");
    // XPath 1.0 has no escape inside a literal, so a value with both kinds of quote is split at
    // the apostrophe and joined again by concat. With an apostrophe alone, double quotes around it
    // are enough.
    EXPECT_EQ(xml::XPathLiteral("a'b\""), "concat('a', \"'\", 'b\"')");
}

TEST(XmlDom, InvalidXPathRaisesAClearError)
{
    Document doc = Load("<R/>");
    for (const char* bad : {"//[", "ROW[@ID=", "count(", "1 +"}) {
        try {
            doc.selectNodes(bad);
            // Reached only if no exception came, so a query accepted by mistake fails the test.
            ADD_FAILURE() << "no error for " << bad;
        } catch (const xml::EXPathError& e) {
            // The message must quote the expression, so that a failing query can be found from the
            // error alone.
            EXPECT_NE(e.Message().find(bad), std::string::npos) << e.Message();
        }
    }
    // Valid XPath, but its result is a number and not a set of nodes, so there is no list to
    // return. Attribute nodes, by contrast, just give an empty list.
    EXPECT_THROW(doc.documentElement().selectNodes("count(*)"), xml::EXPathError);
    // The error type is the run-time library's exception.
    EXPECT_THROW(doc.selectSingleNode("]"), rtl::Exception);
}

TEST(XmlDom, FailedLoadLeavesAnEmptyDocumentAndSaysWhere)
{
    // Line and position count from one, and the position counts characters: in "<b>é\xFF" the bad
    // byte is at 5, since the two bytes of é count once. In "<a><b></a>" position 9 is the name in
    // the wrong end tag. Three spaces report 4, just past the end.
    struct Case {
        const char* text;
        int line;
        int linepos;
    };
    const Case cases[] = {
        {"<a><b></a>", 1, 9},  {"<a>\n  <b x=1/>\n</a>", 2, 8},
        {"<a/><b/>", 1, 5},    {"", 1, 1},
        {"   ", 1, 4},         {"text<a/>", 1, 1},
        {"<a>\xD0</a>", 1, 4}, {"<ж>\n<b>é\xFF</b></ж>", 2, 5},
    };
    for (const Case& c : cases) {
        // Starts from a loaded document, so that the checks show a failed load drops the old
        // content rather than keeping it.
        Document doc = Load(R"(<OLD A="1"/>)");
        Element old = doc.documentElement();
        EXPECT_FALSE(doc.loadXML(c.text)) << c.text;
        EXPECT_TRUE(doc.documentElement().isNull()) << c.text;
        EXPECT_EQ(doc.xml(), "") << c.text;
        EXPECT_NE(doc.parseError().errorCode, 0);
        EXPECT_FALSE(doc.parseError().reason.empty());
        EXPECT_EQ(doc.parseError().line, c.line) << c.text << ": " << doc.parseError().text();
        EXPECT_EQ(doc.parseError().linepos, c.linepos) << c.text << ": " << doc.parseError().text();
        EXPECT_NE(doc.parseError().text().find("line"), std::string::npos);
        EXPECT_EQ(old.getAttribute("A"), "1"); // old handles stay usable
        // A good load afterwards clears the error.
        EXPECT_TRUE(doc.loadXML("<a/>"));
        EXPECT_EQ(doc.parseError().errorCode, 0);
        EXPECT_EQ(doc.parseError().text(), "");
    }
    // A NUL inside the text is refused, not silently cut.
    Document doc;
    // The length is given because a view made from the bare literal would stop at the NUL: 4 + 1 +
    // 4 = 9 characters. The NUL is reported at filepos 4, which counts from zero.
    EXPECT_FALSE(doc.loadXML(std::string_view("<a/>\0<b/>", 9)));
    EXPECT_EQ(doc.parseError().filepos, 4);
    // The free function returns the document, so it reports a failed load by throwing where
    // loadXML returns false.
    EXPECT_THROW(xml::LoadXMLDocument("<a>"), xml::EXMLError);
}

TEST(XmlDom, LoadKeepsDeclarationCommentsAndText)
{
    Document doc = Load("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<R>\r\n  <A>x &amp; "
                        "y</A><B><![CDATA[<z>]]></B><!-- note --></R>");
    // White space that stands alone between tags is dropped, while the CDATA section and the
    // comment are written back as they were.
    EXPECT_EQ(doc.xml(),
              R"(<?xml version="1.0" encoding="UTF-8"?><R><A>x &amp; y</A><B><![CDATA[<z>]]></B><!-- note --></R>)");
    // Joins the text of all descendants, CDATA included and the comment left out.
    EXPECT_EQ(doc.documentElement().text(), "x & y<z>");
    EXPECT_EQ(doc.documentElement().firstChild().text(), "x & y");
    // The element's own text has no declaration.
    EXPECT_EQ(doc.documentElement().firstChild().xml(), "<A>x &amp; y</A>");
}

TEST(XmlDom, SetTextReplacesChildrenAndKeepsTheirHandles)
{
    Document doc = Load("<R>a<B>b</B>c</R>");
    Element r = doc.documentElement();
    Element b = r.firstChild();
    r.setText("<new> & \"text\"");
    EXPECT_EQ(r.text(), "<new> & \"text\"");
    // In element text the angle brackets and the ampersand are escaped, and quotes stay as they
    // are.
    EXPECT_EQ(r.xml(), "<R>&lt;new&gt; &amp; \"text\"</R>");
    // The replaced child is detached, not destroyed, so its handle still reads.
    EXPECT_EQ(b.xml(), "<B>b</B>");
    r.setText("");
    // Empty text leaves no child behind, so the element is written in its short form.
    EXPECT_EQ(r.xml(), "<R/>");
}

TEST(XmlDom, CloneNodeDeepAndShallow)
{
    Document doc = Load(R"(<R A="1"><C/></R>)");
    Element r = doc.documentElement();
    Element deep = r.cloneNode(true);
    // A shallow copy keeps the attributes and leaves out the children.
    Element shallow = r.cloneNode(false);
    EXPECT_EQ(deep.xml(), R"(<R A="1"><C/></R>)");
    EXPECT_EQ(shallow.xml(), R"(<R A="1"/>)");
    deep.setAttribute("A", "2");
    EXPECT_EQ(r.getAttribute("A"), "1");
    EXPECT_TRUE(deep.parentNode().isNull());
    r.appendChild(shallow);
    // The clone goes in with A="1": it was made before the deep copy was changed, and the two
    // share nothing.
    EXPECT_EQ(doc.xml(), R"(<R A="1"><C/><R A="1"/></R>)");
}

TEST(XmlDom, AttributeValuesRoundTripThroughText)
{
    // Each value would be damaged by a writer that missed one rule: quotes, markup, text that
    // looks like a reference, line ends, outer spaces, control characters or the closing marks of
    // other constructs.
    const std::string values[] = {
        "plain",
        "",
        "quotes \" and ' both",
        "<tag> & &amp; &#10;",
        "line1\r\nline2\nline3\rend",
        "\ttab\t",
        "  leading and trailing  ",
        "Кириллица: «ёлка» № 5",
        "mixed\x01\x1F control",
        "]]> and --> and ?>",
    };
    for (const std::string& value : values) {
        Document doc;
        Element r = doc.appendChild(doc.createElement("R"));
        r.setAttribute("V", value);
        r.setText(value);
        const std::string text = doc.xml();
        Document back;
        ASSERT_TRUE(back.loadXML(text)) << text << ": " << back.parseError().text();
        // Attribute values must return exactly, CR included. An XML parser turns raw line breaks
        // and tabs in an attribute into spaces, so they have to be written as references.
        EXPECT_EQ(back.documentElement().getAttribute("V"), value) << text;
        // In element text, line ends normalise to LF as XML says.
        EXPECT_EQ(back.documentElement().text(), NormaliseLineEnds(value)) << text;
        // A value with a CR has become LF in the reloaded element text, so its second output can't
        // be equal to the first.
        if (value.find('\r') == std::string::npos) {
            EXPECT_EQ(back.xml(), text);
        }

        // XMLEncode produces the same value when pasted into an attribute.
        Document pasted;
        ASSERT_TRUE(pasted.loadXML("<R V=\"" + xml::XMLEncode(value) + "\"/>")) << xml::XMLEncode(value);
        EXPECT_EQ(pasted.documentElement().getAttribute("V"), value);
        // and into single quotes, and as element text.
        ASSERT_TRUE(pasted.loadXML("<R V='" + xml::XMLEncode(value) + "'>" + xml::XMLEncode(value) + "</R>"));
        EXPECT_EQ(pasted.documentElement().getAttribute("V"), value);
        // Here even a CR survives in element text, because XMLEncode writes it as &#13; and a
        // parser does not normalise references.
        EXPECT_EQ(pasted.documentElement().text(), value);
    }
}

TEST(XmlDom, XMLEncodeTable)
{
    // Control characters become decimal references, except NUL, which is dropped. Text that is
    // already encoded is encoded again, so "&amp;" gives "&amp;amp;" and the function must be
    // applied just once.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"abc", "abc"},
        {"a&b", "a&amp;b"},
        {"<>", "&lt;&gt;"},
        {"\"'", "&quot;&apos;"},
        {"\t\n\r", "&#9;&#10;&#13;"},
        {"\x01\x1F\x7F", "&#1;&#31;&#127;"},
        {std::string("a\0b", 3), "ab"},
        {"Привет & пока", "Привет &amp; пока"},
        {"&amp;", "&amp;amp;"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(xml::XMLEncode(in), out) << in;
}

TEST(XmlDom, BulkRowsReadWithoutCopies)
{
    Document doc;
    Element data = doc.appendChild(doc.createElement("DATA"));
    for (int i = 0; i < 1000; ++i) {
        Element row = data.appendChild(doc.createElement("ROW"));
        // Field k of row i holds i * 10 + k, so row 12 has 120 to 124. A lost or misplaced value
        // changes the total below.
        for (int k = 0; k < 5; ++k)
            row.setAttribute("F" + std::to_string(k), std::to_string(i * 10 + k));
    }
    Document back = Load(doc.xml());
    long long sum = 0;
    std::size_t rows = 0, attrs = 0;
    // The two iterators come from separate temporary ranges, so they must compare equal at the end
    // and stay valid after those ranges are gone.
    for (auto it = back.documentElement().children().begin(); it != back.documentElement().children().end(); ++it) {
        ++rows;
        for (xml::Attribute a : (*it).attributes()) {
            ++attrs;
            sum += std::stoll(std::string(a.valueView()));
        }
    }
    EXPECT_EQ(rows, 1000u);
    EXPECT_EQ(attrs, 5000u);
    // Each row adds 50 * i plus 0 + 1 + 2 + 3 + 4. Over i from 0 to 999 that is 50 * 499500 +
    // 10000 = 24985000.
    EXPECT_EQ(sum, 5 * 10 * (999LL * 1000 / 2) + 1000 * (0 + 1 + 2 + 3 + 4));

    // Ranges over temporaries keep what they walk alive.
    std::size_t n = 0;
    // Before C++23 a range-for extends the life of the range object only, and the document and
    // root it came from are destroyed before the first step. The range must therefore hold on to
    // the tree itself.
    for (Element row : xml::LoadXMLDocument("<D><R/><R/></D>").documentElement().children())
        n += row.nodeName() == "R";
    for (xml::Attribute a : xml::LoadXMLDocument(R"(<D A="1" B="2"/>)").documentElement().attributes())
        n += a.valueView().size();
    // Two R elements and two values of one character each.
    EXPECT_EQ(n, 4u);
}
