/*
 * Paints the round emoji faces, each as a shared disc with features chosen by name. PaintFace lays
 * down the shadow, the disc and a highlight first, then calls the small helpers for eyes, brows,
 * mouths and tears, which paint straight over what is there. The helpers keep no state and rely on
 * the disc being painted before them. Shapes are distances that are negative inside, with y
 * pointing up, and the features are placed by fixed coordinates around the face's centre.
 */
#include <cmath>

#include "app/desktop/SpriteArtPictures.h"

namespace rubble::desktop::art {
namespace {

const Paint kSkin{1, 0.82f, 0.22f};
const Paint kAngrySkin{1, 0.5f, 0.28f};
const Paint kInk{0.36f, 0.2f, 0.1f};
const Paint kMouth{0.55f, 0.16f, 0.14f};
const Paint kTongue{1, 0.45f, 0.5f};
const Paint kTear{0.35f, 0.7f, 1, 0.95f};
const Paint kWhite{1, 1, 1};

// Left and right are as seen in the picture. Brows repeats the 0.32 on its own, so moving the eyes
// sideways means changing it there too.
const P kLeftEye{-0.32f, 0.18f}, kRightEye{0.32f, 0.18f};

void DotEyes(Painter& p, float r = 0.1f) {
  for (P e : {kLeftEye, kRightEye})
    p.Fill([=](P q) { return Circle(q, e, r); }, kInk);
}

/// Eyes closed in a happy curve (bend < 0) or a sad one (bend > 0).
void ArcEyes(Painter& p, float bend) {
  for (P e : {kLeftEye, kRightEye}) {
    auto arc = Arc(e, 0.14f, bend, 8);
    p.Fill([=](P q) { return Polyline(q, arc, 0.045f); }, kInk);
  }
}

void Brows(Painter& p, float tilt, float height = 0.4f) {
  for (float side : {-1.0f, 1.0f}) {
    P centre{side * 0.32f, height};
    // A positive tilt raises the ends near the nose, for a worried look, and a negative one lowers
    // them. With -0.09 at height 0.38 the inner ends are at 0.29 and the outer ends at 0.47.
    P a{centre.x - 0.15f, centre.y + side * tilt}, b{centre.x + 0.15f, centre.y - side * tilt};
    p.Fill([=](P q) { return Capsule(q, a, b, 0.045f); }, kInk);
  }
}

// A positive bend turns the corners of the mouth up and a negative one turns them down, while a
// closed eye looks happy with a negative bend.
void LineMouth(Painter& p, float y, float halfWidth, float bend) {
  auto arc = Arc({0, y}, halfWidth, bend, 12);
  p.Fill([=](P q) { return Polyline(q, arc, 0.05f); }, kInk);
}

/// A wide open grin, flat on top, round below, with a tongue.
void OpenGrin(Painter& p) {
  // The cut runs through the circle's centre at y = -0.12, so exactly the lower half is left.
  auto mouth = [](P q) { return std::max(Circle(q, {0, -0.12f}, 0.44f), q.y + 0.12f); };
  p.Outlined(mouth, kMouth, kInk, 0.035f);
  // The tongue's circle reaches below the mouth; taking the overlap with the mouth keeps it from
  // spilling onto the chin.
  p.Fill([=](P q) { return std::max(Circle(q, {0, -0.58f}, 0.22f), mouth(q)); }, kTongue);
}

void Tear(Painter& p, P at) {
  p.Fill(
      [=](P q) {
        // The drop and its point are one shape because the colour is slightly see-through: two
        // fills would show a darker patch where they overlap.
        return std::min(
            Circle(q, at, 0.08f),
            Polygon(q, {{at.x - 0.075f, at.y - 0.02f}, {at.x, at.y + 0.18f}, {at.x + 0.075f, at.y - 0.02f}}));
      },
      kTear);
}

void CrossEye(Painter& p, P e) {
  p.Fill(
      [=](P q) {
        return std::min(Capsule(q, e + P{-0.1f, -0.1f}, e + P{0.1f, 0.1f}, 0.04f),
                        Capsule(q, e + P{-0.1f, 0.1f}, e + P{0.1f, -0.1f}, 0.04f));
      },
      kInk);
}

void StarEye(Painter& p, P e) {
  auto corners = StarCorners(e, 0.19f, 0.08f, 5, 1.5708f);
  p.Outlined([=](P q) { return Polygon(q, corners); }, {1, 0.95f, 0.3f}, {0.85f, 0.45f, 0.05f}, 0.025f);
}

void HeartEye(Painter& p, P e) {
  auto heart = [=](P q) {
    // The lobes are 0.08 from the middle with a radius of 0.095, so they meet there, and the
    // triangle below fills in the rest.
    float lobes = std::min(Circle(q, e + P{-0.08f, 0.03f}, 0.095f), Circle(q, e + P{0.08f, 0.03f}, 0.095f));
    return std::min(lobes, Polygon(q, {e + P{-0.17f, 0.0f}, e + P{0.17f, 0.0f}, e + P{0, -0.18f}}));
  };
  p.Fill(heart, {0.92f, 0.2f, 0.3f});
}

/// A squeezed eye: a sideways chevron pointing at the nose.
void SqueezedEye(Painter& p, P e, float side) {
  // The side is 1 for the left eye and -1 for the right, which mirrors the chevron so that both
  // tips face inwards.
  std::vector<P> chevron{e + P{-0.1f * side, 0.1f}, e + P{0.1f * side, 0}, e + P{-0.1f * side, -0.1f}};
  p.Fill([=](P q) { return Polyline(q, chevron, 0.04f); }, kInk);
}

void BigEyes(Painter& p) {
  for (P e : {kLeftEye, kRightEye}) {
    p.Outlined([=](P q) { return Circle(q, e, 0.17f); }, kWhite, kInk, 0.03f);
    p.Fill([=](P q) { return Circle(q, e + P{0, -0.03f}, 0.08f); }, kInk);
  }
}

}  // namespace

void PaintFace(Painter& p, std::string_view name) {
  // Needed before the features, since this face also changes the colour of the disc.
  bool angry = name == "emoji-angry";
  auto disc = [](P q) { return Circle(q, {0, 0}, 0.84f); };
  p.Shadow(disc);
  p.Outlined(disc, angry ? kAngrySkin : kSkin, {0.85f, 0.45f, 0.08f}, 0.06f);
  // A soft highlight high on the left, as if lit from above.
  p.Fill([](P q) { return Circle(q, {-0.28f, 0.4f}, 0.3f); }, {1, 1, 1, 0.22f}, 0.3f);

  // Names are matched exactly, spelling included. One that matches no branch leaves a bare disc
  // with its highlight, so a new face name needs a branch here.
  if (name == "emoji-depricated") {
    DotEyes(p);
    LineMouth(p, -0.35f, 0.28f, 0);
  } else if (name == "emoji-cry") {
    ArcEyes(p, -2.5f);
    Brows(p, 0.06f);
    LineMouth(p, -0.45f, 0.25f, -2.0f);
    Tear(p, {-0.36f, -0.12f});
    Tear(p, {0.36f, -0.12f});
  } else if (name == "emoji-sad") {
    DotEyes(p);
    Brows(p, 0.07f, 0.42f);
    LineMouth(p, -0.45f, 0.3f, -1.8f);
  } else if (name == "emoji-scared") {
    BigEyes(p);
    p.Outlined([](P q) { return Circle(q, {0, -0.42f}, 0.13f); }, kMouth, kInk, 0.035f);
    // Placed beside the eye near the rim, the tear shape reads as a drop of sweat.
    Tear(p, {0.66f, 0.3f});
  } else if (name == "emoji-happy") {
    DotEyes(p);
    LineMouth(p, -0.45f, 0.36f, 1.6f);
  } else if (name == "emoji-success") {
    ArcEyes(p, -3.0f);
    OpenGrin(p);
  } else if (name == "emoji-win") {
    StarEye(p, kLeftEye);
    StarEye(p, kRightEye);
    OpenGrin(p);
  } else if (name == "emoji-fail") {
    CrossEye(p, kLeftEye);
    CrossEye(p, kRightEye);
    std::vector<P> wave;
    for (int i = 0; i < 13; ++i) {
      // Thirteen points divide the width from -0.32 to 0.32 into twelve equal steps. The sine
      // below makes about two full waves over it, with some six points to each, enough to look
      // smooth.
      float x = -0.32f + 0.64f * static_cast<float>(i) / 12;
      wave.push_back({x, -0.4f + 0.05f * std::sin(x * 20)});
    }
    p.Fill([=](P q) { return Polyline(q, wave, 0.045f); }, kInk);
  } else if (name == "emoji-ouch") {
    SqueezedEye(p, kLeftEye, 1);
    SqueezedEye(p, kRightEye, -1);
    p.Outlined([](P q) { return Box(q, {0, -0.42f}, {0.2f, 0.17f}, 0.16f); }, kMouth, kInk, 0.035f);
  } else if (name == "emoji-success2") {
    p.Fill([](P q) { return Circle(q, kLeftEye, 0.1f); }, kInk);
    auto wink = Arc(kRightEye, 0.14f, -3.0f, 8);
    p.Fill([=](P q) { return Polyline(q, wink, 0.045f); }, kInk);
    LineMouth(p, -0.42f, 0.34f, 1.8f);
    p.Fill([](P q) { return std::max(Circle(q, {0.1f, -0.42f}, 0.13f), q.y + 0.42f); }, kTongue);
  } else if (name == "emoji-success3") {
    // A heart reaches 0.18 below its anchor but only 0.125 above, so it is raised a little to sit
    // level.
    HeartEye(p, kLeftEye + P{0, 0.05f});
    HeartEye(p, kRightEye + P{0, 0.05f});
    LineMouth(p, -0.42f, 0.36f, 1.7f);
  } else if (name == "emoji-fail2") {
    for (P e : {kLeftEye, kRightEye}) {
      // Only the lower half of the eye is kept, and the wider bar painted next covers the flat cut
      // as a drooping lid.
      p.Fill([=](P q) { return std::max(Circle(q, e, 0.12f), q.y - e.y); }, kInk);
      p.Fill([=](P q) { return Capsule(q, e + P{-0.15f, 0}, e + P{0.15f, 0}, 0.035f); }, kInk);
    }
    LineMouth(p, -0.45f, 0.22f, -1.5f);
    Tear(p, {0.62f, 0.38f});
  } else if (name == "emoji-start") {
    DotEyes(p);
    Brows(p, -0.06f, 0.4f);
    auto smirk = Arc({0.05f, -0.4f}, 0.26f, 1.2f, 10);
    p.Fill([=](P q) { return Polyline(q, smirk, 0.05f); }, kInk);
  } else if (name == "emoji-start2") {
    const Paint glass{0.12f, 0.12f, 0.16f};
    for (P e : {kLeftEye, kRightEye})
      p.Fill([=](P q) { return Box(q, e + P{0, 0.02f}, {0.22f, 0.13f}, 0.08f); }, glass);
    // The lenses end 0.1 from the middle, so the bridge, drawn to 0.12 on each side, overlaps
    // both.
    p.Fill([](P q) { return Capsule(q, {-0.12f, 0.2f}, {0.12f, 0.2f}, 0.035f); }, glass);
    for (P e : {kLeftEye, kRightEye})
      p.Fill([=](P q) { return Capsule(q, e + P{-0.1f, 0.07f}, e + P{-0.02f, 0.07f}, 0.025f); }, {1, 1, 1, 0.6f});
    LineMouth(p, -0.42f, 0.34f, 1.6f);
  } else if (name == "emoji-start3") {
    DotEyes(p, 0.09f);
    LineMouth(p, -0.38f, 0.32f, 0.6f);
    p.Outlined(
        [](P q) {
          // Cutting the box at the mouth's height of -0.38 makes the tongue hang from the line
          // with a flat top.
          return std::max(Box(q, {0.08f, -0.5f}, {0.12f, 0.16f}, 0.12f), q.y + 0.38f);
        },
        kTongue, kMouth, 0.03f);
  } else if (angry) {
    DotEyes(p);
    Brows(p, -0.09f, 0.38f);
    LineMouth(p, -0.45f, 0.28f, -1.4f);
  }
}

}  // namespace rubble::desktop::art
