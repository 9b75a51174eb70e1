/*
 * Turns UI meshes into OpenGL draw calls and keeps the textures they sample. Draw and DrawWorld
 * set up depth state and a matrix, then share DrawBatches, which uploads the whole mesh and issues
 * one call per non-empty batch, with Bind supplying the texture. Bind creates or refreshes cached
 * textures and stamps them with the frame counter; Collect later deletes those whose stamp is old.
 * Only Draw advances that counter, so texture ages are counted in Draw calls.
 */
#include <epoxy/gl.h>

#include "engine/ui/ui_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cstddef>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/log.h"
#include "engine/text/font_asset.h"
#include "engine/ui/texture.h"

namespace engine::ui {

namespace {

// The attribute locations must match the pointers set in the constructor. Positions may be pixels
// or canvas units, as uMatrix carries the difference.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uMatrix * vec4(aPos, 0.0, 1.0);
}
)";

// In coverage mode the red channel scales only the vertex alpha, so glyph edges fade without
// darkening the text colour. Otherwise the texel multiplies the whole vertex colour.
const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform int uCoverage;
out vec4 fragColor;
void main() {
    vec4 t = texture(uTex, vUv);
    fragColor = uCoverage == 1 ? vec4(vColor.rgb, vColor.a * t.r) : vColor * t;
}
)";

// Returns 0 on failure, which is never a valid shader name, after logging at most 1023 characters
// of the compiler's message.
unsigned Compile(GLenum type, const char* src) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetShaderInfoLog(s, sizeof(log), nullptr, log);
        Log::Error("UI shader does not compile: {}", log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

unsigned MakeTexture(int w, int h, const void* pixels, bool coverage) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    // Rows are tightly packed. With the default alignment of 4, a single-channel image 5 pixels
    // wide would be read as if each row took 8 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, coverage ? GL_R8 : GL_RGBA8, w, h, 0, coverage ? GL_RED : GL_RGBA,
                 GL_UNSIGNED_BYTE, pixels);
    // No mipmaps are made, so the default minifying filter, which needs them, would leave the
    // texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

}  // namespace

// Any shader failure returns with program_ still 0; ok() then reports false and both draw methods
// return early.
UiRenderer::UiRenderer() {
    GLuint vs = Compile(GL_VERTEX_SHADER, kVertex), fs = Compile(GL_FRAGMENT_SHADER, kFragment);
    if (!vs || !fs) return;
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Attached shaders are only marked for deletion here and go away together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        Log::Error("UI shader does not link");
        glDeleteProgram(p);
        return;
    }
    program_ = p;
    uMatrix_ = glGetUniformLocation(p, "uMatrix");
    uTex_ = glGetUniformLocation(p, "uTex");
    uCoverage_ = glGetUniformLocation(p, "uCoverage");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ebo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The vertex array object records this binding, so it has to be bound while vao_ is.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, color)));
    glBindVertexArray(0);
    const uint8_t white[4] = {255, 255, 255, 255};
    // Stands in wherever a batch has no texture: multiplying by white leaves the vertex colour as
    // it is.
    white_ = MakeTexture(1, 1, white, false);
}

UiRenderer::~UiRenderer() {
    // The window may already have destroyed the context; GL objects went with it then.
    if (!SDL_GL_GetCurrentContext()) return;
    for (auto& [k, t] : textures_)
        glDeleteTextures(1, &t.id);
    for (auto& [k, t] : fontPages_)
        glDeleteTextures(1, &t.id);
    if (white_) glDeleteTextures(1, &white_);
    if (ebo_) glDeleteBuffers(1, &ebo_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (program_) glDeleteProgram(program_);
}

// Returns the texture name for a batch and sets coverage to pick the shader mode. A first use
// uploads, a changed version refreshes, and an unchanged one costs only a map lookup. The caller
// still has to bind the result, because the cached path binds nothing.
unsigned UiRenderer::Bind(const UiTextureKey& key, bool& coverage) {
    coverage = false;
    if (key.font) {
        coverage = true;
        const auto* atlas = key.font->atlas();
        if (!atlas || key.fontPage < 0 || key.fontPage >= static_cast<int>(atlas->pages().size()))
            return white_;
        const auto& page = atlas->pages()[static_cast<size_t>(key.fontPage)];
        // The generation is part of the key, so a new atlas generation gets fresh textures while
        // those of the old one age out in Collect.
        auto id =
            std::make_tuple(static_cast<uint64_t>(key.font->instanceId()), key.fontGeneration, key.fontPage);
        auto& t = fontPages_[id];
        if (!t.id) {
            t.id = MakeTexture(page.size, page.size, page.pixels.data(), true);
            t.version = page.version;
        } else if (t.version != page.version) {
            glBindTexture(GL_TEXTURE_2D, t.id);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            // Writes into the existing storage, which relies on the page keeping the size it had
            // at first upload.
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, page.size, page.size, GL_RED, GL_UNSIGNED_BYTE,
                            page.pixels.data());
            t.version = page.version;
        }
        t.lastUsed = frame_;
        return t.id;
    }
    if (!key.texture) return white_;
    auto& t = textures_[key.texture->id()];
    if (!t.id) {
        t.id = MakeTexture(key.texture->width(), key.texture->height(), key.texture->pixels().data(), false);
        t.version = key.texture->version();
        // Held weakly, so the cache does not keep the source alive and Collect can tell when it is
        // gone.
        t.source = key.texture;
    } else if (t.version != key.texture->version()) {
        glBindTexture(GL_TEXTURE_2D, t.id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, key.texture->width(), key.texture->height(), GL_RGBA,
                        GL_UNSIGNED_BYTE, key.texture->pixels().data());
        t.version = key.texture->version();
    }
    t.lastUsed = frame_;
    return t.id;
}

void UiRenderer::Collect() {
    // Textures nobody drew for a few seconds, or whose source is gone, are freed.
    for (auto it = textures_.begin(); it != textures_.end();) {
        // Runs every 60th Draw, so a texture last used at frame 10 has age 290 at frame 300 and
        // stays, then 350 at frame 360 and is deleted.
        if (it->second.source.expired() || frame_ - it->second.lastUsed > 300) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = fontPages_.begin(); it != fontPages_.end();) {
        // Pages have no source pointer to watch, so age alone decides, with a shorter limit.
        if (frame_ - it->second.lastUsed > 60) {
            glDeleteTextures(1, &it->second.id);
            it = fontPages_.erase(it);
        } else {
            ++it;
        }
    }
}

void UiRenderer::Draw(const UiMesh& mesh, int w, int h) {
    // Counting and collecting come before the early return, so unused textures still age out while
    // the UI is empty.
    ++frame_;
    if (frame_ % 60 == 0) Collect();
    if (!program_ || mesh.indices.empty() || w <= 0 || h <= 0) return;
    glViewport(0, 0, w, h);
    glDisable(GL_DEPTH_TEST);
    // Pixels, origin bottom-left, to clip space.
    glm::mat4 toClip(1.0f);
    // Maps 0..w to -1..1: with w = 1920, x = 1440 becomes 1440 * 2 / 1920 - 1 = 0.5.
    toClip[0][0] = 2.0f / static_cast<float>(w);
    toClip[1][1] = 2.0f / static_cast<float>(h);
    toClip[3] = glm::vec4(-1.0f, -1.0f, 0.0f, 1.0f);
    DrawBatches(mesh, toClip, true);
}

void UiRenderer::DrawWorld(const UiMesh& mesh, const glm::mat4& toClip) {
    if (!program_ || mesh.indices.empty()) return;
    glEnable(GL_DEPTH_TEST);
    // Without depth writes, the coplanar quads of a canvas layer by drawing order instead of
    // competing in the depth test.
    glDepthMask(GL_FALSE);
    DrawBatches(mesh, toClip, false);
    // Restored because a later clear of the depth buffer also obeys this mask.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void UiRenderer::DrawBatches(const UiMesh& mesh, const glm::mat4& toClip, bool clip) {
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so the target's alpha accumulates as coverage: 0.5 drawn over 0.5
    // gives 0.5 + 0.5 * 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_);
    glUniformMatrix4fv(uMatrix_, 1, GL_FALSE, glm::value_ptr(toClip));
    glUniform1i(uTex_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(UiVertex)),
                 mesh.vertices.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STREAM_DRAW);
    for (const auto& b : mesh.batches) {
        if (b.indexCount == 0) continue;
        bool coverage = false;
        unsigned tex = Bind(b.texture, coverage);
        glBindTexture(GL_TEXTURE_2D, tex);
        glUniform1i(uCoverage_, coverage ? 1 : 0);
        // Scissor rects are in frame buffer pixels, which the clips of a world-space mesh are not,
        // so DrawWorld passes false. Adding 0.5 before the cast rounds the size: 99.6 becomes 100.
        if (clip && b.clipped) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(static_cast<GLint>(b.clip.x), static_cast<GLint>(b.clip.y),
                      static_cast<GLsizei>(std::max(0.0f, b.clip.width + 0.5f)),
                      static_cast<GLsizei>(std::max(0.0f, b.clip.height + 0.5f)));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        // The last argument is a byte offset into the index buffer: firstIndex 6 means byte 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<uintptr_t>(b.firstIndex) * sizeof(uint32_t)));
    }
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    glUseProgram(0);
}

}  // namespace engine::ui
