/*
 * Turns an image's settings into quads for the batch. Draw tints the colour, submits the shadow,
 * then either crops one quad for a straight fill or leaves a partial radial fill to DrawRadial,
 * which cuts a fan of triangles. LookChanged snapshots the fields those two read, so that
 * Graphic::DrawKept can replay the kept quads; a new field that affects drawing must be added
 * there too, or its changes will not show. Rects are y up while picture rows run down, which
 * decides the signs in the cropping and texture coordinates.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/render/Batch2D.h"
#include "platform/ui/RectTransform.h"

namespace ss {

namespace {

// Picture coordinates (v down) of a rect whose local space is y up: the top row of the
// picture belongs at the rect's top edge.
Rect FlipForYUp(Rect uv) { return {uv.x, uv.y + uv.height, uv.width, -uv.height}; }

// Degrees run counterclockwise from the rect's right, in its y-up space.
float OriginAngle(FillOrigin o) {
  switch (o) {
    case FillOrigin::Right: return 0;
    case FillOrigin::Top: return 90;
    case FillOrigin::Left: return 180;
    case FillOrigin::Bottom: return 270;
  }
  return 90;
}

}  // namespace

// The clamp keeps Draw's `1 - a` from going negative and a radial sweep within one turn.
void Image::SetFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

// Objects are compared by address, so pixels repainted inside the same texture do not count as a
// change. Each call overwrites the snapshot, so a second call in a row returns false.
bool Image::LookChanged() {
  Look now{{sprite.get(), sprite ? sprite->texture().get() : nullptr, target.get(), nullptr}, {}};
  const Rect uv = sprite ? sprite->uvRect() : Rect();
  const float values[] = {uv.x,
                          uv.y,
                          uv.width,
                          uv.height,
                          color.r,
                          color.g,
                          color.b,
                          color.a,
                          shadowColor.r,
                          shadowColor.g,
                          shadowColor.b,
                          shadowColor.a,
                          shadowOffset.x,
                          shadowOffset.y,
                          cornerRadius,
                          border,
                          softness,
                          shadowSoftness,
                          fillAmount_,
                          static_cast<float>(shape),
                          static_cast<float>(fillMethod),
                          static_cast<float>(fillOrigin),
                          fillClockwise ? 1.0f : 0.0f,
                          0.0f};
  // The unused last value fills the array; a longer list fails here instead of overrunning the
  // copy.
  static_assert(sizeof values == sizeof now.values);
  std::memcpy(now.values, values, sizeof values);
  if (std::memcmp(&now, &look_, sizeof now) == 0) return false;
  std::memcpy(&look_, &now, sizeof now);
  return true;
}

void Image::SetNativeSize() {
  auto* rt = gameObject()->GetComponent<RectTransform>();
  if (!rt) return;
  if (sprite) rt->sizeDelta = {sprite->rect().width, sprite->rect().height};
  else if (target) rt->sizeDelta = {static_cast<float>(target->width()), static_cast<float>(target->height())};
}

bool Image::HitLocal(const RectTransform& rt, Vector2 p) const {
  if (!Graphic::HitLocal(rt, p)) return false;
  if (shape != ImageShape::Circle) return true;
  // Round buttons answer only inside the circle, so a corner next to one is not a press.
  const Rect& r = rt.rect();
  // The same circle Draw makes: in a 200 by 100 rect the radius is 50, so a point 60 right of the
  // centre misses although the rect contains it.
  const float radius = std::min(r.width, r.height) * 0.5f;
  return (p - r.center()).sqrMagnitude() <= radius * radius;
}

void Image::Draw(const RectTransform& rt, const UiPaint& paint) {
  const Color c = Paint(color, paint);
  // This also drops the shadow, whatever its own alpha.
  if (c.a <= 0 || (fillMethod != FillMethod::None && fillAmount_ <= 0)) return;
  Rect r = rt.rect();
  if (shape == ImageShape::Circle) {
    const float side = std::min(r.width, r.height);
    const Vector2 centre = r.center();
    r = {centre.x - side * 0.5f, centre.y - side * 0.5f, side, side};
  }
  const float radius = shape == ImageShape::Circle ? r.width * 0.5f
                       : shape == ImageShape::RoundedRect ? cornerRadius
                                                          : 0.0f;
  const Affine2D toPixels = paint.canvasToPixels * rt.localToCanvas();
  const Matrix4x4 m = toPixels.ToMatrix();

  // Submitted before the picture so that it lies beneath, and from the uncropped rect: a partial
  // fill still casts the whole shape's shadow.
  if (shadowColor.a > 0) {
    UiQuad q;
    q.rect = {r.x + shadowOffset.x, r.y + shadowOffset.y, r.width, r.height};
    q.transform = &m;
    q.color = Paint(shadowColor, paint);
    q.cornerRadius = radius;
    q.softness = shadowSoftness;
    paint.batch->Submit(q);
  }

  Rect uv = sprite ? sprite->uvRect() : Rect(0, 0, 1, 1);
  // A full radial fill needs no fan and falls through to the plain quad, where neither crop
  // applies.
  if (fillMethod == FillMethod::Radial360 && fillAmount_ < 1) {
    DrawRadial(r, toPixels, c, radius, paint);
    return;
  }
  const float a = fillMethod == FillMethod::None ? 1.0f : fillAmount_;
  if (fillMethod == FillMethod::Horizontal) {
    // The shift needs the full width, so it comes before the shrink. Width 200 filled to 0.25 from
    // the right moves x by 150, then leaves 50.
    if (fillOrigin == FillOrigin::Right) {
      r.x += r.width * (1 - a);
      uv.x += uv.width * (1 - a);
    }
    r.width *= a;
    uv.width *= a;
  } else if (fillMethod == FillMethod::Vertical) {
    // Filling from the top lifts the rect's lower edge and keeps the picture's first rows, so uv.y
    // stays put.
    if (fillOrigin == FillOrigin::Top) {
      r.y += r.height * (1 - a);
    } else {
      uv.y += uv.height * (1 - a);  // the picture's bottom rows stay
    }
    r.height *= a;
    uv.height *= a;
  }
  UiQuad q;
  q.rect = r;
  q.transform = &m;
  // Flipped last, because the crops above count rows from the top.
  q.uv = FlipForYUp(uv);
  q.color = c;
  q.cornerRadius = radius;
  q.border = border;
  q.softness = softness;
  if (sprite) q.texture = sprite->texture();
  else if (target) q.target = target;
  paint.batch->Submit(q);
}

void Image::DrawRadial(const Rect& r, const Affine2D& toPixels, Color c, float radius, const UiPaint& paint) {
  // A pie cut from the rect: the fan from the centre through the rect's edge at the
  // start angle, every corner passed, and the edge at the end angle. Each triangle goes
  // to the batch as a quad with its last corner doubled; the shape's signed distance
  // (local offsets from the centre) still rounds it, so a ring of a circle stays round.
  const Vector2 centre = r.center();
  const float hw = r.width * 0.5f, hh = r.height * 0.5f;
  const float start = OriginAngle(fillOrigin);
  // Clockwise is negative: a quarter from Top starts at 90 and ends at 0, the right edge.
  const float sweep = (fillClockwise ? -360.0f : 360.0f) * fillAmount_;
  auto edgePoint = [&](float degrees) {
    const float rad = degrees * 0.017453292519943295f;
    const float cs = std::cos(rad), sn = std::sin(rad);
    const float tx = std::fabs(cs) > 1e-6f ? hw / std::fabs(cs) : 1e30f;
    const float ty = std::fabs(sn) > 1e-6f ? hh / std::fabs(sn) : 1e30f;
    const float t = std::min(tx, ty);
    return Vector2(cs * t, sn * t);
  };
  const float cornerDeg = std::atan2(hh, hw) * 57.29577951308232f;
  const float corners[4] = {cornerDeg, 180 - cornerDeg, 180 + cornerDeg, 360 - cornerDeg};
  Vector2 points[7];
  int count = 0;
  points[count++] = edgePoint(start);
  // Corners strictly inside the sweep, in sweep order.
  float passed[4];
  // Each corner is measured as degrees travelled from the start, wrapped into one turn. A
  // clockwise half from Top on a square passes those at 45 and 135. The small margin drops corners
  // that coincide with an end, which would add empty triangles.
  int passedCount = 0;
  for (float k : corners) {
    float along = std::fmod(fillClockwise ? start - k : k - start, 360.0f);
    if (along < 0) along += 360.0f;
    if (along > 1e-4f && along < std::fabs(sweep) - 1e-4f) passed[passedCount++] = along;
  }
  // The corners were listed counterclockwise from the right, not from the start angle; unsorted,
  // the fan could fold over itself.
  std::sort(passed, passed + passedCount);
  for (int i = 0; i < passedCount && count < 6; ++i)
    points[count++] = edgePoint(start + (fillClockwise ? -passed[i] : passed[i]));
  // At most six points: start, four corners, end. That makes five triangles, within the quad
  // array.
  points[count++] = edgePoint(start + sweep);

  const Rect uv = sprite ? sprite->uvRect() : Rect(0, 0, 1, 1);
  const bool flipV = target && !sprite;  // targets hold their rows bottom-up
  const Color32 c32 = c.ToColor32();
  auto vertex = [&](Vector2 local) {
    UiVertex v{};
    const Vector2 px = toPixels.Apply(centre + local);
    v.x = px.x;
    v.y = px.y;
    // Offsets from the centre become fractions of the whole rect, so the pie uncovers the picture
    // without stretching it.
    v.u = uv.x + (local.x + hw) / r.width * uv.width;
    v.v = uv.y + (hh - local.y) / r.height * uv.height;
    if (flipV) v.v = 1.0f - v.v;
    v.color[0] = c32.r, v.color[1] = c32.g, v.color[2] = c32.b, v.color[3] = c32.a;
    v.localX = local.x;
    v.localY = local.y;  // the distance is symmetric, so y up or down is the same
    v.halfWidth = hw;
    v.halfHeight = hh;
    v.radius = std::clamp(radius, 0.0f, std::min(hw, hh));
    v.softness = softness;
    v.border = border;
    return v;
  };
  UiVertex quads[6 * 4];
  int quadCount = 0;
  for (int i = 0; i + 1 < count; ++i) {
    UiVertex* q = quads + quadCount * 4;
    q[0] = vertex({0, 0});
    q[1] = vertex(points[i]);
    q[2] = vertex(points[i + 1]);
    q[3] = q[2];
    ++quadCount;
  }
  paint.batch->SubmitVertices(quads, static_cast<std::size_t>(quadCount), sprite ? sprite->texture() : nullptr,
                              sprite ? nullptr : target);
}

}  // namespace ss
