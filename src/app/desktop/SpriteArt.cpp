/*
 * Paints the interface pictures from small shape functions and hands them out by name or by sheet
 * index. A shape takes a point and gives a number that is negative inside it, so std::min joins
 * shapes, std::max keeps their overlap, and std::max with a negated shape cuts a hole. A lookup in
 * one shared table, built on first use, finds the paint function; Render runs it on a fresh
 * Painter and then collects the pixels. Paint functions work from back to front, since later fills
 * lie over earlier ones, so the order of their calls is part of the picture.
 */
#include "app/desktop/SpriteArt.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "app/desktop/SpriteArtPictures.h"

namespace rubble::desktop {
namespace {

using namespace art;

// Pictures that the content tints are drawn in whites and light greys, so the tint shows true.
const Paint kWhite{1, 1, 1};
const Paint kTintShade{0.78f, 0.78f, 0.8f};
const Paint kGold{1, 0.8f, 0.2f};
const Paint kGoldEdge{0.85f, 0.5f, 0.08f};
const Paint kInk{0.2f, 0.2f, 0.28f};
const Paint kWood{0.7f, 0.42f, 0.2f};

/// A round end of a bar: sliced through the middle and stretched, the picture draws a pill.
float Pill(P p, float inset = 0) {
  // The inset pulls the edge in on all sides: 0.06 gives a radius of 0.88.
  return Circle(p, {0, 0}, 0.94f - inset);
}

/// A rounded button: a darker lip below, the face above, a soft shine on top.
void Button(Painter& p, Paint face, float radius = 0.4f) {
  // Lip and face are the same box 0.1 apart in height, so a strip of the lip 0.1 high, from -0.86
  // to -0.76, stays visible below the face.
  auto lip = [=](P q) { return Box(q, {0, -0.06f}, {0.88f, 0.8f}, radius); };
  auto top = [=](P q) { return Box(q, {0, 0.04f}, {0.88f, 0.8f}, radius); };
  p.Shadow(lip, 0.04f, 0.2f);
  p.Fill(lip, Shade(face, 0.72f));
  p.Fill(top, face);
  p.Fill([=](P q) { return Box(q, {0, 0.5f}, {0.74f, 0.24f}, radius * 0.6f); }, {1, 1, 1, 0.18f}, 0.1f);
}

// Every measure is a multiple of r, so the coin keeps its proportions at any size.
void Coin(Painter& p, P c, float r) {
  p.Outlined([=](P q) { return Circle(q, c, r); }, kGold, kGoldEdge, r * 0.1f);
  // The absolute value turns the disc's edge into a ring: here from 0.67 r to 0.77 r.
  p.Fill([=](P q) { return std::abs(Circle(q, c, r * 0.72f)) - r * 0.05f; }, Shade(kGoldEdge, 1.15f));
  // The last argument is a quarter turn in radians, which stands the star on two points with one
  // straight up.
  auto star = StarCorners(c, r * 0.45f, r * 0.2f, 5, 1.5708f);
  p.Fill([=](P q) { return Polygon(q, star); }, Shade(kGold, 1.35f));
}

void Star(Painter& p, bool lit) {
  auto corners = StarCorners({0, -0.04f}, 0.92f, 0.42f, 5, 1.5708f);
  // Taking 0.04 off the distance moves the edge outwards by that much and rounds the tips.
  auto star = [=](P q) { return Polygon(q, corners) - 0.04f; };
  if (lit) {
    p.Shadow(star);
    p.Outlined(star, kGold, kGoldEdge, 0.07f);
    auto shine = StarCorners({-0.08f, 0.06f}, 0.5f, 0.22f, 5, 1.5708f);
    // The second term keeps only points with x above -0.2 y, so the shine lies on the right of a
    // slightly slanted line.
    p.Fill([=](P q) { return std::max(Polygon(q, shine), -q.x - q.y * 0.2f); }, {1, 1, 1, 0.3f}, 0.05f);
  } else {
    p.Outlined(star, {0.25f, 0.25f, 0.35f, 0.55f}, {0.6f, 0.6f, 0.7f, 0.9f}, 0.06f);
  }
}

/// A hand pointing up with its index finger; pressed, the finger bends down and a ring shows.
void Finger(Painter& p, bool pressed) {
  // This is the centre of the finger's round end; with its radius of 0.15 the finger reaches 0.93,
  // or 0.7 when pressed.
  float tip = pressed ? 0.55f : 0.78f;
  auto hand = [=](P q) {
    float finger = Capsule(q, {-0.12f, -0.1f}, {-0.12f, tip}, 0.15f);
    float fist = Box(q, {0.08f, -0.35f}, {0.38f, 0.3f}, 0.2f);
    float thumb = Capsule(q, {-0.32f, -0.2f}, {-0.48f, 0.02f}, 0.12f);
    float wrist = Box(q, {0.1f, -0.78f}, {0.28f, 0.16f}, 0.06f);
    // Joined into one shape, the parts get a single outline around the whole hand and no lines
    // where they overlap.
    return std::min({finger, fist, thumb, wrist});
  };
  // Painted before the hand, so that the finger covers the ring's lower part instead of being
  // crossed by it.
  if (pressed) p.Fill([](P q) { return std::abs(Circle(q, {-0.12f, 0.68f}, 0.26f)) - 0.035f; }, {1, 1, 1, 0.8f});
  p.Shadow(hand);
  p.Outlined(hand, {1, 0.93f, 0.86f}, kInk, 0.06f);
  for (float x : {0.1f, 0.3f})
    p.Fill([=](P q) { return Capsule(q, {x, -0.12f}, {x, -0.3f}, 0.018f); }, Shade(kInk, 1.4f));
}

void Arrow(Painter& p, bool sideways) {
  std::vector<P> down{{-0.26f, 0.85f}, {0.26f, 0.85f}, {0.26f, -0.1f}, {0.6f, -0.1f},
                      {0, -0.85f},     {-0.6f, -0.1f}, {-0.26f, -0.1f}};
  std::vector<P> both{{-0.9f, 0}, {-0.35f, 0.5f}, {-0.35f, 0.22f}, {0.35f, 0.22f},   {0.35f, 0.5f},
                      {0.9f, 0},  {0.35f, -0.5f}, {0.35f, -0.22f}, {-0.35f, -0.22f}, {-0.35f, -0.5f}};
  const std::vector<P>& corners = sideways ? both : down;
  // The corners are captured by reference, so this shape must not be used after the function
  // returns.
  auto arrow = [&](P q) { return Polygon(q, corners) - 0.05f; };
  p.Shadow(arrow);
  p.Outlined(arrow, {1, 0.88f, 0.25f}, {0.9f, 0.45f, 0.1f}, 0.07f);
}

void Gear(Painter& p, P c, float r, Paint colour) {
  // A disc with eight teeth around it and a hole in the middle. The teeth run from 0.56 r to r, so
  // they overlap the disc of 0.72 r and leave no gap.
  auto gear = [=](P q) {
    float d = Circle(q, c, r * 0.72f);
    for (int i = 0; i < 8; ++i) {
      // The point is turned instead of the tooth: each step brings another eighth of the circle to
      // the one box on the right.
      P t = Turn(q, c, -static_cast<float>(i) * 3.14159265f / 4);
      d = std::min(d, Box(t, c + P{r * 0.78f, 0}, {r * 0.22f, r * 0.17f}, r * 0.06f));
    }
    // The hole is cut after the teeth are joined, and whatever was painted earlier shows through
    // it.
    return std::max(d, -Circle(q, c, r * 0.3f));
  };
  p.Outlined(gear, colour, Shade(kInk, 1.2f), r * 0.08f);
}

void Padlock(Painter& p) {
  // The shackle is a ring of which only the part above y = 0.05 is kept. The body's top is at
  // 0.06, so the two just overlap; moving one needs the other moved too.
  p.Fill([](P q) { return std::max(std::abs(Circle(q, {0, 0.05f}, 0.22f)) - 0.06f, -q.y + 0.05f); }, kWhite);
  p.Fill([](P q) { return Box(q, {0, -0.2f}, {0.32f, 0.26f}, 0.08f); }, kWhite);
  p.Fill([](P q) { return Capsule(q, {0, -0.14f}, {0, -0.26f}, 0.05f); }, {0.55f, 0.55f, 0.6f});
}

void Castle(Painter& p) {
  std::vector<P> tower{{-0.38f, -0.4f}, {-0.38f, 0.3f}, {-0.24f, 0.3f}, {-0.24f, 0.18f},
                       {-0.07f, 0.18f}, {-0.07f, 0.3f}, {0.07f, 0.3f},  {0.07f, 0.18f},
                       {0.24f, 0.18f},  {0.24f, 0.3f},  {0.38f, 0.3f},  {0.38f, -0.4f}};
  // The doorway reaches down to -0.46, past the tower's foot at -0.4, so it is open at the bottom.
  // It is a real hole and shows the disc behind.
  p.Fill([&](P q) { return std::max(Polygon(q, tower), -Box(q, {0, -0.3f}, {0.1f, 0.16f}, 0.1f)); }, kWhite);
}

// The lid and the body are separate pictures, and the lid is painted without a shadow.
void Chest(Painter& p, bool lid) {
  const Paint band = kGold;
  if (lid) {
    // The box is cut at y = -0.3, which leaves a rounded top on a flat lower edge.
    auto shape = [](P q) { return std::max(Box(q, {0, 0.0f}, {0.8f, 0.5f}, 0.45f), -q.y - 0.3f); };
    p.Outlined(shape, kWood, Shade(kWood, 0.55f), 0.05f);
    for (float x : {-0.5f, 0.5f})
      p.Fill([=](P q) { return std::max(shape(q), std::abs(q.x - x) - 0.08f); }, band);
    p.Fill([](P q) { return Box(q, {0, -0.3f}, {0.12f, 0.14f}, 0.04f); }, Shade(band, 0.8f));
    return;
  }
  auto body = [](P q) { return Box(q, {0, -0.3f}, {0.8f, 0.5f}, 0.1f); };
  p.Shadow(body);
  p.Outlined(body, Shade(kWood, 0.85f), Shade(kWood, 0.5f), 0.05f);
  // Each band is a strip 0.16 wide limited to the body's own shape, so it follows the rounded
  // corners and never sticks out.
  for (float x : {-0.5f, 0.5f})
    p.Fill([=](P q) { return std::max(body(q), std::abs(q.x - x) - 0.08f); }, band);
  p.Outlined([](P q) { return Box(q, {0, 0.05f}, {0.14f, 0.18f}, 0.05f); }, band, kGoldEdge, 0.03f);
  p.Fill([](P q) { return Capsule(q, {0, 0.06f}, {0, -0.02f}, 0.035f); }, Shade(kWood, 0.4f));
}

void CoinStack(Painter& p) {
  for (int i = 0; i < 4; ++i) {
    // The coins sit 0.22 apart but are 0.28 high, so each one overlaps the coin below by 0.06.
    // Painting from the bottom up puts the higher coin in front.
    float y = -0.6f + 0.22f * static_cast<float>(i);
    auto coin = [=](P q) { return Box(q, {0, y}, {0.5f, 0.14f}, 0.13f); };
    p.Outlined(coin, kGold, kGoldEdge, 0.05f);
    p.Fill([=](P q) { return Capsule(q, {-0.3f, y + 0.04f}, {0.3f, y + 0.04f}, 0.02f); }, Shade(kGold, 1.4f));
  }
  Coin(p, {0.4f, 0.3f}, 0.36f);
}

void PrizeStar(Painter& p) {
  for (int i = 0; i < 12; ++i) {
    float a = static_cast<float>(i) * 3.14159265f / 6;
    // Each ray is a triangle from the centre to two corners either side of its tip. For i = 3 the
    // angle is a quarter turn, the tip is (0, 1) and the corners are at x = -0.14 and 0.14.
    P tip{std::cos(a) * 1.0f, std::sin(a) * 1.0f};
    P side{-std::sin(a) * 0.14f, std::cos(a) * 0.14f};
    p.Fill([=](P q) { return Polygon(q, {{0, 0}, tip + side, tip - side}); }, {1, 0.95f, 0.6f, 0.35f});
  }
  // The star comes after the rays and hides the middle, where the translucent triangles meet.
  auto corners = StarCorners({0, -0.03f}, 0.66f, 0.3f, 5, 1.5708f);
  auto star = [=](P q) { return Polygon(q, corners) - 0.03f; };
  p.Shadow(star);
  p.Outlined(star, kGold, kGoldEdge, 0.06f);
}

void Window(Painter& p) {
  auto body = [](P q) { return Box(q, {0, 0}, {0.94f, 0.94f}, 0.3f); };
  p.Shadow(body, 0.03f, 0.3f);
  p.Outlined(body, {0.97f, 0.96f, 0.93f}, {0.3f, 0.36f, 0.55f}, 0.04f);
  // The header stays inside the top slice, so it keeps its height whatever the window's size.
  p.Fill([=](P q) { return std::max(body(q), 0.5f - q.y); }, {0.32f, 0.55f, 0.92f});
}

void Video(Painter& p) {
  p.Fill([](P q) { return Box(q, {-0.15f, 0}, {0.55f, 0.4f}, 0.12f); }, kWhite);
  // The triangle starts at x = 0.35, inside the camera body that ends at 0.4, so the two read as
  // one piece.
  p.Fill([](P q) { return Polygon(q, {{0.35f, 0}, {0.85f, 0.35f}, {0.85f, -0.35f}}) - 0.03f; }, kWhite);
}

struct Entry {
  // A view, not a copy: the text must outlive the table, as string literals do.
  std::string_view name;
  std::function<void(Painter&)> paint;
  // Entries that leave this out stretch as a whole. A value of 0.48 keeps both ends and leaves
  // only the middle 4% to stretch.
  float slice = 0;
};

// The table is built once, on the first call, and is read-only afterwards. DrawSprite,
// KnownSprites and SliceBorder all search it, so a new entry reaches all three; the atlas then
// spends one of its 128 cells on it and throws when they run out.
const std::vector<Entry>& Entries() {
  static const std::vector<Entry> entries = [] {
    std::vector<Entry> list = {
        {"bar_back",
         [](Painter& p) {
           p.Outlined([](P q) { return Pill(q, 0.06f); }, {0.1f, 0.12f, 0.22f, 0.55f}, {1, 1, 1, 0.7f}, 0.06f);
         },
         0.48f},
        {"bar_fill",
         [](Painter& p) {
           p.Fill([](P q) { return Pill(q); }, kTintShade);
           // Subtracting from the point moves the pill up by 0.08. With a radius of 0.78 it leaves
           // 0.24 of shade below and 0.08 above, so the bar looks raised.
           p.Fill([](P q) { return Pill(q - P{0, 0.08f}, 0.16f); }, kWhite);
         },
         0.48f},
        {"level_badge",
         [](Painter& p) {
           auto disc = [](P q) { return Circle(q, {0, 0}, 0.82f); };
           p.Shadow(disc);
           p.Outlined(disc, kWhite, kTintShade, 0.1f);
           // Translucent black darkens whatever tint the badge gets, where a fixed colour would be
           // tinted along with it.
           p.Fill([](P q) { return std::abs(Circle(q, {0, 0}, 0.66f)) - 0.03f; }, {0, 0, 0, 0.12f});
         }},
        {"coin",
         [](Painter& p) {
           Coin(p, {0, 0}, 0.85f);
         }},
        {"world_dot",
         [](Painter& p) {
           p.Outlined([](P q) { return Circle(q, {0, 0}, 0.6f); }, {0.9f, 0.9f, 0.95f}, {0.45f, 0.48f, 0.6f}, 0.12f);
         }},
        {"world_dot_done",
         [](Painter& p) {
           p.Outlined([](P q) { return Circle(q, {0, 0}, 0.66f); }, {0.3f, 0.78f, 0.4f}, {0.15f, 0.45f, 0.22f}, 0.12f);
           std::vector<P> tick{{-0.3f, 0}, {-0.08f, -0.24f}, {0.32f, 0.22f}};
           p.Fill([=](P q) { return Polyline(q, tick, 0.08f); }, kWhite);
         }},
        {"world_icon",
         [](Painter& p) {
           auto disc = [](P q) { return Circle(q, {0, 0}, 0.84f); };
           p.Shadow(disc);
           p.Outlined(disc, {1, 0.6f, 0.2f}, {0.75f, 0.32f, 0.08f}, 0.08f);
           Castle(p);
         }},
        {"world_icon_next",
         [](Painter& p) {
           p.Outlined([](P q) { return Circle(q, {0, 0}, 0.84f); }, {0.6f, 0.62f, 0.7f}, {0.35f, 0.37f, 0.48f}, 0.08f);
           Padlock(p);
         }},
        {"panel",
         [](Painter& p) {
           auto body = [](P q) { return Box(q, {0, 0}, {0.94f, 0.94f}, 0.3f); };
           p.Shadow(body, 0.03f, 0.3f);
           p.Outlined(body, kWhite, {0.55f, 0.6f, 0.75f}, 0.04f);
         },
         0.3f},
        {"button", [](Painter& p) { Button(p, kWhite); }, 0.4f},
        {"button-green",
         [](Painter& p) {
           Button(p, {0.3f, 0.8f, 0.35f});
         },
         0.4f},
        {"button-purple",
         [](Painter& p) {
           Button(p, {0.6f, 0.35f, 0.9f});
         },
         0.4f},
        {"button-gray",
         [](Painter& p) {
           Button(p, {0.62f, 0.64f, 0.7f});
         },
         0.4f},
        {"button-close",
         [](Painter& p) {
           auto disc = [](P q) { return Circle(q, {0, 0}, 0.8f); };
           p.Shadow(disc);
           p.Outlined(disc, {0.92f, 0.3f, 0.3f}, {0.6f, 0.12f, 0.15f}, 0.08f);
           p.Fill(
               [](P q) {
                 return std::min(Capsule(q, {-0.3f, -0.3f}, {0.3f, 0.3f}, 0.1f),
                                 Capsule(q, {-0.3f, 0.3f}, {0.3f, -0.3f}, 0.1f));
               },
               kWhite);
         }},
        {"button-settings",
         [](Painter& p) {
           auto disc = [](P q) { return Circle(q, {0, 0}, 0.86f); };
           // The faint dark disc gives the white gear contrast on a light background.
           p.Fill(disc, {0.1f, 0.12f, 0.22f, 0.35f});
           Gear(p, {0, 0}, 0.7f, kWhite);
         }},
        {"button-pause",
         [](Painter& p) {
           auto disc = [](P q) { return Circle(q, {0, 0}, 0.86f); };
           p.Fill(disc, {0.1f, 0.12f, 0.22f, 0.35f});
           for (float x : {-0.22f, 0.22f})
             p.Outlined([=](P q) { return Box(q, {x, 0}, {0.12f, 0.42f}, 0.05f); }, kWhite, Shade(kInk, 1.2f), 0.05f);
         }},
        {"padlock", Padlock},
        {"star", [](Painter& p) { Star(p, true); }},
        {"star_empty", [](Painter& p) { Star(p, false); }},
        {"finger", [](Painter& p) { Finger(p, false); }},
        {"finger_pressed", [](Painter& p) { Finger(p, true); }},
        {"arrow_down", [](Painter& p) { Arrow(p, false); }},
        {"arrow_sideways", [](Painter& p) { Arrow(p, true); }},
        {"switch-track",
         [](Painter& p) {
           p.Fill([](P q) { return Pill(q); }, kTintShade);
           // Adding to the point moves the pill down, the reverse of bar_fill: the wider shade is
           // at the top, so the track looks sunken.
           p.Fill([](P q) { return Pill(q + P{0, 0.06f}, 0.14f); }, kWhite);
         },
         0.48f},
        {"switch-knob",
         [](Painter& p) {
           auto knob = [](P q) { return Circle(q, {0, 0}, 0.78f); };
           p.Shadow(knob, 0.06f, 0.3f);
           p.Outlined(knob, kWhite, {0.7f, 0.72f, 0.78f}, 0.06f);
         }},
        {"switch-off-mark",
         [](Painter& p) {
           p.Fill([](P q) { return std::abs(Circle(q, {0, 0}, 0.5f)) - 0.12f; }, {0.45f, 0.47f, 0.55f});
         }},
        {"panel-window", Window, 0.3f},
        {"chest", [](Painter& p) { Chest(p, false); }},
        {"chest-lid", [](Painter& p) { Chest(p, true); }},
        {"coin-stack", CoinStack},
        {"prize-star", PrizeStar},
    };
    // The name is captured by value because the function is kept in the table long after the loop
    // variable is gone.
    for (std::string_view face : kFaceNames)
      list.push_back({face, [face](Painter& p) { PaintFace(p, face); }});
    return list;
  }();
  return entries;
}

SpritePicture Render(int size, const std::function<void(Painter&)>& paint) {
  Painter painter(size);
  paint(painter);
  // Finish comes after all painting, and the size returned is the one the painter was made with.
  return {size, painter.Finish()};
}

void Neutral(Painter& p) {
  p.Outlined(
      [](P q) {
        return Box(q, {0, 0}, {0.8f, 0.8f}, 0.3f);
      },
      {0.85f, 0.86f, 0.9f}, {0.55f, 0.57f, 0.65f}, 0.06f);
}

}  // namespace

SpritePicture DrawSprite(std::string_view name, int size) {
  for (const Entry& entry : Entries())
    if (entry.name == name) return Render(size, entry.paint);
  // An unlisted name is not an error; the caller cannot tell from the result that it got the
  // neutral picture.
  return Render(size, Neutral);
}

SpritePicture DrawSheetSprite(std::string_view sheet, int index, int size) {
  // Past this check the sheet is known and the index is in range, so the switch below sees only
  // button-icons with 0 to 3. Another sheet in SheetLength would need its own branch before the
  // switch.
  if (index < 0 || index >= SheetLength(sheet)) return Render(size, Neutral);
  if (sheet == "flags") return Render(size, [index](Painter& p) { PaintFlag(p, index); });
  switch (index) {
    case 0:
      return DrawSprite("coin", size);
    case 1:
      return DrawSprite("star", size);
    case 2:
      return Render(size, Video);
    // Reached only for index 3, a triangle pointing right.
    default:
      return Render(size, [](Painter& p) {
        p.Fill([](P q) { return Polygon(q, {{-0.45f, 0.6f}, {0.65f, 0}, {-0.45f, -0.6f}}) - 0.06f; }, kWhite);
      });
  }
}

std::vector<std::string> KnownSprites() {
  std::vector<std::string> names;
  for (const Entry& entry : Entries())
    names.emplace_back(entry.name);
  return names;
}

// DrawSheetSprite relies on these counts as its range check, and the atlas uses them to decide how
// many pictures to paint, so they must grow together with the pictures.
int SheetLength(std::string_view sheet) {
  if (sheet == "flags") return kFlagCount;
  if (sheet == "button-icons") return 4;
  return 0;
}

float SliceBorder(std::string_view name) {
  for (const Entry& entry : Entries())
    if (entry.name == name) return entry.slice;
  // The border for the neutral picture, which DrawSprite gives for the same unlisted names.
  return 0.3f;
}

}  // namespace rubble::desktop
