/*
 * Gathers plain values and provider callbacks in one static state and merges them into JSON when
 * the report is built.
 */
#include "platform/app/RunReport.h"

#include <map>

#include "platform/files/Files.h"

namespace ss {
namespace {
struct ReportState {
  std::map<std::string, RunReport::Provider> providers;
  nlohmann::json values = nlohmann::json::object();
};
ReportState& S() {
  static ReportState s;
  return s;
}
}  // namespace

void RunReport::SetProvider(const std::string& section, Provider provider) { S().providers[section] = std::move(provider); }
void RunReport::RemoveProvider(const std::string& section) { S().providers.erase(section); }
void RunReport::Set(const std::string& key, nlohmann::json value) { S().values[key] = std::move(value); }

nlohmann::json RunReport::Build() {
  nlohmann::json out = S().values;
  // Runs on a copy, so building twice is fine. A provider replaces a plain value of the same name,
  // and whatever it captured must still be alive here.
  for (auto& [name, provider] : S().providers) out[name] = provider();
  return out;
}

bool RunReport::Write(const std::string& path) { return Files::WriteAtomic(path, Build().dump(2) + "\n"); }

void RunReport::Clear() {
  S().providers.clear();
  S().values = nlohmann::json::object();
}

}  // namespace ss
