// The red-envelope record as the preference store holds it (redenvelope/HongbaoData.h):
// the input is the stored text under "HongbaoStarter.HongbaoData". Loading never throws
// and gives a balance of whole cents in [0, 1000000]; text that is not the record leaves
// the key free and is kept, unchanged, under another key; a loaded record saved and
// loaded again is the same record, stored with exactly its two members.
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "FuzzSupport.h"
#include "platform/files/Files.h"
#include "platform/store/PreferenceStore.h"
#include "redenvelope/HongbaoData.h"

using ss::HongbaoStarter::HongbaoData;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ss::fuzz::Setup();
  ss::Files::SetDataDir(ss::fuzz::FreshDir("hongbao"));
  ss::PreferenceStore::ResetDefault();
  const std::string text(reinterpret_cast<const char*>(data), size);
  ss::PreferenceStore& store = ss::PreferenceStore::Default();
  store.SetString(HongbaoData::SAVE_KEY, text);

  auto loaded = HongbaoData::Load();
  ss::fuzz::Reach("load");
  const double yuan = loaded->hongbaoAmount;
  ss::fuzz::Check(std::isfinite(yuan) && yuan >= 0 && yuan <= HongbaoData::kMaxAmount, "balance out of bounds");
  ss::fuzz::Check(std::round(yuan * 100) / 100 == yuan, "balance not in whole cents");
  const bool kept = store.HasKey(HongbaoData::SAVE_KEY);
  if (!text.empty() && !kept) {
    ss::fuzz::Reach("set aside");
    ss::fuzz::Check(yuan == 0 && !loaded->gotNewUserHongbao, "damaged text did not give a fresh record");
  } else if (!text.empty()) {
    ss::fuzz::Reach("record");
    ss::fuzz::Check(store.GetString(HongbaoData::SAVE_KEY) == text, "a good record was rewritten by loading");
  }

  loaded->Save();
  const auto doc = nlohmann::json::parse(store.GetString(HongbaoData::SAVE_KEY), nullptr, false);
  ss::fuzz::Check(doc.is_object() && doc.size() == 2 && doc["hongbaoAmount"].is_number() &&
                      doc["gotNewUserHongbao"].is_boolean(),
                  "the saved record is not its two members");
  ss::PreferenceStore::ResetDefault();
  auto again = HongbaoData::Load();
  ss::fuzz::Check(again->hongbaoAmount == yuan && again->gotNewUserHongbao == loaded->gotNewUserHongbao,
                  "a saved record reads back different");
  ss::PreferenceStore::ResetDefault();
  return 0;
}
