/*
 * Turns pugixml trees and plain strings into XML text, and checks names, numbers and encoding on
 * the way in. Writing rests on two escapers, one for attribute values and one for element content,
 * which append to a string the caller owns. ParseElement admits a text only as a single element of
 * limited depth, and that limit bounds the recursion of AppendElement and CheckUtf8 on its result.
 * One UTF-8 decoder serves both the strict test IsUtf8Text and Excerpt, which shortens text for
 * messages and spells out bytes it cannot decode. No state is kept between calls.
 */
#include "host/server/XmlText.h"

#include "host/server/AppServerError.h"

#include <algorithm>
#include <charconv>

namespace appserver {

// Line breaks and tabs go out as character references because an XML parser turns literal ones
// inside an attribute into spaces. One pass over the input means the & of an inserted entity is
// not escaped again. The bytes of multi-byte UTF-8 characters match no case and pass unchanged.
void AppendEscapedAttr(std::string& out, std::string_view value)
{
    for (const char c : value) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\n': out += "&#10;"; break;
        case '\r': out += "&#13;"; break;
        case '\t': out += "&#9;"; break;
        default: out += c;
        }
    }
}

// Quotes, tabs and \n may stand as they are in element content. \r may not: a parser's line-end
// handling would read it back as \n.
void AppendEscapedText(std::string& out, std::string_view value)
{
    for (const char c : value) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '\r': out += "&#13;"; break;
        default: out += c;
        }
    }
}

std::string EscapeAttr(std::string_view value)
{
    std::string out;
    out.reserve(value.size());
    AppendEscapedAttr(out, value);
    return out;
}

std::string AttrText(std::string_view name, std::string_view value)
{
    std::string out;
    // The 4 covers the leading space, the equals sign and two quotes: ID and 5 give 7 characters.
    // Escapes may still grow the string past this.
    out.reserve(name.size() + value.size() + 4);
    out += ' ';
    out += name;
    out += "=\"";
    AppendEscapedAttr(out, value);
    out += '"';
    return out;
}

// The given name replaces only the outermost tag, since the recursive call does not pass it on.
// CDATA comes out as escaped text, and comments and processing instructions are dropped.
void AppendElement(std::string& out, pugi::xml_node node, std::string_view name)
{
    const std::string_view tag = name.empty() ? std::string_view(node.name()) : name;
    out += '<';
    out += tag;
    for (const pugi::xml_attribute a : node.attributes()) {
        out += ' ';
        out += a.name();
        out += "=\"";
        AppendEscapedAttr(out, a.value());
        out += '"';
    }
    // The start tag stays open until the first child that is written, so an element holding only a
    // comment still closes as "/>".
    bool hasContent = false;
    for (const pugi::xml_node child : node.children()) {
        const auto type = child.type();
        if (type != pugi::node_element && type != pugi::node_pcdata && type != pugi::node_cdata)
            continue;
        if (!hasContent) {
            out += '>';
            hasContent = true;
        }
        if (type == pugi::node_element)
            AppendElement(out, child);
        else
            AppendEscapedText(out, child.value());
    }
    if (hasContent) {
        out += "</";
        out += tag;
        out += '>';
    } else {
        out += "/>";
    }
}

std::string ElementText(pugi::xml_node node, std::string_view name)
{
    std::string out;
    AppendElement(out, node, name);
    return out;
}

std::string ChildrenText(pugi::xml_node node)
{
    std::string out;
    for (const pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_element)
            AppendElement(out, child);
        else if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            AppendEscapedText(out, child.value());
    }
    return out;
}

std::string ErrorReply(std::string_view message)
{
    std::string out = "<ERROR MESSAGE=\"";
    // The message is cut before it is escaped; the other way round, the cut could fall inside an
    // entity.
    AppendEscapedAttr(out, Excerpt(message, kMaxErrorChars));
    out += "\"/>";
    return out;
}

namespace {

// The length of the UTF-8 sequence at `at`, or 0 when there is none.
std::size_t Utf8Length(std::string_view text, std::size_t at)
{
    // The unsigned cast matters: with a signed char, bytes from 0x80 up would be negative and fail
    // the range tests below.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char c = byte(at);
    if (c < 0x80)
        return 1;
    std::size_t n = 0;
    std::uint32_t code = 0;
    // C0 and C1 could only begin overlong forms of ASCII, and lead bytes above F4 only codes past
    // 10FFFF, so both fall through to 0, as does a stray continuation byte.
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
        code = c & 0x1Fu;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        code = c & 0x0Fu;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        code = c & 0x07u;
    } else {
        return 0;
    }
    if (at + n > text.size())
        return 0;
    for (std::size_t i = 1; i < n; ++i) {
        if ((byte(at + i) & 0xC0u) != 0x80u)
            return 0;
        // Each continuation byte adds six bits: E2 82 AC starts as 2, becomes 0x82, then 0x20AC.
        code = (code << 6) | (byte(at + i) & 0x3Fu);
    }
    // Refuses what the lead byte alone cannot rule out: overlong forms such as E0 80 80,
    // surrogates such as ED A0 80, and F4 90 80 80, which is 0x110000.
    if ((n == 3 && code < 0x800) || (n == 4 && code < 0x10000) || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return n;
}

} // namespace

bool IsUtf8Text(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        // Utf8Length takes a zero byte as a valid single character, so it is refused here. Empty
        // text passes.
        if (text[i] == '\0')
            return false;
        const std::size_t n = Utf8Length(text, i);
        if (n == 0)
            return false;
        i += n;
    }
    return true;
}

// Counts characters, not bytes, so a cut does not split a UTF-8 sequence. The mark is added only
// when text remains: with a limit of 2, "ab" stays whole and "abc" becomes "ab…".
std::string Excerpt(std::string_view text, std::size_t maxChars)
{
    std::string out;
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++chars) {
        if (chars == maxChars) {
            out += "…";
            break;
        }
        const std::size_t n = text[i] == '\0' ? 0 : Utf8Length(text, i);
        // An undecodable byte is written as hex, FF as \xFF, and counts as one character towards
        // the limit despite its longer output. Advancing by one byte lets decoding resume at the
        // next valid sequence.
        if (n == 0) {
            static const char kHex[] = "0123456789ABCDEF";
            const auto c = static_cast<unsigned char>(text[i]);
            if (c == 0) {
                out += "\\0";
            } else {
                out += "\\x";
                out += kHex[c >> 4];
                out += kHex[c & 0x0F];
            }
            ++i;
            continue;
        }
        out.append(text.substr(i, n));
        i += n;
    }
    return out;
}

// Goes depth first and throws at the first bad text, naming the book and the place.
void CheckUtf8(pugi::xml_node element, std::string_view book)
{
    const auto refuse = [&](std::string_view what) {
        throw EAppServerError("Текст не в кодировке UTF-8: справочник " + Excerpt(book, 100) + ", " +
                              std::string(what));
    };
    for (const pugi::xml_attribute a : element.attributes()) {
        if (!IsUtf8Text(a.name()))
            refuse("имя атрибута " + Excerpt(a.name(), 100) + " элемента " + Excerpt(element.name(), 100));
        // The attribute's name has passed the test above and can be quoted whole; the element's
        // own name is tested only after the loop, so it goes through Excerpt.
        if (!IsUtf8Text(a.value()))
            refuse("атрибут " + std::string(a.name()) + " элемента " + Excerpt(element.name(), 100));
    }
    if (!IsUtf8Text(element.name()))
        refuse("имя элемента " + Excerpt(element.name(), 100));
    for (const pugi::xml_node child : element.children()) {
        if (child.type() == pugi::node_element)
            CheckUtf8(child, book);
        else if ((child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) && !IsUtf8Text(child.value()))
            refuse("текст элемента " + Excerpt(element.name(), 100));
    }
}

// Looser than IsXmlName: it bars only characters that would break a tag apart, so "1A" and "x:y"
// pass here and fail there.
bool CanBeAttrName(std::string_view name)
{
    if (name.empty())
        return false;
    for (const char c : name)
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '"' || c == '\'' || c == '=' || c == '<' ||
            c == '>' || c == '/' || c == '&' || c == '\0')
            return false;
    return true;
}

// Counts levels of elements with the root as 1, so <a><b/></a> gives 2 and text inside b adds
// nothing. A null node gives 0.
int ElementDepth(pugi::xml_node root)
{
    // Walks the tree without recursion: the depth is what is being checked.
    int depth = 0, deepest = 0;
    pugi::xml_node node = root;
    while (node) {
        if (node.type() == pugi::node_element)
            deepest = std::max(deepest, depth + 1);
        if (pugi::xml_node child = node.first_child()) {
            node = child;
            ++depth;
            continue;
        }
        // Climbs until a node has an unvisited sibling, lowering the depth a level per step.
        // Stopping at the root keeps the walk out of the root's own siblings.
        while (node && node != root && !node.next_sibling()) {
            node = node.parent();
            --depth;
        }
        if (!node || node == root)
            break;
        node = node.next_sibling();
    }
    return deepest;
}

bool IsXmlName(std::string_view name)
{
    if (name.empty())
        return false;
    const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    if (!letter(name.front()))
        return false;
    for (const char c : name)
        if (!letter(c) && !(c >= '0' && c <= '9') && c != '-' && c != '.')
            return false;
    return true;
}

// The whole text must be a number: spaces, trailing characters and values out of range give
// nullopt. from_chars takes no plus sign, so one is stripped first, and "+-5" is refused rather
// than read as -5.
std::optional<std::int64_t> ParseInt64(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    if (text.front() == '+') {
        text.remove_prefix(1);
        if (text.empty() || text.front() == '-')
            return std::nullopt;
    }
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Only a to z change, whatever the locale, so the bytes of non-ASCII letters stay intact.
std::string UpperAscii(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// The returned node belongs to doc and is valid only while doc lives and is not reloaded. The text
// itself is copied by load_buffer.
pugi::xml_node ParseElement(pugi::xml_document& doc, std::string_view text, const char* what)
{
    const pugi::xml_parse_result result =
        doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!result)
        throw EAppServerError(std::string(what) + ": " + result.description() + " (позиция " +
                              std::to_string(result.offset) + ")");
    pugi::xml_node root = doc.document_element();
    if (!root)
        throw EAppServerError(std::string(what) + ": нет элемента");
    // pugixml accepts several top-level elements, and document_element returns just the first, so
    // the count is what refuses "<A/><B/>".
    int elements = 0;
    for (const pugi::xml_node child : doc.children())
        if (child.type() == pugi::node_element)
            ++elements;
    if (elements != 1)
        throw EAppServerError(std::string(what) + ": ожидается один элемент");
    // Everything that reads the tree further walks it recursively.
    if (ElementDepth(root) > kMaxElementDepth)
        throw EAppServerError(std::string(what) + ": вложенность элементов больше " + std::to_string(kMaxElementDepth));
    return root;
}

} // namespace appserver
