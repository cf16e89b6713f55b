#pragma once
// References to named assets (sprites, materials, templates, fonts...) in data fields.
// Each asset type names its kind; the module that owns the type registers a resolver for
// the kind, so the data loader can bind names without knowing the types.
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

namespace db {

class AssetRefBase {
public:
    std::string_view Kind() const { return kind; }
    // Looks the name up; false when no asset of the kind has it.
    bool Bind(const std::string& assetName);
    const std::string& Name() const { return name; }
    // Room for names up to `bytes` long, for references that are bound again in play.
    void ReserveName(std::size_t bytes) { name.reserve(bytes); }

protected:
    explicit AssetRefBase(const char* assetKind, void* bound = nullptr) : kind(assetKind), asset(bound) {}
    const char* kind;
    std::string name;
    void* asset;
};

namespace Assets {
using Resolver = std::function<void*(std::string_view name)>;
void RegisterKind(std::string_view kind, Resolver resolver);
// The asset, or nullptr when the kind or the name is unknown.
void* Resolve(std::string_view kind, std::string_view name);
bool HasKind(std::string_view kind);
} // namespace Assets

// T names its kind in a static `kAssetKind`. The kind is taken where a reference is made,
// so that headers can hold references to types they only declare.
template <class T> class AssetRef : public AssetRefBase {
public:
    AssetRef() : AssetRefBase(T::kAssetKind) {}
    explicit AssetRef(T* a) : AssetRefBase(T::kAssetKind, const_cast<std::remove_const_t<T>*>(a)) {}
    T* Get() const { return static_cast<T*>(asset); }
    // Binds to `found`, known to be what `assetName` resolves to, without looking it up.
    void BindFound(const std::string& assetName, const T* found) {
        name = assetName;
        asset = const_cast<std::remove_const_t<T>*>(found);
    }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return asset != nullptr; }
};

} // namespace db
