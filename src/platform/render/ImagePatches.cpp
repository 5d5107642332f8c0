#include "platform/render/ImagePatches.hpp"

#include <algorithm>
#include <cmath>

#include "platform/ui/Image.hpp"

namespace engine {
namespace {

// Where one axis is cut into its three slices, in 0..1 of the rectangle and of the sprite.
struct Cuts {
    std::array<float, 4> local{0, 0, 1, 1};
    std::array<float, 4> uv{0, 0, 1, 1};
};

// Borders in sprite pixels at the low and high end of an axis the sprite measures pixels along and the
// rectangle length units along.
Cuts cutsAlong(float low, float high, float pixels, float length, float pixelsPerUnit) {
    Cuts cuts;
    if (pixels <= 0.0f || length <= 0.0f || low + high <= 0.0f) return cuts;
    // Corners at their size in units, both shrunk alike where they would overlap.
    const float shrink = std::min(1.0f, length * pixelsPerUnit / (low + high));
    cuts.local = {0, low * shrink / (pixelsPerUnit * length), 1 - high * shrink / (pixelsPerUnit * length),
                  1};
    cuts.uv = {0, low / pixels, 1 - high / pixels, 1};
    return cuts;
}

bool sliced(const Image& image) {
    const Sprite* sprite = image.sprite().get();
    return image.type() == Image::Type::Sliced && sprite && sprite->border.any();
}

// The shown part of the rectangle across: a horizontal fill cuts it, everything else shows it all.
std::array<float, 2> shownAcross(const Image& image) {
    if (image.fillMethod() != FillMethod::Horizontal || image.fillAmount() >= 1.0f) return {0, 1};
    const float shown = image.fillAmount();
    return image.fillOrigin() == FillOrigin::Right ? std::array<float, 2>{1 - shown, 1}
                                                   : std::array<float, 2>{0, shown};
}

float lerpAt(float fromLocal, float toLocal, float fromUv, float toUv, float at) {
    return fromUv + (toUv - fromUv) * (at - fromLocal) / (toLocal - fromLocal);
}

// The patch cut to the shown stretch across; false when nothing of it is left.
bool cutAcross(ImagePatch& patch, std::array<float, 2> shown) {
    const float lo = std::max(patch.localMin.x, shown[0]);
    const float hi = std::min(patch.localMax.x, shown[1]);
    if (hi <= lo) return false;
    const ImagePatch whole = patch;
    patch.localMin.x = lo;
    patch.localMax.x = hi;
    patch.uvMin.x = lerpAt(whole.localMin.x, whole.localMax.x, whole.uvMin.x, whole.uvMax.x, lo);
    patch.uvMax.x = lerpAt(whole.localMin.x, whole.localMax.x, whole.uvMin.x, whole.uvMax.x, hi);
    return true;
}

}  // namespace

ImagePatches ImagePatches::of(const Image& image, Vec2 size) {
    Cuts across, up;
    if (sliced(image)) {
        const Sprite& sprite = *image.sprite();
        const float perUnit =
            std::isfinite(sprite.pixelsPerUnit) && sprite.pixelsPerUnit > 0.0f ? sprite.pixelsPerUnit : 1.0f;
        const SpriteBorder& b = sprite.border;
        across = cutsAlong(b.left, b.right, static_cast<float>(sprite.width), size.x, perUnit);
        up = cutsAlong(b.bottom, b.top, static_cast<float>(sprite.height), size.y, perUnit);
    }
    const std::array<float, 2> shown = shownAcross(image);
    ImagePatches patches;
    for (int row = 0; row < 3; ++row) {
        if (up.local[row + 1] <= up.local[row]) continue;
        for (int column = 0; column < 3; ++column) {
            if (across.local[column + 1] <= across.local[column]) continue;
            ImagePatch patch{{across.local[column], up.local[row]},
                             {across.local[column + 1], up.local[row + 1]},
                             {across.uv[column], up.uv[row]},
                             {across.uv[column + 1], up.uv[row + 1]}};
            if (cutAcross(patch, shown)) patches.parts[patches.count++] = patch;
        }
    }
    return patches;
}

}  // namespace engine
