#pragma once

#include <string_view>

#include "app/desktop/SpriteArtShapes.h"

namespace rubble::desktop::art {

/// The moods the emoji faces are drawn in, by sprite name.
inline constexpr std::string_view kFaceNames[] = {
    "emoji-depricated", "emoji-cry",    "emoji-sad",    "emoji-scared",   "emoji-happy",    "emoji-success",
    "emoji-win",        "emoji-fail",   "emoji-ouch",   "emoji-success2", "emoji-success3", "emoji-fail2",
    "emoji-start",      "emoji-start2", "emoji-start3", "emoji-angry"};

inline constexpr int kFlagCount = 10;

/// A yellow face in the mood named by `name`, one of kFaceNames.
void PaintFace(Painter& painter, std::string_view name);
/// One of the made-up flags the gamer tags carry, 0 to kFlagCount - 1.
void PaintFlag(Painter& painter, int index);

}  // namespace rubble::desktop::art
