// Test helpers without dependencies: a temporary folder removed with its
// contents, and an environment variable set (or unset) for a scope.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// Owns one directory from construction to destruction. It cannot be copied, since the first copy
// destroyed would delete the folder under the other.
class TempFolder {
public:
    TempFolder()
    {
        const char* base = std::getenv("TMPDIR");
        // mkdtemp replaces the X's in place, so the pattern must be a writable string, and
        // afterwards it holds the real path. An unset or empty TMPDIR falls back to /tmp.
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/kadref-test-XXXXXX";
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        FPath = pattern;
    }
    ~TempFolder()
    {
        // The error_code overload reports file system errors without throwing, which a destructor
        // must not do.
        std::error_code ec;
        std::filesystem::remove_all(FPath, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return FPath; }
    std::string File(const std::string& name) const { return FPath + "/" + name; }
    std::string Read(const std::string& name) const
    {
        // A file that cannot be opened reads as "", the same as an empty one.
        std::ifstream in(File(name), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    void Write(const std::string& name, const std::string& text) const
    {
        std::ofstream out(File(name), std::ios::binary | std::ios::trunc);
        out << text;
    }
    // Names of the entries, sorted, without the registry's lock file.
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(FPath)) {
            const std::string n = e.path().filename().string();
            // The size test keeps the unsigned subtraction from wrapping: "abc" is kept without a
            // comparison, while "a.lock" compares from position 1 and is dropped.
            if (n.size() < 5 || n.compare(n.size() - 5, 5, ".lock") != 0)
                names.push_back(n);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::string FPath;
};

// Each scope restores the value it found, so nested scopes for one variable must end in reverse
// order.
class TempEnv {
public:
    TempEnv(const char* name, const std::optional<std::string>& value) : FName(name)
    {
        // Copied at once, because the pointer from getenv may not survive the setenv or unsetenv
        // below.
        if (const char* old = std::getenv(name))
            FOld = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    // Maps a null pointer to "unset", since a std::string must not be built from null.
    TempEnv(const char* name, const char* value)
        : TempEnv(name, value ? std::optional<std::string>(value) : std::nullopt)
    {}
    ~TempEnv()
    {
        if (FOld)
            setenv(FName.c_str(), FOld->c_str(), 1);
        else
            unsetenv(FName.c_str());
    }
    TempEnv(const TempEnv&) = delete;
    TempEnv& operator=(const TempEnv&) = delete;

private:
    std::string FName;
    std::optional<std::string> FOld;
};
