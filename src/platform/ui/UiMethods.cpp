/*
 * Holds one table from method name to the types that offer it, each with a function that tries the
 * call. Add fills it and Invoke asks the entries of a name in turn until one accepts the
 * component.
 */
#include "platform/ui/UiMethods.h"

#include <map>
#include <vector>

namespace db {

namespace {
struct Entry {
    std::type_index type;
    UiMethods::Invoker invoker;
};
std::map<std::string, std::vector<Entry>, std::less<>>& Table() {
    static std::map<std::string, std::vector<Entry>, std::less<>> table;
    return table;
}
} // namespace

void UiMethods::Add(std::string_view method, std::type_index type, Invoker invoker) {
    std::vector<Entry>& entries = Table()[std::string(method)];
    for (Entry& e : entries)
        if (e.type == type) {
            e.invoker = std::move(invoker);
            return;
        }
    entries.push_back({type, std::move(invoker)});
}

bool UiMethods::Invoke(Component& component, std::string_view method, const UiArgument& argument) {
    auto it = Table().find(method);
    if (it == Table().end()) return false;
    // Entries are tried in order of registration, so where a base and a derived type both offer
    // the name, the earlier one wins for a derived component.
    for (const Entry& e : it->second)
        if (e.invoker(component, argument)) return true;
    return false;
}

void UiMethods::Clear() { Table().clear(); }

} // namespace db
