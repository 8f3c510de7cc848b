/*
 * Keeps named text values in one process-wide map, built on first use.
 */
#include "platform/app/Probe.h"

namespace ss {
namespace {
std::map<std::string, std::string>& Values() {
  static std::map<std::string, std::string> values;
  return values;
}
}  // namespace

void Probe::Set(const std::string& name, std::string value) { Values()[name] = std::move(value); }

// Looks up with find, so asking for an unknown name adds no entry; the shared static string keeps
// the returned reference valid.
const std::string& Probe::Get(const std::string& name) {
  static const std::string kEmpty;
  auto it = Values().find(name);
  return it == Values().end() ? kEmpty : it->second;
}

bool Probe::Has(const std::string& name) { return Values().count(name) != 0; }
const std::map<std::string, std::string>& Probe::All() { return Values(); }
void Probe::Clear() { Values().clear(); }

}  // namespace ss
