/*
 * Keeps texts by key in a memory map backed by requests to the server, and lets grids store their
 * layouts through it. Load fills the map on first use of a key, Has relies on that, and Save
 * writes the map before it tries the server. Server errors are turned into a default or false,
 * except EAbort, which passes through. The free functions and the grid storage share the one
 * instance from UserSettings().
 */
#include "platform/deskpack/UserSettings.h"

#include "platform/nucpack/NucXML.h"

namespace deskpack {

namespace {

xml::Element LayoutRequest(const char* action, const std::string& key)
{
    xml::Element request = nucpack::NewRequest("SYSTEM", action);
    request.setAttribute("KEY", key);
    return request;
}

} // namespace

std::string TUserSettings::Load(const std::string& key, const std::string& defaultValue)
{
    auto it = FValues.find(key);
    if (it == FValues.end()) {
        std::optional<std::string> value;
        try {
            const xml::Document reply = nucpack::ExecXMLResult(LayoutRequest("load_layout", key));
            const xml::Element e = reply.documentElement();
            // A missing or empty VALUE is stored as nullopt, so the key is known to have no text
            // and is not asked again.
            if (e.hasAttribute("VALUE") && !e.attributeView("VALUE").empty())
                value = e.getAttribute("VALUE");
            it = FValues.emplace(key, std::move(value)).first;
        } catch (const rtl::EAbort&) {
            // Caught ahead of the general handler, so that an abort is not taken for a server
            // failure.
            throw;
        } catch (const rtl::Exception&) {
            // Not kept: the server may answer next time.
            return defaultValue;
        }
    }
    // The default is not stored, so each call may bring its own.
    return it->second ? *it->second : defaultValue;
}

bool TUserSettings::Has(const std::string& key)
{
    // Called only to fill the map. After a failed request the key is still missing, hence the
    // second lookup, and the answer is false.
    Load(key);
    auto it = FValues.find(key);
    return it != FValues.end() && it->second.has_value();
}

bool TUserSettings::Save(const std::string& key, const std::string& value)
{
    // Stored before sending, so the text stays usable in memory when the request fails.
    FValues[key] = value;
    try {
        xml::Element request = LayoutRequest("save_layout", key);
        request.setAttribute("VALUE", value);
        nucpack::ExecXMLResult(request);
        return true;
    } catch (const rtl::EAbort&) {
        throw;
    } catch (const rtl::Exception&) {
        return false;
    }
}

TUserSettings& UserSettings()
{
    static TUserSettings instance;
    return instance;
}

std::string LoadUserSetting(const std::string& key, const std::string& defaultValue)
{
    return UserSettings().Load(key, defaultValue);
}

bool SaveUserSetting(const std::string& key, const std::string& value)
{
    return UserSettings().Save(key, value);
}

std::string FormLayoutKey(const std::string& formName)
{
    return "form/" + formName;
}

std::string GridLayoutKey(const std::string& formName, const std::string& gridName)
{
    // Form "Orders" with grid "Lines" gives "grid/Orders/Lines", so equally named grids on
    // different forms stay apart.
    return "grid/" + formName + "/" + gridName;
}

std::string FilterStateKey(const std::string& formName)
{
    return "filter/" + formName;
}

bool TServerGridLayoutStorage::LoadLayout(const nucpack::TGridLayoutKey& key, std::string& text)
{
    const std::string k = GridLayoutKey(key.Form, key.Grid);
    // Has has already fetched the text, so Load below answers from memory. When nothing is saved,
    // text is left untouched.
    if (!UserSettings().Has(k))
        return false;
    text = UserSettings().Load(k);
    return true;
}

void TServerGridLayoutStorage::SaveLayout(const nucpack::TGridLayoutKey& key, const std::string& text)
{
    UserSettings().Save(GridLayoutKey(key.Form, key.Grid), text);
}

void InstallServerGridLayoutStorage()
{
    // Static because only its address is handed over, and it must outlive that use.
    static TServerGridLayoutStorage storage;
    static bool installed = false;
    if (!installed) {
        nucpack::SetGridLayoutStorage(&storage);
        installed = true;
    }
}

} // namespace deskpack
