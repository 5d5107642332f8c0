/*
 * Turns a UiFrame into one list of vertices and one list of runs, then draws the runs in order.
 * Images and labels are both reduced to quads in the 0..1 space of their rectangle, and addQuad
 * places these on the screen and joins neighbours that share a texture. Quads keep the order of
 * the frame's items, because later ones blend over earlier ones. Nothing reaches GL's vertex
 * buffer until flush, so the lists can be thrown away and built again when the glyph atlas
 * overflows.
 */
#include "platform/render/GlUiRenderer.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/render/GlShader.hpp"
#include "platform/render/TextLayout.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

namespace engine {
namespace {

// Positions come in the units of uScreen with y up: on a screen 1920 wide, x = 960 becomes 0 in
// clip space. Fill and clip are flat because the six vertices of a quad carry the same values.
constexpr const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec4 aFill;
layout(location = 5) in vec4 aClip;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
out vec2 vScreen;
flat out vec4 vFill;
flat out vec4 vClip;
void main() {
    vUv = aUv;
    vColor = aColor;
    vLocal = aLocal;
    vScreen = aPosition;
    vFill = aFill;
    vClip = aClip;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The angle is measured in the 0..1 square, so it stretches with a rectangle that is not square.
// For a clockwise fill of 0.5 from the top, the middle of the right edge is at 90 degrees, below
// 180, and shows; the middle of the left edge is at 270 and is discarded.
constexpr const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
in vec2 vScreen;
flat in vec4 vFill;
flat in vec4 vClip;
uniform sampler2D uTexture;
out vec4 fragColor;

// The angle swept from the origin's side, the way the fill turns, against the share shown.
bool covered() {
    if (vFill.x < 0.5) return true;
    vec2 v = vLocal - 0.5;
    vec2 from = vFill.yz;
    float ccw = degrees(atan(from.x * v.y - from.y * v.x, from.x * v.x + from.y * v.y));
    float swept = mod(vFill.x > 1.5 ? -ccw : ccw, 360.0);
    return swept < vFill.w * 360.0;
}

// Pixel centres on the low edges are inside, on the high edges outside, as Rect::contains has it.
bool clipped() {
    return any(lessThan(vScreen, vClip.xy)) || any(greaterThanEqual(vScreen, vClip.zw));
}

void main() {
    if (clipped() || !covered()) discard;
    fragColor = texture(uTexture, vUv) * vColor;
}
)";

// Far past any screen, yet finite for every GL.
constexpr Rect kUnclipped{-1e9f, -1e9f, 2e9f, 2e9f};

// The unit vector from the rectangle's centre to the side where a radial fill starts, with y up.
// Bottom leaves the switch and takes the last return.
Vec2 towards(FillOrigin origin) {
    switch (origin) {
        case FillOrigin::Left:
            return {-1, 0};
        case FillOrigin::Right:
            return {1, 0};
        case FillOrigin::Top:
            return {0, 1};
        case FillOrigin::Bottom:
            break;
    }
    return {0, -1};
}

float length(Vec2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// True only for a rectangle that is neither turned nor mirrored. Corner 0 is the low left, 1 the
// top left and 3 the low right. The comparison is exact, so the slightest turn counts as turned.
bool axisAligned(const UiItem& item) {
    const auto& c = item.corners;
    return c[0].x == c[1].x && c[0].y == c[3].y && c[3].x > c[0].x && c[1].y > c[0].y;
}

// The offset is in bytes from the start of whatever buffer is bound to GL_ARRAY_BUFFER at this
// call, so both the vertex array and the buffer must be bound first.
void attribute(GLuint index, GLint size, std::size_t stride, std::size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                          reinterpret_cast<const void*>(offset));
}

}  // namespace

GlUiRenderer::GlUiRenderer() {
    program_ = linkProgram(kUiVertex, kUiFragment);
    // Without a program, ready() stays false, build leaves both lists empty and flush returns
    // before touching GL.
    if (!program_) return;
    screen_ = glGetUniformLocation(program_, "uScreen");
    sampler_ = glGetUniformLocation(program_, "uTexture");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &buffer_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    // The vertex array remembers these layouts together with the buffer, so flush only has to bind
    // it. The indices must match the locations in the vertex shader.
    attribute(0, 2, sizeof(Vertex), offsetof(Vertex, position));
    attribute(1, 2, sizeof(Vertex), offsetof(Vertex, uv));
    attribute(2, 4, sizeof(Vertex), offsetof(Vertex, color));
    attribute(3, 2, sizeof(Vertex), offsetof(Vertex, local));
    attribute(4, 4, sizeof(Vertex), offsetof(Vertex, fill));
    attribute(5, 4, sizeof(Vertex), offsetof(Vertex, clip));
    glBindVertexArray(0);
}

GlUiRenderer::~GlUiRenderer() {
    // GL ignores the name 0 in these calls, so a renderer whose program failed to link needs no
    // special case.
    glDeleteBuffers(1, &buffer_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteProgram(program_);
}

int GlUiRenderer::draw(const UiFrame& frame, int width, int height) {
    build(frame);
    // A full atlas starts again with only this frame's characters.
    if (atlas_.overflowed()) {
        atlas_.clear();
        // Everything is laid out again, not just the missing text, because the quads already built
        // hold coordinates into the atlas as it was before the clear.
        build(frame);
    }
    int calls = flush(frame.screenSize, width, height);
    // This has to follow flush: the runs hold bare texture ids, and a texture deleted earlier
    // could still be named by one.
    sprites_.forgetUnused();
    atlas_.endFrame();
    return calls;
}

void GlUiRenderer::build(const UiFrame& frame) {
    vertices_.clear();
    runs_.clear();
    if (!ready()) return;
    for (const UiItem& item : frame.items)
        item.image ? addImage(item) : addText(item);
}

void GlUiRenderer::addImage(const UiItem& item) {
    const Image& image = *item.image;
    const GLuint sprite = sprites_.get(image.sprite());
    float fill[4] = {0, 0, 0, 1};
    // A full radial fill goes out as mode 0, which skips the angle test. Horizontal fills need
    // nothing here, since the patches come already cut.
    if (image.fillMethod() == FillMethod::Radial360 && image.fillAmount() < 1.0f) {
        const Vec2 from = towards(image.fillOrigin());
        fill[0] = image.fillClockwise() ? 2.0f : 1.0f;
        fill[1] = from.x;
        fill[2] = from.y;
        fill[3] = image.fillAmount();
    }
    for (ImagePatch patch : ImagePatches::of(image, item.size)) {
        // With no sprite texture, both corners read the same white texel, so the quad shows the
        // item's plain colour and can share a run with labels.
        if (!sprite) patch.uvMin = patch.uvMax = atlas_.whiteUv();
        addQuad(item, sprite ? sprite : atlas_.texture().id, patch, fill);
    }
}

// Lines laid out in the rectangle's own pixels, so the glyph quads turn and stretch with it. An upright
// label lands on whole pixels, one texel to a pixel, which keeps the glyphs sharp.
void GlUiRenderer::addText(const UiItem& item) {
    const Text& label = *item.text;
    const auto& c = item.corners;
    // Measured along the edges, so a turned label keeps its true width and height.
    const Vec2 size{length(c[3] - c[0]), length(c[1] - c[0])};
    // addLine divides by both sizes.
    if (size.x <= 0.0f || size.y <= 0.0f) return;
    // A font size of 14 at a scale of 1.5 is rendered at 21 pixels instead of being stretched.
    const int pixelSize = std::clamp(static_cast<int>(std::lround(label.fontSize() * item.scaleFactor)), 1,
                                     FontLibrary::kMaxPixelSize);
    const auto& lines = atlas_.lines(label.text(), pixelSize, static_cast<int>(std::lround(size.x)));
    FontLibrary& fonts = atlas_.fonts();
    const float skip = static_cast<float>(fonts.lineSkip(pixelSize));
    // The last line adds its full height instead of a skip: three lines with a skip of 20 and a
    // height of 18 take 58 pixels.
    const float block =
        skip * static_cast<float>(lines.size() - 1) + static_cast<float>(fonts.lineHeight(pixelSize));
    const bool upright = axisAligned(item);
    float top = alignedTop(label.alignment(), block, size.y);
    for (const std::string& line : lines) {
        Vec2 origin{alignedLeft(label.alignment(), fonts.measure(line, pixelSize), size.x), top};
        // The rounding is done on the screen position and the corner is then taken off again: a
        // corner at 10.4 plus 3.3 is 13.7, which rounds to 14 and gives an origin of 3.6.
        if (upright) origin = Vec2{std::round(c[0].x + origin.x), std::round(c[0].y + origin.y)} - c[0];
        addLine(item, line, pixelSize, origin, size);
        // y runs up, so the next line lies lower.
        top -= skip;
    }
}

// One line from the pen at origin (its top-left, in the rectangle's pixels).
void GlUiRenderer::addLine(const UiItem& item, const std::string& line, int pixelSize, Vec2 origin,
                           Vec2 rectSize) {
    const float noFill[4] = {0, 0, 0, 1};
    float pen = origin.x;
    // Zero means no character yet, so the first one gets no kerning.
    char32_t previous = 0;
    for (char32_t code : decodeUtf8(line)) {
        const AtlasGlyph* glyph = atlas_.glyph(code, pixelSize);
        if (!glyph) return;  // the atlas is full: the frame is laid out again
        if (previous) pen += static_cast<float>(atlas_.fonts().kerning(previous, code, pixelSize));
        previous = code;
        if (!glyph->blank) {
            const float left = pen + static_cast<float>(glyph->left);
            // Pixels become shares of the rectangle: a glyph 10 wide starting at 20 in a rectangle
            // 200 wide spans 0.1 to 0.15. The quad hangs down from the line's top.
            const Vec2 min{left / rectSize.x, (origin.y - static_cast<float>(glyph->height)) / rectSize.y};
            const Vec2 max{(left + static_cast<float>(glyph->width)) / rectSize.x, origin.y / rectSize.y};
            // A patch pairs its low corner with uvMin, so the glyph's bottom v goes there and its
            // top v goes to the high corner.
            addQuad(item, atlas_.texture().id,
                    {min,
                     max,
                     {glyph->uvTopLeft.x, glyph->uvBottomRight.y},
                     {glyph->uvBottomRight.x, glyph->uvTopLeft.y}},
                    noFill);
        }
        pen += static_cast<float>(glyph->advance);
    }
}

void GlUiRenderer::addQuad(const UiItem& item, GLuint texture, const ImagePatch& p, const float (&fill)[4]) {
    const auto& c = item.corners;
    // Three corners define the quad, which makes it a parallelogram; the fourth is not read.
    const Vec2 across = c[3] - c[0], up = c[1] - c[0];
    const Color k = item.color;
    const Rect clip = item.clip.value_or(kUnclipped);
    auto vertex = [&](float x, float y, float u, float v) {
        const Vec2 at = c[0] + across * x + up * y;
        // The colour is multiplied by alpha to suit the blend function in flush: red at alpha 0.5
        // becomes 0.5, 0, 0, 0.5.
        vertices_.push_back({{at.x, at.y},
                             {u, v},
                             {k.r * k.a, k.g * k.a, k.b * k.a, k.a},
                             {x, y},
                             {fill[0], fill[1], fill[2], fill[3]},
                             {clip.x, clip.y, clip.x + clip.width, clip.y + clip.height}});
    };
    const Vec2 a = p.localMin, b = p.localMax, ua = p.uvMin, ub = p.uvMax;
    vertex(a.x, a.y, ua.x, ua.y);
    vertex(a.x, b.y, ua.x, ub.y);
    vertex(b.x, b.y, ub.x, ub.y);
    vertex(a.x, a.y, ua.x, ua.y);
    vertex(b.x, b.y, ub.x, ub.y);
    vertex(b.x, a.y, ub.x, ua.y);
    const auto first = static_cast<GLsizei>(vertices_.size() - 6);
    // Only the last run may grow, or quads would change order: textures A, A, B, A give three
    // runs.
    if (!runs_.empty() && runs_.back().texture == texture)
        runs_.back().count += 6;
    else
        runs_.push_back({texture, first, 6});
}

int GlUiRenderer::flush(Vec2 screen, int width, int height) {
    if (runs_.empty()) return 0;
    glViewport(0, 0, width, height);
    // State left by earlier drawing could hide or cut the UI, so what matters here is set each
    // time.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    // The source factor is one because the colours already contain their alpha.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_);
    // The frame's own screen size, not the viewport's pixels, so the two may differ and the UI
    // scales to fit.
    glUniform2f(screen_, screen.x, screen.y);
    glUniform1i(sampler_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const std::size_t bytes = vertices_.size() * sizeof(Vertex);
    // Growth at least doubles: 1200 bytes against a capacity of 1000 makes it 2000. It does not
    // shrink again.
    if (bytes > capacity_) capacity_ = std::max(bytes, capacity_ * 2);
    // A fresh store each frame, so the driver need not wait for last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
    for (const Run& run : runs_) {
        glBindTexture(GL_TEXTURE_2D, run.texture);
        glDrawArrays(GL_TRIANGLES, run.first, run.count);
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    return static_cast<int>(runs_.size());
}

}  // namespace engine
