/* The module's COM contract as a plain C client sees it: no project header,
 * only dlopen, the four exported entry points, GUIDs in Windows' layout and
 * the IUnknown / IClassFactory vtables.
 *
 * The module file comes from KADREF_MODULE (environment) or, failing that,
 * from the path compiled in as KADREF_MODULE_FILE. */
#define _GNU_SOURCE
#include <dirent.h>
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <unistd.h>

/* Fixed-width types keep the Windows sizes: a C long is 64 bits wide on 64-bit Linux, where these
   must stay 32. */
typedef int32_t HRESULT;
typedef uint32_t ULONG;
typedef int32_t BOOL;

/* The members add up to 4 + 2 + 2 + 8 = 16 bytes with no padding between them, which is what lets
   main compare two of these with memcmp. */
typedef struct {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
} GUID;

#define S_OK ((HRESULT)0)
#define S_FALSE ((HRESULT)1)
/* The codes with the top bit set become negative once cast to the signed 32-bit type, so they
   compare equal to what an entry point returns. */
#define E_NOINTERFACE ((HRESULT)0x80004002u)
#define E_POINTER ((HRESULT)0x80004003u)
#define CLASS_E_CLASSNOTAVAILABLE ((HRESULT)0x80040111u)

static const GUID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
static const GUID IID_IClassFactory = {0x00000001, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
static const GUID IID_IClientObject = {0xFCB772D7, 0xA6DB, 0x4492, {0xAD, 0x72, 0xF5, 0x20, 0xD2, 0x5A, 0xAB, 0x32}};
/* An interface nobody implements. */
static const GUID IID_Unknown = {0x1D4C6F0B, 0x5E2A, 0x4C71, {0x9A, 0x0E, 0x33, 0x58, 0x6B, 0x21, 0x90, 0x4F}};

/* The classes this test names; every other class comes from the registry. */
static const GUID CLSID_OrgModule = {0x3271D81D, 0x79DA, 0x4DCB, {0x86, 0x7C, 0x8A, 0xE2, 0x60, 0x87, 0xBD, 0x13}};
static const GUID CLSID_AuBuVornitClassifiersRulesReference = {
    0x4BEE8255, 0x2023, 0x489E, {0x80, 0x3E, 0xEC, 0x4A, 0xB5, 0x6B, 0xF6, 0x06}};

typedef struct IClassFactory IClassFactory;
typedef struct IUnknownC IUnknownC;

/* The order of the members is the binary contract: a call goes through a slot's position, so
   moving or inserting one would call a different method. */
typedef struct {
    HRESULT (*QueryInterface)(IUnknownC* self, const GUID* riid, void** ppv);
    ULONG (*AddRef)(IUnknownC* self);
    ULONG (*Release)(IUnknownC* self);
} IUnknownVtbl;
struct IUnknownC {
    const IUnknownVtbl* lpVtbl;
};

/* The first three slots repeat those of IUnknown, which allows a factory pointer to be passed
   where an IUnknown pointer is expected, as the aggregation check in main does. */
typedef struct {
    HRESULT (*QueryInterface)(IClassFactory* self, const GUID* riid, void** ppv);
    ULONG (*AddRef)(IClassFactory* self);
    ULONG (*Release)(IClassFactory* self);
    HRESULT (*CreateInstance)(IClassFactory* self, IUnknownC* outer, const GUID* riid, void** ppv);
    HRESULT (*LockServer)(IClassFactory* self, BOOL lock);
} IClassFactoryVtbl;
struct IClassFactory {
    const IClassFactoryVtbl* lpVtbl;
};

typedef HRESULT (*DllGetClassObjectFn)(const GUID* clsid, const GUID* iid, void** ppv);
typedef HRESULT (*DllPlainFn)(void);

/* Counted up by CHECK and turned into the exit code by finish. A failed CHECK lets the test go on,
   so one run can report several failures. */
static int failures = 0;

/* Records a failure when cond (evaluated once) is false. */
#define CHECK(cond, ...)                                                                                               \
    do {                                                                                                               \
        if (!(cond)) {                                                                                                 \
            ++failures;                                                                                                \
            fprintf(stderr, "%s:%d: check failed: %s: ", __FILE__, __LINE__, #cond);                                   \
            fprintf(stderr, __VA_ARGS__);                                                                              \
            fputc('\n', stderr);                                                                                       \
        }                                                                                                              \
    } while (0)

/* Stops the test when cond (evaluated once) fails. */
#define REQUIRE(cond, ...)                                                                                             \
    do {                                                                                                               \
        int required_ = (cond) ? 1 : 0;                                                                                \
        CHECK(required_, __VA_ARGS__);                                                                                 \
        if (!required_)                                                                                                \
            return finish();                                                                                           \
    } while (0)

/* Empty until main has resolved the temporary folder. finish tests the first character, so it can
   be called from a REQUIRE that fails before the folder exists. */
static char tempDir[4096];
static char registryFile[4200];

/* Removes the temporary folder, reports the number of failures and returns the exit code for main.
   REQUIRE returns through it as well, so an early stop cleans up in the same way as a full run. */
static int finish(void)
{
    /* The registry file and whatever the registry keeps beside it (its lock). */
    DIR* dir = tempDir[0] ? opendir(tempDir) : NULL;
    if (dir) {
        struct dirent* entry;
        char path[8300];
        while ((entry = readdir(dir)) != NULL) {
            if (strcmp(entry->d_name, ".") == 0 || strcmp(entry->d_name, "..") == 0)
                continue;
            /* Removes plain files only, one level deep. A subfolder would survive unlink, and
               rmdir below would then leave the folder in place, since it removes only an empty
               one. */
            snprintf(path, sizeof path, "%s/%s", tempDir, entry->d_name);
            unlink(path);
        }
        closedir(dir);
        rmdir(tempDir);
    }
    if (failures)
        fprintf(stderr, "%d check(s) failed\n", failures);
    return failures ? 1 : 0;
}

/* The text takes 38 characters: two braces, four dashes and 32 digits. The 39th byte of out is for
   the terminator. */
static void GuidText(const GUID* g, char out[39])
{
    snprintf(out, 39, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", (unsigned)g->Data1, g->Data2, g->Data3,
             g->Data4[0], g->Data4[1], g->Data4[2], g->Data4[3], g->Data4[4], g->Data4[5], g->Data4[6], g->Data4[7]);
}

static int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

/* Parses "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" at text; 0 when it is none. */
static int ParseGuid(const char* text, GUID* g)
{
    /* Positions of the 32 hex digits in the text, leaving out the opening brace at 0 and the
       dashes at 9, 14, 19 and 24. */
    static const int digits[] = {1,  2,  3,  4,  5,  6,  7,  8,  10, 11, 12, 13, 15, 16, 17, 18,
                                 20, 21, 22, 23, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36};
    unsigned char nibbles[32];
    /* Nothing is required of the character after the closing brace, so the identifier may be
       followed by more text. VisitServed needs this, as it parses one from the middle of a section
       name. */
    if (text[0] != '{' || text[9] != '-' || text[14] != '-' || text[19] != '-' || text[24] != '-' || text[37] != '}')
        return 0;
    for (int i = 0; i < 32; ++i) {
        int v = HexValue(text[digits[i]]);
        if (v < 0)
            return 0;
        nibbles[i] = (unsigned char)v;
    }
    /* The first three fields are built as numbers, digit by digit, so they come out right in the
       machine's own byte order. The last eight bytes are taken as pairs in text order: Data4[0]
       from digits 16 and 17, Data4[7] from 30 and 31. g is written only after every digit has been
       accepted. */
    g->Data1 = 0;
    for (int i = 0; i < 8; ++i)
        g->Data1 = g->Data1 * 16 + nibbles[i];
    g->Data2 = 0;
    for (int i = 8; i < 12; ++i)
        g->Data2 = (uint16_t)(g->Data2 * 16 + nibbles[i]);
    g->Data3 = 0;
    for (int i = 12; i < 16; ++i)
        g->Data3 = (uint16_t)(g->Data3 * 16 + nibbles[i]);
    for (int i = 0; i < 8; ++i)
        g->Data4[i] = (uint8_t)(nibbles[16 + 2 * i] * 16 + nibbles[17 + 2 * i]);
    return 1;
}

/* Returns the content with a terminator added so that the string functions can search it, or NULL
   when the file cannot be opened or memory runs out. The caller frees the buffer. */
static char* ReadWholeFile(const char* path)
{
    FILE* f = fopen(path, "rb");
    if (!f)
        return NULL;
    size_t cap = 65536, len = 0;
    char* buf = malloc(cap);
    size_t n;
    while (buf && (n = fread(buf + len, 1, cap - len - 1, f)) > 0) {
        len += n;
        /* One byte is kept back for the terminator, so with less than two left the next fread
           would be asked for nothing and its 0 would look like the end of the file. With 65535
           bytes read into 65536, the buffer grows to 131072. */
        if (cap - len < 2) {
            char* bigger = realloc(buf, cap * 2);
            if (!bigger) {
                free(buf);
                buf = NULL;
                break;
            }
            buf = bigger;
            cap *= 2;
        }
    }
    fclose(f);
    if (buf)
        buf[len] = 0;
    return buf;
}

/* --- Reading the registry file -----------------------------------------------
 * Registry-export text: "[ROOT\key\path]" section lines followed by value
 * lines, '@="..."' being the key's default value. */

static int EndsWithNoCase(const char* text, size_t len, const char* suffix)
{
    /* The length is passed in because a section name points into the file's text and ends at a
       bracket, not at a terminator. The length test comes first, so the comparison does not start
       before the name. */
    size_t n = strlen(suffix);
    return len >= n && strncasecmp(text + len - n, suffix, n) == 0;
}

/* The default value of the section that starts at section (its '[' line),
 * unescaped into out; 0 when the section has none. */
static int SectionDefaultValue(const char* section, char* out, size_t outSize)
{
    const char* line = strchr(section, '\n');
    /* line rests on a line break here, so line[1] is the first character of the next line: a
       terminator ends the file and a bracket starts the next section. The search therefore never
       takes a value from another section. */
    while (line && line[1] && line[1] != '[') {
        ++line;
        if (line[0] == '@' && line[1] == '=' && line[2] == '"') {
            size_t n = 0;
            for (const char* p = line + 3; *p && *p != '"' && *p != '\n'; ++p) {
                /* A backslash is dropped and the character after it copied as it stands, so an
                   escaped quote does not end the value and a doubled backslash yields one. */
                if (*p == '\\' && p[1])
                    ++p;
                /* A value that is too long is cut to outSize - 1 characters, which leaves room for
                   the terminator; outSize must be at least 1. */
                if (n + 1 < outSize)
                    out[n++] = *p;
            }
            out[n] = 0;
            return 1;
        }
        line = strchr(line, '\n');
    }
    return 0;
}

/* Calls visit for every section line: name (without brackets) and its length. */
typedef int (*SectionVisitor)(const char* section, const char* name, size_t nameLen, void* context);
/* Goes through the text line by line. The visitor returns 0 to stop the walk and anything else to
   continue. */
static void ForEachSection(const char* registry, SectionVisitor visit, void* context)
{
    const char* line = registry;
    while (line && *line) {
        if (*line == '[') {
            const char* close = strchr(line, ']');
            const char* eol = strchr(line, '\n');
            /* The closing bracket has to be on the same line; otherwise an unclosed line would
               borrow the bracket of a later section and give a name spanning several lines. */
            if (close && (!eol || close < eol))
                if (!visit(line, line + 1, (size_t)(close - line - 1), context))
                    return;
        }
        line = strchr(line, '\n');
        if (line)
            ++line;
    }
}

typedef struct {
    const char* suffix;
    GUID* clsid;
    int found;
} ProgIDSearch;

/* A section counts only if its name ends in the suffix, it has a default value and that value
   parses as an identifier. If one of these fails, the walk goes on to later sections, and clsid is
   left as it was. */
static int VisitProgID(const char* section, const char* name, size_t len, void* context)
{
    ProgIDSearch* search = context;
    char value[256];
    if (EndsWithNoCase(name, len, search->suffix) && SectionDefaultValue(section, value, sizeof value) &&
        ParseGuid(value, search->clsid)) {
        search->found = 1;
        return 0;
    }
    return 1;
}

/* The class the ProgID names ("<ProgID>\CLSID" default value); 0 when none. */
static int RegistryClassOfProgID(const char* registry, const char* progId, GUID* clsid)
{
    char suffix[300];
    /* The leading backslash makes the ProgID match a whole key, not the tail of a longer name.
       Matching the end alone leaves the root and the keys above it open. */
    snprintf(suffix, sizeof suffix, "\\%s\\CLSID", progId);
    ProgIDSearch search = {suffix, clsid, 0};
    ForEachSection(registry, VisitProgID, &search);
    return search.found;
}

/* The classes array belongs to the caller and holds max entries; count is both the number found
   and the index of the next free entry. */
typedef struct {
    const char* module;
    GUID* classes;
    int max;
    int count;
} ServedSearch;

static int VisitServed(const char* section, const char* name, size_t len, void* context)
{
    ServedSearch* search = context;
    static const char suffix[] = "\\InprocServer32";
    char value[4200];
    size_t n = sizeof suffix - 1;
    /* The suffix is 15 characters and the identifier 38, so the identifier starts 53 characters
       before the end of the name, and the length test keeps that inside it. The test against max
       has to come before ParseGuid, which writes into the entry at count. The section must also
       name exactly this module's path, so classes served by another file are passed over. */
    if (len > n + 38 && EndsWithNoCase(name, len, suffix) && SectionDefaultValue(section, value, sizeof value) &&
        strcmp(value, search->module) == 0 && search->count < search->max &&
        ParseGuid(name + len - n - 38, &search->classes[search->count]))
        ++search->count;
    return 1;
}

/* The classes whose InprocServer32 names the module file. */
static int RegistryServedClasses(const char* registry, const char* module, GUID* classes, int max)
{
    ServedSearch search = {module, classes, max, 0};
    ForEachSection(registry, VisitServed, &search);
    return search.count;
}

/* Whether any line still names the module file, a "Kadref." ProgID, the
 * type library or one of the given classes. */
static int RegistryMentionsModule(const char* registry, const char* module, const GUID* classes, int count)
{
    /* Looks for traces that survive without the path, such as a ProgID key or the type library's
       key. The identifiers and the ProgID prefix are compared without regard to case, the path
       exactly. */
    if (strstr(registry, module) || strcasestr(registry, "\\Kadref.") ||
        strcasestr(registry, "{3166B6C1-2E66-4A97-8210-7BD3E759338D}"))
        return 1;
    for (int i = 0; i < count; ++i) {
        char text[39];
        GuidText(&classes[i], text);
        if (strcasestr(registry, text))
            return 1;
    }
    return 0;
}

int main(void)
{
    const char* module = getenv("KADREF_MODULE");
#ifdef KADREF_MODULE_FILE
    /* A variable that is set but empty is treated like one that is not set. */
    if (!module || !*module)
        module = KADREF_MODULE_FILE;
#endif
    REQUIRE(module && *module, "no module file given (KADREF_MODULE)");
    /* The module registers itself under its full path, links resolved. */
    static char modulePath[4096];
    /* The resolved path is later compared as text with what the registry holds, so a link left in
       it would make every class look as if another file served it. */
    REQUIRE(realpath(module, modulePath) != NULL, "no module file %s", module);
    module = modulePath;

    {
        char made[4096];
        /* mkdtemp replaces the six X characters in place, so the template has to be in a writable
           array. */
        snprintf(made, sizeof made, "%s/kadref-contract-XXXXXX", getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp");
        REQUIRE(mkdtemp(made) != NULL, "cannot make a temporary folder");
        /* The folder must be an absolute path, because the working folder changes twice below and
           finish still has to find it. */
        REQUIRE(realpath(made, tempDir) != NULL, "cannot resolve the temporary folder %s", made);
    }
    snprintf(registryFile, sizeof registryFile, "%s/registry", tempDir);
    /* Set before the module is loaded, and replacing any value already there, so that registration
       goes to the temporary file and not to one the caller's environment names. */
    setenv("KADREF_REGISTRY", registryFile, 1);
    /* Machine-wide registration unless the caller's environment says so. */
    unsetenv("KADREF_REGISTER_PER_USER");

    /* Loaded by a path relative to the working folder, which then changes:
     * the module still registers (and finds its type library in) its own
     * file by the full path. */
    static char moduleDir[4096];
    /* A copy is split so that module keeps the full path. For /a/b/m.so the folder becomes /a/b,
       while slash + 1 still points at m.so in the same buffer. */
    snprintf(moduleDir, sizeof moduleDir, "%s", module);
    char* slash = strrchr(moduleDir, '/');
    REQUIRE(slash != NULL, "the module path %s has no folder", module);
    *slash = 0;
    char relative[4200];
    /* The "./" is needed: dlopen looks up a name without a slash in the library search path, not
       in the working folder. */
    snprintf(relative, sizeof relative, "./%s", slash + 1);
    /* A module directly under the root leaves an empty folder name once the slash is cut off,
       hence the "/". */
    REQUIRE(chdir(moduleDir[0] ? moduleDir : "/") == 0, "cannot enter %s", moduleDir);
    /* RTLD_NOW resolves the module's undefined functions at once, so a missing one fails here and
       not at some later call. */
    void* lib = dlopen(relative, RTLD_NOW | RTLD_LOCAL);
    REQUIRE(lib != NULL, "dlopen(%s): %s", relative, dlerror());
    REQUIRE(chdir(tempDir) == 0, "cannot enter %s", tempDir);

    DllGetClassObjectFn getClassObject = (DllGetClassObjectFn)dlsym(lib, "DllGetClassObject");
    DllPlainFn canUnloadNow = (DllPlainFn)dlsym(lib, "DllCanUnloadNow");
    DllPlainFn registerServer = (DllPlainFn)dlsym(lib, "DllRegisterServer");
    DllPlainFn unregisterServer = (DllPlainFn)dlsym(lib, "DllUnregisterServer");
    REQUIRE(getClassObject && canUnloadNow && registerServer && unregisterServer, "an entry point is missing");

    CHECK(canUnloadNow() == S_OK, "a freshly loaded module must allow unloading");

    /* Registration writes the classes into the registry file. */
    HRESULT hr = registerServer();
    REQUIRE(hr == S_OK, "DllRegisterServer answered 0x%08X", (unsigned)hr);
    /* This text is a snapshot taken after registration. It is not updated by later calls, so the
       file is read again after unregistration. */
    char* registry = ReadWholeFile(registryFile);
    REQUIRE(registry != NULL, "DllRegisterServer wrote no registry file %s", registryFile);

    GUID progIdClass;
    /* progIdClass has a value only when the lookup succeeds, so the lookup must stay in front of
       the comparison. */
    CHECK(RegistryClassOfProgID(registry, "Kadref.OrgModule", &progIdClass) &&
              memcmp(&progIdClass, &CLSID_OrgModule, sizeof(GUID)) == 0,
          "Kadref.OrgModule must name OrgModule's class identifier");

    {
        char typeLibPath[4200] = "";
        /* The search ends up in the middle of a section line, not at its bracket. That is enough
           for SectionDefaultValue, which starts from the next line break. */
        const char* typeLibKey =
            strcasestr(registry, "\\TypeLib\\{3166B6C1-2E66-4A97-8210-7BD3E759338D}\\1.0\\0\\win32]");
        CHECK(typeLibKey && SectionDefaultValue(typeLibKey, typeLibPath, sizeof typeLibPath) &&
                  strcmp(typeLibPath, module) == 0,
              "the type library must be registered with the module's path (found \"%s\")", typeLibPath);
        CHECK(strcasestr(registry, "\"ThreadingModel\"") == NULL,
              "the classes are registered without a threading model");
    }

    /* The array has room for more than the expected 193, so a few classes too many show up as a
       wrong count and are not cut off at the limit. */
    GUID classes[256];
    int classCount = RegistryServedClasses(registry, module, classes, 256);
    CHECK(classCount == 193, "the registry names %d in-process classes of the module, expected 193", classCount);

    /* Every registered class hands out its factory through the vtable. */
    for (int i = 0; i < classCount; ++i) {
        char text[39];
        GuidText(&classes[i], text);
        IClassFactory* factory = NULL;
        hr = getClassObject(&classes[i], &IID_IClassFactory, (void**)&factory);
        CHECK(hr == S_OK && factory != NULL, "DllGetClassObject(%s) answered 0x%08X", text, (unsigned)hr);
        /* Without a factory there is no vtable to call through, so the other checks for this class
           are skipped and the loop goes on. */
        if (hr != S_OK || !factory)
            continue;

        IUnknownC* unknown = NULL;
        CHECK(factory->lpVtbl->QueryInterface(factory, &IID_IUnknown, (void**)&unknown) == S_OK && unknown,
              "the factory of %s answers no IUnknown", text);
        if (unknown)
            unknown->lpVtbl->Release(unknown);
        /* Starts out non-null, pointing at itself, so finding NULL afterwards proves that the
           refused call cleared the out pointer. */
        void* none = (void*)&none;
        CHECK(factory->lpVtbl->QueryInterface(factory, &IID_Unknown, &none) == E_NOINTERFACE && none == NULL,
              "the factory of %s must refuse an unknown interface", text);
        /* Gives back the reference that getClassObject handed out; the one from QueryInterface was
           released separately above. */
        factory->lpVtbl->Release(factory);
    }

    /* The class declared without a factory, next to one of its book that has one. */
    {
        void* none = (void*)&none;
        hr = getClassObject(&CLSID_AuBuVornitClassifiersRulesReference, &IID_IClassFactory, &none);
        CHECK(hr == CLASS_E_CLASSNOTAVAILABLE && none == NULL, "AuBuVornitClassifiersRulesReference answered 0x%08X",
              (unsigned)hr);
        GUID moduleClass;
        CHECK(RegistryClassOfProgID(registry, "Kadref.AuBuVornitClassifiersRulesModule", &moduleClass),
              "Kadref.AuBuVornitClassifiersRulesModule is not registered");
        IClassFactory* factory = NULL;
        CHECK(getClassObject(&moduleClass, &IID_IClassFactory, (void**)&factory) == S_OK && factory,
              "AuBuVornitClassifiersRulesModule has no class object");
        if (factory)
            factory->lpVtbl->Release(factory);
        CHECK(RegistryClassOfProgID(registry, "Kadref.AuBuVornitClassifiersRulesReference", &moduleClass) == 0,
              "AuBuVornitClassifiersRulesReference must not be registered");
    }

    /* An object of a book, created and released through the vtable: it keeps
     * the module loaded while it lives and lets it go with its last reference. */
    {
        GUID refinRate;
        IClassFactory* factory = NULL;
        CHECK(RegistryClassOfProgID(registry, "Kadref.RefinRateModule", &refinRate), "Kadref.RefinRateModule missing");
        hr = getClassObject(&refinRate, &IID_IClassFactory, (void**)&factory);
        CHECK(hr == S_OK && factory, "RefinRateModule has no class object (0x%08X)", (unsigned)hr);
        if (factory) {
            IUnknownC* object = NULL;
            /* The object is asked for as IClientObject but held as IUnknownC. This works because
               every COM interface begins with the three IUnknown slots, and only those are called
               here. */
            hr = factory->lpVtbl->CreateInstance(factory, NULL, &IID_IClientObject, (void**)&object);
            CHECK(hr == S_OK && object != NULL, "CreateInstance of RefinRateModule answered 0x%08X", (unsigned)hr);
            if (object) {
                IUnknownC* unknown = NULL;
                CHECK(object->lpVtbl->QueryInterface(object, &IID_IUnknown, (void**)&unknown) == S_OK && unknown,
                      "the module object answers no IUnknown");
                /* Release answers the count that remains. The object starts at 1, QueryInterface
                   makes it 2, this Release must answer 1, and the last one below 0. */
                if (unknown)
                    CHECK(unknown->lpVtbl->Release(unknown) == 1, "QueryInterface took more than one reference");
                void* none = (void*)&none;
                CHECK(object->lpVtbl->QueryInterface(object, &IID_Unknown, &none) == E_NOINTERFACE && none == NULL,
                      "the module object must refuse an unknown interface");
                CHECK(canUnloadNow() == S_FALSE, "a live object must keep the module loaded");
                CHECK(object->lpVtbl->Release(object) == 0, "the new object had more than one reference");
                /* The factory is still held at this point, so this check also fixes that a
                   reference to a factory alone does not keep the module loaded. */
                CHECK(canUnloadNow() == S_OK, "a released object must let the module go");
            }
            /* An aggregating caller is refused. */
            object = NULL;
            /* Any non-null outer object makes this an aggregation request, and the factory itself
               serves as one. object is reset first because it still holds the address of the
               released object. */
            hr = factory->lpVtbl->CreateInstance(factory, (IUnknownC*)factory, &IID_IUnknown, (void**)&object);
            CHECK(hr != S_OK && object == NULL, "aggregation must be refused (0x%08X)", (unsigned)hr);
            /* A server lock keeps the module loaded. */
            CHECK(factory->lpVtbl->LockServer(factory, 1) == S_OK, "LockServer(TRUE) failed");
            /* The factory goes away while its lock stays. The lock belongs to the module, so a
               factory fetched afresh below can take it off again. */
            factory->lpVtbl->Release(factory);
            CHECK(canUnloadNow() == S_FALSE, "a server lock must keep the module loaded");
            hr = getClassObject(&refinRate, &IID_IClassFactory, (void**)&factory);
            CHECK(hr == S_OK && factory, "RefinRateModule has no class object");
            if (factory) {
                CHECK(factory->lpVtbl->LockServer(factory, 0) == S_OK, "LockServer(FALSE) failed");
                factory->lpVtbl->Release(factory);
            }
        }
    }
    CHECK(canUnloadNow() == S_OK, "with no object and no lock the module must allow unloading");

    {
        void* none = (void*)&none;
        /* With no place to put a result, the call has to answer E_POINTER instead of writing
           through the null pointer. */
        CHECK(getClassObject(&CLSID_OrgModule, &IID_IClassFactory, NULL) == E_POINTER,
              "a null out pointer must be refused");
        CHECK(getClassObject(&CLSID_OrgModule, &IID_Unknown, &none) == E_NOINTERFACE && none == NULL,
              "an unknown interface of a factory must be refused");
    }
    free(registry);

    /* Unregistration leaves nothing of the module behind. */
    hr = unregisterServer();
    CHECK(hr == S_OK, "DllUnregisterServer answered 0x%08X", (unsigned)hr);
    registry = ReadWholeFile(registryFile);
    /* A missing file passes too, since nothing of the module can be left in it. */
    if (registry) {
        /* The identifiers collected before unregistration are used here, as the registry should no
           longer list them. */
        CHECK(RegistryMentionsModule(registry, module, classes, classCount) == 0,
              "the registry keeps a key of the module:\n%s", registry);
        free(registry);
    }

    CHECK(canUnloadNow() == S_OK, "the module must allow unloading at the end");
    /* The entry points fetched with dlsym are invalid after this, so the last unloading check has
       to come before it. */
    dlclose(lib);
    return finish();
}
