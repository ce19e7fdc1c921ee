#pragma once

#include <functional>
#include <memory>
#include <string>

class TItem;

// The item classes that a record can name. The program's own classes are
// known from the start; others can be added.
class ItemRegistry {
public:
    using Factory = std::function<std::unique_ptr<TItem>()>;

    static void Register(const std::string& className, Factory factory);
    static bool IsRegistered(const std::string& className);
    // A new item of the named class (names compared without case), or none.
    static std::unique_ptr<TItem> Create(const std::string& className);
};
