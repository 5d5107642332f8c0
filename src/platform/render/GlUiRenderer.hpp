#pragma once

#include <epoxy/gl.h>

#include <vector>

#include "platform/render/GlGlyphAtlas.hpp"
#include "platform/render/GlSpriteTextures.hpp"
#include "platform/render/ImagePatches.hpp"
#include "platform/render/UiFrame.hpp"

namespace engine {

// Draws the UI over whatever the bound framebuffer holds: textured quads with premultiplied alpha, one
// draw per run of quads that share a texture (labels and plain panels all come from the glyph atlas;
// each sprite has its own). Images go out as their patches (sliced ones as nine); radial fills are cut
// in the fragment shader by the same angle test Image::fillCovers makes. Masks clip in the fragment
// shader too, each vertex carrying its clip rectangle, so clipped graphics still share their draws.
class GlUiRenderer {
  public:
    GlUiRenderer();
    ~GlUiRenderer();
    GlUiRenderer(const GlUiRenderer&) = delete;
    GlUiRenderer& operator=(const GlUiRenderer&) = delete;

    bool ready() const { return program_ != 0; }
    // Over a framebuffer of width x height pixels; gives the number of draw calls made.
    int draw(const UiFrame& frame, int width, int height);

    const GlSpriteTextures& sprites() const { return sprites_; }
    const GlGlyphAtlas& atlas() const { return atlas_; }

  private:
    struct Vertex {
        float position[2];
        float uv[2];
        float color[4];  // premultiplied
        float local[2];  // 0..1 across and up the graphic's rectangle
        float fill[4];   // radial fill: mode (0 none, 1 counter-clockwise, 2 clockwise), origin x, y, amount
        float clip[4];   // screen min x, min y, max x, max y
    };
    struct Run {
        GLuint texture;
        GLsizei first;
        GLsizei count;
    };

    void build(const UiFrame& frame);
    void addImage(const UiItem& item);
    void addText(const UiItem& item);
    void addLine(const UiItem& item, const std::string& line, int pixelSize, Vec2 origin, Vec2 rectSize);
    void addQuad(const UiItem& item, GLuint texture, const ImagePatch& patch, const float (&fill)[4]);
    int flush(Vec2 screen, int width, int height);

    GLuint program_ = 0;
    GLint screen_ = -1;
    GLint sampler_ = -1;
    GLuint vao_ = 0;
    GLuint buffer_ = 0;
    std::size_t capacity_ = 0;
    GlSpriteTextures sprites_;
    GlGlyphAtlas atlas_;
    std::vector<Vertex> vertices_;
    std::vector<Run> runs_;
};

}  // namespace engine
