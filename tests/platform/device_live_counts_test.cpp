// The device's live counts, which a soak run samples to tell a leak from a steady state:
// each kind counts its own, a target's colour picture counts as a texture, and whatever
// is destroyed leaves the count (also after the handle's slot is taken again).
#include <gtest/gtest.h>

#include "platform/gl/NullDevice.h"

namespace ss {
namespace {

using Counts = GfxDevice::LiveCounts;

void ExpectCounts(const GfxDevice& device, Counts want, const char* when) {
  const Counts got = device.liveCounts();
  EXPECT_EQ(got.buffers, want.buffers) << when;
  EXPECT_EQ(got.textures, want.textures) << when;
  EXPECT_EQ(got.targets, want.targets) << when;
  EXPECT_EQ(got.shaders, want.shaders) << when;
  EXPECT_EQ(got.pipelines, want.pipelines) << when;
}

TEST(DeviceLiveCounts, EachKindCountsWhatIsAliveOfIt) {
  NullDevice device;
  ExpectCounts(device, {}, "a new device");
  BufferDesc vertices;
  vertices.size = 64;
  const BufferHandle b1 = device.CreateBuffer(vertices);
  const BufferHandle b2 = device.CreateBuffer(vertices);
  TextureDesc picture;
  picture.width = picture.height = 4;
  const TextureHandle t = device.CreateTexture(picture);
  TargetDesc screen;
  screen.width = screen.height = 8;
  const TargetHandle target = device.CreateTarget(screen);
  ExpectCounts(device, {.buffers = 2, .textures = 2, .targets = 1}, "two buffers, a picture and a target");

  device.DestroyBuffer(b1);
  device.DestroyTexture(t);
  ExpectCounts(device, {.buffers = 1, .textures = 1, .targets = 1}, "one buffer and the picture destroyed");
  device.DestroyTarget(target);
  ExpectCounts(device, {.buffers = 1}, "the target destroyed with its colour");
  // A slot taken again is one live buffer, not two.
  const BufferHandle b3 = device.CreateBuffer(vertices);
  ExpectCounts(device, {.buffers = 2}, "a buffer made in a freed slot");
  device.DestroyBuffer(b2);
  device.DestroyBuffer(b3);
  device.DestroyBuffer(b3);  // twice: the second is misuse and changes nothing
  ExpectCounts(device, {}, "everything destroyed");
}

}  // namespace
}  // namespace ss
