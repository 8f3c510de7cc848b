#pragma once
// One handle type for everything that is registered with something else: a renderer's
// overlays, the input module's pointer router, render lists, and later event listeners
// and completion callbacks. Whoever hands out a registration (the issuer) keeps a
// RegistrationToken and returns `token.Issue(action)`, where the action takes that one
// registration back out of the issuer.
//
// The handle is move-only. Destroying it, assigning another registration to it or calling
// Reset runs the action once, on exactly the issuer that issued it; the handle is then
// empty. When the issuer is gone first, its token has expired and the handle does nothing,
// so either side may end first. Moving a handle moves the registration; it never copies.
//
// Main thread only (the liveness check is not synchronised with another thread's ending).
#include <functional>
#include <memory>
#include <utility>

namespace ss {

class RegistrationToken;

class [[nodiscard]] Registration {
 public:
  Registration() = default;
  ~Registration() { Reset(); }
  Registration(const Registration&) = delete;
  Registration& operator=(const Registration&) = delete;
  Registration(Registration&& other) noexcept
      : issuer_(std::move(other.issuer_)), unregister_(std::move(other.unregister_)) {
    other.Clear();
  }
  Registration& operator=(Registration&& other) noexcept {
    if (this != &other) {
      // Take the new one first: the old action may end whatever `other` lives in.
      Registration incoming(std::move(other));
      Reset();
      issuer_ = std::move(incoming.issuer_);
      unregister_ = std::move(incoming.unregister_);
      incoming.Clear();
    }
    return *this;
  }

  // Unregisters now if still registered; afterwards the handle is empty.
  void Reset() {
    if (!unregister_) return;
    // Empty the handle before the action runs: the action may destroy this handle's owner.
    std::function<void()> action = std::move(unregister_);
    const bool issuerAlive = !issuer_.expired();
    Clear();
    if (issuerAlive) action();
  }

  // Registered and the issuer still exists.
  bool active() const { return unregister_ && !issuer_.expired(); }
  explicit operator bool() const { return active(); }
  // Issued by the issuer that keeps `token` (and still registered there).
  bool IssuedBy(const RegistrationToken& token) const;

 private:
  friend class RegistrationToken;
  Registration(std::weak_ptr<const void> issuer, std::function<void()> unregister)
      : issuer_(std::move(issuer)), unregister_(std::move(unregister)) {}
  void Clear() {
    issuer_.reset();
    unregister_ = nullptr;
  }

  std::weak_ptr<const void> issuer_;
  // Captures of up to two pointers (the issuer and an id or item) stay inside
  // std::function's own storage, so registering allocates nothing.
  std::function<void()> unregister_;
};

// The issuer's side: one per issuer, declared as its last member so that it expires
// before any other member is destroyed (a handle ending while the issuer's lists are torn
// down then does nothing). Neither copied nor moved: actions capture the issuer's address.
class RegistrationToken {
 public:
  RegistrationToken() : alive_(std::make_shared<char>(0)) {}
  RegistrationToken(const RegistrationToken&) = delete;
  RegistrationToken& operator=(const RegistrationToken&) = delete;

  // A handle whose ending runs `unregister` while this token lives.
  Registration Issue(std::function<void()> unregister) const {
    return Registration(std::weak_ptr<const void>(alive_), std::move(unregister));
  }

 private:
  friend class Registration;
  std::shared_ptr<const char> alive_;
};

inline bool Registration::IssuedBy(const RegistrationToken& token) const {
  // Same control block: the weak pointer keeps it alive, so an issuer made later at the
  // same address never compares equal.
  return active() && !issuer_.owner_before(token.alive_) && !token.alive_.owner_before(issuer_);
}

}  // namespace ss
