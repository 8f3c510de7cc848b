#pragma once
// The JSON summary a run writes with --report. Scenes add their own figures through
// providers that are asked when the report is written (at the end of the run).
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace ss {

class RunReport {
 public:
  using Provider = std::function<nlohmann::json()>;
  // Replaces any provider of the same section.
  static void SetProvider(const std::string& section, Provider provider);
  static void RemoveProvider(const std::string& section);
  // A plain value under the top level.
  static void Set(const std::string& key, nlohmann::json value);
  // The report: plain values, then each provider's section.
  static nlohmann::json Build();
  static bool Write(const std::string& path);
  static void Clear();
};

}  // namespace ss
