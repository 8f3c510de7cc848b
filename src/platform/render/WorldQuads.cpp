#include "platform/render/WorldQuads.h"

#include "platform/render/RenderModule.h"

namespace ss {

namespace {
std::uint64_t NextWorldQuadsId() {
  static std::uint64_t next = 1;
  return next++;
}
}  // namespace

WorldQuads::WorldQuads() : id_(NextWorldQuadsId()) {}

// A copy draws from a buffer of its own, and joins the list when its own object enables.
WorldQuads::WorldQuads(const WorldQuads&) : id_(NextWorldQuadsId()) {}

WorldQuads::~WorldQuads() { registrySlot_.Leave(); }

void WorldQuads::JoinRenderList(Engine& engine) { RenderModule::Of(engine).quads().Add(this); }

}  // namespace ss
