// The two layout components of native ad blocks: the placeholder's square, and the logo
// the publisher's "vlogo" switch takes away while a video block is shown.
#include <gtest/gtest.h>

#include <memory>

#include "ScriptedPublisher.h"
#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBuild.h"
#include "platform/ui/UiSystem.h"
#include "services/NativeAutoAdapt.h"
#include "services/VideoLogoConfig.h"

namespace ss::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class NativeAutoAdaptTest : public ::testing::Test {
 protected:
  // One engine serves the whole test body, so objects made in one round of a loop stay in it until
  // they are destroyed.
  Engine engine;  // 1080 × 1920
};

TEST_F(NativeAutoAdaptTest, TheSquareFitsTheWidthShareAndTheRoomBelowTheMiddle) {
  struct Case {
    float anchoredY;
    float maxWidth, maxHeight, side;
  };
  // 1080 × 0.92 = 993.6; 1920 × 0.5 − y.
  const Case cases[] = {{-200, 993.6f, 1160, 993.6f}, {400, 993.6f, 560, 560},
                        {-33.6f, 993.6f, 993.6f, 993.6f}, {0, 993.6f, 960, 960}};
  for (const Case& c : cases) {
    GameObject* screen = ui::CreateCanvas("screen")->gameObject();
    // The starting size of 300 by 200 is neither square nor equal to an expected side, so a
    // placeholder that was never resized fails the checks below.
    RectTransform* placeholder = ui::CreateRect("native", screen, {300, 200}, {0, c.anchoredY});
    GameObject* holder = GameObject::Create("adapter");
    auto* adapt = holder->AddComponent<NativeAutoAdapt>();
    adapt->rect = placeholder;
    adapt->rootRect = RectOf(screen);
    // The expected limits are worked out for this screen size, so the two have to change together.
    UiSystem::Get().Refresh(1080, 1920);
    engine.tick(kFrame);  // starts
    EXPECT_EQ(placeholder->sizeDelta, Vector2(300, 200)) << "not in the frame it starts";
    // The second tick is the one that measures and resizes.
    engine.tick(kFrame);
    EXPECT_NEAR(adapt->maxWidth, c.maxWidth, 1e-3f) << c.anchoredY;
    EXPECT_NEAR(adapt->maxHeight, c.maxHeight, 1e-3f) << c.anchoredY;
    EXPECT_NEAR(placeholder->sizeDelta.x, c.side, 1e-3f) << c.anchoredY;
    EXPECT_NEAR(placeholder->sizeDelta.y, c.side, 1e-3f) << c.anchoredY;
    // Once only: a later change of the screen leaves it.
    placeholder->SetAnchoredPosition({0, c.anchoredY + 300});
    // Moving up by 300 would shrink the room, for y = 400 from 560 to 260, so a second fitting
    // would show as a smaller side.
    engine.tick(kFrame);
    EXPECT_NEAR(placeholder->sizeDelta.x, c.side, 1e-3f);
    // Without this the screen and adapter of one case would still be in the engine while the next
    // case ticks.
    DestroyImmediate(screen);
    DestroyImmediate(holder);
  }
}

// The publisher is installed before each test and taken out in TearDown, which runs before the
// members are destroyed; the engine therefore goes down with no publisher installed.
class VideoLogoTest : public ::testing::Test {
 protected:
  void SetUp() override { Publisher::Install(sdk); }
  void TearDown() override { Publisher::Install(nullptr); }
  // A video block (inactive) with the component and its logo beside it.
  VideoLogoConfig* MakeBlock(bool delay) {
    block = GameObject::Create("videoBlock");
    // Inactive while the fields are filled in, so the component first wakes in the test's own
    // SetActive(true), with its delay, logo and switch already set.
    block->SetActive(false);
    logo = GameObject::Create("logo");
    auto* config = block->AddComponent<VideoLogoConfig>();
    config->delay = delay;
    config->logo = logo;
    return config;
  }
  void Frame() { engine.tick(kFrame); }

  // Shared with the installed publisher, so a test can change a switch through this pointer after
  // SetUp.
  std::shared_ptr<ScriptedPublisher> sdk = std::make_shared<ScriptedPublisher>();
  Engine engine;
  GameObject* block = nullptr;
  GameObject* logo = nullptr;
};

// hasSetInactive is the component's record that it hid the logo. It goes up with the hiding and
// down when the logo is given back, and both happen inside SetActive, before a frame runs,
// whatever the delay.
TEST_F(VideoLogoTest, SwitchOffHidesTheLogoWhileShownAndHidingTheBlockGivesItBack) {
  for (bool delay : {false, true}) {
    sdk->switches["vlogo"] = "0";
    VideoLogoConfig* config = MakeBlock(delay);
    block->SetActive(true);
    EXPECT_FALSE(logo->activeSelf()) << "delay " << delay;
    EXPECT_TRUE(config->hasSetInactive);
    Frame();
    Frame();
    EXPECT_FALSE(logo->activeSelf()) << "still away a frame later, delay " << delay;
    EXPECT_TRUE(config->hasSetInactive);
    block->SetActive(false);
    EXPECT_TRUE(logo->activeSelf());
    EXPECT_FALSE(config->hasSetInactive);
    DestroyImmediate(block);
    DestroyImmediate(logo);
  }
}

// Only the exact text "0" hides the logo. "00" would be caught by a numeric comparison or a prefix
// match, and the empty text by treating no value as off.
TEST_F(VideoLogoTest, AnyOtherValueLeavesTheLogoShown) {
  for (const char* value : {"1", "", "off", "00"}) {
    for (bool delay : {false, true}) {
      sdk->switches["vlogo"] = value;
      VideoLogoConfig* config = MakeBlock(delay);
      block->SetActive(true);
      Frame();
      Frame();
      EXPECT_TRUE(logo->activeSelf()) << '"' << value << "\" delay " << delay;
      EXPECT_FALSE(config->hasSetInactive);
      block->SetActive(false);
      EXPECT_TRUE(logo->activeSelf());
      DestroyImmediate(block);
      DestroyImmediate(logo);
    }
  }
}

// Giving back depends on hasSetInactive, not on the switch: it stays false for a logo that was
// already hidden, so hiding the block must not show it.
TEST_F(VideoLogoTest, AHiddenLogoIsNotLookedAtAndNotGivenBack) {
  sdk->switches["vlogo"] = "0";
  VideoLogoConfig* config = MakeBlock(false);
  logo->SetActive(false);  // hidden by its own screen
  block->SetActive(true);
  EXPECT_FALSE(config->hasSetInactive);
  block->SetActive(false);
  EXPECT_FALSE(logo->activeSelf()) << "this component did not take it away";
}

TEST_F(VideoLogoTest, SetLogoAppliesTheSwitchToTheNewLogo) {
  sdk->switches["vlogo"] = "0";
  VideoLogoConfig* config = MakeBlock(false);
  // The block becomes active with no logo at all, which has to be harmless; the switch is then
  // applied inside SetLogo, without waiting for a frame.
  config->logo = nullptr;
  block->SetActive(true);
  GameObject* later = GameObject::Create("laterLogo");
  config->SetLogo(later);
  EXPECT_FALSE(later->activeSelf());
  EXPECT_TRUE(config->hasSetInactive);
  block->SetActive(false);
  EXPECT_TRUE(later->activeSelf());
}

TEST_F(VideoLogoTest, WithoutAnSdkTheLogoStays) {
  // Replaces the publisher SetUp installed, so there is nobody to ask for the switch and the logo
  // keeps its state.
  Publisher::Install(nullptr);
  VideoLogoConfig* config = MakeBlock(true);
  block->SetActive(true);
  Frame();
  Frame();
  EXPECT_TRUE(logo->activeSelf());
  EXPECT_FALSE(config->hasSetInactive);
}

}  // namespace
}  // namespace ss::test
