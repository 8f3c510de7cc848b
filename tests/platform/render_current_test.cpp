// The current renderer is the newest one still alive, whatever order renderers end in:
// sprites, Camera::Render and the UI reach the GPU through it.
#include <gtest/gtest.h>

#include <memory>

#include "platform/gl/NullDevice.h"
#include "platform/render/Graphics.h"

namespace ss {
namespace {

std::unique_ptr<Graphics> NullRenderer() { return std::make_unique<Graphics>(std::make_unique<NullDevice>()); }

TEST(CurrentRenderer, IsTheNewestAliveInAnyOrderOfEnding) {
  struct Case {
    const char* name;
    bool olderEndsFirst;
  };
  for (Case c : {Case{"newer ends first", false}, Case{"older ends first", true}}) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(Graphics::current(), nullptr);
    std::unique_ptr<Graphics> older = NullRenderer();
    std::unique_ptr<Graphics> newer = NullRenderer();
    EXPECT_EQ(Graphics::current(), newer.get());
    if (c.olderEndsFirst) {
      older.reset();
      EXPECT_EQ(Graphics::current(), newer.get());
    } else {
      newer.reset();
      EXPECT_EQ(Graphics::current(), older.get());
    }
    older.reset();
    newer.reset();
    EXPECT_EQ(Graphics::current(), nullptr) << "a renderer that ended is still current";
  }
}

}  // namespace
}  // namespace ss
