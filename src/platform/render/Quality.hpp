#pragma once

namespace engine {

// What one graphics quality level turns on. The renderer reads the current level every frame, so a
// change takes effect on the next frame.
struct QualityLevel {
    int level = 3;
    int shadowMapSize = 0;        // 0: no shadows
    float shadowDistance = 0.0f;  // metres from the main camera that cast and receive shadows
    int msaaSamples = 1;
    float drawDistance = 0.0f;  // metres; 0 leaves each camera's far clip as it is
    float resolutionScale = 1.0f;
    bool sheen = true;          // rough surfaces (asphalt, rubber) show a faint highlight and sky reflection
    bool smoothEdges = false;   // one smoothing pass over the finished frame (without multisampling)
    bool fineSky = true;        // the sky worked out for each pixel, with the sun's disc
    bool shinePerPixel = true;  // highlights and reflections for each pixel, else at the corners
};

class Quality {
  public:
    static constexpr int kLowest = 1;
    static constexpr int kHighest = 3;

    static int level() { return level_; }
    // Levels outside 1..3 are clamped (and logged). Ignored while a level is pinned.
    static void setLevel(int level);
    // A level chosen for the whole run (the command line's): later choices are stored by the game
    // but not applied.
    static void pinLevel(int level);
    static void unpin() { pinned_ = false; }
    static QualityLevel current() { return of(level_); }
    static QualityLevel of(int level);

  private:
    static inline int level_ = kHighest;
    static inline bool pinned_ = false;
};

}  // namespace engine
