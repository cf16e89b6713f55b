/*
 * Keeps one resolver per kind in a map, and binds a reference by handing its name to the resolver
 * of its kind.
 */
#include "platform/core/Asset.h"

#include <map>

namespace db {

namespace {
// Built on first use, so registration works even during static initialisation.
std::map<std::string, Assets::Resolver, std::less<>>& Resolvers() {
    static std::map<std::string, Assets::Resolver, std::less<>> resolvers;
    return resolvers;
}
} // namespace

void Assets::RegisterKind(std::string_view kind, Resolver resolver) {
    Resolvers()[std::string(kind)] = std::move(resolver);
}

void* Assets::Resolve(std::string_view kind, std::string_view name) {
    auto it = Resolvers().find(kind);
    return it == Resolvers().end() ? nullptr : it->second(name);
}

bool AssetRefBase::Bind(const std::string& assetName) {
    // The name is kept even if the lookup fails; an empty name unbinds and counts as success.
    name = assetName;
    asset = assetName.empty() ? nullptr : Assets::Resolve(kind, assetName);
    return asset != nullptr || assetName.empty();
}

bool Assets::HasKind(std::string_view kind) { return Resolvers().count(kind) > 0; }

} // namespace db
