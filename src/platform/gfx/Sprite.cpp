#include "platform/gfx/Sprite.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>

#include <SDL.h>

#include "platform/core/Asset.h"
#include "platform/core/Log.h"
#include "platform/data/AssetPaths.h"
#include "platform/data/DataError.h"
#include "platform/data/JsonFile.h"
#include "platform/gfx/Texture.h"

namespace db {

Sprite::Sprite(std::string name, const Texture* texture, glm::vec4 textureRect, glm::vec2 pivot,
               float pixelsPerUnit, Run columns, Run rows)
    : name(std::move(name)), texture(texture), textureRect(textureRect), pivot(pivot),
      pixelsPerUnit(pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f), columns(columns), rows(rows) {}

glm::vec4 Sprite::UVRect() const {
    glm::vec2 size = texture ? glm::vec2(texture->Size()) : glm::vec2(textureRect.z, textureRect.w);
    return {textureRect.x / size.x, textureRect.y / size.y, (textureRect.x + textureRect.z) / size.x,
            (textureRect.y + textureRect.w) / size.y};
}

bool Sprite::FoundByName() const {
    if (foundByName < 0) foundByName = Sprites::Find(name) == this ? 1 : 0;
    return foundByName == 1;
}

namespace {
struct Library {
    std::map<std::string, std::unique_ptr<Sprite>, std::less<>> sprites;
    std::vector<std::unique_ptr<Texture>> pages;
    // The atlas pages largest first, the order they are read ahead in: the pages read last
    // then add the least to the peak, when GL already holds nearly all of the others.
    std::vector<const Texture*> readOrder;
    std::map<const Texture*, std::string> pageGroups;
    // Groups whose pages wait until asked for, and the pages read ahead meanwhile.
    std::vector<std::string> heldBack;
    std::vector<const Texture*> readAhead;
    bool atlasRead = false;

    void ChooseReadAhead() {
        readAhead.clear();
        for (const Texture* page : readOrder) {
            const auto group = pageGroups.find(page);
            if (group == pageGroups.end() ||
                std::find(heldBack.begin(), heldBack.end(), group->second) == heldBack.end())
                readAhead.push_back(page);
        }
    }

    // "builtin/white": a plain white square one unit across, for solid quads (covers,
    // full-view effects) that need no art.
    Library() {
        pages.push_back(std::make_unique<Texture>(glm::ivec2(4, 4), std::vector<std::uint8_t>(64, 255)));
        sprites["builtin/white"] = std::make_unique<Sprite>("builtin/white", pages.back().get(),
                                                            glm::vec4(1, 1, 2, 2), glm::vec2(0.5f), 2.0f);
    }
};

Library& Lib() {
    static Library lib;
    return lib;
}

// atlas.json (written by tools/atlas): {"pixelsPerUnit": 100, "pages": [{"file":
//  "atlas_0.png", "size": [w, h]}], "sprites": {"group/name": {"page": 0, "rect": [x, y, w,
//  h], "pivot": [px, py]}}}; a sprite scaled down to fit a page has its own "pixelsPerUnit".
// A page of grey art says "texels": "greyAlpha", of white art "alpha" (RGBA when absent).
// Rectangles are in page pixels with the origin at the bottom-left. Stretchable art whose
// middle is one column (row) repeated says "columns" ("rows"): [stored column, how many it
// stands for].
void ReadAtlas(Library& lib) {
    lib.atlasRead = true;
    namespace fs = std::filesystem;
    fs::path folder = Sprites::AtlasFolder();
    fs::path table = folder / "atlas.json";
    if (!fs::exists(table)) {
        Log::Warning("no sprite atlas at \"{}\": sprites from the art are missing", table.string());
        return;
    }
    Json root = ReadJsonFile(table.string());
    const std::string file = table.string();
    try {
        float ppu = root.value("pixelsPerUnit", 100.0f);
        std::vector<const Texture*> pages;
        for (const Json& p : root.at("pages")) {
            glm::ivec2 size{p.at("size").at(0).get<int>(), p.at("size").at(1).get<int>()};
            const std::string stored = p.value("texels", std::string("rgba"));
            const auto texels = stored == "rgba"        ? std::optional(Texels::Rgba)
                                : stored == "greyAlpha" ? std::optional(Texels::GreyAlpha)
                                : stored == "alpha"     ? std::optional(Texels::Alpha)
                                                        : std::nullopt;
            if (!texels)
                throw DataError(file, "/pages/" + std::to_string(pages.size()) + "/texels",
                                "\"rgba\", \"greyAlpha\" or \"alpha\", not \"" + stored + "\"");
            lib.pages.push_back(std::make_unique<Texture>(
                (folder / p.at("file").get<std::string>()).string(), size, *texels));
            pages.push_back(lib.pages.back().get());
            if (p.contains("group")) lib.pageGroups[pages.back()] = p.at("group").get<std::string>();
        }
        lib.readOrder = pages;
        std::stable_sort(lib.readOrder.begin(), lib.readOrder.end(), [](const Texture* a, const Texture* b) {
            return a->Size().x * a->Size().y > b->Size().x * b->Size().y;
        });
        lib.ChooseReadAhead();
        for (const auto& item : root.at("sprites").items()) {
            // Named references, not a structured binding: the lambda below reads them, and
            // older compilers (the browser build's) cannot capture bindings.
            const std::string& name = item.key();
            const Json& s = item.value();
            std::size_t page = s.at("page").get<std::size_t>();
            if (page >= pages.size()) throw DataError(file, "/sprites/" + PointerToken(name) + "/page", "a page number");
            const Json& r = s.at("rect");
            glm::vec4 rect{r.at(0).get<float>(), r.at(1).get<float>(), r.at(2).get<float>(), r.at(3).get<float>()};
            glm::vec2 pivot{s.at("pivot").at(0).get<float>(), s.at("pivot").at(1).get<float>()};
            auto run = [&](const char* key, float stored) {
                Sprite::Run r;
                if (!s.contains(key)) return r;
                r = {s.at(key).at(0).get<int>(), s.at(key).at(1).get<int>()};
                if (r.at < 0 || float(r.at) >= stored || r.count < 1)
                    throw DataError(file, "/sprites/" + PointerToken(name) + "/" + key,
                                    "[a column or row of the rectangle, a count of at least 1]");
                return r;
            };
            const Sprite::Run columns = run("columns", rect.z), rows = run("rows", rect.w);
            lib.sprites[name] = std::make_unique<Sprite>(name, pages[page], rect, pivot, s.value("pixelsPerUnit", ppu),
                                                         columns, rows);
        }
    } catch (const Json::exception& e) {
        throw DataError(file, "", e.what());
    }
}
} // namespace

std::string Sprites::AtlasFolder() {
    if (const char* env = std::getenv("DEEPBREATH_ATLAS"); env && *env) return env;
    if (char* base = SDL_GetBasePath()) {
        std::string here = std::string(base) + "atlas";
        SDL_free(base);
        if (std::filesystem::exists(here + "/atlas.json")) return here;
    }
    // An installed game carries its pages in the assets folder.
    if (std::string installed = AssetPaths::Resolve("atlas"); std::filesystem::exists(installed + "/atlas.json"))
        return installed;
#ifdef DEEPBREATH_ATLAS_DIR
    return DEEPBREATH_ATLAS_DIR;
#else
    return "atlas";
#endif
}

void Sprites::RegisterAssetKind() {
    Assets::RegisterKind(Sprite::kAssetKind,
                         [](std::string_view name) -> void* { return const_cast<Sprite*>(Find(name)); });
}

const Sprite* Sprites::Find(std::string_view name) {
    Library& lib = Lib();
    auto it = lib.sprites.find(name);
    if (it != lib.sprites.end()) return it->second.get();
    if (lib.atlasRead) return nullptr;
    ReadAtlas(lib);
    it = lib.sprites.find(name);
    return it == lib.sprites.end() ? nullptr : it->second.get();
}

void Sprites::ReadPagesAhead() {
    Library& lib = Lib();
    if (!lib.atlasRead) ReadAtlas(lib);
    Texture::ReadAhead(lib.readAhead, 2);
}

void Sprites::HoldBack(std::string_view group) {
    Library& lib = Lib();
    if (std::find(lib.heldBack.begin(), lib.heldBack.end(), group) == lib.heldBack.end())
        lib.heldBack.emplace_back(group);
    lib.ChooseReadAhead();
}

void Sprites::Prepare(std::string_view group) {
    Library& lib = Lib();
    const auto held = std::find(lib.heldBack.begin(), lib.heldBack.end(), group);
    if (held == lib.heldBack.end()) return;
    lib.heldBack.erase(held);
    lib.ChooseReadAhead();
}

const Sprite& Sprites::Add(const std::string& name, const Texture* texture, glm::vec4 textureRect,
                           glm::vec2 pivot, float pixelsPerUnit, Sprite::Run columns, Sprite::Run rows) {
    auto& slot = Lib().sprites[name];
    if (slot)
        *slot = Sprite(name, texture, textureRect, pivot, pixelsPerUnit, columns, rows);
    else
        slot = std::make_unique<Sprite>(name, texture, textureRect, pivot, pixelsPerUnit, columns, rows);
    return *slot;
}

} // namespace db
