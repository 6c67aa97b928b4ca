/*
 * Wraps pugixml in element and document handles that stay usable while nodes move. Each Storage
 * owns one pugixml document plus a hidden limbo element, where created, cloned, removed and
 * replaced elements wait. An Element shares ownership of its Storage, so it outlives a reload of
 * the document it came from. Moves inside one Storage keep handles valid, while an element from
 * another Storage is copied. Navigation and queries have to hide the limbo, which is what TreeOf
 * and IsTopLevel are for. A Document reaches its current Storage and last parse error through a
 * holder, so loading swaps the Storage without touching old handles.
 */
#include "platform/xml/XmlDom.h"

#include <cstring>
#include <list>
#include <unordered_map>

namespace xml {

namespace detail {

// One pugixml document plus the place where detached elements wait: an
// element child of the document node that is never printed, never taken for
// the document element and never found by queries.
struct Storage {
    // Owns the memory of the nodes, detached ones included; they are freed with the Storage, not
    // when they are removed from the tree.
    pugi::xml_document Doc;
    pugi::xml_node Limbo;

    Storage() { AddLimbo(); }
    // Sits before all other top-level nodes, so code walking the document's children must skip it.
    // It has to be called again after a parse, because loading clears the document.
    void AddLimbo() { Limbo = Doc.prepend_child(pugi::node_element), Limbo.set_name("kadref.detached"); }

    static Element Wrap(const std::shared_ptr<Storage>& s, pugi::xml_node n) { return Element(s, n); }

    // The document element: the first top-level element but the limbo.
    pugi::xml_node DocumentElement() const
    {
        // Compares with the limbo's node handle, not its name, so a real element of the same name
        // would still be found.
        for (pugi::xml_node n = Doc.first_child(); n; n = n.next_sibling())
            if (n.type() == pugi::node_element && n != Limbo)
                return n;
        return {};
    }

    // The tree a node belongs to: the document node for the document's own
    // content, the top detached element for detached ones.
    pugi::xml_node TreeOf(pugi::xml_node n) const
    {
        // Climbs until the parent is the document or the limbo. A node inside detached element d
        // gives d, a node of the document's content gives the document node, the limbo gives
        // itself, and a null node gives null. Two nodes belong together exactly when their results
        // are equal.
        pugi::xml_node top = n;
        while (top) {
            pugi::xml_node p = top.parent();
            if (!p || p.type() == pugi::node_document)
                return top == Limbo ? top : pugi::xml_node(Doc);
            if (p == Limbo)
                return top;
            top = p;
        }
        return {};
    }
};

// The level of indirection that lets const Document methods replace the whole tree: they change
// the holder's contents, not the pointer to it.
struct DocumentHolder {
    std::shared_ptr<Storage> Current = std::make_shared<Storage>();
    ParseError Error;
};

} // namespace detail

using detail::Storage;

namespace {

// Appends to a std::string.
class StringWriter : public pugi::xml_writer {
public:
    explicit StringWriter(std::string& out) : FOut(out) {}
    void write(const void* data, std::size_t size) override { FOut.append(static_cast<const char*>(data), size); }

private:
    // A reference, so the string must outlive the writer.
    std::string& FOut;
};

// Raw output adds no indentation or line breaks, so printing does not put new whitespace into the
// text. No declaration is made up; one that was parsed is a node of its own and is still printed.
constexpr unsigned kPrintFlags = pugi::format_raw | pugi::format_no_declaration;
// The default flags drop declarations, comments and processing instructions, so they are asked for
// here. Whitespace-only text is still dropped, which keeps line breaks between top-level nodes
// from counting as text in loadXML. The fragment flag leaves the check for a single top-level
// element to loadXML.
constexpr unsigned kParseFlags =
    pugi::parse_default | pugi::parse_declaration | pugi::parse_comments | pugi::parse_pi | pugi::parse_fragment;

// Compares a NUL-terminated name with a view that need not be terminated, without copying. "abc"
// against wanted "ab" passes the loop but fails the last test, as actual[2] is 'c'.
bool NameIs(const char* actual, std::string_view wanted)
{
    const char* w = wanted.data();
    const std::size_t n = wanted.size();
    for (std::size_t i = 0; i < n; ++i)
        if (actual[i] != w[i]) // also stops at the end of a shorter name
            return false;
    return actual[n] == '\0';
}

pugi::xml_attribute FindAttr(pugi::xml_node node, std::string_view name)
{
    // A null node has no attributes and gives a null attribute, whose value reads as "". Reads on
    // null elements rely on this.
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
        if (NameIs(a.name(), name))
            return a;
    return {};
}

bool IsAncestorOrSelf(pugi::xml_node candidate, pugi::xml_node node)
{
    // insertBefore uses this to refuse a move that would make a cycle.
    for (pugi::xml_node n = node; n; n = n.parent())
        if (n == candidate)
            return true;
    return false;
}

// Descendants of `from` (not `from` itself) with the tag name, in document
// order; "*" matches every element.
void CollectByTag(pugi::xml_node from, std::string_view name, const std::shared_ptr<Storage>& storage,
                  std::vector<Element>& out)
{
    // Walks without recursion, so deep nesting costs no stack. It goes down to the first child,
    // else across to the next sibling, else up until an ancestor has one.
    const bool all = name == "*";
    pugi::xml_node n = from.first_child();
    while (n) {
        if (n.type() == pugi::node_element) {
            if (all || NameIs(n.name(), name))
                out.push_back(Storage::Wrap(storage, n));
            if (n.first_child()) {
                n = n.first_child();
                continue;
            }
        }
        // Stopping at `from` keeps the walk inside the subtree; without it the climb would go on
        // to the siblings of `from`.
        while (n && n != from && !n.next_sibling())
            n = n.parent();
        if (!n || n == from)
            break;
        n = n.next_sibling();
    }
}

// Compiled XPath queries, kept per thread for expressions used again.
const pugi::xpath_query& CompiledQuery(std::string_view xpath)
{
    // One cache per thread needs no lock. The key is an owned string, which also gives pugixml the
    // terminated text it needs.
    thread_local std::unordered_map<std::string, pugi::xpath_query> cache;
    std::string key(xpath);
    auto it = cache.find(key);
    if (it != cache.end())
        return it->second;
    try {
        pugi::xpath_query query(key.c_str());
        // The 257th distinct expression empties the cache before it is stored. A returned
        // reference is therefore good only until the next call on this thread, so callers evaluate
        // it at once and do not keep it. An expression that fails to compile is not stored.
        if (cache.size() >= 256)
            cache.clear();
        return cache.emplace(std::move(key), std::move(query)).first->second;
    } catch (const pugi::xpath_exception& e) {
        throw EXPathError("Invalid XPath expression \"" + std::string(xpath) + "\": " + e.result().description() +
                          " at offset " + std::to_string(e.result().offset));
    }
}

pugi::xpath_node_set EvaluateNodes(pugi::xml_node context, std::string_view xpath)
{
    const pugi::xpath_query& query = CompiledQuery(xpath);
    // Checked up front so that an expression such as count(a), which gives a number, is reported
    // by its text.
    if (query.return_type() != pugi::xpath_type_node_set)
        throw EXPathError("XPath expression \"" + std::string(xpath) + "\" does not select nodes");
    try {
        pugi::xpath_node_set set = query.evaluate_node_set(context);
        // pugixml does not promise an order for the set. Sorting gives document order, and
        // SelectIn with firstOnly needs it to pick the first match.
        set.sort();
        return set;
    } catch (const pugi::xpath_exception& e) {
        throw EXPathError("XPath expression \"" + std::string(xpath) + "\" failed: " + e.result().description());
    }
}

std::int64_t Utf8Column(std::string_view text, std::size_t lineStart, std::size_t offset)
{
    std::int64_t column = 1;
    // Continuation bytes (10xxxxxx) are not counted, so the column is in characters and starts at
    // 1. With a two-byte letter before it on the line, '<' is at byte 2 but in column 2.
    for (std::size_t i = lineStart; i < offset && i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            ++column;
    return column;
}

// Offset of the first byte that breaks UTF-8 (or is NUL), or npos.
std::size_t FindBadUtf8(std::string_view s)
{
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const std::size_t n = s.size();
    std::size_t i = 0;
    while (i < n) {
        unsigned char c = p[i];
        if (c >= 0x01 && c < 0x80) {
            ++i;
            continue;
        }
        if (c == 0)
            return i;
        std::size_t len;
        std::uint32_t cp;
        // C0 and C1 could only start overlong forms, and F5 and above would pass 0x10FFFF, so
        // neither range is a valid lead byte.
        if (c >= 0xC2 && c <= 0xDF)
            len = 2, cp = c & 0x1F;
        else if (c >= 0xE0 && c <= 0xEF)
            len = 3, cp = c & 0x0F;
        else if (c >= 0xF0 && c <= 0xF4)
            len = 4, cp = c & 0x07;
        else
            return i;
        if (i + len > n)
            return i;
        for (std::size_t k = 1; k < len; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                return i;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        // Rejects overlong forms and surrogates that have the right bit pattern: E0 80 80 decodes
        // to 0, below 0x800, and ED A0 80 to 0xD800. The offset returned is that of the lead byte.
        if ((len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
            (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)))
            return i;
        i += len;
    }
    return std::string_view::npos;
}

void SetError(ParseError& error, std::string_view text, std::string reason, std::size_t offset)
{
    error.errorCode = 1;
    error.reason = std::move(reason);
    // An offset past the end is pulled back to the end, so the scan below stays inside the text.
    if (offset > text.size())
        offset = text.size();
    error.filepos = static_cast<std::int64_t>(offset);
    int line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < offset; ++i)
        if (text[i] == '\n')
            ++line, lineStart = i + 1;
    error.line = line;
    error.linepos = static_cast<int>(Utf8Column(text, lineStart, offset));
}

} // namespace

// ---------------------------------------------------------------------------
// Element

void Element::CheckNotNull(const char* operation) const
{
    // Called first by the methods that change the tree, clone, or run XPath. Plain reads skip it
    // and give empty results on a null element.
    if (!FNode)
        throw EXMLError(std::string("XML: ") + operation + " on a null element");
}

std::string_view Element::attributeView(std::string_view name) const
{
    // A missing attribute and an empty one both read as ""; getAttributeOpt tells them apart. The
    // view points into the tree, so it ends when the attribute is changed or removed or the tree
    // is freed.
    return FindAttr(FNode, name).value();
}

const char* Element::attributeCStr(std::string_view name) const
{
    return FindAttr(FNode, name).value();
}

std::optional<std::string> Element::getAttributeOpt(std::string_view name) const
{
    pugi::xml_attribute a = FindAttr(FNode, name);
    if (!a)
        return std::nullopt;
    return std::string(a.value());
}

Attribute Element::findAttribute(std::string_view name) const
{
    // The handle is given no share in the Storage, so some Element or Document must keep the tree
    // alive while it is used.
    return Attribute(FindAttr(FNode, name));
}

void Element::setAttribute(std::string_view name, std::string_view value)
{
    CheckNotNull("setAttribute");
    pugi::xml_attribute a = FindAttr(FNode, name);
    if (!a) {
        // The name is checked only when the attribute is new; an existing one already has its
        // name. The copy to std::string supplies the terminating NUL.
        if (!IsXMLName(name))
            throw EXMLError("XML: \"" + std::string(name) + "\" is not a valid attribute name");
        a = FNode.append_attribute(std::string(name).c_str());
    }
    a.set_value(value.data(), value.size());
}

void Element::appendAttribute(std::string_view name, std::string_view value)
{
    CheckNotNull("appendAttribute");
    if (!IsXMLName(name))
        throw EXMLError("XML: \"" + std::string(name) + "\" is not a valid attribute name");
    // Does not look for an attribute of the same name, which saves a search. The caller must know
    // the name is new, or the element ends up with two and FindAttr sees the first.
    FNode.append_attribute(std::string(name).c_str()).set_value(value.data(), value.size());
}

void Element::removeAttribute(std::string_view name)
{
    CheckNotNull("removeAttribute");
    // A missing attribute is no error.
    if (pugi::xml_attribute a = FindAttr(FNode, name))
        FNode.remove_attribute(a);
}

std::size_t Element::attributeCount() const
{
    std::size_t count = 0;
    for (pugi::xml_attribute a = FNode.first_attribute(); a; a = a.next_attribute())
        ++count;
    return count;
}

Element Element::insertBefore(const Element& child, const Element& before)
{
    CheckNotNull("appendChild");
    if (!child.FNode)
        throw EXMLError("XML: appending a null element");
    if (child.FNode.type() != pugi::node_element)
        throw EXMLError("XML: only elements can be appended");
    // A null `before` means appending at the end; appendChild relies on that.
    if (before.FNode && before.FNode.parent() != FNode)
        throw EXMLError("XML: insertBefore: the reference node is not a child of <" + nodeName() + ">");
    // Within one Storage the node itself is moved, so existing handles to it stay valid. It may
    // come from the limbo or from elsewhere in the tree.
    if (child.FStorage == FStorage) {
        // Inserting an element before itself leaves it where it is; there is nothing to move.
        if (child.FNode == before.FNode)
            return child;
        if (IsAncestorOrSelf(child.FNode, FNode))
            throw EXMLError("XML: an element cannot be appended into itself or its own descendants");
        pugi::xml_node moved =
            before.FNode ? FNode.insert_move_before(child.FNode, before.FNode) : FNode.append_move(child.FNode);
        if (!moved)
            throw EXMLError("XML: cannot move <" + child.nodeName() + "> here");
        return child;
    }
    // pugixml cannot move nodes between documents, so the element is copied and the original stays
    // in its own tree. The caller must go on with the returned handle, since changes through
    // `child` would not reach this tree.
    pugi::xml_node copy =
        before.FNode ? FNode.insert_copy_before(child.FNode, before.FNode) : FNode.append_copy(child.FNode);
    if (!copy)
        throw EXMLError("XML: cannot copy <" + child.nodeName() + "> here");
    return Element(FStorage, copy);
}

Element Element::appendChild(const Element& child)
{
    return insertBefore(child, Element());
}

Element Element::removeChild(const Element& child)
{
    CheckNotNull("removeChild");
    if (!child.FNode || child.FNode.parent() != FNode)
        throw EXMLError("XML: removeChild: the node is not a child of <" + nodeName() + ">");
    // Moved to the limbo instead of being destroyed, so the handle stays valid and the element can
    // be inserted again.
    FStorage->Limbo.append_move(child.FNode);
    return child;
}

Element Element::cloneNode(bool deep) const
{
    CheckNotNull("cloneNode");
    // The copy starts detached, in the limbo, and shows no parent until it is inserted. A shallow
    // clone takes the name and attributes but no text or children.
    if (deep)
        return Element(FStorage, FStorage->Limbo.append_copy(FNode));
    pugi::xml_node copy = FStorage->Limbo.append_child(FNode.name());
    for (pugi::xml_attribute a = FNode.first_attribute(); a; a = a.next_attribute())
        copy.append_copy(a);
    return Element(FStorage, copy);
}

std::vector<Element> Element::childNodes() const
{
    std::vector<Element> out;
    // Text, comments and other non-element nodes are skipped, as in the other child and sibling
    // methods.
    for (pugi::xml_node n = FNode.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_element)
            out.push_back(Element(FStorage, n));
    return out;
}

std::size_t Element::childCount() const
{
    std::size_t count = 0;
    for (pugi::xml_node n = FNode.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_element)
            ++count;
    return count;
}

Element Element::firstChild() const
{
    for (pugi::xml_node n = FNode.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_element)
            return Element(FStorage, n);
    return {};
}

Element Element::lastChild() const
{
    for (pugi::xml_node n = FNode.last_child(); n; n = n.previous_sibling())
        if (n.type() == pugi::node_element)
            return Element(FStorage, n);
    return {};
}

namespace {
bool IsTopLevel(const Storage& s, pugi::xml_node n)
{
    // True for a node directly under the document or the limbo. Its pugixml neighbours there may
    // be unrelated detached elements or the limbo itself, and its pugixml parent is no element a
    // caller should see.
    pugi::xml_node p = n.parent();
    return !p || p.type() == pugi::node_document || p == s.Limbo;
}
} // namespace

Element Element::nextSibling() const
{
    // Two elements fresh from createElement lie side by side in the limbo, yet neither may see the
    // other as a sibling.
    if (!FNode || IsTopLevel(*FStorage, FNode))
        return {};
    for (pugi::xml_node n = FNode.next_sibling(); n; n = n.next_sibling())
        if (n.type() == pugi::node_element)
            return Element(FStorage, n);
    return {};
}

Element Element::previousSibling() const
{
    if (!FNode || IsTopLevel(*FStorage, FNode))
        return {};
    for (pugi::xml_node n = FNode.previous_sibling(); n; n = n.previous_sibling())
        if (n.type() == pugi::node_element)
            return Element(FStorage, n);
    return {};
}

Element Element::parentNode() const
{
    // The document element and a detached element both have no parent here, so a climb by
    // parentNode ends with a null element.
    if (!FNode || IsTopLevel(*FStorage, FNode))
        return {};
    return Element(FStorage, FNode.parent());
}

Element Element::childByName(std::string_view name) const
{
    for (pugi::xml_node n = FNode.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_element && NameIs(n.name(), name))
            return Element(FStorage, n);
    return {};
}

namespace {
Element MakeElement(const std::shared_ptr<Storage>& s, pugi::xml_node n)
{
    // Goes through Storage::Wrap, so free functions in this namespace need no access to Element's
    // own constructor.
    return Storage::Wrap(s, n);
}

// Element results of an XPath query that belong to the same tree as the
// context (the document's content, or one detached element).
std::vector<Element> SelectIn(const std::shared_ptr<Storage>& storage, pugi::xml_node context, std::string_view xpath,
                              bool firstOnly)
{
    std::vector<Element> out;
    // pugixml evaluates over its whole document, limbo included: "//item" asked from a detached
    // element also finds items of the main content and of other detached elements. The tree
    // comparison below drops those.
    pugi::xpath_node_set set = EvaluateNodes(context, xpath);
    pugi::xml_node tree = storage->TreeOf(context);
    for (const pugi::xpath_node& x : set) {
        pugi::xml_node n = x.node();
        // Attribute results have a null node() and are dropped, as are text nodes and the limbo.
        if (!n || n.type() != pugi::node_element || n == storage->Limbo)
            continue;
        // Compared before firstOnly stops the loop, so the first match is the first one in the
        // right tree, not the first in the whole set.
        if (storage->TreeOf(n) != tree)
            continue;
        out.push_back(MakeElement(storage, n));
        if (firstOnly)
            break;
    }
    return out;
}
} // namespace

std::vector<Element> Element::getElementsByTagName(std::string_view name) const
{
    std::vector<Element> out;
    // The element itself is not among the results; the Document method adds its root separately.
    if (FNode)
        CollectByTag(FNode, name, FStorage, out);
    return out;
}

std::vector<Element> Element::selectNodes(std::string_view xpath) const
{
    CheckNotNull("selectNodes");
    return SelectIn(FStorage, FNode, xpath, false);
}

Element Element::selectSingleNode(std::string_view xpath) const
{
    CheckNotNull("selectSingleNode");
    std::vector<Element> found = SelectIn(FStorage, FNode, xpath, true);
    return found.empty() ? Element() : found.front();
}

std::string Element::selectString(std::string_view xpath) const
{
    CheckNotNull("selectString");
    try {
        // Accepts an expression of any result type: numbers and booleans become text, and a node
        // set gives the string value of its first node.
        return CompiledQuery(xpath).evaluate_string(FNode);
    } catch (const pugi::xpath_exception& e) {
        throw EXPathError("XPath expression \"" + std::string(xpath) + "\" failed: " + e.result().description());
    }
}

std::string Element::xml() const
{
    std::string out;
    // A null element prints as an empty string.
    if (FNode) {
        StringWriter writer(out);
        FNode.print(writer, "", kPrintFlags, pugi::encoding_utf8);
    }
    return out;
}

std::string Element::text() const
{
    std::string out;
    pugi::xml_node n = FNode.first_child();
    // Joins text and CDATA of the whole subtree in document order: <a>x<b>y</b>z</a> gives "xyz".
    // Comments add nothing.
    while (n) {
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata)
            out += n.value();
        if (n.type() == pugi::node_element && n.first_child()) {
            n = n.first_child();
            continue;
        }
        // Ends the climb at this element, so text that follows it in its parent is not picked up.
        while (n && n != FNode && !n.next_sibling())
            n = n.parent();
        if (!n || n == FNode)
            break;
        n = n.next_sibling();
    }
    return out;
}

void Element::setText(std::string_view text)
{
    CheckNotNull("setText");
    // Child elements are detached, not destroyed: handles to them may live.
    while (pugi::xml_node n = FNode.first_child()) {
        // Each pass takes the current first child away, by moving or removing it, which is what
        // ends the loop.
        if (n.type() == pugi::node_element)
            FStorage->Limbo.append_move(n);
        else
            FNode.remove_child(n);
    }
    // Empty text leaves the element without a text node. The value is stored unescaped, since
    // pugixml escapes it when printing.
    if (!text.empty())
        FNode.append_child(pugi::node_pcdata).set_value(text.data(), text.size());
}

// ---------------------------------------------------------------------------
// Document

std::string ParseError::text() const
{
    // Error code 0 means the last load succeeded, or none was tried.
    if (errorCode == 0)
        return {};
    return reason + " (line " + std::to_string(line) + ", position " + std::to_string(linepos) + ")";
}

// Starts with an empty tree that holds only the limbo, so elements can be created before anything
// is loaded.
Document::Document() : FHolder(std::make_shared<detail::DocumentHolder>()) {}

Element Document::createElement(std::string_view name) const
{
    if (!IsXMLName(name))
        throw EXMLError("XML: \"" + std::string(name) + "\" is not a valid element name");
    const auto& s = FHolder->Current;
    // The element belongs to the tree current at this moment and waits in its limbo. After loadXML
    // or clear it stays with the old tree, and inserting it into the new one makes a copy.
    return Element(s, s->Limbo.append_child(std::string(name).c_str()));
}

Element Document::documentElement() const
{
    const auto& s = FHolder->Current;
    pugi::xml_node root = s->DocumentElement();
    return root ? Element(s, root) : Element();
}

Element Document::setDocumentElement(const Element& element) const
{
    if (!element.FNode)
        throw EXMLError("XML: a null element cannot be the document element");
    if (element.FNode.type() != pugi::node_element)
        throw EXMLError("XML: only an element can be the document element");
    const auto& s = FHolder->Current;
    pugi::xml_node old = s->DocumentElement();
    // Setting the present document element again must stop here, or it would end up in the limbo
    // below.
    if (old && old == element.FNode)
        return element;
    Element placed;
    if (element.FStorage == s) {
        // Placed before the old element while that is still there, so the position among top-level
        // comments and instructions is kept. This also works when the new element lies inside the
        // old one.
        pugi::xml_node moved = old ? s->Doc.insert_move_before(element.FNode, old) : s->Doc.append_move(element.FNode);
        if (!moved)
            throw EXMLError("XML: cannot make <" + element.nodeName() + "> the document element");
        placed = element;
    } else {
        pugi::xml_node copy = old ? s->Doc.insert_copy_before(element.FNode, old) : s->Doc.append_copy(element.FNode);
        placed = Element(s, copy);
    }
    // Last, because the old element marks the place until now. It becomes a detached element and
    // its handles stay valid.
    if (old)
        s->Limbo.append_move(old);
    return placed;
}

Element Document::appendChild(const Element& element) const
{
    // Unlike setDocumentElement, which replaces, this refuses a second document element.
    if (FHolder->Current->DocumentElement())
        throw EXMLError("XML: the document already has a document element");
    return setDocumentElement(element);
}

bool Document::loadXML(std::string_view text) const
{
    ParseError& error = FHolder->Error;
    // Clears the error of an earlier load, so that success leaves code 0.
    error = ParseError();
    // Parsing goes into a separate Storage, so elements of the present tree are not disturbed.
    auto fresh = std::make_shared<Storage>();
    bool ok = false;
    // Checked first because pugixml does not validate UTF-8.
    std::size_t bad = FindBadUtf8(text);
    if (bad != std::string_view::npos) {
        SetError(error, text, text[bad] == '\0' ? "NUL character in the text" : "invalid UTF-8 sequence", bad);
    } else {
        pugi::xml_parse_result result =
            fresh->Doc.load_buffer(text.data(), text.size(), kParseFlags, pugi::encoding_utf8);
        if (!result) {
            SetError(error, text, result.description(), static_cast<std::size_t>(result.offset));
        } else {
            // pugixml accepts fragments; a document has exactly one element
            // at its top and no text there.
            ok = true;
            int elements = 0;
            for (pugi::xml_node n = fresh->Doc.first_child(); n && ok; n = n.next_sibling()) {
                if (n.type() == pugi::node_element && ++elements > 1) {
                    SetError(error, text, "only one top-level element is allowed",
                             static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, n.offset_debug() - 1)));
                    ok = false;
                } else if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) {
                    SetError(error, text, "text outside the document element",
                             static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, n.offset_debug())));
                    ok = false;
                }
            }
            // Reached by empty text, or text with nothing but comments, a declaration or
            // instructions.
            if (ok && elements == 0) {
                SetError(error, text, "no document element found", text.size());
                ok = false;
            }
        }
    }
    if (!ok) {
        // A failed load leaves an empty document, not the previous content. The error stays in the
        // holder for parseError.
        FHolder->Current = std::make_shared<Storage>();
        return false;
    }
    // Loading wiped the limbo made by the constructor. It is added only after the checks above,
    // which would otherwise count it as a top-level element.
    fresh->AddLimbo();
    FHolder->Current = std::move(fresh);
    return true;
}

const ParseError& Document::parseError() const
{
    return FHolder->Error;
}

void Document::clear() const
{
    // Swaps in a new Storage instead of emptying the old one, so elements still held keep their
    // tree.
    FHolder->Current = std::make_shared<Storage>();
    FHolder->Error = ParseError();
}

std::string Document::xml() const
{
    std::string out;
    StringWriter writer(out);
    const auto& s = FHolder->Current;
    // Prints the top-level nodes one by one, comments and a parsed declaration included, because
    // printing the document as a whole would also write the limbo.
    for (pugi::xml_node n = s->Doc.first_child(); n; n = n.next_sibling())
        if (n != s->Limbo)
            n.print(writer, "", kPrintFlags, pugi::encoding_utf8);
    return out;
}

std::vector<Element> Document::getElementsByTagName(std::string_view name) const
{
    std::vector<Element> out;
    const auto& s = FHolder->Current;
    pugi::xml_node root = s->DocumentElement();
    if (!root)
        return out;
    // CollectByTag leaves out its starting node, so the root is tested here; it comes first in
    // document order.
    if (name == "*" || NameIs(root.name(), name))
        out.push_back(Element(s, root));
    CollectByTag(root, name, s, out);
    return out;
}

std::vector<Element> Document::selectNodes(std::string_view xpath) const
{
    const auto& s = FHolder->Current;
    // With the document node as context, SelectIn keeps matches in the main content and drops
    // detached elements.
    return SelectIn(s, s->Doc, xpath, false);
}

Element Document::selectSingleNode(std::string_view xpath) const
{
    const auto& s = FHolder->Current;
    std::vector<Element> found = SelectIn(s, s->Doc, xpath, true);
    return found.empty() ? Element() : found.front();
}

Document Document::clone() const
{
    Document copy;
    const auto& from = FHolder->Current;
    const auto& to = copy.FHolder->Current;
    // Detached elements are not carried over. The copy has its own holder and Storage, so later
    // changes to either document do not show in the other.
    for (pugi::xml_node n = from->Doc.first_child(); n; n = n.next_sibling())
        if (n != from->Limbo)
            to->Doc.append_copy(n);
    copy.FHolder->Error = FHolder->Error;
    return copy;
}

Document LoadXMLDocument(std::string_view text)
{
    Document doc;
    // For callers that want an exception instead of checking a result; the message carries reason,
    // line and position.
    if (!doc.loadXML(text))
        throw EXMLError("XML text does not parse: " + doc.parseError().text());
    return doc;
}

// ---------------------------------------------------------------------------

std::string XMLEncode(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    // Works byte by byte; the bytes of multi-byte characters are 0x80 and above and pass through
    // unchanged.
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        // XML cannot express NUL, even as a reference, so it is left out.
        case 0: break;
        default:
            // Written as decimal references: a line break becomes &#10;, which a parser keeps in
            // an attribute value where a bare one would turn into a blank.
            if (c < 0x20 || c == 0x7F) {
                out += "&#";
                out += std::to_string(c);
                out += ';';
            } else {
                out += ch;
            }
        }
    }
    return out;
}

std::string XPathLiteral(std::string_view text)
{
    // XPath 1.0 literals have no escapes, so the text is put between whichever quote it does not
    // contain.
    if (text.find('\'') == std::string_view::npos)
        return "'" + std::string(text) + "'";
    if (text.find('"') == std::string_view::npos)
        return "\"" + std::string(text) + "\"";
    // Both quotes: concat('part', "'", 'part', ...).
    std::string out = "concat(";
    std::size_t start = 0;
    bool first = true;
    // a'b"c becomes concat('a', "'", 'b"c'). The text holds both kinds of quote here, so concat
    // gets the two arguments it needs at least. After a final apostrophe, start equals the size;
    // the rest is then empty and the loop ends.
    while (start <= text.size()) {
        std::size_t q = text.find('\'', start);
        std::string_view part = text.substr(start, q == std::string_view::npos ? std::string_view::npos : q - start);
        if (!part.empty()) {
            out += first ? "'" : ", '";
            out += part;
            out += '\'';
            first = false;
        }
        if (q == std::string_view::npos)
            break;
        // `first` keeps the comma away when the text begins with an apostrophe and no part was
        // written before it.
        out += first ? "\"'\"" : ", \"'\"";
        first = false;
        start = q + 1;
    }
    out += ')';
    return out;
}

bool IsXMLName(std::string_view name)
{
    if (name.empty())
        return false;
    auto start = [](unsigned char c) {
        // Any byte from 0x80 up is accepted, so non-ASCII names pass without a check against XML's
        // character tables. "a1" is a name, "1a" is not.
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || c >= 0x80;
    };
    if (!start(static_cast<unsigned char>(name[0])))
        return false;
    for (char ch : name.substr(1)) {
        auto c = static_cast<unsigned char>(ch);
        if (!(start(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'))
            return false;
    }
    // The loop looked at single bytes; this makes sure that the non-ASCII ones form valid UTF-8.
    return FindBadUtf8(name) == std::string_view::npos;
}

} // namespace xml
