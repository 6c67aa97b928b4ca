// Per-user settings kept by the application server: window layouts, grid
// columns, filter states. Texts by key, read with
//     <SYSTEM action="load_layout" KEY="..."/>          -> <RESULT VALUE="..."/>
// and written with
//     <SYSTEM action="save_layout" KEY="..." VALUE="..."/>
// The server keeps them per user of the session.
//
// Values are also kept in memory: a key is asked of the server once, and a
// server that fails (or a process without a kernel) costs only persistence,
// never the setting itself nor the caller's work.
#pragma once

#include "platform/nucpack/NDBGrid.h"

#include <map>
#include <optional>
#include <string>

namespace deskpack {

class TUserSettings {
public:
    // The saved text, the default when none is saved (or the server cannot
    // be reached).
    std::string Load(const std::string& key, const std::string& defaultValue = {});
    // True when a text is saved under the key.
    bool Has(const std::string& key);
    // Keeps the text and sends it to the server; false when the server did
    // not take it (the text stays in memory for this process).
    bool Save(const std::string& key, const std::string& value);
    // Forgets what is in memory (the next Load asks the server again).
    void Clear() { FValues.clear(); }

private:
    // nullopt: nothing saved.
    std::map<std::string, std::optional<std::string>> FValues;
};

TUserSettings& UserSettings();

std::string LoadUserSetting(const std::string& key, const std::string& defaultValue = {});
bool SaveUserSetting(const std::string& key, const std::string& value);

// Keys of the framework's settings.
std::string FormLayoutKey(const std::string& formName);
std::string GridLayoutKey(const std::string& formName, const std::string& gridName);
std::string FilterStateKey(const std::string& formName);

// Grid layouts kept through the user settings (the user is the session's,
// so TGridLayoutKey::User is not part of the key).
class TServerGridLayoutStorage : public nucpack::IGridLayoutStorage {
public:
    bool LoadLayout(const nucpack::TGridLayoutKey& key, std::string& text) override;
    void SaveLayout(const nucpack::TGridLayoutKey& key, const std::string& text) override;
};

// Makes every grid keep its layout through the user settings (once per
// process; the framework does it when the first object gets its kernel).
void InstallServerGridLayoutStorage();

} // namespace deskpack
