#include "platform/gfx/Texture.h"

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

bool Texture::LoadPixels() const {
    if (!pixels.empty()) return true;
    if (failed || file.empty()) return false;
    int w = 0, h = 0, channels = 0;
    // The atlas tool writes premultiplied pixels top row first; GL wants the bottom row first.
    stbi_set_flip_vertically_on_load(1);
    unsigned char* data = stbi_load(file.c_str(), &w, &h, &channels, 4);
    stbi_set_flip_vertically_on_load(0);
    if (!data) {
        Log::Error("cannot read the texture \"{}\": {}", file, stbi_failure_reason());
        failed = true;
        return false;
    }
    if (w != size.x || h != size.y) {
        // Rectangles measured against another size would cut the wrong pixels.
        Log::Error("texture \"{}\" is {}x{}, the atlas table says {}x{}", file, w, h, size.x, size.y);
        stbi_image_free(data);
        failed = true;
        return false;
    }
    pixels.assign(data, data + std::size_t(w) * std::size_t(h) * 4);
    stbi_image_free(data);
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
