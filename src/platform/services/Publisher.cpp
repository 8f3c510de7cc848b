#include "platform/services/Publisher.h"

namespace ss {
namespace {

std::shared_ptr<Publisher>& Slot() {
  static std::shared_ptr<Publisher> publisher;
  return publisher;
}

}  // namespace

Publisher* Publisher::Current() { return Slot().get(); }

void Publisher::Install(std::shared_ptr<Publisher> publisher) {
  // The old one goes after the new one is in place: its teardown may ask for Current().
  std::shared_ptr<Publisher> previous = std::move(Slot());
  Slot() = std::move(publisher);
  previous.reset();
}

}  // namespace ss
