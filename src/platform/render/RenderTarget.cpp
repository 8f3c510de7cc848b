/*
 * Numbers render targets with unique ids, clamps their sides to at least 1 and keeps one
 * process-wide active target.
 */
#include "platform/render/RenderTarget.h"

#include <algorithm>
#include <atomic>

namespace ss {

namespace {
std::shared_ptr<RenderTarget>& ActiveSlot() {
  static std::shared_ptr<RenderTarget> active;
  return active;
}
}  // namespace

RenderTarget::RenderTarget(int width, int height, int depthBits)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), depthBits_(depthBits) {
  static std::atomic<std::uint64_t> next{1};
  id_ = next++;
}

const std::shared_ptr<RenderTarget>& RenderTarget::active() { return ActiveSlot(); }
// The slot shares ownership, so a target stays alive here until another one, or null, replaces it.
void RenderTarget::SetActive(std::shared_ptr<RenderTarget> target) { ActiveSlot() = std::move(target); }

}  // namespace ss
