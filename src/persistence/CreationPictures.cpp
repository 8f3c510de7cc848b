/*
 * Produces the creations' pictures, either by reading back an existing render target or by
 * rendering a camera once into a temporary one. Without a Graphics object both ways return a plain
 * white picture, so callers get a texture in every case.
 */
#include "persistence/CreationPictures.h"

#include "platform/log/Log.h"
#include "platform/render/Graphics.h"

namespace ss {
namespace {

// Said once per run: every picture of a run without a GPU is the same plain one.
void NotePlaceholder() {
  static bool said = false;
  if (said) return;
  said = true;
  Log::Info("pictures: no GPU device, so the creations' pictures are plain placeholders");
}

TexturePtr Placeholder(int width, int height) {
  NotePlaceholder();
  return std::make_shared<Texture2D>(width, height, Color(1, 1, 1, 1));
}

}  // namespace

bool CreationPictures::Real() {
  Graphics* graphics = Graphics::current();
  // A Null backend counts as not real although a Graphics object exists.
  return graphics && graphics->device().backend() != GfxBackend::Null;
}

TexturePtr CreationPictures::TakePictures(const RenderTargetPtr& target) {
  if (!target) {
    Log::Error("pictures: the match view has no render target; a blank picture is kept");
    return std::make_shared<Texture2D>(kSide, kSide, Color(1, 1, 1, 1));
  }
  RenderTarget::SetActive(target);
  auto picture = std::make_shared<Texture2D>(target->width(), target->height());
  Graphics* graphics = Graphics::current();
  // The placeholder takes the target's size, so the picture's dimensions are the same with or
  // without graphics.
  if (!graphics) return Placeholder(target->width(), target->height());
  graphics->ReadPixels(target.get(), 0, 0, target->width(), target->height(), *picture, 0, 0);
  // The null device reads back the target's clear colour: a plain picture already.
  if (!Real()) NotePlaceholder();
  return picture;
}

TexturePtr CreationPictures::RenderOnce(Camera& camera) {
  RenderTargetPtr target = RenderTarget::Create(kSide, kSide, 24);
  camera.targetTexture = target;
  camera.Render();
  auto picture = std::make_shared<Texture2D>(kSide, kSide);
  Graphics* graphics = Graphics::current();
  if (graphics) graphics->ReadPixels(target.get(), 0, 0, kSide, kSide, *picture, 0, 0);
  // The camera lets go of the target before it is released, so it can't render into a dead one
  // later.
  camera.targetTexture = nullptr;
  RenderTarget::SetActive(nullptr);
  target->Release();
  // Checked only after the cleanup, so the camera is restored on this path too.
  if (!graphics) return Placeholder(kSide, kSide);
  if (!Real()) NotePlaceholder();
  return picture;
}

}  // namespace ss
