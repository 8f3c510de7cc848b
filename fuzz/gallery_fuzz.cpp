// The gallery's entries (persistence/GalleryIndex.h) in a save store's data directory,
// made from a bundle (FuzzSupport.h) of store files, with two short forms for the
// gallery's own:
//   gallery/<i>      the tags of entry i, a JSON object, written as the container file of
//                    "galleryData_<i>" (its frame made right, so the fuzzer works on tags)
//   gallery/<i>.png  entry i's picture, written as the image file of "galleryImg_<i>.png"
// and any store file as it is (store/keys.json, store/containers/…, store/images/…).
// Input that is not a bundle is the tags of entry 0.
//
// One run is what a level start and the gallery screen do: the index walks the entries,
// every entry is read, its picture shown, and a procedural entry's drawn flavours recolour
// a model; then one entry is added. Checked besides the sanitizers: the count is inside
// [0, 999] and every lookup agrees with it; every counted entry reads; a shown picture is
// never missing (a placeholder at worst); the recolouring changes at most the model's
// materials; the added entry takes the first free number, or none when all are taken, and
// a reopened store counts it and reads it back as written, with the earlier ones unchanged.
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "core/config/flavorConfig.h"
#include "persistence/GalleryIndex.h"
#include "persistence/GalleryRecolour.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/SaveStore.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kShort = "gallery/";

bool EndsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}
bool Digits(std::string_view s) {
  return !s.empty() && s.size() <= 4 && s.find_first_not_of("0123456789") == std::string_view::npos;
}

std::string Text(const std::optional<ss::GalleryRecord>& r) {
  if (!r) return "none";
  return std::to_string(r->creamID) + "/" + std::to_string(r->decorationID) + "/" +
         (r->coneID ? std::to_string(*r->coneID) : "-") + "/" + (r->procedural ? "p" : "d") + "/" +
         std::to_string(r->color1) + "," + std::to_string(r->color2) + "," + std::to_string(r->color3);
}

ss::Texture2D Picture() {
  ss::Texture2D t(2, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) t.SetPixel(x, y, ss::Color(x, y, 0.5f, 1));
  return t;
}

std::shared_ptr<ss::flavorConfig> Flavours() {
  auto flavours = std::make_shared<ss::flavorConfig>();
  for (const char* hex : {"FFF3D6", "FF9EB5", "8D5A3B", "B5D99C"}) {
    ss::flavorData f;
    f.creamColor = ss::Color::Hex(hex);
    flavours->flavorData.push_back(f);
  }
  return flavours;
}

// A level model whose three parts show designed flavours 3, 1 and 0.
ss::GameObject* Model(const ss::flavorConfig& flavours, const std::vector<int>& designed) {
  auto* model = ss::GameObject::Create("model");
  for (int f : designed) {
    auto* part = ss::GameObject::Create("part", model);
    auto material = std::make_shared<ss::Material>();
    material->SetColor("_Color", flavours.flavorData[static_cast<std::size_t>(f)].creamColor);
    part->AddComponent<ss::MeshRenderer>()->SetSharedMaterial(material);
  }
  return model;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ss::fuzz::Setup();
  const std::string dataDir = ss::fuzz::FreshDir("gallery") + "/data";
  std::vector<ss::fuzz::BundleEntry> entries = ss::fuzz::SplitBundle(data, size, "gallery/0");
  for (ss::fuzz::BundleEntry& e : entries) {
    if (e.directory || e.path.substr(0, kShort.size()) != kShort) continue;
    const std::string name = e.path.substr(kShort.size());
    if (EndsWith(name, ".png") && Digits(name.substr(0, name.size() - 4))) {
      e.path = "store/images/galleryImg_" + name.substr(0, name.size() - 4) + "%2Epng.png";
      ss::fuzz::Reach("picture");
    } else if (Digits(name)) {
      e.path = "store/containers/galleryData_" + name + ".json";
      e.bytes = R"({"format":1,"container":"galleryData_)" + name + R"(","tags":)" + e.bytes + "}";
    }
  }
  fs::create_directories(dataDir);
  for (const ss::fuzz::BundleEntry& e : ss::fuzz::WriteBundle(entries, dataDir))
    if (e.path.find("store/containers/galleryData_") == 0) ss::fuzz::Reach("records");

  ss::Engine engine;
  const auto flavours = Flavours();
  const std::vector<int> designed = {3, 1, 0};
  std::vector<std::string> read;
  int count = 0;
  int added = -1;
  ss::GalleryRecord record;
  record.creamID = 7;
  record.decorationID = 2;
  record.coneID = 1;
  record.procedural = true;
  record.color1 = 2;
  record.color2 = 0;
  record.color3 = 3;
  {
    ss::SaveStore store(dataDir);
    ss::fuzz::Reach("open");
    ss::GalleryIndex gallery(store);
    count = gallery.Count();
    ss::fuzz::Check(count >= 0 && count <= ss::GalleryIndex::kMaxEntries, "the gallery counts outside [0, 999]");
    ss::fuzz::Check(gallery.FirstFree() == (count < ss::GalleryIndex::kMaxEntries ? count : -1),
                    "the first free entry is not the count");
    ss::fuzz::Check(!gallery.Exists(-1) && !gallery.Exists(count), "an entry past the count exists");
    ss::fuzz::Check(!gallery.Read(count), "an entry past the count reads");
    if (count > 0) ss::fuzz::Reach("entries");
    for (int i = 0; i < count; ++i) {
      ss::fuzz::Check(gallery.Exists(i), "a counted entry does not exist");
      const std::optional<ss::GalleryRecord> r = gallery.Read(i);
      ss::fuzz::Check(r.has_value(), "a counted entry does not read");
      read.push_back(Text(r));
      ss::fuzz::Check(gallery.Picture(i)->Thumbnail() != nullptr, "a gallery card shows no picture at all");
      if (r->procedural) {
        ss::GameObject* model = Model(*flavours, designed);
        const int changed = ss::GalleryRecolour::Apply(*model, designed, {r->color1, r->color2, r->color3}, *flavours);
        ss::fuzz::Check(changed >= 0 && changed <= static_cast<int>(designed.size()),
                        "the recolouring changed more colours than the model has parts");
        ss::DestroyImmediate(model);
      }
    }
    ss::LogCapture log;
    added = gallery.Add(record, Picture());
    if (added >= 0) {
      ss::fuzz::Check(added == count, "the new entry did not take the first free number");
      ss::fuzz::Reach("added");
    } else if (count < ss::GalleryIndex::kMaxEntries) {
      // A folder where the entry's file belongs is refused by the store, which says why.
      ss::fuzz::Check(log.Count(ss::LogLevel::Error) > 0, "the gallery refused a new entry without an error line");
    }
    if (count == ss::GalleryIndex::kMaxEntries) ss::fuzz::Check(added == -1, "a full gallery took one more entry");
  }
  {
    ss::SaveStore store(dataDir);
    ss::GalleryIndex gallery(store);
    const int now = gallery.Count();
    ss::fuzz::Check(now >= count + (added >= 0 ? 1 : 0), "a reopened store counts fewer entries");
    for (int i = 0; i < count; ++i)
      ss::fuzz::Check(Text(gallery.Read(i)) == read[static_cast<std::size_t>(i)], "an earlier entry changed");
    if (added >= 0) ss::fuzz::Check(Text(gallery.Read(added)) == Text(record), "the added entry reads back otherwise");
  }
  return 0;
}
