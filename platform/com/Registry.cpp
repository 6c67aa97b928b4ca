/*
 * Keeps a small registry in a text file in the Windows export format and registers COM classes in
 * it. The file is parsed into two trees, one per user and one for the machine, which the
 * TRegistryFile methods search and change in memory; saving writes them back as one text.
 * HKEY_CLASSES_ROOT has no tree of its own: it is a view of Software\Classes in both, per-user
 * first. Update wraps the cycle of lock, load, change and save, and the registration functions at
 * the end build on these parts.
 */
#include "platform/com/Registry.h"

#include "platform/com/AtomicFile.h"

#include <unicode/unistr.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace com {

namespace {

const char* const RegistryHeader = "Windows Registry Editor Version 5.00";
const char* const Regedit4Header = "REGEDIT4";

// Gives the key under which names are stored in the maps, so that lookups ignore case: "CLSID" and
// "clsid" both become "clsid". Any access to Values or SubKeys must go through it. Plain ASCII is
// handled directly; at the first other byte the partial result is dropped and ICU folds the whole
// name.
std::string Fold(const std::string& name)
{
    bool ascii = true;
    std::string out = name;
    for (char& c : out) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    if (ascii)
        return out;
    out.clear();
    icu::UnicodeString::fromUTF8(name).foldCase().toUTF8String(out);
    return out;
}

std::string SysErrorText(int err)
{
    return std::strerror(err);
}

[[noreturn]] void RaiseReadError(const std::string& message)
{
    throw ERegistryError(message, REGDB_E_READREGDB);
}
[[noreturn]] void RaiseWriteError(const std::string& message)
{
    throw ERegistryError(message, REGDB_E_WRITEREGDB);
}

// A name the file format can hold: no control characters (a line break would
// end the line of the export file).
void CheckText(const std::string& text, const char* what)
{
    // The cast matters: where char is signed, UTF-8 bytes from 0x80 up would be negative and be
    // refused as control characters. Tabs are refused too.
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20)
            throw ERegistryError(std::string("A registry ") + what +
                                     " cannot hold control characters or line breaks: \"" + text + "\"",
                                 E_INVALIDARG);
}

// An empty key gives no parts and so means the root itself. "A\B" gives A and B, while a leading,
// trailing or doubled backslash makes an empty part and raises.
std::vector<std::string> SplitKey(const std::string& key)
{
    std::vector<std::string> parts;
    if (key.empty())
        return parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t pos = key.find('\\', start);
        std::string part = key.substr(start, pos == std::string::npos ? std::string::npos : pos - start);
        if (part.empty())
            throw ERegistryError("Invalid registry key name \"" + key + "\"", E_INVALIDARG);
        CheckText(part, "key name");
        parts.push_back(std::move(part));
        if (pos == std::string::npos)
            break;
        start = pos + 1;
    }
    return parts;
}

// Counterpart of ReadQuoted, which undoes exactly these two escapes. The text C:\a is written as
// "C:\\a".
std::string EscapeString(const std::string& s)
{
    std::string out;
    out.reserve(s.size() + 2);
    out += '"';
    for (char c : s) {
        if (c == '\\' || c == '"')
            out += '\\';
        out += c;
    }
    out += '"';
    return out;
}

// A value as the file holds it. Types other than strings are kept as raw text, so they survive a
// load and save without being interpreted.
struct TValue {
    std::string Name; // as first written
    bool IsString = true;
    std::string Data; // the string, or the raw text after '=' for other types
};

// A node of the tree, which owns its subkeys. Because the maps are ordered by folded name, listing
// and saving give a stable order.
struct TKey {
    std::string Name;
    std::map<std::string, TValue> Values;                 // folded name ->
    std::map<std::string, std::unique_ptr<TKey>> SubKeys; // folded name ->

    TKey* Find(const std::string& name) const
    {
        auto it = SubKeys.find(Fold(name));
        return it == SubKeys.end() ? nullptr : it->second.get();
    }
    // Finds or creates the subkey. An existing one keeps the spelling it was first given, whatever
    // case name uses now.
    TKey* Child(const std::string& name)
    {
        auto& slot = SubKeys[Fold(name)];
        if (!slot) {
            slot = std::make_unique<TKey>();
            slot->Name = name;
        }
        return slot.get();
    }
};

// Walks down without creating anything and gives nullptr at the first missing part. With no parts
// left it returns root itself.
TKey* FindPath(TKey* root, const std::vector<std::string>& parts, std::size_t from = 0)
{
    TKey* k = root;
    for (std::size_t i = from; k && i < parts.size(); ++i)
        k = k->Find(parts[i]);
    return k;
}

// Writes the key's own block first and then its subkeys, recursively. A key without values still
// gets its bracket line, so that it exists after the next load.
void WriteKey(std::string& out, const TKey& key, const std::string& path)
{
    out += '[';
    out += path;
    out += "]\n";
    std::vector<const TValue*> values;
    for (const auto& [folded, v] : key.Values)
        values.push_back(&v);
    // The default value first (its folded name "" sorts first anyway).
    for (const TValue* v : values) {
        if (v->Name.empty())
            out += '@';
        else
            out += EscapeString(v->Name);
        out += '=';
        // Raw data already contains its type prefix, such as dword:, and must not be quoted or it
        // would be read back as a string.
        out += v->IsString ? EscapeString(v->Data) : v->Data;
        out += '\n';
    }
    out += '\n';
    for (const auto& [folded, sub] : key.SubKeys)
        WriteKey(out, *sub, path + "\\" + sub->Name);
}

// UTF-16LE (after its byte-order mark) to UTF-8, as Windows' own export files come.
std::string Utf16LeToUtf8(const std::string& bytes)
{
    std::u16string units;
    units.reserve(bytes.size() / 2);
    // Starts at 2 to skip the byte-order mark. The low byte comes first, so 41 00 becomes 0x0041,
    // the letter A. An odd byte at the end is ignored.
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
        units.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                              (static_cast<unsigned char>(bytes[i + 1]) << 8)));
    std::string out;
    icu::UnicodeString(units.data(), static_cast<int32_t>(units.size())).toUTF8String(out);
    return out;
}

// Returns false only when the file does not exist, which callers treat as an empty registry. Other
// failures raise, so an unreadable file is never mistaken for an empty one and overwritten.
bool ReadWholeFile(const std::string& path, std::string& content)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return false;
        RaiseReadError("Cannot read the registry file " + path + ": " + SysErrorText(errno));
    }
    content.clear();
    char buf[65536];
    while (true) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // Saved first because close may change errno.
            const int err = errno;
            ::close(fd);
            RaiseReadError("Cannot read the registry file " + path + ": " + SysErrorText(err));
        }
        if (n == 0)
            break;
        content.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

// "/a/b" gives "/a", "/a" gives "/", and a bare file name gives ".", so the result can always be
// opened as a folder.
std::string DirName(const std::string& path)
{
    const std::size_t pos = path.find_last_of('/');
    if (pos == std::string::npos)
        return ".";
    if (pos == 0)
        return "/";
    return path.substr(0, pos);
}

// Creates missing parents first: for "/a/b/c" it recurses until it meets an existing folder or one
// of the end cases above the stat call.
void MakeDirs(const std::string& dir)
{
    if (dir.empty() || dir == "." || dir == "/")
        return;
    struct stat st {};
    if (::stat(dir.c_str(), &st) == 0) {
        if (!S_ISDIR(st.st_mode))
            RaiseWriteError("Not a folder: " + dir);
        return;
    }
    MakeDirs(DirName(dir));
    // EEXIST is accepted because another process may create the same folder between the stat and
    // this call.
    if (::mkdir(dir.c_str(), 0755) != 0 && errno != EEXIST)
        RaiseWriteError("Cannot create the folder " + dir + ": " + SysErrorText(errno));
}

// write may take fewer bytes than asked or be interrupted by a signal, so the loop continues from
// what has been written.
void WriteAll(int fd, const std::string& data, const std::string& path)
{
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            RaiseWriteError("Cannot write " + path + ": " + SysErrorText(errno));
        }
        done += static_cast<std::size_t>(n);
    }
}

} // namespace

// Writes the text to a temporary file and renames it over the target, so readers see either the
// old content or the new, never a half-written file. On failure the temporary file is removed and
// the target stays as it was.
void WriteFileAtomically(const std::string& path, const std::string& text)
{
    const std::string dir = DirName(path);
    MakeDirs(dir);
    // The temporary file sits in the target's own folder because rename cannot cross file systems.
    // mkstemp fills in the X characters in place.
    std::string tmp = path + ".XXXXXX";
    const int fd = ::mkstemp(tmp.data());
    if (fd < 0)
        RaiseWriteError("Cannot create a temporary file next to " + path + ": " + SysErrorText(errno));
    bool open = true;
    try {
        struct stat st {};
        // mkstemp creates the file with owner-only access, so the mode is set explicitly: that of
        // the file being replaced, or 0644 for a new one.
        mode_t mode = 0644;
        if (::stat(path.c_str(), &st) == 0)
            mode = st.st_mode & 07777;
        WriteAll(fd, text, tmp);
        // The data must reach the disk before the rename. Otherwise a crash could leave the new
        // name pointing at incomplete content.
        if (::fchmod(fd, mode) != 0 || ::fsync(fd) != 0)
            RaiseWriteError("Cannot write " + tmp + ": " + SysErrorText(errno));
        // Cleared before the call because a descriptor must not be closed again after close fails;
        // the number may already belong to another file.
        open = false;
        if (::close(fd) != 0)
            RaiseWriteError("Cannot write " + tmp + ": " + SysErrorText(errno));
        if (::rename(tmp.c_str(), path.c_str()) != 0)
            RaiseWriteError("Cannot replace " + path + ": " + SysErrorText(errno));
    } catch (...) {
        if (open)
            ::close(fd);
        ::unlink(tmp.c_str());
        throw;
    }
    // Flushes the folder entry so that the rename itself lasts through a crash. Failure is
    // ignored, since the file has already been replaced.
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

const char* RootKeyName(TRootKey root) noexcept
{
    switch (root) {
    case TRootKey::ClassesRoot: return "HKEY_CLASSES_ROOT";
    case TRootKey::CurrentUser: return "HKEY_CURRENT_USER";
    case TRootKey::LocalMachine: return "HKEY_LOCAL_MACHINE";
    }
    return "?";
}

// The state behind TRegistryFile. An empty Path means that the registry is bound to no file, and
// Modified tells Update whether a save is needed.
struct TRegistryFile::TImpl {
    std::string Path;
    TKey CurrentUser{"HKEY_CURRENT_USER", {}, {}};
    TKey LocalMachine{"HKEY_LOCAL_MACHINE", {}, {}};
    bool Modified = false;

    // The stored trees a (root, key) path reaches, per-user first.
    struct TTarget {
        TKey* Root;
        std::vector<std::string> Parts; // below Root
    };
    // Turns a root and key into the places to look. HKEY_CLASSES_ROOT with "Foo\CLSID" gives
    // Software\Classes\Foo\CLSID in the per-user tree and then in the machine tree; the other
    // roots give one target. Readers rely on this order for precedence.
    std::vector<TTarget> Targets(TRootKey root, const std::string& key)
    {
        std::vector<std::string> parts = SplitKey(key);
        switch (root) {
        case TRootKey::CurrentUser: return {{&CurrentUser, parts}};
        case TRootKey::LocalMachine: return {{&LocalMachine, parts}};
        case TRootKey::ClassesRoot: break;
        }
        std::vector<std::string> full = {"Software", "Classes"};
        full.insert(full.end(), parts.begin(), parts.end());
        return {{&CurrentUser, full}, {&LocalMachine, full}};
    }

    // Where a write through (root, key) goes: for HKEY_CLASSES_ROOT the per-user
    // key when it exists, else the machine's.
    TTarget WriteTarget(TRootKey root, const std::string& key)
    {
        // Only HKEY_CLASSES_ROOT yields two targets. For the other roots, back() is the single
        // one.
        std::vector<TTarget> targets = Targets(root, key);
        if (targets.size() > 1 && FindPath(targets[0].Root, targets[0].Parts))
            return targets[0];
        return targets.back();
    }

    TKey* Create(const TTarget& t)
    {
        TKey* k = t.Root;
        for (const std::string& p : t.Parts) {
            // Modified is set only when a part is really missing, so creating a key that exists
            // does not cause a save.
            if (!k->Find(p))
                Modified = true;
            k = k->Child(p);
        }
        return k;
    }

    void Parse(const std::string& input, const std::string& source);
};

namespace {
// Does not return, which is why Parse can use it in branches that leave a variable such as root
// unassigned.
[[noreturn]] void RaiseParseError(const std::string& source, std::size_t line, const std::string& reason)
{
    RaiseReadError("Registry file " + source + ", line " + std::to_string(line) + ": " + reason);
}

// Reads a quoted string at text[pos] ('"'), unescaping \\ and \"; pos ends after the closing quote.
bool ReadQuoted(const std::string& text, std::size_t& pos, std::string& out)
{
    // Failure is reported by false, and the caller raises with the line number. The text "a\"b"=1
    // gives a"b in out and leaves pos at the equals sign.
    if (pos >= text.size() || text[pos] != '"')
        return false;
    out.clear();
    for (++pos; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (c == '\\') {
            if (pos + 1 >= text.size())
                return false;
            const char n = text[++pos];
            // Only the two escapes that EscapeString writes are accepted. Another character after
            // a backslash makes the string malformed.
            if (n != '\\' && n != '"')
                return false;
            out += n;
        } else if (c == '"') {
            ++pos;
            return true;
        } else {
            out += c;
        }
    }
    return false;
}

std::string Trim(const std::string& s)
{
    std::size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t'))
        ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t'))
        --b;
    return s.substr(a, b - a);
}
} // namespace

// Reads the text into the two trees and adds to what they hold. It may raise halfway, with earlier
// lines already applied, so callers parse into a new object. Modified is left alone here.
void TRegistryFile::TImpl::Parse(const std::string& input, const std::string& source)
{
    std::string text;
    // The encoding is told by the byte-order mark: FF FE for UTF-16LE, EF BB BF for UTF-8. Without
    // a mark the text is taken as it is.
    if (input.size() >= 2 && static_cast<unsigned char>(input[0]) == 0xFF &&
        static_cast<unsigned char>(input[1]) == 0xFE)
        text = Utf16LeToUtf8(input);
    else if (input.size() >= 3 && input.compare(0, 3, "\xEF\xBB\xBF") == 0)
        text = input.substr(3);
    else
        text = input;

    // Split into lines (LF or CRLF).
    std::vector<std::string> lines;
    std::size_t start = 0;
    // The <= lets the loop also produce the piece after the last line break. "a\n" gives "a" and
    // an empty line, which is skipped later.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }

    // The parser's state between lines: the key that receives values, whether the last section was
    // a deletion, and whether the header was seen. The header must be the first line that is
    // neither blank nor a comment.
    TKey* current = nullptr;
    bool deletedSection = false;
    bool sawHeader = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::size_t lineNo = i + 1;
        std::string line = Trim(lines[i]);
        if (line.empty() || line[0] == ';')
            continue;
        if (!sawHeader) {
            if (line != RegistryHeader && line != Regedit4Header)
                RaiseParseError(source, lineNo, "expected \"" + std::string(RegistryHeader) + "\"");
            sawHeader = true;
            continue;
        }
        if (line[0] == '[') {
            // Searching from the end allows a closing bracket inside a key name; the last one must
            // end the line.
            const std::size_t close = line.rfind(']');
            if (close == std::string::npos || close != line.size() - 1)
                RaiseParseError(source, lineNo, "key line without a closing bracket");
            // For [HKCU\A] the bracket is at index 7, so six characters are taken: HKCU\A. A minus
            // sign in front of the path marks a key to be deleted.
            std::string path = line.substr(1, close - 1);
            const bool remove = !path.empty() && path[0] == '-';
            if (remove)
                path.erase(0, 1);
            const std::size_t sep = path.find('\\');
            const std::string rootName = path.substr(0, sep);
            const std::string rest = sep == std::string::npos ? std::string() : path.substr(sep + 1);
            TRootKey root;
            const std::string folded = Fold(rootName);
            if (folded == "hkey_classes_root" || folded == "hkcr")
                root = TRootKey::ClassesRoot;
            else if (folded == "hkey_current_user" || folded == "hkcu")
                root = TRootKey::CurrentUser;
            else if (folded == "hkey_local_machine" || folded == "hklm")
                root = TRootKey::LocalMachine;
            else
                RaiseParseError(source, lineNo, "unknown root key \"" + rootName + "\"");
            std::vector<std::string> parts;
            try {
                // SplitKey knows nothing of the file, so its error is raised again with the source
                // and line number.
                parts = SplitKey(rest);
            } catch (const rtl::Exception& e) {
                RaiseParseError(source, lineNo, e.Message());
            }
            // HKEY_CLASSES_ROOT lines are stored in the machine tree. Saving writes them under
            // HKEY_LOCAL_MACHINE\Software\Classes.
            TKey* base = root == TRootKey::CurrentUser ? &CurrentUser : &LocalMachine;
            if (root == TRootKey::ClassesRoot)
                parts.insert(parts.begin(), {"Software", "Classes"});
            if (remove) {
                if (parts.empty())
                    RaiseParseError(source, lineNo, "a root key cannot be deleted");
                // A key is removed through its parent's map, so the path is split into the parent
                // and the last part. A missing parent means there is nothing to delete.
                std::vector<std::string> parentParts(parts.begin(), parts.end() - 1);
                if (TKey* p = FindPath(base, parentParts))
                    p->SubKeys.erase(Fold(parts.back()));
                // Together these two tell the value lines that follow to be skipped, instead of
                // being refused as standing outside a key.
                current = nullptr;
                deletedSection = true;
            } else {
                current = base;
                for (const std::string& p : parts)
                    current = current->Child(p);
                deletedSection = false;
            }
            continue;
        }
        // A value line: @=... or "name"=...
        if (!current) {
            if (deletedSection)
                continue; // values of a deleted key are ignored, as an import does
            RaiseParseError(source, lineNo, "value outside of a key");
        }
        std::string name;
        std::size_t pos = 0;
        // The name stays empty for @, and the empty name is how the default value is stored
        // throughout.
        if (line[0] == '@') {
            pos = 1;
        } else if (!ReadQuoted(line, pos, name)) {
            RaiseParseError(source, lineNo, "malformed value name");
        }
        while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t'))
            ++pos;
        if (pos >= line.size() || line[pos] != '=')
            RaiseParseError(source, lineNo, "expected '=' after the value name");
        ++pos;
        while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t'))
            ++pos;
        std::string data = line.substr(pos);
        if (data.empty())
            RaiseParseError(source, lineNo, "missing value data");
        TValue value;
        value.Name = name;
        if (data[0] == '"') {
            std::size_t p = 0;
            std::string str;
            // Only blanks may follow the closing quote.
            if (!ReadQuoted(data, p, str) || !Trim(data.substr(p)).empty())
                RaiseParseError(source, lineNo, "malformed string value");
            value.Data = std::move(str);
        } else if (data == "-") {
            // The form "name"=- removes a value that an earlier line set.
            current->Values.erase(Fold(name));
            continue;
        } else {
            const std::size_t colon = data.find(':');
            const std::string type = Fold(data.substr(0, colon));
            // The length check demands something between the brackets: hex(2) has six characters
            // and passes, hex() has five and does not. The data after the colon is not checked.
            const bool known = colon != std::string::npos &&
                               (type == "dword" || type == "qword" || type == "hex" ||
                                (type.size() > 5 && type.compare(0, 4, "hex(") == 0 && type.back() == ')'));
            if (!known)
                RaiseParseError(source, lineNo, "unknown value type in \"" + data + "\"");
            // Hexadecimal data may continue on the next lines after a trailing backslash.
            while (!data.empty() && data.back() == '\\') {
                data.pop_back();
                if (i + 1 >= lines.size() || Trim(lines[i + 1]).empty())
                    RaiseParseError(source, lineNo, "unterminated continued value");
                data += Trim(lines[++i]);
            }
            value.IsString = false;
            value.Data = std::move(data);
        }
        // A repeated name replaces the earlier value, including its spelling and type.
        current->Values[Fold(name)] = std::move(value);
    }
    // A text holding only comments gets here without a header and is refused. An empty text passes
    // and leaves the trees as they are.
    if (!sawHeader && !Trim(text).empty())
        RaiseParseError(source, 1, "not a registry file");
}

TRegistryFile::TRegistryFile() : F(std::make_unique<TImpl>()) {}

// A file that does not exist gives an empty registry bound to that path, and the first save
// creates it.
TRegistryFile::TRegistryFile(std::string path) : F(std::make_unique<TImpl>())
{
    F->Path = std::move(path);
    std::string content;
    if (ReadWholeFile(F->Path, content))
        F->Parse(content, F->Path);
}

TRegistryFile::~TRegistryFile() = default;
// A moved-from object has no implementation left, so it may only be destroyed or assigned to.
TRegistryFile::TRegistryFile(TRegistryFile&&) noexcept = default;
TRegistryFile& TRegistryFile::operator=(TRegistryFile&&) noexcept = default;

// Tries the places in order and treats an empty variable as unset. XDG_CONFIG_HOME counts only as
// an absolute path. With only HOME set to /home/u, the result is
// /home/u/.config/kadref/registry.reg.
std::string TRegistryFile::DefaultPath()
{
    if (const char* env = std::getenv("KADREF_REGISTRY"); env && *env)
        return env;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg && xdg[0] == '/')
        return std::string(xdg) + "/kadref/registry.reg";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.config/kadref/registry.reg";
    throw ERegistryError("No registry file: neither KADREF_REGISTRY nor HOME is set", REGDB_E_READREGDB);
}

// Loads, changes and saves under one exclusive lock, so two processes cannot overwrite each
// other's changes. The lock binds only code that comes through here; Save alone does not take it.
// Calling Update again for the same path from inside fn would wait for itself forever. If fn
// raises, nothing is saved.
void TRegistryFile::Update(const std::string& path, const std::function<void(TRegistryFile&)>& fn)
{
    MakeDirs(DirName(path));
    // The lock needs a file of its own: saving replaces the registry file by a rename, and a lock
    // on the old file would not stop someone opening the new one.
    const std::string lockPath = path + ".lock";
    const int lockFd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lockFd < 0)
        RaiseWriteError("Cannot open the registry lock " + lockPath + ": " + SysErrorText(errno));
    // Set up before locking, so the descriptor is closed on each way out, including a failed lock
    // or an exception from fn.
    struct TUnlock {
        int Fd;
        ~TUnlock()
        {
            ::flock(Fd, LOCK_UN);
            ::close(Fd);
        }
    } unlock{lockFd};
    while (::flock(lockFd, LOCK_EX) != 0)
        if (errno != EINTR)
            RaiseWriteError("Cannot lock " + lockPath + ": " + SysErrorText(errno));
    // Must be read after the lock is held, or changes saved by the previous holder would be lost.
    TRegistryFile registry(path);
    fn(registry);
    if (registry.Modified())
        registry.Save();
}

const std::string& TRegistryFile::Path() const noexcept
{
    return F->Path;
}

void TRegistryFile::LoadFromText(const std::string& text, const std::string& sourceName)
{
    // Parsing into a separate object means that a malformed text leaves the present content
    // untouched. The path is carried over and the result counts as modified, as it differs from
    // the file until it is saved.
    TImpl fresh;
    fresh.Path = F->Path;
    fresh.Parse(text, sourceName);
    fresh.Modified = true;
    *F = std::move(fresh);
}

std::string TRegistryFile::SaveToText() const
{
    std::string out = RegistryHeader;
    out += "\n\n";
    for (const TKey* root : {&F->CurrentUser, &F->LocalMachine}) {
        // SaveAs builds the whole text before it touches the disk, so raising here leaves the
        // stored file as it was.
        if (!root->Values.empty())
            RaiseWriteError("A root key cannot hold values");
        for (const auto& [folded, sub] : root->SubKeys)
            WriteKey(out, *sub, root->Name + "\\" + sub->Name);
    }
    return out;
}

void TRegistryFile::Save()
{
    if (F->Path.empty())
        RaiseWriteError("The registry is not bound to a file");
    SaveAs(F->Path);
}

void TRegistryFile::SaveAs(const std::string& path)
{
    // The path and the flag change only after the write has succeeded. From then on, Save goes to
    // the new path.
    WriteFileAtomically(path, SaveToText());
    F->Path = path;
    F->Modified = false;
}

bool TRegistryFile::Modified() const noexcept
{
    return F->Modified;
}

void TRegistryFile::CreateKey(TRootKey root, const std::string& key)
{
    F->Create(F->WriteTarget(root, key));
}

bool TRegistryFile::KeyExists(TRootKey root, const std::string& key) const
{
    for (const auto& t : F->Targets(root, key))
        if (FindPath(t.Root, t.Parts))
            return true;
    return false;
}

// Removes the key with its whole subtree. Through HKEY_CLASSES_ROOT it deletes from both trees,
// whereas a write goes to only one of them.
bool TRegistryFile::DeleteKey(TRootKey root, const std::string& key)
{
    bool deleted = false;
    for (const auto& t : F->Targets(root, key)) {
        if (t.Parts.empty())
            throw ERegistryError("A root key cannot be deleted", E_INVALIDARG);
        std::vector<std::string> parentParts(t.Parts.begin(), t.Parts.end() - 1);
        if (TKey* parent = FindPath(t.Root, parentParts))
            if (parent->SubKeys.erase(Fold(t.Parts.back())) > 0)
                deleted = true;
    }
    if (deleted)
        F->Modified = true;
    return deleted;
}

void TRegistryFile::SetString(TRootKey root, const std::string& key, const std::string& name, const std::string& value)
{
    // The checks come before Create, so a refused call leaves no new keys behind.
    CheckText(name, "value name");
    CheckText(value, "value");
    TImpl::TTarget target = F->WriteTarget(root, key);
    if (target.Parts.empty())
        throw ERegistryError("A root key cannot hold values", E_INVALIDARG);
    TKey* k = F->Create(target);
    TValue& v = k->Values[Fold(name)];
    // A new entry takes the given spelling, while an existing one keeps its own. For the default
    // value the name simply stays empty.
    if (v.Name.empty())
        v.Name = name;
    if (!v.IsString || v.Data != value)
        F->Modified = true;
    v.IsString = true;
    v.Data = value;
}

// The first tree that holds the value decides. If its type is not a string, the answer is nullopt
// and the machine tree is not consulted; a key that exists without the value lets the search go
// on.
std::optional<std::string> TRegistryFile::GetString(TRootKey root, const std::string& key,
                                                    const std::string& name) const
{
    for (const auto& t : F->Targets(root, key))
        if (TKey* k = FindPath(t.Root, t.Parts)) {
            auto it = k->Values.find(Fold(name));
            if (it != k->Values.end()) {
                if (!it->second.IsString)
                    return std::nullopt;
                return it->second.Data;
            }
        }
    return std::nullopt;
}

bool TRegistryFile::ValueExists(TRootKey root, const std::string& key, const std::string& name) const
{
    for (const auto& t : F->Targets(root, key))
        if (TKey* k = FindPath(t.Root, t.Parts))
            if (k->Values.count(Fold(name)))
                return true;
    return false;
}

bool TRegistryFile::DeleteValue(TRootKey root, const std::string& key, const std::string& name)
{
    bool deleted = false;
    for (const auto& t : F->Targets(root, key))
        if (TKey* k = FindPath(t.Root, t.Parts))
            if (k->Values.erase(Fold(name)) > 0)
                deleted = true;
    if (deleted)
        F->Modified = true;
    return deleted;
}

// Merges the subkeys from both trees. emplace does not overwrite, so a name present in both
// appears once with its per-user spelling, and the result is sorted by folded name.
std::vector<std::string> TRegistryFile::SubKeys(TRootKey root, const std::string& key) const
{
    std::map<std::string, std::string> merged;
    for (const auto& t : F->Targets(root, key))
        if (TKey* k = FindPath(t.Root, t.Parts))
            for (const auto& [folded, sub] : k->SubKeys)
                merged.emplace(folded, sub->Name);
    std::vector<std::string> out;
    for (auto& [folded, name] : merged)
        out.push_back(name);
    return out;
}

std::vector<std::string> TRegistryFile::ValueNames(TRootKey root, const std::string& key) const
{
    std::map<std::string, std::string> merged;
    for (const auto& t : F->Targets(root, key))
        if (TKey* k = FindPath(t.Root, t.Parts))
            for (const auto& [folded, v] : k->Values)
                merged.emplace(folded, v.Name);
    std::vector<std::string> out;
    for (auto& [folded, name] : merged)
        out.push_back(name);
    return out;
}

// --- Class registration ----------------------------------------------------------

namespace {
// Registration names its tree outright. Going through HKEY_CLASSES_ROOT would let existing keys
// decide where the data lands.
TRootKey ClassesRootFor(bool perUser)
{
    return perUser ? TRootKey::CurrentUser : TRootKey::LocalMachine;
}
std::string ClassesKey(const std::string& key)
{
    return "Software\\Classes\\" + key;
}

// Deletes the key when it has no subkeys left (its values go with it).
void DeleteIfNoSubKeys(TRegistryFile& reg, TRootKey root, const std::string& key)
{
    if (reg.KeyExists(root, key) && reg.SubKeys(root, key).empty())
        reg.DeleteKey(root, key);
}
} // namespace

// Writes the class under CLSID with its module path and, given a ProgID, links in both directions:
// from class to ProgID and from ProgID to class. The lookup functions below read these same keys.
void RegisterInprocServer(TRegistryFile& reg, const CLSID& clsid, const std::string& progId,
                          const std::string& description, const std::string& modulePath, bool perUser,
                          const std::optional<std::string>& threadingModel)
{
    const TRootKey root = ClassesRootFor(perUser);
    const std::string clsidText = GUIDToString(clsid);
    const std::string clsidKey = ClassesKey("CLSID\\" + clsidText);
    reg.SetString(root, clsidKey, "", description);
    reg.SetString(root, clsidKey + "\\InprocServer32", "", modulePath);
    if (threadingModel)
        reg.SetString(root, clsidKey + "\\InprocServer32", "ThreadingModel", *threadingModel);
    else
        reg.DeleteValue(root, clsidKey + "\\InprocServer32", "ThreadingModel");
    if (!progId.empty()) {
        reg.SetString(root, clsidKey + "\\ProgID", "", progId);
        reg.SetString(root, ClassesKey(progId), "", description);
        reg.SetString(root, ClassesKey(progId) + "\\CLSID", "", clsidText);
    }
}

// Undoes the registration but spares what others added: the class key and the ProgID key go only
// when no subkeys remain. Missing keys are no error, so it can be called twice.
void UnregisterInprocServer(TRegistryFile& reg, const CLSID& clsid, const std::string& progId, bool perUser)
{
    const TRootKey root = ClassesRootFor(perUser);
    const std::string clsidText = GUIDToString(clsid);
    const std::string clsidKey = ClassesKey("CLSID\\" + clsidText);
    reg.DeleteKey(root, clsidKey + "\\InprocServer32");
    reg.DeleteKey(root, clsidKey + "\\ProgID");
    DeleteIfNoSubKeys(reg, root, clsidKey);
    if (!progId.empty()) {
        const std::string progKey = ClassesKey(progId);
        // The ProgID may have been taken over by another class since: then it is not ours to remove.
        const std::optional<std::string> owner = reg.GetString(root, progKey + "\\CLSID");
        GUID ownerId{};
        // Compares identifiers rather than text, so a different spelling of the same GUID still
        // matches. A missing or unreadable owner leaves the ProgID key in place.
        if (owner && TryStringToGUID(*owner, ownerId) && ownerId == clsid) {
            reg.DeleteKey(root, progKey + "\\CLSID");
            DeleteIfNoSubKeys(reg, root, progKey);
        }
    }
}

void RegisterInprocServer(const CLSID& clsid, const std::string& progId, const std::string& description,
                          const std::string& modulePath, bool perUser, const std::optional<std::string>& threadingModel)
{
    TRegistryFile::UpdateDefault([&](TRegistryFile& reg) {
        RegisterInprocServer(reg, clsid, progId, description, modulePath, perUser, threadingModel);
    });
}

void UnregisterInprocServer(const CLSID& clsid, const std::string& progId, bool perUser)
{
    TRegistryFile::UpdateDefault([&](TRegistryFile& reg) { UnregisterInprocServer(reg, clsid, progId, perUser); });
}

HRESULT CLSIDFromString(const std::string& text, CLSID* clsid) noexcept
{
    if (!clsid)
        return E_POINTER;
    if (TryStringToGUID(text, *clsid))
        return S_OK;
    *clsid = GUID_NULL;
    return SetErrorResult(CO_E_CLASSSTRING, "Invalid class string \"" + text + "\"");
}

// Accepts either an identifier in braces or a ProgID to look up. The result is set to GUID_NULL
// first, so a name that is not found leaves no stale value behind.
HRESULT CLSIDFromProgID(const TRegistryFile& reg, const std::string& progId, CLSID* clsid) noexcept
{
    if (!clsid)
        return E_POINTER;
    *clsid = GUID_NULL;
    return SafeCall([&]() -> HRESULT {
        if (!progId.empty() && progId[0] == '{')
            return CLSIDFromString(progId, clsid);
        std::optional<std::string> text;
        // A ProgID is a single key name. With a backslash in it the lookup would reach some deeper
        // key, so such a name counts as not found.
        if (!progId.empty() && progId.find('\\') == std::string::npos)
            text = reg.GetString(TRootKey::ClassesRoot, progId + "\\CLSID");
        if (!text)
            return SetErrorResult(CO_E_CLASSSTRING, "Invalid class string \"" + progId + "\"");
        if (!TryStringToGUID(*text, *clsid))
            return SetErrorResult(CO_E_CLASSSTRING,
                                  "The class of \"" + progId + "\" is not a valid class identifier: \"" + *text + "\"");
        return S_OK;
    });
}

HRESULT CLSIDFromProgID(const std::string& progId, CLSID* clsid) noexcept
{
    if (!clsid)
        return E_POINTER;
    *clsid = GUID_NULL;
    // The temporary registry lives until the inner call has returned, so passing it by reference
    // is valid. SafeCall also covers a failure to open the default file.
    return SafeCall([&] { return CLSIDFromProgID(TRegistryFile::OpenDefault(), progId, clsid); });
}

// Reads the ProgID subkey of the class. A missing value and an empty one are both reported as
// REGDB_E_CLASSNOTREG, with the output left empty.
HRESULT ProgIDFromCLSID(const TRegistryFile& reg, const CLSID& clsid, std::string* progId) noexcept
{
    if (!progId)
        return E_POINTER;
    return SafeCall([&]() -> HRESULT {
        progId->clear();
        std::optional<std::string> text =
            reg.GetString(TRootKey::ClassesRoot, "CLSID\\" + GUIDToString(clsid) + "\\ProgID");
        if (!text || text->empty())
            return SetErrorResult(REGDB_E_CLASSNOTREG, "Class " + GUIDToString(clsid) + " has no ProgID");
        *progId = *text;
        return S_OK;
    });
}

HRESULT ProgIDFromCLSID(const CLSID& clsid, std::string* progId) noexcept
{
    if (!progId)
        return E_POINTER;
    return SafeCall([&] { return ProgIDFromCLSID(TRegistryFile::OpenDefault(), clsid, progId); });
}

// Gives the module path that RegisterInprocServer stored, per-user registration first. It does not
// check that the file exists.
HRESULT InprocServerPathOf(const TRegistryFile& reg, const CLSID& clsid, std::string* modulePath) noexcept
{
    if (!modulePath)
        return E_POINTER;
    return SafeCall([&]() -> HRESULT {
        modulePath->clear();
        std::optional<std::string> text =
            reg.GetString(TRootKey::ClassesRoot, "CLSID\\" + GUIDToString(clsid) + "\\InprocServer32");
        if (!text || text->empty())
            return SetErrorResult(REGDB_E_CLASSNOTREG, "Class " + GUIDToString(clsid) + " is not registered");
        *modulePath = *text;
        return S_OK;
    });
}

} // namespace com
