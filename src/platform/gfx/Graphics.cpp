#include "platform/gfx/Graphics.h"

#include <cstddef>

#include <SDL.h>
#include "platform/gfx/GL.h"
#include <stb_image_write.h>

#include "platform/core/Log.h"
#include "platform/gfx/Camera.h"
#include "platform/gfx/Material.h"
#include "platform/gfx/RenderTarget.h"
#include "platform/gfx/Renderer.h"
#include "platform/gfx/Shader.h"
#include "platform/gfx/Texture.h"

namespace db {

namespace {
Graphics* current = nullptr;

void SetBlend(BlendMode mode) {
    // Colours are premultiplied throughout, so "alpha" is ONE / ONE_MINUS_SRC_ALPHA.
    switch (mode) {
    case BlendMode::Alpha:
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case BlendMode::Additive:
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE);
        break;
    case BlendMode::Multiply:
        glEnable(GL_BLEND);
        glBlendFunc(GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case BlendMode::Opaque: glDisable(GL_BLEND); break;
    }
}
} // namespace

Graphics* Graphics::Current() { return current; }
void Graphics::SetCurrent(Graphics* g) { current = g; }

std::unique_ptr<Graphics> Graphics::Create(std::string& error) {
    if (!SDL_GL_GetCurrentContext()) {
        error = "no OpenGL context is current";
        return nullptr;
    }
#ifdef __EMSCRIPTEN__
    // WebGL 2 is OpenGL ES 3.0.
    bool desktop = false;
    int version = 30;
#else
    bool desktop = epoxy_is_desktop_gl();
    int version = epoxy_gl_version();
#endif
    if ((desktop && version < 33) || (!desktop && version < 30)) {
        error = fmt::format("OpenGL {} {}.{} is too old (3.3 core or ES 3.0 needed)", desktop ? "" : "ES",
                            version / 10, version % 10);
        return nullptr;
    }
    Texture::ForgetAllGL();
    return std::unique_ptr<Graphics>(new Graphics(!desktop));
}

Graphics::Graphics(bool es) : es(es), shaders(std::make_unique<ShaderLibrary>(es)) {
    white = std::make_unique<Texture>(glm::ivec2(2, 2), std::vector<std::uint8_t>(16, 255));
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ibo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, local)));
    glBindVertexArray(0);
}

Graphics::~Graphics() {
    if (current == this) current = nullptr;
    if (!SDL_GL_GetCurrentContext()) return;
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ibo);
    glDeleteVertexArrays(1, &vao);
}

void Graphics::EnsureTargets(glm::ivec2 size) {
    if (target && target->Size() == size) return;
    target = std::make_unique<RenderTarget>(size);
    grab = std::make_unique<RenderTarget>(size);
    if (!target->Complete()) Log::Error("the offscreen render target ({}x{}) is not usable", size.x, size.y);
}

unsigned Graphics::TextureHandle(const Texture* t) const {
    unsigned h = t ? t->GLHandle() : 0;
    return h ? h : white->GLHandle();
}

void Graphics::GrabScreen() {
    glm::ivec2 s = target->Size();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target->Framebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, grab->Framebuffer());
    glBlitFramebuffer(0, 0, s.x, s.y, 0, 0, s.x, s.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, target->Framebuffer());
}

void Graphics::DrawQueue(const RenderQueue& q, const glm::mat4& viewProjection, float gameTime) {
    const auto& vertices = q.Vertices();
    const auto& indices = q.Indices();
    if (indices.empty()) return;
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    std::size_t vbytes = vertices.size() * sizeof(Vertex);
    if (vbytes > vboCapacity) {
        vboCapacity = vbytes * 2;
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vboCapacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(vbytes), vertices.data());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    std::size_t ibytes = indices.size() * sizeof(std::uint32_t);
    if (ibytes > iboCapacity) {
        iboCapacity = ibytes * 2;
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(iboCapacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, GLsizeiptr(ibytes), indices.data());

    glm::vec2 size = glm::vec2(target->Size());
    const ShaderProgram* lastProgram = nullptr;
    const Material* lastMaterial = nullptr;
    std::uint64_t lastVersion = 0;
    for (const DrawBatch& b : q.Batches()) {
        const Material& m = *b.material;
        const ShaderProgram* program = shaders->For(m);
        if (!program) continue;
        if (m.grabScreen) GrabScreen();
        if (program != lastProgram) {
            glUseProgram(program->Handle());
            if (int l = program->Location("_ViewProjection"); l >= 0)
                glUniformMatrix4fv(l, 1, GL_FALSE, &viewProjection[0][0]);
            if (int l = program->Location("_Time"); l >= 0) glUniform1f(l, gameTime);
            if (int l = program->Location("_ScreenParams"); l >= 0)
                glUniform4f(l, size.x, size.y, 1.0f / size.x, 1.0f / size.y);
            lastMaterial = nullptr;
        }
        if (&m != lastMaterial || m.Version() != lastVersion || program != lastProgram) program->Apply(m);
        lastProgram = program;
        lastMaterial = &m;
        lastVersion = m.Version();
        SetBlend(m.blend);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, TextureHandle(b.texture));
        if (m.grabScreen) {
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, grab->ColorTexture());
            glActiveTexture(GL_TEXTURE0);
        }
        glDrawElements(GL_TRIANGLES, GLsizei(b.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(std::size_t(b.firstIndex) * sizeof(std::uint32_t)));
        ++stats.drawCalls;
    }
    stats.items += int(q.Items().size());
    stats.vertices += int(vertices.size());
    glBindVertexArray(0);
}

void Graphics::Render(float gameTime) {
    stats = {};
    glm::ivec2 size = Camera::RenderSize();
    EnsureTargets(size);
    glBindFramebuffer(GL_FRAMEBUFFER, target->Framebuffer());
    glViewport(0, 0, size.x, size.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    Camera* cam = Camera::Main();
    Color bg = cam ? cam->backgroundColor : Color::Black();
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    if (cam) {
        queue.Clear();
        for (Renderer* r : Renderer::Active())
            if (r->IsActiveAndEnabled()) r->Submit(queue);
        queue.Finish();
        DrawQueue(queue, cam->ViewProjection(), gameTime);
    }
    overlay.Finish();
    glm::mat4 pixels{1.0f};
    pixels[0][0] = 2.0f / float(size.x);
    pixels[1][1] = 2.0f / float(size.y);
    pixels[3] = glm::vec4(-1.0f, -1.0f, 0.0f, 1.0f);
    DrawQueue(overlay, pixels, gameTime);
    overlay.Clear();
}

void Graphics::Present(glm::ivec2 drawable) {
    if (!target) return;
    glm::ivec2 s = target->Size();
    // Fit the render size into the drawable, keeping its shape, centred.
    float scale = std::min(float(drawable.x) / float(s.x), float(drawable.y) / float(s.y));
    glm::ivec2 shown{int(float(s.x) * scale), int(float(s.y) * scale)};
    glm::ivec2 at = (drawable - shown) / 2;
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glViewport(0, 0, drawable.x, drawable.y);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target->Framebuffer());
    glBlitFramebuffer(0, 0, s.x, s.y, at.x, at.y, at.x + shown.x, at.y + shown.y, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool Graphics::ReadPixels(std::vector<std::uint8_t>& rgba, glm::ivec2& size) const {
    if (!target) return false;
    size = target->Size();
    target->ReadPixels(rgba);
    return true;
}

bool Graphics::SaveScreenshot(const std::string& file) const {
    std::vector<std::uint8_t> rgba;
    glm::ivec2 size;
    if (!ReadPixels(rgba, size)) {
        Log::Error("no frame has been drawn yet, so there is no screenshot for {}", file);
        return false;
    }
    if (!stbi_write_png(file.c_str(), size.x, size.y, 4, rgba.data(), size.x * 4)) {
        Log::Error("cannot write the screenshot {}", file);
        return false;
    }
    return true;
}

} // namespace db
