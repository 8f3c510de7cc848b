// What the GL device counts as its GPU memory, beside the null device for the same
// resources: both count the bytes by the same rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gl/GlDevice.h"
#include "platform/gl/HeadlessContext.h"
#include "platform/gl/NullDevice.h"

namespace ss::test {
namespace {

// Resource operations with the bytes they leave, by hand: RGBA8 pictures, a 32-bit depth
// buffer, buffers growing by half again. Nothing is drawn, so nothing is retained.
struct Step {
  const char* what;
  // Running totals per kind once the step is done, not the step's own change: the stream buffer's
  // 100 bytes turn 1500 into 1600, and that figure stands until the buffers go.
  std::size_t buffers, textures, targets;
};

TEST(DeviceMemory, GlAndNullDevicesCountTheSameBytes) {
  std::string why;
  // Declared ahead of the GL device, so it is destroyed after it and the device's cleanup still
  // has a context.
  auto context = HeadlessContext::Create(&why);
  if (!context) GTEST_SKIP() << "no EGL surfaceless display: " << why;
  GlDevice gl;
  ASSERT_TRUE(gl.ok());
  NullDevice null;
  // 8192 bytes, enough for the largest upload below, a full 64x32 picture; the value 200 is
  // arbitrary, as only sizes are compared.
  std::vector<std::uint8_t> pixels(64 * 32 * 4, 200);

  struct Handles {
    BufferHandle mesh, stream;
    TextureHandle plain, mipmapped;
    TargetHandle withDepth, colourOnly;
  };
  // One set per device, kept across the steps, because later steps update and destroy what earlier
  // ones created.
  Handles hg, hn;
  // The step number is also the row in the table below, so cases and rows must stay in the same
  // order; a number without a case does nothing.
  auto run = [&](GfxDevice& d, Handles& h, int step) {
    switch (step) {
      case 0:
        h.mesh = d.CreateBuffer({.size = 1000});
        break;
      case 1:
        d.UpdateBuffer(h.mesh, pixels.data(), 1200);
        break;  // past capacity: 1,500
      case 2:
        d.UpdateBuffer(h.mesh, pixels.data(), 1400);
        break;  // fits
      case 3:
        h.stream = d.CreateBuffer({.usage = BufferUsage::Stream, .size = 100});
        break;
      case 4:
        d.UpdateBuffer(h.stream, pixels.data(), 60);
        break;  // orphaned, same size
      case 5:
        h.plain = d.CreateTexture({.width = 64, .height = 32, .data = pixels.data()});
        break;
      case 6:
        h.mipmapped = d.CreateTexture({.width = 64, .height = 32, .data = pixels.data(), .mipmaps = true});
        break;
      case 7:
        // No mipmap flag is passed here, yet the expected size is a whole chain again: 10924 bytes
        // drop to 1364.
        d.UpdateTexture(h.mipmapped, pixels.data(), 16, 16);
        break;
      case 8:
        h.withDepth = d.CreateTarget({.width = 100, .height = 50});
        break;
      case 9:
        h.colourOnly = d.CreateTarget({.width = 100, .height = 50, .depth = false});
        break;
      case 10:
        // Gives back colour and depth together, 100 * 50 * 4 twice, so 60000 falls to 20000.
        d.DestroyTarget(h.withDepth);
        break;
      case 11:
        d.DestroyTexture(h.plain);
        break;
      case 12:
        d.DestroyBuffer(h.mesh);
        d.DestroyBuffer(h.stream);
        d.DestroyTexture(h.mipmapped);
        d.DestroyTarget(h.colourOnly);
        break;
    }
  };
  // Texels of each level, halved per side down to 1x1 and never below 1 (64x32, 32x16, ... 2x1,
  // 1x1), times four bytes: 2731 * 4 = 10924 and 341 * 4 = 1364.
  const std::size_t mip64x32 = (2048 + 512 + 128 + 32 + 8 + 2 + 1) * 4, mip16 = (256 + 64 + 16 + 4 + 1) * 4;
  const Step steps[] = {
      {"buffer of 1,000 bytes", 1000, 0, 0},
      {"grown by half again", 1500, 0, 0},
      {"refilled within capacity", 1500, 0, 0},
      {"stream buffer", 1600, 0, 0},
      {"stream buffer orphaned", 1600, 0, 0},
      {"64x32 picture", 1600, 8192, 0},
      {"64x32 with mipmaps", 1600, 8192 + mip64x32, 0},
      {"mipmapped picture resized to 16x16", 1600, 8192 + mip16, 0},
      {"100x50 target with depth", 1600, 8192 + mip16, 40000},
      {"100x50 target, colour only", 1600, 8192 + mip16, 60000},
      {"target with depth destroyed", 1600, 8192 + mip16, 20000},
      {"plain picture destroyed", 1600, mip16, 20000},
      {"everything destroyed", 0, 0, 0},
  };
  for (int i = 0; i < static_cast<int>(std::size(steps)); ++i) {
    const Step& s = steps[i];
    run(gl, hg, i);
    run(null, hn, i);
    // Each device is held to the hand-worked figures rather than to the other, so a mistake both
    // share still fails. Totals carry over, so the first failing step is the one to look at.
    for (GfxDevice* d : {static_cast<GfxDevice*>(&gl), static_cast<GfxDevice*>(&null)}) {
      const GpuMemory& m = d->memory();
      EXPECT_EQ(m.bufferBytes, s.buffers) << s.what << " on " << d->description();
      EXPECT_EQ(m.textureBytes, s.textures) << s.what << " on " << d->description();
      EXPECT_EQ(m.targetBytes, s.targets) << s.what << " on " << d->description();
      EXPECT_EQ(m.retainedBytes, 0u) << s.what << " on " << d->description();
    }
  }
}

}  // namespace
}  // namespace ss::test
