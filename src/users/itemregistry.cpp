/*
 * Maps upper-cased class names to factories that each make a new item of that class. The table is
 * built on first use with the program's four item classes. Register can add a name or replace the
 * factory of one already known.
 */
#include "users/itemregistry.h"

#include "users/dataitem.h"
#include "users/fileitem.h"
#include "users/item.h"
#include "users/user.h"
#include "users/vardata.h"

#include <map>

namespace {

template <typename T>
void registerClass(std::map<std::string, ItemRegistry::Factory>& classes, const char* className)
{
    classes[UpperCase(className)] = [] { return std::make_unique<T>(); };
}

std::map<std::string, ItemRegistry::Factory>& classes()
{
    // The table is a function-local static, so it is ready on the first call, even when that call
    // is a Register from another file's static setup.
    static std::map<std::string, ItemRegistry::Factory> known = [] {
        std::map<std::string, ItemRegistry::Factory> builtIn;
        registerClass<TItem>(builtIn, "TItem");
        registerClass<TDataItem>(builtIn, "TDataItem");
        registerClass<TFileItem>(builtIn, "TFileItem");
        registerClass<TUser>(builtIn, "TUser");
        return builtIn;
    }();
    return known;
}

} // namespace

void ItemRegistry::Register(const std::string& className, Factory factory)
{
    classes()[UpperCase(className)] = std::move(factory);
}

bool ItemRegistry::IsRegistered(const std::string& className)
{
    return classes().count(UpperCase(className)) > 0;
}

std::unique_ptr<TItem> ItemRegistry::Create(const std::string& className)
{
    const auto found = classes().find(UpperCase(className));
    return found == classes().end() ? nullptr : found->second();
}
