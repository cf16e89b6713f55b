#include "platform/gfx/Texture.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

#include <SDL.h>
#include "platform/gfx/GL.h"
#include <stb_image.h>

#include "platform/core/Log.h"

namespace db {

namespace {
std::uint64_t nextTextureId = 1;
unsigned contextGeneration = 1;

int Channels(Texels texels) {
    switch (texels) {
    case Texels::GreyAlpha:
        return 2;
    case Texels::Alpha:
        return 1;
    case Texels::Rgba:
        break;
    }
    return 4;
}

#ifdef __EMSCRIPTEN__
// WebGL 2 has no texture swizzles: the browser gets the four channels GL would have made.
std::vector<std::uint8_t> ExpandToRgba(const std::uint8_t* pixels, glm::ivec2 size, Texels texels) {
    const std::size_t n = std::size_t(size.x) * std::size_t(size.y);
    const bool grey = texels == Texels::GreyAlpha;
    std::vector<std::uint8_t> out(n * 4);
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t colour = grey ? pixels[i * 2] : pixels[i],
                           alpha = grey ? pixels[i * 2 + 1] : pixels[i];
        out[i * 4] = out[i * 4 + 1] = out[i * 4 + 2] = colour;
        out[i * 4 + 3] = alpha;
    }
    return out;
}
#endif
}

void Texture::ForgetAllGL() { ++contextGeneration; }

Texture::Texture(std::string file, glm::ivec2 size, Texels texels)
    : file(std::move(file)), size(size), texels(texels), id(nextTextureId++) {}

Texture::Texture(glm::ivec2 size, std::vector<std::uint8_t> rgbaPremultiplied)
    : size(size), pixels(std::move(rgbaPremultiplied)), id(nextTextureId++) {
    if (pixels.size() == std::size_t(size.x) * std::size_t(size.y) * 4)
        visibleBlocks = VisibleBlocks(pixels.data(), size, texels);
}

Texture::~Texture() { ReleaseGL(); }

void Texture::FreeDecoded::operator()(std::uint8_t* pixels) const { stbi_image_free(pixels); }

Texture::Decoded Texture::Decode(const std::string& file, Texels texels) {
    Decoded out;
    const int channels = Channels(texels);
    int inFile = 0;
    out.pixels.reset(stbi_load(file.c_str(), &out.size.x, &out.size.y, &inFile, channels));
    if (!out.pixels) {
        out.error = stbi_failure_reason();
        return out;
    }
    // The decoder would make grey of colours, or opaque grey of white art's alpha.
    if (texels != Texels::Rgba && inFile != channels) {
        out.pixels.reset();
        out.error =
            std::to_string(inFile) + " channels, the atlas table says " + std::to_string(channels);
        return out;
    }
    // The atlas tool writes premultiplied pixels top row first; GL wants the bottom row first.
    // Turned over where they lie: a page is up to 16 MB, and a copy would double it.
    const std::size_t row = std::size_t(out.size.x) * std::size_t(channels);
    for (int y = 0; y < out.size.y / 2; ++y) {
        std::uint8_t* low = out.pixels.get() + std::size_t(y) * row;
        std::uint8_t* high = out.pixels.get() + std::size_t(out.size.y - 1 - y) * row;
        std::swap_ranges(low, low + row, high);
    }
    out.visibleBlocks = VisibleBlocks(out.pixels.get(), out.size, texels);
    return out;
}

void Texture::Prefetch() const {
#ifndef __EMSCRIPTEN__
    // A name from an earlier context is no page up: read it again, as for the first one.
    if (filePixels || Settled() || reading.valid()) return;
    reading = std::async(std::launch::async, &Texture::Decode, file, texels);
#endif
}

bool Texture::Settled() const {
    return file.empty() || failed || (handle && handleGeneration == contextGeneration);
}

void Texture::ReadAhead(std::span<const Texture* const> pages, int atOnce) {
    int onTheirWay = 0;
    bool uploaded = false;
    for (const Texture* page : pages) {
        if (page->Settled() || !page->Reading()) continue;
        if (!uploaded && page->reading.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
            page->GLHandle();
            uploaded = true;
        } else {
            ++onTheirWay;
        }
    }
    for (const Texture* page : pages) {
        if (page->Settled() || onTheirWay >= atOnce || page->Reading()) continue;
        page->Prefetch();
        if (page->Reading()) ++onTheirWay;
    }
}

const std::uint8_t* Texture::LoadPixels() const {
    if (file.empty()) return pixels.empty() ? nullptr : pixels.data();
    if (filePixels) return filePixels.get();
    if (failed) return nullptr;
    Decoded d = reading.valid() ? reading.get() : Decode(file, texels);
    if (!d.error.empty()) {
        Log::Error("cannot read the texture \"{}\": {}", file, d.error);
        failed = true;
        return nullptr;
    }
    if (d.size != size) {
        // Rectangles measured against another size would cut the wrong pixels.
        Log::Error("texture \"{}\" is {}x{}, the atlas table says {}x{}", file, d.size.x, d.size.y, size.x, size.y);
        failed = true;
        return nullptr;
    }
    filePixels = std::move(d.pixels);
    visibleBlocks = std::move(d.visibleBlocks);
    return filePixels.get();
}

unsigned Texture::GLHandle() const {
    if (handle && handleGeneration == contextGeneration) return handle;
    handle = 0;
    handleGeneration = contextGeneration;
    const std::uint8_t* data = LoadPixels();
    if (!data) return 0;
    glGenTextures(1, &handle);
    glBindTexture(GL_TEXTURE_2D, handle);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
#ifdef __EMSCRIPTEN__
    std::vector<std::uint8_t> expanded;
    if (texels != Texels::Rgba) data = (expanded = ExpandToRgba(data, size, texels)).data();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, data);
#else
    // GL reads the missing channels from the kept ones as it samples, so shaders see
    // premultiplied RGBA whatever the page keeps.
    if (texels == Texels::Rgba) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     data);
    } else {
        const bool greyAlpha = texels == Texels::GreyAlpha;
        glTexImage2D(GL_TEXTURE_2D, 0, greyAlpha ? GL_RG8 : GL_R8, size.x, size.y, 0,
                     greyAlpha ? GL_RG : GL_RED, GL_UNSIGNED_BYTE, data);
        const GLenum swizzled[] = {GL_TEXTURE_SWIZZLE_G, GL_TEXTURE_SWIZZLE_B, GL_TEXTURE_SWIZZLE_A};
        const GLint from[] = {GL_RED, GL_RED, greyAlpha ? GL_GREEN : GL_RED};
        for (int i = 0; i < 3; ++i) glTexParameteri(GL_TEXTURE_2D, swizzled[i], from[i]);
    }
#endif
    // Art is drawn near its own scale (100 px per unit, 80 to 160 on screen), where plain
    // bilinear filtering looks right; mipmaps would cost time and bleed atlas neighbours.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Pages from files can be read again; keeping them would double the memory they take.
    filePixels.reset();
    return handle;
}

std::vector<std::uint16_t> Texture::VisibleBlocks(const std::uint8_t* pixels, glm::ivec2 size, Texels texels) {
    const std::size_t channels = std::size_t(Channels(texels)), alpha = channels - 1;
    const glm::ivec2 blocks = (size + (kBlock - 1)) / kBlock;
    const std::size_t row = std::size_t(blocks.x) + 1;
    std::vector<std::uint16_t> counts(row * std::size_t(blocks.y), 0);
    // Flags first, one place to the right of their block; then each row's running count.
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x)
            if (pixels[(std::size_t(y) * std::size_t(size.x) + std::size_t(x)) * channels + alpha])
                counts[std::size_t(y / kBlock) * row + std::size_t(x / kBlock) + 1] = 1;
    for (std::size_t y = 0; y < std::size_t(blocks.y); ++y)
        for (std::size_t x = 1; x < row; ++x)
            counts[y * row + x] = std::uint16_t(counts[y * row + x] + counts[y * row + x - 1]);
    return counts;
}

bool Texture::AnyVisibleIn(glm::vec2 uvMin, glm::vec2 uvMax) const {
    if (visibleBlocks.empty()) return true;
    const glm::ivec2 blocks = (size + (kBlock - 1)) / kBlock;
    // The texels that bilinear filtering reads for points of the rectangle.
    auto block = [](float texel, int n) { return int(std::clamp(texel, 0.0f, float(n - 1))) / kBlock; };
    int x0 = block(std::floor(uvMin.x * float(size.x) - 1.0f), size.x);
    int x1 = block(std::ceil(uvMax.x * float(size.x) + 1.0f), size.x);
    int y0 = block(std::floor(uvMin.y * float(size.y) - 1.0f), size.y);
    int y1 = block(std::ceil(uvMax.y * float(size.y) + 1.0f), size.y);
    const std::size_t row = std::size_t(blocks.x) + 1;
    for (int y = y0; y <= y1; ++y) {
        const std::uint16_t* counts = &visibleBlocks[std::size_t(y) * row];
        if (counts[x1 + 1] != counts[x0]) return true;
    }
    return false;
}

void Texture::ReleaseGL() const {
    // A texture that outlives its context just forgets the name.
    if (handle && handleGeneration == contextGeneration && SDL_GL_GetCurrentContext()) glDeleteTextures(1, &handle);
    handle = 0;
}

} // namespace db
