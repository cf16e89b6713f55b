// Packs the rasterised art into atlas pages for the renderer.
//
//   atlas_pack MANIFEST PNG_ROOT OUT_DIR NAME...
//
// Each NAME ("creatures/jelly_bell_00") is read from PNG_ROOT/NAME.png; its pivot comes from
// the art manifest (centre when the manifest does not list it). Sprites of one art group
// share pages so that a character's frames batch together. Pixels are premultiplied by
// alpha (no dark fringes when filtered) and each sprite's border pixels are repeated into
// its padding so that filtering at the edge does not pick up a neighbour. Sprites larger
// than a page are scaled down to fit and get a smaller pixels-per-unit to keep their world
// size. Sprites the manifest marks "trim" keep only their visible pixels, their pivot moved
// to match; those marked "atlas": false (art the game does not draw, as the installed icon)
// are left out. Art that is grey throughout goes on pages of two channels (grey and alpha),
// white art on pages of its alpha alone: the renderer samples them as the same premultiplied
// RGBA, in a half or a quarter of the memory, unless the manifest marks them "rgba" (drawn
// between their group's coloured sprites, they stay on their pages so that the draws batch).
// Frames of a group that are the same to the pixel (an animation's first frame again as its
// last, a pose two clips share) share one rectangle, each keeping its own pivot. Stretchable
// art (a "slice" in the manifest: panels, buttons) whose middle between its borders is one
// column repeated, or one row, keeps that column or row once; the interface draws it
// stretched back, the picture the same. A sprite the manifest gives a "scale" (art always
// drawn much smaller than 100 px per unit, as the far scenery) was rasterised at that
// fraction of its "size": it gets as much smaller a pixels-per-unit, so that its world
// size and pivot stay.
// Writes OUT_DIR/atlas_N.png and OUT_DIR/atlas.json (rectangles origin bottom-left; each page
// names its art group, so that the game can have a group's pages read when it needs them).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <stb_image.h>
#include <stb_image_resize.h>
#include <stb_image_write.h>
#include <stb_rect_pack.h>

namespace {

constexpr int kPage = 2048; // the largest texture that every GLES 3.0 device takes
constexpr int kPad = 2;

// What a sprite's premultiplied pixels need to be stored, fewest channels last.
enum class Texels { Rgba, GreyAlpha, Alpha };

struct Image {
    std::string name;
    std::string group;
    int w = 0, h = 0;
    std::vector<unsigned char> rgba;
    float ppu = 100.0f;
    float pivotX = 0.5f, pivotY = 0.5f;
    Texels texels = Texels::Rgba;
    int page = -1, x = 0, y = 0; // top-left in the page, as stored in the PNG
    const Image* sameAs = nullptr; // an earlier sprite of the group with the same pixels
    // A middle run of identical columns (rows) kept once: the stored column `at` stands for
    // `count` of the drawn sprite's (rows from the bottom); count 1 when nothing was folded.
    struct Run {
        int at = 0, count = 1;
    } columns, rows;
};

bool Fail(const std::string& what) {
    std::fprintf(stderr, "atlas_pack: %s\n", what.c_str());
    return false;
}

// Where a manifest value is, as the game's data errors say it: "FILE: at POINTER: ...".
std::string Place(const std::string& manifestFile, const std::string& sprite, const std::string& key) {
    return manifestFile + ": at " + (nlohmann::json::json_pointer("/sprites") / sprite / key).to_string();
}

// The fraction of the manifest's pixels per unit a sprite was rasterised at: 1 unless it says.
bool RasterScale(const nlohmann::json& entry, const std::string& manifestFile, const std::string& sprite,
                 float& scale) {
    scale = 1.0f;
    if (!entry.contains("scale")) return true;
    const nlohmann::json& value = entry["scale"];
    if (!value.is_number() || !(value.get<float>() > 0.0f) || !std::isfinite(value.get<float>()))
        return Fail(Place(manifestFile, sprite, "scale") + ": a raster scale above 0, not " + value.dump());
    scale = value.get<float>();
    return true;
}

// Two numbers under `key` of a sprite's entry (its pivot, its size), or an error naming where
// they stand.
bool NumberPair(const nlohmann::json& entry, const char* key, const std::string& manifestFile,
                const std::string& sprite, double (&pair)[2]) {
    const nlohmann::json& value = entry.at(key);
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
        return Fail(Place(manifestFile, sprite, key) + ": two numbers, not " + value.dump());
    pair[0] = value[0].get<double>();
    pair[1] = value[1].get<double>();
    return true;
}

// The manifest's size at the raster scale, 0 by 0 when it gives none.
struct Expected {
    int w = 0, h = 0;
};

// A file of another size than expected was rasterised at another scale, and would be drawn at
// a wrong world size.
bool Load(Image& img, const std::string& file, Expected expected) {
    int channels = 0;
    unsigned char* data = stbi_load(file.c_str(), &img.w, &img.h, &channels, 4);
    if (!data) return Fail("cannot read " + file + ": " + stbi_failure_reason());
    img.rgba.assign(data, data + std::size_t(img.w) * std::size_t(img.h) * 4);
    stbi_image_free(data);
    if (expected.w > 0 && (img.w != expected.w || img.h != expected.h))
        return Fail(file + " is " + std::to_string(img.w) + "x" + std::to_string(img.h) +
                    " px, but its manifest size at its raster scale is " + std::to_string(expected.w) + "x" +
                    std::to_string(expected.h));
    const int limit = kPage - 2 * kPad;
    if (img.w > limit || img.h > limit) {
        float s = std::min(float(limit) / float(img.w), float(limit) / float(img.h));
        int nw = std::max(1, int(float(img.w) * s)), nh = std::max(1, int(float(img.h) * s));
        std::vector<unsigned char> out(std::size_t(nw) * std::size_t(nh) * 4);
        stbir_resize_uint8(img.rgba.data(), img.w, img.h, 0, out.data(), nw, nh, 0, 4);
        img.ppu *= float(nw) / float(img.w);
        img.w = nw;
        img.h = nh;
        img.rgba = std::move(out);
    }
    for (std::size_t i = 0; i < img.rgba.size(); i += 4) {
        unsigned a = img.rgba[i + 3];
        for (int k = 0; k < 3; ++k) img.rgba[i + std::size_t(k)] = static_cast<unsigned char>((img.rgba[i + std::size_t(k)] * a + 127) / 255);
    }
    return true;
}

// Cuts a sprite down to its visible pixels and a clear pixel round them (what filtering at
// its edge reads), moving the pivot so that every pixel is drawn where it was. For art whose
// canvas means nothing beyond it (a boss arm is drawn on the canvas of its widest swing:
// four fifths of each frame were clear, 9 MB of a page).
void Trim(Image& img) {
    int x0 = img.w, y0 = img.h, x1 = -1, y1 = -1; // rows from the top, as stored
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x)
            if (img.rgba[(std::size_t(y) * std::size_t(img.w) + std::size_t(x)) * 4 + 3]) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    if (x1 < 0) return;
    x0 = std::max(0, x0 - 1);
    y0 = std::max(0, y0 - 1);
    x1 = std::min(img.w - 1, x1 + 1);
    y1 = std::min(img.h - 1, y1 + 1);
    const int w = x1 - x0 + 1, h = y1 - y0 + 1;
    std::vector<unsigned char> kept(std::size_t(w) * std::size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        std::copy_n(&img.rgba[(std::size_t(y0 + y) * std::size_t(img.w) + std::size_t(x0)) * 4], std::size_t(w) * 4,
                    &kept[std::size_t(y) * std::size_t(w) * 4]);
    // The pivot in pixels from the bottom-left corner, of the old canvas and then of the new.
    const float pivotX = img.pivotX * float(img.w) - float(x0);
    const float pivotY = img.pivotY * float(img.h) - float(img.h - 1 - y1);
    img.pivotX = pivotX / float(w);
    img.pivotY = pivotY / float(h);
    img.w = w;
    img.h = h;
    img.rgba = std::move(kept);
}

// Keeps once the middle columns of a stretchable sprite, between its left and right borders,
// when they are all the same, and then its middle rows between the top and bottom borders
// likewise: a panel's body, a button's straight run.
void FoldMiddle(Image& img, const nlohmann::json& slice) {
    if (!slice.is_array() || slice.size() != 4) return;
    const int left = slice[0].get<int>(), bottom = slice[1].get<int>(), right = slice[2].get<int>(),
              top = slice[3].get<int>();
    auto pixel = [&](int x, int y) { return &img.rgba[(std::size_t(y) * std::size_t(img.w) + std::size_t(x)) * 4]; };
    auto sameColumns = [&](int a, int b) {
        for (int y = 0; y < img.h; ++y)
            if (!std::equal(pixel(a, y), pixel(a, y) + 4, pixel(b, y))) return false;
        return true;
    };
    auto sameRows = [&](int a, int b) { return std::equal(pixel(0, a), pixel(0, a) + std::size_t(img.w) * 4, pixel(0, b)); };
    const int columns = img.w - left - right;
    if (left >= 0 && columns > 1) {
        bool same = true;
        for (int x = left + 1; x < left + columns && same; ++x) same = sameColumns(left, x);
        if (same) {
            const int w = img.w - columns + 1;
            std::vector<unsigned char> kept(std::size_t(w) * std::size_t(img.h) * 4);
            for (int y = 0; y < img.h; ++y)
                for (int x = 0; x < w; ++x) {
                    const unsigned char* from = pixel(x <= left ? x : x + columns - 1, y);
                    std::copy(from, from + 4, &kept[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4]);
                }
            img.rgba = std::move(kept);
            img.w = w;
            img.columns = {left, columns};
        }
    }
    const int rows = img.h - top - bottom;
    if (top >= 0 && rows > 1) {
        bool same = true;
        for (int y = top + 1; y < top + rows && same; ++y) same = sameRows(top, y);
        if (same) {
            const std::size_t row = std::size_t(img.w) * 4;
            img.rgba.erase(img.rgba.begin() + std::ptrdiff_t(std::size_t(top + 1) * row),
                           img.rgba.begin() + std::ptrdiff_t(std::size_t(top + rows) * row));
            img.h -= rows - 1;
            img.rows = {bottom, rows};
        }
    }
}

// Only exactly grey or white art is stored in fewer channels, so that no pixel changes.
Texels NeededTexels(const Image& img) {
    bool white = true;
    for (std::size_t i = 0; i < img.rgba.size(); i += 4) {
        const unsigned char r = img.rgba[i], g = img.rgba[i + 1], b = img.rgba[i + 2], a = img.rgba[i + 3];
        if (r != g || g != b) return Texels::Rgba;
        white = white && r == a;
    }
    return white ? Texels::Alpha : Texels::GreyAlpha;
}

int Channels(Texels texels) { return texels == Texels::Rgba ? 4 : texels == Texels::GreyAlpha ? 2 : 1; }

// The channels a page of `texels` keeps of the RGBA it was laid out in.
std::vector<unsigned char> PageChannels(const std::vector<unsigned char>& rgba, int w, int h, Texels texels) {
    if (texels == Texels::Rgba) return rgba;
    const int channels = Channels(texels);
    std::vector<unsigned char> out(std::size_t(w) * std::size_t(h) * std::size_t(channels));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned char* src = &rgba[(std::size_t(y) * kPage + std::size_t(x)) * 4];
            unsigned char* dst = &out[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * std::size_t(channels)];
            dst[0] = texels == Texels::GreyAlpha ? src[0] : src[3];
            if (channels == 2) dst[1] = src[3];
        }
    return out;
}

void Blit(std::vector<unsigned char>& page, const Image& img) {
    // The sprite plus its border repeated kPad pixels outwards.
    for (int y = -kPad; y < img.h + kPad; ++y) {
        int sy = std::clamp(y, 0, img.h - 1);
        for (int x = -kPad; x < img.w + kPad; ++x) {
            int sx = std::clamp(x, 0, img.w - 1);
            const unsigned char* src = &img.rgba[(std::size_t(sy) * std::size_t(img.w) + std::size_t(sx)) * 4];
            unsigned char* dst = &page[(std::size_t(img.y + y) * kPage + std::size_t(img.x + x)) * 4];
            std::copy(src, src + 4, dst);
        }
    }
}

// Lays the images out in a page `width` wide (and kPage high) with stb's skyline packer and
// `heuristic`; the area of the page cropped to what it uses, or 0 when they do not all fit.
long LayOut(const std::vector<Image*>& images, int width, int heuristic, std::vector<stbrp_rect>& rects) {
    std::vector<stbrp_node> nodes(static_cast<std::size_t>(width));
    stbrp_context ctx;
    stbrp_init_target(&ctx, width, kPage, nodes.data(), int(nodes.size()));
    stbrp_setup_heuristic(&ctx, heuristic);
    rects.assign(images.size(), stbrp_rect{});
    for (std::size_t i = 0; i < images.size(); ++i) {
        rects[i].id = int(i);
        rects[i].w = images[i]->w + 2 * kPad;
        rects[i].h = images[i]->h + 2 * kPad;
    }
    if (!stbrp_pack_rects(&ctx, rects.data(), int(rects.size()))) return 0;
    long usedWidth = 1, usedHeight = 1;
    for (const stbrp_rect& r : rects) {
        usedWidth = std::max(usedWidth, long(r.x + r.w));
        usedHeight = std::max(usedHeight, long(r.y + r.h));
    }
    return usedWidth * usedHeight;
}

// Packs the images of one group into as many pages as they need, numbering from firstPage.
// A group that fits one page gets the layout of the least area among page widths and the
// packer's two heuristics: packed into the full width alone, a group lies in a wide strip
// whose height its tallest sprite sets, and the cropped page keeps the gaps beside the rest.
int PackGroup(std::vector<Image*>& images, int firstPage) {
    auto place = [](const std::vector<Image*>& list, const std::vector<stbrp_rect>& rects, int page) {
        std::vector<Image*> rest;
        for (const stbrp_rect& r : rects) {
            Image* img = list[std::size_t(r.id)];
            if (r.was_packed) {
                img->page = page;
                img->x = r.x + kPad;
                img->y = r.y + kPad;
            } else {
                rest.push_back(img);
            }
        }
        return rest;
    };
    int widest = 1;
    for (const Image* img : images) widest = std::max(widest, img->w + 2 * kPad);
    long bestArea = 0;
    std::vector<stbrp_rect> rects, best;
    for (int width = kPage; width >= widest; width -= 8)
        for (int heuristic : {STBRP_HEURISTIC_Skyline_BL_sortHeight, STBRP_HEURISTIC_Skyline_BF_sortHeight}) {
            const long area = LayOut(images, width, heuristic, rects);
            if (area && (!bestArea || area < bestArea)) {
                bestArea = area;
                best = rects;
            }
        }
    if (bestArea) {
        place(images, best, firstPage);
        return firstPage + 1;
    }
    int page = firstPage;
    for (std::vector<Image*> left = images; !left.empty(); ++page) {
        LayOut(left, kPage, STBRP_HEURISTIC_Skyline_default, rects);
        left = place(left, rects, page);
    }
    return page;
}

bool Run(int argc, char** argv) {
    if (argc < 4) return Fail("usage: atlas_pack MANIFEST PNG_ROOT OUT_DIR NAME...");
    const std::string manifestFile = argv[1], pngRoot = argv[2], outDir = argv[3];
    nlohmann::json manifest;
    {
        std::ifstream in(manifestFile);
        if (!in) return Fail("cannot read " + manifestFile);
        manifest = nlohmann::json::parse(in, nullptr, false, true);
        if (manifest.is_discarded() || !manifest.is_object()) return Fail(manifestFile + " is not a JSON object");
    }
    float ppu = manifest.value("pixelsPerUnit", 100.0f);
    const nlohmann::json sprites = manifest.value("sprites", nlohmann::json::object());

    std::vector<Image> images;
    const nlohmann::json unlisted = nlohmann::json::object();
    for (int i = 4; i < argc; ++i) {
        const auto found = sprites.find(argv[i]);
        const nlohmann::json& entry = found != sprites.end() && found->is_object() ? *found : unlisted;
        if (!entry.value("atlas", true)) continue;
        Image& img = images.emplace_back();
        img.name = argv[i];
        img.group = img.name.substr(0, img.name.find('/'));
        float scale = 1.0f;
        if (!RasterScale(entry, manifestFile, img.name, scale)) return false;
        img.ppu = ppu * scale;
        double pair[2];
        if (entry.contains("pivot")) {
            if (!NumberPair(entry, "pivot", manifestFile, img.name, pair)) return false;
            img.pivotX = float(pair[0]);
            img.pivotY = float(pair[1]);
        }
        Expected expected;
        if (entry.contains("size")) {
            if (!NumberPair(entry, "size", manifestFile, img.name, pair)) return false;
            expected = {int(std::lround(pair[0] * scale)), int(std::lround(pair[1] * scale))};
        }
        if (!Load(img, pngRoot + "/" + img.name + ".png", expected)) return false;
        if (entry.value("trim", false))
            Trim(img);
        else if (entry.contains("slice"))
            FoldMiddle(img, entry["slice"]);
        img.texels = entry.value("rgba", false) ? Texels::Rgba : NeededTexels(img);
    }
    std::map<std::pair<std::string, Texels>, std::vector<Image*>> groups;
    for (Image& img : images) {
        std::vector<Image*>& group = groups[{img.group, img.texels}];
        const auto same = std::find_if(group.begin(), group.end(), [&](const Image* other) {
            return other->w == img.w && other->h == img.h && other->ppu == img.ppu &&
                   other->columns.at == img.columns.at && other->columns.count == img.columns.count &&
                   other->rows.at == img.rows.at && other->rows.count == img.rows.count && other->rgba == img.rgba;
        });
        if (same != group.end())
            img.sameAs = *same;
        else
            group.push_back(&img);
    }
    int pages = 0;
    std::vector<Texels> pageTexels;
    std::vector<std::string> pageGroups;
    for (auto& [group, list] : groups) {
        // Tall ones first pack tighter.
        std::sort(list.begin(), list.end(), [](const Image* a, const Image* b) {
            return a->h != b->h ? a->h > b->h : a->name < b->name;
        });
        pages = PackGroup(list, pages);
        pageTexels.resize(std::size_t(pages), group.second);
        pageGroups.resize(std::size_t(pages), group.first);
    }

    nlohmann::json table;
    table["pixelsPerUnit"] = ppu;
    table["pages"] = nlohmann::json::array();
    for (int p = 0; p < pages; ++p) {
        // Pages are cropped to the width and height they use, to save memory and disk.
        int used = 1, usedWidth = 1;
        for (const Image& img : images)
            if (img.page == p) {
                used = std::max(used, img.y + img.h + kPad);
                usedWidth = std::max(usedWidth, img.x + img.w + kPad);
            }
        std::vector<unsigned char> page(std::size_t(kPage) * kPage * 4, 0);
        for (const Image& img : images)
            if (img.page == p) Blit(page, img);
        std::string file = "atlas_" + std::to_string(p) + ".png";
        const Texels texels = pageTexels[std::size_t(p)];
        const int channels = Channels(texels);
        const std::vector<unsigned char> stored = PageChannels(page, usedWidth, used, texels);
        const int stride = texels == Texels::Rgba ? kPage * 4 : usedWidth * channels;
        if (!stbi_write_png((outDir + "/" + file).c_str(), usedWidth, used, channels, stored.data(), stride))
            return Fail("cannot write " + outDir + "/" + file);
        nlohmann::json entry = {{"file", file}, {"size", {usedWidth, used}}, {"group", pageGroups[std::size_t(p)]}};
        if (texels == Texels::GreyAlpha) entry["texels"] = "greyAlpha";
        if (texels == Texels::Alpha) entry["texels"] = "alpha";
        table["pages"].push_back(entry);
        for (Image& img : images)
            if (img.page == p) img.y = used - (img.y + img.h); // to bottom-left origin
    }
    table["sprites"] = nlohmann::json::object();
    for (const Image& img : images) {
        const Image& stored = img.sameAs ? *img.sameAs : img;
        nlohmann::json s = {{"page", stored.page}, {"rect", {stored.x, stored.y, stored.w, stored.h}},
                            {"pivot", {img.pivotX, img.pivotY}}};
        if (img.ppu != ppu) s["pixelsPerUnit"] = img.ppu;
        if (img.columns.count > 1) s["columns"] = {img.columns.at, img.columns.count};
        if (img.rows.count > 1) s["rows"] = {img.rows.at, img.rows.count};
        table["sprites"][img.name] = s;
    }
    // Pages a bigger atlas left behind would be installed beside the table and never read.
    for (int p = pages;; ++p) {
        std::error_code ignored;
        if (!std::filesystem::remove(outDir + "/atlas_" + std::to_string(p) + ".png", ignored)) break;
    }
    std::ofstream out(outDir + "/atlas.json");
    out << table.dump(1) << "\n";
    if (!out) return Fail("cannot write " + outDir + "/atlas.json");
    return true;
}

} // namespace

int main(int argc, char** argv) { return Run(argc, argv) ? 0 : 1; }
