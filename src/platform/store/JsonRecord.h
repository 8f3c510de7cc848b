#pragma once
// JSON reader and writer for one record, for values kept as text (the preference store's
// red-envelope record). A record type opts in with nlohmann's to_json / from_json (for
// example NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE), which fixes its member names.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/log/Log.h"

namespace ss {

class JsonRecord {
 public:
  // Compact JSON text of the record (one line).
  template <class T>
  static std::string Write(const T& record) {
    return nlohmann::json(record).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }

  // The record, or nullopt with an error log line naming `what` when the text is not JSON
  // or its members have the wrong types. Never throws.
  template <class T>
  static std::optional<T> Read(std::string_view text, std::string_view what) {
    auto doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) {
      Log::Error(std::string(what) + ": stored text is not JSON");
      return std::nullopt;
    }
    try {
      return doc.get<T>();
    } catch (const std::exception& e) {
      Log::Error(std::string(what) + ": stored JSON does not fit the record (" + e.what() + ")");
      return std::nullopt;
    }
  }
};

}  // namespace ss
