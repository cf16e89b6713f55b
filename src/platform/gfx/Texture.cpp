#include "platform/gfx/Texture.h"

#include <algorithm>

#include <SDL.h>
#include "platform/gfx/GL.h"
#include <stb_image.h>

#include "platform/core/Log.h"

namespace db {

namespace {
std::uint64_t nextTextureId = 1;
unsigned contextGeneration = 1;
}

void Texture::ForgetAllGL() { ++contextGeneration; }

Texture::Texture(std::string file, glm::ivec2 size) : file(std::move(file)), size(size), id(nextTextureId++) {}

Texture::Texture(glm::ivec2 size, std::vector<std::uint8_t> rgbaPremultiplied)
    : size(size), pixels(std::move(rgbaPremultiplied)), id(nextTextureId++) {}

Texture::~Texture() { ReleaseGL(); }

Texture::Decoded Texture::Decode(const std::string& file) {
    Decoded out;
    int channels = 0;
    unsigned char* data = stbi_load(file.c_str(), &out.size.x, &out.size.y, &channels, 4);
    if (!data) {
        out.error = stbi_failure_reason();
        return out;
    }
    // The atlas tool writes premultiplied pixels top row first; GL wants the bottom row first.
    const std::size_t row = std::size_t(out.size.x) * 4;
    out.pixels.resize(row * std::size_t(out.size.y));
    for (int y = 0; y < out.size.y; ++y)
        std::copy_n(data + std::size_t(out.size.y - 1 - y) * row, row, out.pixels.data() + std::size_t(y) * row);
    stbi_image_free(data);
    return out;
}

void Texture::Prefetch() const {
#ifndef __EMSCRIPTEN__
    if (!pixels.empty() || handle || failed || file.empty() || reading.valid()) return;
    reading = std::async(std::launch::async, &Texture::Decode, file);
#endif
}

bool Texture::LoadPixels() const {
    if (!pixels.empty()) return true;
    if (failed || file.empty()) return false;
    Decoded d = reading.valid() ? reading.get() : Decode(file);
    if (!d.error.empty()) {
        Log::Error("cannot read the texture \"{}\": {}", file, d.error);
        failed = true;
        return false;
    }
    if (d.size != size) {
        // Rectangles measured against another size would cut the wrong pixels.
        Log::Error("texture \"{}\" is {}x{}, the atlas table says {}x{}", file, d.size.x, d.size.y, size.x, size.y);
        failed = true;
        return false;
    }
    pixels = std::move(d.pixels);
    return true;
}

unsigned Texture::GLHandle() const {
    if (handle && handleGeneration == contextGeneration) return handle;
    handle = 0;
    handleGeneration = contextGeneration;
    if (!LoadPixels()) return 0;
    glGenTextures(1, &handle);
    glBindTexture(GL_TEXTURE_2D, handle);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // Art is drawn near its own scale (100 px per unit, 80 to 160 on screen), where plain
    // bilinear filtering looks right; mipmaps would cost time and bleed atlas neighbours.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Pages from files can be read again; keeping them would double the memory they take.
    if (!file.empty()) std::vector<std::uint8_t>().swap(pixels);
    return handle;
}

void Texture::ReleaseGL() const {
    // A texture that outlives its context just forgets the name.
    if (handle && handleGeneration == contextGeneration && SDL_GL_GetCurrentContext()) glDeleteTextures(1, &handle);
    handle = 0;
}

} // namespace db
