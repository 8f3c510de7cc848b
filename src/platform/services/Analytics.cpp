/*
 * Holds one process-wide receiver in a function-local static; Install() replaces it and Current()
 * lends a non-owning pointer.
 */
#include "platform/services/Analytics.h"

namespace ss {
namespace {

std::shared_ptr<Analytics>& Installed() {
  static std::shared_ptr<Analytics> analytics;
  return analytics;
}

}  // namespace

Analytics* Analytics::Current() { return Installed().get(); }

void Analytics::Install(std::shared_ptr<Analytics> analytics) { Installed() = std::move(analytics); }

}  // namespace ss
