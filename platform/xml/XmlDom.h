// The document object model the system's code talks to: documents, elements
// and attributes in the shape of the standard COM DOM (createElement,
// setAttribute, getAttribute, childNodes, selectNodes, xml), built on
// pugixml.
//
// Ownership. A Document is a handle: copies share one document, as copies of
// an interface pointer would. An Element is a light handle (a pugixml node
// plus a share of the storage it lives in), so an element stays valid while
// any handle to it exists, even after its document was dropped, reloaded or
// the element was removed from its parent. Elements made by createElement or
// removed by removeChild live, detached, in the same storage until they are
// appended again; they are never found by queries on the document.
//
// Parsing is strict about what could lose data (unbalanced tags, a second
// top-level element, text outside it, invalid UTF-8, NUL) but, as pugixml is,
// lenient about duplicate attributes (the first wins) and unknown entities
// (kept as text).
//
// Strings are UTF-8. Absent attributes read as "" through getAttribute; use
// hasAttribute / getAttributeOpt to tell absent from empty.
//
// Fast paths for bulk work (a million rows of thirty attributes): iterate
// children() and attributes() - neither allocates - and read values with
// attributeView / Attribute::value, which point into the document and stay
// valid while the element handle lives and the attribute is not changed.
#pragma once

#include "platform/rtl/SysUtils.h"

#include <pugixml.hpp>

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace xml {

// Errors of the DOM: misuse (a second document element, a bad name, an
// element appended to itself) and text that does not parse where parsing must
// succeed.
class EXMLError : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

// An XPath expression that does not compile; the message names the
// expression, the reason and the offset.
class EXPathError : public EXMLError {
public:
    using EXMLError::EXMLError;
};

namespace detail {
struct Storage;
struct DocumentHolder;
} // namespace detail

class Element;
class Document;

// One attribute: a view, valid while its element handle lives and the
// attribute is neither changed nor removed.
class Attribute {
public:
    Attribute() = default;
    explicit Attribute(pugi::xml_attribute a) : FAttr(a) {}

    const char* name() const { return FAttr.name(); }
    const char* value() const { return FAttr.value(); }
    std::string_view nameView() const { return FAttr.name(); }
    std::string_view valueView() const { return FAttr.value(); }
    explicit operator bool() const { return static_cast<bool>(FAttr); }
    pugi::xml_attribute raw() const { return FAttr; }

private:
    pugi::xml_attribute FAttr;
};

// The attributes of an element in document order; does not allocate. The
// range keeps the element's storage alive while it exists.
class AttributeRange {
public:
    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Attribute;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = Attribute;

        iterator() = default;
        explicit iterator(pugi::xml_attribute a) : FAttr(a) {}
        Attribute operator*() const { return Attribute(FAttr); }
        iterator& operator++()
        {
            FAttr = FAttr.next_attribute();
            return *this;
        }
        iterator operator++(int)
        {
            iterator t = *this;
            ++*this;
            return t;
        }
        friend bool operator==(const iterator& a, const iterator& b) { return a.FAttr == b.FAttr; }
        friend bool operator!=(const iterator& a, const iterator& b) { return !(a == b); }

    private:
        pugi::xml_attribute FAttr;
    };

    AttributeRange(std::shared_ptr<detail::Storage> storage, pugi::xml_node node)
        : FStorage(std::move(storage)), FNode(node)
    {}
    iterator begin() const { return iterator(FNode.first_attribute()); }
    iterator end() const { return iterator(); }

private:
    std::shared_ptr<detail::Storage> FStorage;
    pugi::xml_node FNode;
};

// Element handle. A default-constructed Element is null (isNull()); every
// operation on a null element other than the null tests raises EXMLError,
// except the readers, which answer empty.
class Element {
public:
    Element() = default;

    bool isNull() const { return !FNode; }
    explicit operator bool() const { return static_cast<bool>(FNode); }

    // The tag name.
    std::string nodeName() const { return FNode.name(); }
    std::string_view nameView() const { return FNode.name(); }

    // --- attributes -------------------------------------------------------
    // The value, "" when absent.
    std::string getAttribute(std::string_view name) const { return std::string(attributeView(name)); }
    // The value without a copy ("" when absent); see the note on views above.
    std::string_view attributeView(std::string_view name) const;
    const char* attributeCStr(std::string_view name) const;
    bool hasAttribute(std::string_view name) const { return static_cast<bool>(findAttribute(name)); }
    std::optional<std::string> getAttributeOpt(std::string_view name) const;
    // An existing attribute keeps its position; a new one goes last.
    void setAttribute(std::string_view name, std::string_view value);
    void setAttribute(std::string_view name, const std::string& value) { setAttribute(name, std::string_view(value)); }
    void setAttribute(std::string_view name, const char* value)
    {
        setAttribute(name, std::string_view(value ? value : ""));
    }
    template <class T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
    void setAttribute(std::string_view name, T value)
    {
        setAttribute(name, std::string_view(std::to_string(value)));
    }
    // Adds an attribute at the end without looking for one of that name: for
    // writers that give each name once to a fresh element (bulk export), as
    // setAttribute costs a search through the element's attributes. Giving a
    // name twice this way leaves two attributes, of which readers see the
    // first.
    void appendAttribute(std::string_view name, std::string_view value);
    // Absent is fine (nothing happens).
    void removeAttribute(std::string_view name);
    AttributeRange attributes() const { return AttributeRange(FStorage, FNode); }
    std::size_t attributeCount() const;
    Attribute findAttribute(std::string_view name) const;

    // --- children ---------------------------------------------------------
    // Appends the element as the last child and gives the appended element.
    // An element of the same storage is moved (the handle keeps pointing at
    // it); one of another document is copied deeply and the copy is given.
    // Appending an element into itself or its own subtree raises EXMLError.
    Element appendChild(const Element& child);
    // As appendChild, placed before `before` (a child of this element; a null
    // `before` appends).
    Element insertBefore(const Element& child, const Element& before);
    // Detaches the child (it stays valid, detached) and gives it. Raises when
    // it is not a child of this element.
    Element removeChild(const Element& child);
    // Deep or shallow copy, detached, in the same storage.
    Element cloneNode(bool deep) const;

    class ChildRange;
    // Child elements in order; a range that does not allocate.
    ChildRange children() const;
    // Child elements in order, as a list (a snapshot).
    std::vector<Element> childNodes() const;
    std::size_t childCount() const;
    // The first / last child element, null when there is none.
    Element firstChild() const;
    Element lastChild() const;
    // Sibling elements, null at the ends.
    Element nextSibling() const;
    Element previousSibling() const;
    // The parent element; null for the document element and detached ones.
    Element parentNode() const;
    // The first child element with that tag name, or null.
    Element childByName(std::string_view name) const;

    // Descendant elements (not this one) in document order; "*" gives all.
    std::vector<Element> getElementsByTagName(std::string_view name) const;
    // XPath 1.0 from this element; element results only, in document order.
    // An invalid expression raises EXPathError.
    std::vector<Element> selectNodes(std::string_view xpath) const;
    // The first element of selectNodes, or null.
    Element selectSingleNode(std::string_view xpath) const;
    // The string value of an XPath expression (e.g. "@ID", "count(ROW)").
    std::string selectString(std::string_view xpath) const;

    // The element as text, without declaration or indentation.
    std::string xml() const;
    // The concatenated text of all descendant text nodes.
    std::string text() const;
    // Replaces all children by one text node (no node for ""); child
    // elements are detached. Line ends in element text are CR LF / CR when
    // set but read back as LF after the text is parsed again (XML's rule);
    // attribute values keep them exactly.
    void setText(std::string_view text);

    // The same node.
    friend bool operator==(const Element& a, const Element& b) { return a.FNode == b.FNode; }
    friend bool operator!=(const Element& a, const Element& b) { return !(a == b); }

    // The pugixml node, for code that works on pugixml directly. Valid while
    // this handle (or another to the same storage) lives.
    pugi::xml_node node() const { return FNode; }

private:
    friend class Document;
    friend struct detail::Storage;
    Element(std::shared_ptr<detail::Storage> storage, pugi::xml_node node) : FStorage(std::move(storage)), FNode(node)
    {}
    void CheckNotNull(const char* operation) const;

    std::shared_ptr<detail::Storage> FStorage;
    pugi::xml_node FNode;
};

// Child elements of an element; iterating gives Element handles and does not
// allocate (each handle shares the storage). Iterators keep the storage
// alive, so they stay valid even when the range was a temporary.
class Element::ChildRange {
public:
    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Element;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = Element;

        iterator() = default;
        iterator(std::shared_ptr<detail::Storage> storage, pugi::xml_node node)
            : FStorage(std::move(storage)), FNode(node)
        {}
        Element operator*() const { return Element(FStorage, FNode); }
        // The current child as a pugixml node, without a handle.
        pugi::xml_node node() const { return FNode; }
        iterator& operator++()
        {
            FNode = NextElement(FNode.next_sibling());
            return *this;
        }
        iterator operator++(int)
        {
            iterator t = *this;
            ++*this;
            return t;
        }
        friend bool operator==(const iterator& a, const iterator& b) { return a.FNode == b.FNode; }
        friend bool operator!=(const iterator& a, const iterator& b) { return !(a == b); }

        static pugi::xml_node NextElement(pugi::xml_node n)
        {
            while (n && n.type() != pugi::node_element)
                n = n.next_sibling();
            return n;
        }

    private:
        std::shared_ptr<detail::Storage> FStorage;
        pugi::xml_node FNode;
    };

    iterator begin() const { return iterator(FOwner.FStorage, iterator::NextElement(FOwner.FNode.first_child())); }
    iterator end() const { return iterator(nullptr, pugi::xml_node()); }

private:
    friend class Element;
    explicit ChildRange(const Element& owner) : FOwner(owner) {}
    Element FOwner;
};

inline Element::ChildRange Element::children() const
{
    return ChildRange(*this);
}

// Why the last loadXML failed, with where.
struct ParseError {
    int errorCode = 0;        // 0: the last load succeeded
    std::string reason;       // what is wrong
    std::int64_t filepos = 0; // byte offset in the text, 0-based
    int line = 0;             // 1-based
    int linepos = 0;          // 1-based, in characters
    // "reason (line L, position P)"; "" when there was no error.
    std::string text() const;
};

// A document; copies share it (see the note at the top).
class Document {
public:
    // A new, empty document.
    Document();

    // A new detached element of this document. Raises EXMLError for a name
    // that is not an XML name.
    Element createElement(std::string_view name) const;

    // The document element, null when the document is empty.
    Element documentElement() const;
    // Makes the element the document element (replacing the one there, which
    // is detached). An element of another document is copied deeply.
    // Gives the element now in place.
    Element setDocumentElement(const Element& element) const;
    // Appends the document element; raises EXMLError when there is one.
    Element appendChild(const Element& element) const;

    // Parses the text. On success the document holds it; on failure the
    // document is empty, parseError() says why and where, and false comes
    // back. Elements of the previous content stay valid, detached.
    bool loadXML(std::string_view text) const;
    const ParseError& parseError() const;
    // Drops the content.
    void clear() const;

    // The document as text (a declaration only when the loaded text had one).
    std::string xml() const;

    // As on the document element, searching the whole document.
    std::vector<Element> getElementsByTagName(std::string_view name) const;
    std::vector<Element> selectNodes(std::string_view xpath) const;
    Element selectSingleNode(std::string_view xpath) const;

    // An independent deep copy.
    Document clone() const;

    // Copies share one document.
    friend bool operator==(const Document& a, const Document& b) { return a.FHolder == b.FHolder; }

private:
    std::shared_ptr<detail::DocumentHolder> FHolder;
};

// Parses the text into a new document; raises EXMLError with the parse error
// when it does not parse.
Document LoadXMLDocument(std::string_view text);

// Escapes a text for use inside an attribute or element: & < > " ' as the
// named entities, tab, LF and CR as &#9; &#10; &#13; (so that they survive
// attribute normalisation) and the other control characters as numeric
// references; NUL characters are dropped (no XML document can carry them).
std::string XMLEncode(std::string_view text);

// The text as an XPath string literal, for putting values into queries
// without letting them change the query: 'text', "text" when it holds a
// single quote, concat(...) when it holds both.
std::string XPathLiteral(std::string_view text);

// True when the text is an XML name (element or attribute name).
bool IsXMLName(std::string_view name);

} // namespace xml
