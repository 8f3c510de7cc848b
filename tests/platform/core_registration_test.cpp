// Registration handles: a registration ends exactly once, on the issuer that issued it,
// wherever the handle is moved; either side may end first.
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "platform/core/Registration.h"

namespace ss {
namespace {

// A minimal issuer: a list of ids, each registration taking its own id back out. Ends
// are also counted outside it, to see an ended issuer is never called.
class Listeners {
 public:
  explicit Listeners(int* ends) : ends_(ends) {}
  Registration Add() {
    const int id = next_++;
    ids_.push_back(id);
    return token_.Issue([this, id] {
      ++*ends_;
      std::erase(ids_, id);
    });
  }
  const std::vector<int>& ids() const { return ids_; }
  const RegistrationToken& token() const { return token_; }

 private:
  int* ends_;
  std::vector<int> ids_;
  int next_ = 1;
  RegistrationToken token_;
};

TEST(Registration, EndsOnceWhereverTheHandleWasMoved) {
  int ends = 0;
  Listeners issuer(&ends);
  std::optional<Registration> first(issuer.Add());
  Registration second = issuer.Add();
  EXPECT_EQ(issuer.ids(), (std::vector<int>{1, 2}));
  // Moving carries the registration; the moved-from handle ends nothing.
  Registration moved = std::move(*first);
  first.reset();
  EXPECT_EQ(ends, 0);
  EXPECT_FALSE(first.has_value());
  EXPECT_TRUE(moved.active());
  // Assigning another registration ends the one the handle had.
  moved = std::move(second);
  EXPECT_EQ(issuer.ids(), (std::vector<int>{2}));
  EXPECT_FALSE(second.active());
  moved.Reset();
  moved.Reset();
  EXPECT_TRUE(issuer.ids().empty());
  EXPECT_EQ(ends, 2);
  EXPECT_FALSE(moved.active());
}

TEST(Registration, SelfMoveKeepsTheRegistration) {
  int ends = 0;
  Listeners issuer(&ends);
  Registration r = issuer.Add();
  Registration& alias = r;
  r = std::move(alias);
  EXPECT_TRUE(r.active());
  EXPECT_EQ(ends, 0);
}

TEST(Registration, HandlesOutlivingTheirIssuerDoNothing) {
  int ends = 0;
  std::vector<Registration> handles;
  std::optional<Registration> later;
  {
    Listeners issuer(&ends);
    handles.push_back(issuer.Add());
    handles.push_back(issuer.Add());
    later = issuer.Add();
    EXPECT_TRUE(handles[0].active());
  }
  // The issuer ended while its handles lived: they read as ended, and moving, resetting
  // or destroying them calls nothing (ASan sees any call into the freed issuer).
  EXPECT_FALSE(handles[0].active());
  EXPECT_FALSE(static_cast<bool>(*later));
  Registration moved = std::move(handles[1]);
  moved.Reset();
  handles.clear();
  later.reset();
  EXPECT_EQ(ends, 0);
}

TEST(Registration, KnowsItsIssuerEvenWhenANewOneTakesTheSameAddress) {
  int ends = 0;
  alignas(Listeners) unsigned char storage[sizeof(Listeners)];
  auto* issuer = new (storage) Listeners(&ends);
  Listeners other(&ends);
  Registration r = issuer->Add();
  EXPECT_TRUE(r.IssuedBy(issuer->token()));
  EXPECT_FALSE(r.IssuedBy(other.token()));
  // A new issuer built in the same storage is not the one that issued the handle.
  issuer->~Listeners();
  issuer = new (storage) Listeners(&ends);
  EXPECT_FALSE(r.IssuedBy(issuer->token()));
  r.Reset();
  EXPECT_EQ(ends, 0);
  issuer->~Listeners();
}

TEST(Registration, AnActionMayEndTheHandlesOwner) {
  // The owner of a handle goes away from inside that handle's own action (a listener
  // list whose last listener closes the panel that holds it).
  struct Panel {
    Registration subscription;
  };
  auto panel = std::make_unique<Panel>();
  RegistrationToken token;
  panel->subscription = token.Issue([&panel] { panel.reset(); });
  panel->subscription.Reset();
  EXPECT_EQ(panel, nullptr);
}

}  // namespace
}  // namespace ss
