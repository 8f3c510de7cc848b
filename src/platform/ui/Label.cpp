#include "platform/ui/Label.h"

#include <cmath>
#include <cstring>

#include "platform/render/Batch2D.h"
#include "platform/text/FontAtlas.h"
#include "platform/ui/RectTransform.h"

namespace ss {

namespace {
bool SameSettings(const TextSettings& a, const TextSettings& b) {
  return a.fontSize == b.fontSize && a.align == b.align && a.wrap == b.wrap && a.richText == b.richText &&
         a.lineSpacing == b.lineSpacing;
}
}  // namespace

void Label::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  textChanged_ = true;
  ++textVersion_;
}

bool Label::LookChanged() {
  // The atlas's generation tells whether the kept glyph coordinates still hold.
  const Font* f = ResolveFont();
  const FontAtlas* atlas = f ? &FontAtlas::For(font ? font : resolved_) : nullptr;
  Look now{{font.get(), atlas ? atlas->texture().get() : nullptr},
           {textVersion_, atlas ? atlas->generation() : 0},
           {fontSize, static_cast<float>(align), wrap ? 1.0f : 0.0f, richText ? 1.0f : 0.0f, lineSpacing, color.r,
            color.g, color.b, color.a, shadowColor.r, shadowColor.g, shadowColor.b, shadowColor.a, shadowOffset.x,
            shadowOffset.y, 0.0f}};
  if (std::memcmp(&now, &look_, sizeof now) == 0) return false;
  std::memcpy(&look_, &now, sizeof now);
  return true;
}

const Font* Label::ResolveFont() {
  if (font) return font.get();
  if (!resolved_) resolved_ = DefaultFont();
  return resolved_.get();
}

bool Label::EnsureLayout(Vector2 size, Vector2 origin) {
  const Font* f = ResolveFont();
  if (!f) return false;
  const TextSettings settings{fontSize, align, wrap, richText, lineSpacing};
  if (!textChanged_ && f == laidFont_ && SameSettings(settings, laidSettings_) && size == laidSize_ &&
      origin == laidOrigin_)
    return false;
  layout_.Layout(*f, text_, settings, Rect(origin.x, origin.y, size.x, size.y));
  laidSettings_ = settings;
  laidSize_ = size;
  laidOrigin_ = origin;
  laidFont_ = f;
  textChanged_ = false;
  quadsStale_ = true;
  ++layoutCount_;
  return true;
}

float Label::preferredWidth() {
  if (auto* rt = gameObject()->GetComponent<RectTransform>())
    EnsureLayout(rt->rect().size(), rt->rect().position());
  return layout_.preferredWidth();
}

float Label::preferredHeight() {
  if (auto* rt = gameObject()->GetComponent<RectTransform>())
    EnsureLayout(rt->rect().size(), rt->rect().position());
  return layout_.height();
}

void Label::SetNativeSize() {
  auto* rt = gameObject()->GetComponent<RectTransform>();
  const Font* f = ResolveFont();
  if (!rt || !f) return;
  // Measure unwrapped so the width is the text's own.
  TextLayout measure;
  measure.Layout(*f, text_, {fontSize, align, false, richText, lineSpacing}, Rect(0, 0, 1e6f, 1));
  rt->sizeDelta = {std::ceil(measure.preferredWidth()), std::ceil(measure.height())};
}

void Label::BuildQuads(int pixelSize) {
  FontAtlas& atlas = FontAtlas::For(font ? font : resolved_);
  quads_.clear();
  // Local units per bitmap pixel.
  const float k = fontSize / static_cast<float>(pixelSize);
  for (const LaidGlyph& g : layout_.glyphs()) {
    const AtlasGlyph* a = atlas.Get(g.glyph, pixelSize);
    if (!a || a->width == 0) continue;
    // Bitmap offsets are y down from the pen; the label's space is y up.
    const float top = g.baselineY - static_cast<float>(a->offsetY) * k;
    const float w = static_cast<float>(a->width) * k, h = static_cast<float>(a->height) * k;
    quads_.push_back({Rect(g.penX + static_cast<float>(a->offsetX) * k, top - h, w, h),
                      Rect(a->u0, a->v1, a->u1 - a->u0, a->v0 - a->v1), g.color, g.tinted});
  }
  quadPixelSize_ = pixelSize;
  quadGeneration_ = atlas.generation();
  quadsStale_ = false;
}

void Label::Draw(const RectTransform& rt, const UiPaint& paint) {
  if (text_.empty() && !textChanged_) return;
  EnsureLayout(rt.rect().size(), rt.rect().position());
  if (!laidFont_) return;
  FontAtlas& atlas = FontAtlas::For(font ? font : resolved_);
  // Glyphs are rasterised at the size they cover on screen, so they stay sharp on any
  // window; the element's own scale (a pulse) only stretches them.
  const int pixelSize = FontAtlas::ClampPixelSize(fontSize * paint.pixelsPerUnit);
  if (quadsStale_ || pixelSize != quadPixelSize_ || atlas.generation() != quadGeneration_) {
    BuildQuads(pixelSize);
    // Adding glyphs may have cleared a full atlas; the quads of this label must then
    // come from the new one.
    if (atlas.generation() != quadGeneration_) BuildQuads(pixelSize);
  }
  if (quads_.empty()) return;

  const Affine2D toPixels = paint.canvasToPixels * rt.localToCanvas();
  const Matrix4x4 m = toPixels.ToMatrix();
  // Unrotated text snaps each glyph's corner to the pixel grid: bitmaps drawn at their
  // own pixel size then land texel on pixel instead of being blurred by filtering.
  const bool snap = toPixels.b == 0 && toPixels.c == 0 && toPixels.a != 0 && toPixels.d != 0;
  const Color base = color;
  UiQuad q;
  q.transform = &m;
  q.texture = atlas.texture();
  for (int pass = shadowColor.a > 0 ? 0 : 1; pass < 2; ++pass) {
    const Vector2 offset = pass == 0 ? shadowOffset : Vector2();
    for (const GlyphQuad& g : quads_) {
      Rect r{g.rect.x + offset.x, g.rect.y + offset.y, g.rect.width, g.rect.height};
      if (snap) {
        const float px = toPixels.a * r.x + toPixels.tx;
        const float py = toPixels.d * r.yMax() + toPixels.ty;
        r.x += (std::round(px) - px) / toPixels.a;
        r.y += (std::round(py) - py) / toPixels.d;
      }
      Color c = pass == 0 ? shadowColor.WithAlpha(shadowColor.a * base.a)
                          : (g.tinted ? g.color.WithAlpha(g.color.a * base.a) : base);
      q.rect = r;
      q.uv = g.uv;
      q.color = Paint(c, paint);
      paint.batch->Submit(q);
    }
  }
}

}  // namespace ss
