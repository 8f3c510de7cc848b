// Tween and sequence callbacks, getters and setters that throw: the error is logged with
// the tween's target, the other tweens and the rest of the frame go on. A callback that
// threw leaves its tween playing; a getter or setter that threw drops its tween (or, inside
// a sequence, that step), since its value can no longer be read or written.
#include <algorithm>
#include <initializer_list>
#include <ostream>
#include <stdexcept>
#include <string_view>

#include "platform/log/Log.h"
#include "platform/tween_fixture.h"

namespace ss::test {
namespace {

class Dial : public Component {
  SS_COMPONENT(Dial)
 public:
  float value = 0;
};

// Counts LateUpdates: the phase after the tweens, so a tween step cut short shows.
class LateCounter : public Component {
  SS_COMPONENT(LateCounter)
 public:
  int lateUpdates = 0;

 protected:
  void LateUpdate() override { ++lateUpdates; }
};

bool Logged(const LogCapture& log, std::initializer_list<std::string_view> parts) {
  for (const LogRecord& r : log.records()) {
    if (r.level != LogLevel::Error) continue;
    bool all = true;
    for (std::string_view p : parts) all = all && r.text.find(p) != std::string::npos;
    if (all) return true;
  }
  return false;
}

class TweenErrors : public TweenTest {
 protected:
  TweenErrors() : knob(Make("knob")), dial(knob->AddComponent<Dial>()), late(knob->AddComponent<LateCounter>()) {}

  // 0 → 1 over half a second, linear, targeting the dial.
  Tween DialTween(Dial* d) {
    return Tweens::To([d] { return d->value; }, [d](float v) { d->value = v; }, 1.0f, 0.5f)
        .SetEase(Ease::Linear)
        .SetTarget(d);
  }
  // A second dial on another object, tweened after the faulty one in every step.
  Dial* Other() { return Make("other")->AddComponent<Dial>(); }
  std::function<void()> Throwing(const std::string& name) {
    return [this, name] {
      events.push_back(name);
      throw std::runtime_error("stuck knob");
    };
  }
  long Count(const std::string& name) const { return std::count(events.begin(), events.end(), name); }

  LogCapture log;
  GameObject* knob;
  Dial* dial;
  LateCounter* late;
};

struct CallbackCase {
  const char* name;  // as the log line names the callback
  Tween& (*set)(Tween&, std::function<void()>);
};
void PrintTo(const CallbackCase& c, std::ostream* os) { *os << c.name; }

class TweenCallbackErrors : public TweenErrors, public ::testing::WithParamInterface<CallbackCase> {};

TEST_P(TweenCallbackErrors, TheTweenPlaysOnToItsEndAndIsRemoved) {
  const CallbackCase& c = GetParam();
  Tween t = DialTween(dial).OnComplete(Note(events, "complete")).OnKill(Note(events, "kill"));
  c.set(t, Throwing(c.name));  // replaces the noting one of the same kind
  Dial* other = Other();
  DialTween(other);
  Run(6);  // 0.75 s: past the end
  EXPECT_EQ(dial->value, 1.0f);
  EXPECT_EQ(other->value, 1.0f);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(Count("complete") + Count("on-complete"), 1);
  EXPECT_EQ(Count("kill") + Count("on-kill"), 1);
  EXPECT_EQ(late->lateUpdates, 6);
  EXPECT_GE(Count(c.name), 1);
  EXPECT_EQ(log.Count(LogLevel::Error), Count(c.name));
  EXPECT_TRUE(Logged(log, {c.name, "Dial", "\"knob\"", "stuck knob"}));
}

INSTANTIATE_TEST_SUITE_P(
    EachCallback, TweenCallbackErrors,
    ::testing::Values(
        CallbackCase{"on-start", [](Tween& t, std::function<void()> f) -> Tween& { return t.OnStart(f); }},
        CallbackCase{"on-update", [](Tween& t, std::function<void()> f) -> Tween& { return t.OnUpdate(f); }},
        CallbackCase{"on-step-complete",
                     [](Tween& t, std::function<void()> f) -> Tween& { return t.OnStepComplete(f); }},
        CallbackCase{"on-complete", [](Tween& t, std::function<void()> f) -> Tween& { return t.OnComplete(f); }},
        CallbackCase{"on-kill", [](Tween& t, std::function<void()> f) -> Tween& { return t.OnKill(f); }}),
    [](const ::testing::TestParamInfo<CallbackCase>& info) {
      std::string name = info.param.name;
      std::replace(name.begin(), name.end(), '-', '_');
      return name;
    });

TEST_F(TweenErrors, AnOnKillThatThrowsWhenGameCodeKillsTheTweenIsCaughtThere) {
  // Killed from game code, outside the tween step: the error stops at the kill.
  Tween t = DialTween(dial).OnKill(Throwing("on-kill"));
  Run(1);
  t.Kill();
  EXPECT_FALSE(t.IsActive());
  EXPECT_TRUE(Logged(log, {"on-kill", "Dial", "\"knob\"", "stuck knob"}));
}

TEST_F(TweenErrors, AGetterThatThrowsDropsItsTweenWithoutCallbacks) {
  int writes = 0;
  Tween t =
      Tweens::To([]() -> float { throw std::runtime_error("stuck knob"); }, [&writes](float) { ++writes; }, 1.0f, 0.5f)
          .SetTarget(dial)
          .OnStart(Note(events, "start"))
          .OnComplete(Note(events, "complete"))
          .OnKill(Note(events, "kill"));
  Dial* other = Other();
  DialTween(other);
  Run(6);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(writes, 0);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(other->value, 1.0f);
  EXPECT_EQ(late->lateUpdates, 6);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(Logged(log, {"getter", "Dial", "\"knob\"", "stuck knob"}));
}

TEST_F(TweenErrors, ASetterThatThrowsDropsItsTweenAtTheFirstWrite) {
  int writes = 0;
  Tween t = Tweens::To([] { return 0.0f; },
                       [&writes](float) {
                         ++writes;
                         throw std::runtime_error("stuck knob");
                       },
                       1.0f, 0.5f)
                .SetTarget(dial)
                .OnUpdate(Note(events, "update"))
                .OnComplete(Note(events, "complete"));
  Dial* other = Other();
  DialTween(other);
  Run(6);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(writes, 1);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(other->value, 1.0f);
  EXPECT_EQ(late->lateUpdates, 6);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(Logged(log, {"setter", "Dial", "\"knob\"", "stuck knob"}));
}

TEST_F(TweenErrors, ASequenceCallbackThatThrowsLeavesTheRestOfTheSequence) {
  Dial* second = Other();
  Sequence s = Tweens::NewSequence(dial)
                   .Append(DialTween(dial))
                   .AppendCallback(Throwing("callback"))
                   .Append(DialTween(second))
                   .OnComplete(Note(events, "complete"));
  Run(8);  // 1.0 s: both steps done
  EXPECT_EQ(dial->value, 1.0f);
  EXPECT_EQ(second->value, 1.0f);
  EXPECT_FALSE(s.IsActive());
  EXPECT_EQ(events, (std::vector<std::string>{"callback", "complete"}));
  EXPECT_EQ(late->lateUpdates, 8);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(Logged(log, {"sequence callback", "Dial", "\"knob\"", "stuck knob"}));
}

TEST_F(TweenErrors, ASetterThatThrowsInsideASequenceDropsOnlyThatStep) {
  int writes = 0;
  Tween faulty = Tweens::To([] { return 0.0f; },
                            [&writes](float) {
                              ++writes;
                              throw std::runtime_error("stuck knob");
                            },
                            1.0f, 0.5f)
                     .SetTarget(dial)
                     .OnComplete(Note(events, "faulty complete"));
  Dial* second = Other();
  Sequence s = Tweens::NewSequence().Append(faulty).Append(DialTween(second)).OnComplete(Note(events, "complete"));
  Run(8);
  EXPECT_EQ(writes, 1);
  EXPECT_EQ(second->value, 1.0f);
  EXPECT_FALSE(s.IsActive());
  EXPECT_EQ(events, (std::vector<std::string>{"complete"}));
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(Logged(log, {"setter", "Dial", "\"knob\"", "stuck knob"}));
}

}  // namespace
}  // namespace ss::test
