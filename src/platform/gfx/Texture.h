#pragma once
// An RGBA image with premultiplied alpha, read from a PNG on first use, and its GL texture,
// made on first draw. Sizes and pixels are known without GL, so sprite rectangles and
// texture sizes are usable headless. Pages of art that is grey or white throughout are kept
// in fewer channels and sampled as the same premultiplied RGBA.
#include <cstdint>
#include <future>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace db {

// How a page's texels are stored. Grey art keeps its premultiplied grey and its alpha; white
// art (glows, sparks, light rays) its alpha alone, its premultiplied colour being the same.
enum class Texels { Rgba, GreyAlpha, Alpha };

class Texture {
public:
    // A texture whose pixels are read from `file` when first needed; `size` and `texels` are
    // what the atlas table says the file holds.
    Texture(std::string file, glm::ivec2 size, Texels texels = Texels::Rgba);
    // A texture from pixels in memory (tests, generated textures); rows bottom-up.
    Texture(glm::ivec2 size, std::vector<std::uint8_t> rgbaPremultiplied);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    glm::ivec2 Size() const { return size; }
    Texels StoredAs() const { return texels; }
    // Creation order, for a draw order that is the same from run to run.
    std::uint64_t Id() const { return id; }
    const std::string& File() const { return file; }
    // The GL name, uploading the pixels first; 0 when the file cannot be read.
    unsigned GLHandle() const;
    // Starts reading the file on another thread, so that the first draw finds its pixels
    // ready instead of reading them then; nothing to do when they are there or on their
    // way. (The browser build has no threads and reads them when first drawn.)
    void Prefetch() const;
    // One step of reading `pages` ahead while play goes on, for a frame: the first page whose
    // read has finished is uploaded, and reads start, in the order given, until `atOnce` are
    // on their way. No page's first draw then waits for its file, and no more than `atOnce`
    // decoded pages wait in memory beside what GL holds of the others.
    static void ReadAhead(std::span<const Texture* const> pages, int atOnce);
    // Whether the pixels are on their way from another thread and not yet taken.
    bool Reading() const { return reading.valid(); }
    // On the current context, or never to be: made from memory, or its file failed.
    bool Settled() const;
    // Forgets the GL texture (the context is going away); it is made again when drawn.
    void ReleaseGL() const;
    // Whether a texel in the rectangle of texture coordinates (0..1, as drawn, with the
    // texel around it that filtering reads) has any alpha. Known per block of texels once the
    // pixels are read (a file's on first draw), so it errs towards true; true before that.
    bool AnyVisibleIn(glm::vec2 uvMin, glm::vec2 uvMax) const;
    // A new context has no textures of the old one: every texture makes its own again
    // when next drawn. The renderer calls this when it starts on a context.
    static void ForgetAllGL();

private:
    static constexpr int kBlock = 8;
    struct FreeDecoded {
        void operator()(std::uint8_t* pixels) const;
    };
    using DecodedPixels = std::unique_ptr<std::uint8_t[], FreeDecoded>;
    // What reading the file gave: pixels bottom row first (the decoder's own buffer, turned
    // over in place), in the channels of `texels`, and their visible blocks, or why there
    // are none.
    struct Decoded {
        DecodedPixels pixels;
        glm::ivec2 size{0};
        std::vector<std::uint16_t> visibleBlocks;
        std::string error;
    };
    static Decoded Decode(const std::string& file, Texels texels);
    // Where some texel of a block of kBlock x kBlock texels has alpha: for each row of blocks,
    // how many blocks before each (and before the row's end) do, so that a rectangle of
    // blocks is read a row at a time.
    static std::vector<std::uint16_t> VisibleBlocks(const std::uint8_t* pixels, glm::ivec2 size, Texels texels);
    // The pixels to upload, reading the file first if need be; nullptr when it cannot be read.
    const std::uint8_t* LoadPixels() const;
    mutable std::future<Decoded> reading;
    std::string file;
    glm::ivec2 size;
    Texels texels = Texels::Rgba;
    mutable std::vector<std::uint8_t> pixels; // made from memory: kept, to upload again
    mutable DecodedPixels filePixels;         // read from the file: dropped once uploaded
    mutable unsigned handle = 0;
    mutable unsigned handleGeneration = 0;
    mutable bool failed = false;
    mutable std::vector<std::uint16_t> visibleBlocks; // empty until the pixels are read
    std::uint64_t id;
};

} // namespace db
