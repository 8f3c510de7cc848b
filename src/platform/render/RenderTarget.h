#pragma once
// An off-screen picture a camera renders into: RGBA8 colour and, optionally, a 24-bit
// depth buffer. The GPU side is made by the renderer when first drawn into and freed
// once the last reference is dropped or Release() is called, so make targets with
// Create (a shared pointer), never on the stack.
#include <cstdint>
#include <memory>

namespace ss {

class RenderTarget : public std::enable_shared_from_this<RenderTarget> {
 public:
  RenderTarget(int width, int height, int depthBits = 24);
  static std::shared_ptr<RenderTarget> Create(int width, int height, int depthBits = 24) {
    return std::make_shared<RenderTarget>(width, height, depthBits);
  }
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  bool hasDepth() const { return depthBits_ > 0; }
  std::uint64_t id() const { return id_; }

  // Frees the GPU side now; drawing into it again makes a new one.
  void Release() { ++releaseCount_; }
  std::uint32_t releaseCount() const { return releaseCount_; }

  // The target read-backs copy from when none is named.
  static const std::shared_ptr<RenderTarget>& active();
  static void SetActive(std::shared_ptr<RenderTarget> target);

 private:
  int width_, height_, depthBits_;
  std::uint64_t id_;
  std::uint32_t releaseCount_ = 0;
};

using RenderTargetPtr = std::shared_ptr<RenderTarget>;

}  // namespace ss
