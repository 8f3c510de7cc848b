// pour-demo poured for 1,500 frames on the GL device: after the first 300 it holds in
// GPU memory only what the scene shows, plus the storage of the frames still in flight.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/gl/GlDevice.h"
#include "platform/gl/HeadlessContext.h"
#include "platform/gl/NullDevice.h"
#include "platform/render/Graphics.h"
#include "support/PourDemoRun.h"

namespace ss::test {
namespace {

std::string Describe(const GpuMemory& m) {
  return "buffers " + std::to_string(m.bufferBytes) + ", textures " + std::to_string(m.textureBytes) + ", targets " +
         std::to_string(m.targetBytes) + " (retained " + std::to_string(m.retainedBytes) + ")";
}

// pour-demo played by its autoplay script on one device, the memory recorded every frame.
struct Sample {
  GpuMemory memory;
  std::size_t released = 0;
};

std::vector<Sample> Pour(std::unique_ptr<GfxDevice> device, int frames) {
  std::vector<Sample> samples;
  samples.reserve(static_cast<std::size_t>(frames));
  // A quarter of the reference size in each direction: the fault is per frame, not per
  // pixel, and llvmpipe stays quick.
  PlayPourDemo(std::move(device), 270, 480, frames, [&](int frame, Graphics& graphics) {
    if (frame > 0) samples.push_back({graphics.device().memory(), graphics.lastFrameStats().releasedBytes});
  });
  return samples;
}

TEST(PourMemory, HoldsOnlyWhatTheSceneShowsAfterTheFirst300Frames) {
  std::string why;
  auto context = HeadlessContext::Create(&why);
  if (!context) GTEST_SKIP() << "no EGL surfaceless display: " << why;
  auto gl = std::make_unique<GlDevice>();
  ASSERT_TRUE(gl->ok());
  constexpr int kFrames = 1500, kWarmUp = 300;
  // The null device queues nothing: its count is exactly what the scene holds each frame.
  const std::vector<Sample> shown = Pour(std::make_unique<NullDevice>(), kFrames);
  const std::vector<Sample> held = Pour(std::move(gl), kFrames);
  ASSERT_EQ(held.size(), shown.size());

  RecordProperty("bytesAt300", std::to_string(held[kWarmUp - 1].memory.total()));
  RecordProperty("bytesAt1500", std::to_string(held.back().memory.total()));
  const std::size_t frames = GlDevice::kMaxFramesInFlight;
  for (std::size_t f = kWarmUp - 1; f < held.size(); ++f) {
    const GpuMemory& m = held[f].memory;
    // Live objects: the scene's own, nothing made per frame and never freed.
    ASSERT_EQ(m.total() - m.retainedBytes, shown[f].memory.total())
        << "frame " << f + 1 << ": GL holds " << Describe(m) << ", the scene " << Describe(shown[f].memory);
    // Beyond them only storage let go of in the frames that may still be in flight.
    std::size_t inFlight = 0;
    for (std::size_t g = f + 1 - frames; g <= f; ++g) inFlight += held[g].released;
    ASSERT_LE(m.retainedBytes, inFlight) << "frame " << f + 1 << ": GL holds " << Describe(m) << " where the last "
                                         << frames << " frames let go of " << inFlight << " bytes";
  }
}

}  // namespace
}  // namespace ss::test
