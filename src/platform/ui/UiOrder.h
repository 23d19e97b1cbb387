#pragma once

#include <vector>

namespace rubble {

class Graphic;
class World;

/// Every active and enabled image and text that sits under an active, enabled canvas with a place
/// on screen, in the order they draw: the first is drawn first, the last on top (see Canvas).
/// The pointers are valid until the end of the frame.
std::vector<Graphic*> GraphicsInDrawOrder(const World& world);

}  // namespace rubble
