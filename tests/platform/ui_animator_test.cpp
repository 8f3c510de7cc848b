// The animator stand-in keeps boolean parameters, reports each real change once, and
// says when it is switched on (the mystery box's open animation starts that way).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/Animator.h"

namespace ss {
namespace {

TEST(Animator, ReportsEachChangeOfAParameterOnce) {
  Engine engine;
  GameObject* customer = GameObject::Create("customer");
  Animator* animator = customer->AddComponent<Animator>();
  std::vector<std::string> seen;
  animator->onBoolChanged.AddListener(
      [&](const std::string& name, bool value) { seen.push_back(name + (value ? "=on" : "=off")); });
  struct Step {
    const char* name;
    bool value;
    const char* reported;  // null = nothing
  };
  const std::vector<Step> steps = {
      {"pickup", false, nullptr},  // never set reads false already
      {"pickup", true, "pickup=on"},
      {"pickup", true, nullptr},
      {"pickupwow", true, "pickupwow=on"},
      {"pickup", false, "pickup=off"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.name) + (s.value ? " on" : " off"));
    const std::size_t before = seen.size();
    animator->SetBool(s.name, s.value);
    EXPECT_EQ(animator->GetBool(s.name), s.value);
    if (s.reported) {
      ASSERT_EQ(seen.size(), before + 1);
      EXPECT_EQ(seen.back(), s.reported);
    } else {
      EXPECT_EQ(seen.size(), before);
    }
  }
  EXPECT_FALSE(animator->GetBool("idle"));
}

TEST(Animator, SwitchingOnIsReportedAndCopiesKeepTheirParameters) {
  Engine engine;
  GameObject* box = GameObject::Create("gift box");
  Animator* animator = box->AddComponent<Animator>();
  int opened = 0;
  animator->onEnabled.AddListener([&] { ++opened; });
  EXPECT_EQ(opened, 0);  // listener added after the first enable
  animator->SetEnabled(false);
  animator->SetEnabled(true);
  EXPECT_EQ(opened, 1);
  animator->SetBool("open", true);
  GameObject* copy = Instantiate(box);
  EXPECT_TRUE(copy->GetComponent<Animator>()->GetBool("open"));
  copy->GetComponent<Animator>()->SetBool("open", false);
  EXPECT_TRUE(animator->GetBool("open"));
}

}  // namespace
}  // namespace ss
