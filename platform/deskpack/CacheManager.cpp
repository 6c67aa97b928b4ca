#include "platform/deskpack/CacheManager.h"

namespace deskpack {

namespace {
constexpr const char* CacheModule = "CacheManager";
}

TCacheManager CacheManager;

void TCacheManager::DefineStore(const std::string& name, TStoreDefinition definition)
{
    TDataModuleStores::Instance().DefineStore(CacheModule, name, std::move(definition));
}

nucpack::TNDataStore* TCacheManager::FindStore(const std::string& name)
{
    return &TDataModuleStores::Instance().Store(CacheModule, name);
}

nucpack::TNDataStore* TCacheManager::FindExisting(const std::string& name) const
{
    return TDataModuleStores::Instance().FindStore(CacheModule, name);
}

void TCacheManager::RefreshStore(const std::string& name)
{
    FindStore(name);
    TDataModuleStores::Instance().RefreshStore(CacheModule, name);
}

} // namespace deskpack
