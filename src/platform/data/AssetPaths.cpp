/*
 * Keeps one root folder for the whole process and joins relative paths to it with a single slash.
 */
#include "platform/data/AssetPaths.h"

namespace db::AssetPaths {

namespace {
std::string& RootStorage() {
    static std::string root = "assets";
    return root;
}
} // namespace

// A root of "data//" is kept as "data", while a lone "/" stays as it is.
void SetRoot(std::string root) {
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    RootStorage() = std::move(root);
}

const std::string& Root() { return RootStorage(); }

std::string Resolve(const std::string& relative) { return RootStorage() + "/" + relative; }

bool IsPlainName(std::string_view name) {
    return !name.empty() && name.find('/') == std::string_view::npos &&
           name.find('\\') == std::string_view::npos && name.find("..") == std::string_view::npos;
}

} // namespace db::AssetPaths
