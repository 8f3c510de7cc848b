#pragma once
// A local wall-clock date-time, as the save store keeps it: no time zone, millisecond
// resolution. The daily reset compares two such values by their difference, so they are
// kept as a plain count of local milliseconds rather than as an instant.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ss {

struct DateTime {
  // Milliseconds since 1970-01-01 00:00:00.000 of local wall-clock time.
  std::int64_t localMs = 0;

  static constexpr std::int64_t kMsPerHour = 3'600'000;
  static constexpr std::int64_t kMsPerDay = 24 * kMsPerHour;

  // The machine's current local time.
  static DateTime Now();
  // From calendar fields (month 1..12, day 1..31); fields are not range-checked.
  static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                            int millisecond = 0);

  // "YYYY-MM-DDTHH:MM:SS.mmm"
  std::string ToIso() const;
  // Accepts the ToIso form, also without the milliseconds; nullopt for anything else.
  static std::optional<DateTime> ParseIso(std::string_view text);

  DateTime AddMs(std::int64_t ms) const { return {localMs + ms}; }
  DateTime AddHours(double hours) const { return {localMs + static_cast<std::int64_t>(hours * kMsPerHour)}; }
  // Whole days from `from` to this, truncated toward zero (negative when this is earlier).
  std::int64_t WholeDaysSince(DateTime from) const { return (localMs - from.localMs) / kMsPerDay; }

  friend auto operator<=>(const DateTime&, const DateTime&) = default;
};

}  // namespace ss
