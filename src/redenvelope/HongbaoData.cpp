/*
 * Loads, checks and stores the red envelope record. The first inst() call reads the preference
 * store, and later calls share that one object. Changes stay in memory until Save writes them. A
 * record is accepted whole or not at all: one bad field discards both.
 */
#include "redenvelope/HongbaoData.h"

#include <cmath>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/log/Log.h"
#include "platform/store/DateTime.h"
#include "platform/store/PreferenceStore.h"

namespace ss::HongbaoStarter {
namespace {

std::unique_ptr<HongbaoData>& Shared() {
  static std::unique_ptr<HongbaoData> shared;
  return shared;
}

// Rounds to the nearest cent: 0.1 + 0.2 gives 30.000000000000004 cents, which becomes 30 and then
// 0.3.
double WholeCents(double yuan) { return std::round(yuan * 100.0) / 100.0; }

// The record from its text, or the reason it is not one.
std::optional<HongbaoData> Parse(const std::string& text, std::string& why) {
  // With exceptions off, bad text comes back as a discarded value, tested next. The type checks
  // come before get(), which would throw on a mismatch.
  auto doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded() || !doc.is_object()) {
    why = "not a JSON object";
    return std::nullopt;
  }
  auto amount = doc.find("hongbaoAmount");
  auto claimed = doc.find("gotNewUserHongbao");
  if (amount == doc.end() || !amount->is_number()) {
    why = "hongbaoAmount: missing or not a number";
    return std::nullopt;
  }
  if (claimed == doc.end() || !claimed->is_boolean()) {
    why = "gotNewUserHongbao: missing or not true/false";
    return std::nullopt;
  }
  const double yuan = amount->get<double>();
  // Both ends are allowed, so 0 and exactly 1000000 pass.
  if (!std::isfinite(yuan) || yuan < 0 || yuan > HongbaoData::kMaxAmount) {
    why = "hongbaoAmount: outside 0 to 1000000";
    return std::nullopt;
  }
  HongbaoData data;
  data.hongbaoAmount = WholeCents(yuan);
  data.gotNewUserHongbao = claimed->get<bool>();
  return data;
}

}  // namespace

HongbaoData& HongbaoData::inst() {
  auto& shared = Shared();
  if (!shared) shared = Load();
  return *shared;
}

std::unique_ptr<HongbaoData> HongbaoData::Load() {
  PreferenceStore& store = PreferenceStore::Default();
  const std::string text = store.GetString(SAVE_KEY);
  // Empty text counts as no record, so nothing is logged or set aside.
  if (text.empty()) return std::make_unique<HongbaoData>();
  std::string why;
  if (auto data = Parse(text, why)) return std::make_unique<HongbaoData>(*data);
  // Kept for a look later rather than overwritten by the next claim.
  const std::string aside = std::string(SAVE_KEY) + ".damaged-" + DateTime::Now().ToIso();
  Log::Error(std::string("preference store: ") + SAVE_KEY + ": " + why + "; set aside as " + aside +
             ", a fresh red-envelope record is used");
  // The copy is written before the original is deleted, so the text is under at least one key
  // throughout.
  store.SetString(aside, text);
  store.DeleteKey(SAVE_KEY);
  store.Flush();
  return std::make_unique<HongbaoData>();
}

void HongbaoData::Save() const {
  PreferenceStore& store = PreferenceStore::Default();
  store.SetString(SAVE_KEY, ToJson());
  store.Flush();
}

void HongbaoData::AddAmount(double yuan) { hongbaoAmount = WholeCents(hongbaoAmount + yuan); }

std::string HongbaoData::ToJson() const {
  nlohmann::json doc = nlohmann::json::object();
  // Both keys must match the names and types Parse demands, or the next load rejects the record.
  doc["hongbaoAmount"] = hongbaoAmount;
  doc["gotNewUserHongbao"] = gotNewUserHongbao;
  return doc.dump();
}

// References obtained from inst() dangle after this; the next inst() loads again.
void HongbaoData::ResetForRun() { Shared().reset(); }

}  // namespace ss::HongbaoStarter
