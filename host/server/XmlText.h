// XML text as the server stores and answers it: one canonical form, so that
// the text of an attribute (` NAME="value"`) can be searched for exactly.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace appserver {

// Appends the value escaped for a double-quoted attribute (& < > " and the
// line breaks and tabs, which a parser would otherwise turn into blanks).
void AppendEscapedAttr(std::string& out, std::string_view value);
// Appends character data escaped (& < >).
void AppendEscapedText(std::string& out, std::string_view value);
std::string EscapeAttr(std::string_view value);

// ` NAME="value"` exactly as it stands in stored text.
std::string AttrText(std::string_view name, std::string_view value);

// Writes the element with its attributes and descendants in the canonical
// form; `name` replaces the element's own name when not empty.
void AppendElement(std::string& out, pugi::xml_node node, std::string_view name = {});
std::string ElementText(pugi::xml_node node, std::string_view name = {});
// The element's children (elements and text) in the canonical form.
std::string ChildrenText(pugi::xml_node node);

// <ERROR MESSAGE="..."/>: the message as Excerpt gives it, at most
// kMaxErrorChars characters.
std::string ErrorReply(std::string_view message);
constexpr std::size_t kMaxErrorChars = 4000;

// Whether the text is UTF-8 (shortest forms, no surrogates, nothing above
// U+10FFFF) without a NUL character: text an XML parser reads back.
bool IsUtf8Text(std::string_view text);
// The text as a message may show it: a NUL as "\0", a byte that is no
// UTF-8 as "\xHH", and at most `maxChars` characters (then "…").
std::string Excerpt(std::string_view text, std::size_t maxChars);
// Refuses an element (and its descendants) holding a name, value or text
// that is not UTF-8, naming the book and the attribute (or element).
void CheckUtf8(pugi::xml_node element, std::string_view book);

// An XML name as the server accepts it for books and elements: a letter or
// "_" first, then letters, digits, "_", "-", "." (ASCII).
bool IsXmlName(std::string_view name);

// Whether the text can name an attribute of stored text: not empty, without
// blanks, quotes, "=", "<", ">", "/" or "&". A name that cannot is searched
// for nowhere (it would match across attribute boundaries).
bool CanBeAttrName(std::string_view name);

// The deepest level of elements under and including `root` (1: no element
// children), found without recursion.
int ElementDepth(pugi::xml_node root);
// How deep requests, replies and data files may nest their elements.
constexpr int kMaxElementDepth = 100;

// A whole decimal 64-bit integer (optional sign, no blanks), or nothing.
std::optional<std::int64_t> ParseInt64(std::string_view text);

std::string UpperAscii(std::string_view text);

// Parses request or reply text; throws EAppServerError with `what` and the
// parser's description when the text is not one well-formed element, or
// when its elements nest deeper than kMaxElementDepth.
pugi::xml_node ParseElement(pugi::xml_document& doc, std::string_view text, const char* what);

} // namespace appserver
