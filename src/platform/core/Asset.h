#pragma once
// References to named assets (sprites, materials, templates, fonts...) in data fields.
// Each asset type names its kind; the module that owns the type registers a resolver for
// the kind, so the data loader can bind names without knowing the types.
#include <functional>
#include <string>
#include <string_view>

namespace db {

class AssetRefBase {
public:
    virtual ~AssetRefBase() = default;
    virtual std::string_view Kind() const = 0;
    // Looks the name up; false when no asset of the kind has it.
    virtual bool Bind(const std::string& assetName) = 0;
    const std::string& Name() const { return name; }

protected:
    std::string name;
};

namespace Assets {
using Resolver = std::function<void*(std::string_view name)>;
void RegisterKind(std::string_view kind, Resolver resolver);
// The asset, or nullptr when the kind or the name is unknown.
void* Resolve(std::string_view kind, std::string_view name);
bool HasKind(std::string_view kind);
} // namespace Assets

// T names its kind in a static `kAssetKind`.
template <class T> class AssetRef : public AssetRefBase {
public:
    AssetRef() = default;
    explicit AssetRef(T* a) : asset(a) {}
    std::string_view Kind() const override { return T::kAssetKind; }
    bool Bind(const std::string& assetName) override {
        name = assetName;
        asset = assetName.empty() ? nullptr : static_cast<T*>(Assets::Resolve(T::kAssetKind, assetName));
        return asset != nullptr || assetName.empty();
    }
    T* Get() const { return asset; }
    T* operator->() const { return asset; }
    explicit operator bool() const { return asset != nullptr; }

private:
    T* asset = nullptr;
};

} // namespace db
