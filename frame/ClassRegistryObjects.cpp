// The object classes the books' units register while the module loads.
#include "frame/ClassRegistry.h"

#include <map>

namespace frame {

namespace {
// Function-local so that a book's static initializer may register before
// or after this unit's own initialisation.
std::map<std::string, TObjectCreator, std::less<>>& ObjectClasses()
{
    static std::map<std::string, TObjectCreator, std::less<>> classes;
    return classes;
}
} // namespace

void RegisterObjectClass(std::string_view objectClassName, TObjectCreator creator)
{
    auto& classes = ObjectClasses();
    auto it = classes.find(objectClassName);
    if (it != classes.end())
        it->second = std::move(creator);
    else
        classes.emplace(std::string(objectClassName), std::move(creator));
}

void UnregisterObjectClass(std::string_view objectClassName)
{
    auto& classes = ObjectClasses();
    auto it = classes.find(objectClassName);
    if (it != classes.end())
        classes.erase(it);
}

const TObjectCreator* FindObjectClass(std::string_view objectClassName)
{
    auto& classes = ObjectClasses();
    auto it = classes.find(objectClassName);
    if (it == classes.end() || !it->second)
        return nullptr;
    return &it->second;
}

} // namespace frame
