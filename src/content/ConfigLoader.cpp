#include "content/ConfigLoader.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/files/Files.h"
#include "platform/log/Log.h"

namespace ss {
namespace {

using nlohmann::json;

// Every failure below is a design error in a shipped file; the message names the file
// and the field so the designer can find it.
struct BadData : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::optional<json> ParseText(std::string_view text, std::string_view source) {
  json j = json::parse(text.begin(), text.end(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    Log::Error(std::string(source) + ": not a JSON object; check the file's syntax");
    return std::nullopt;
  }
  return j;
}

const json& Field(const json& obj, const char* name) {
  auto it = obj.find(name);
  if (it == obj.end()) throw BadData(std::string("missing field \"") + name + "\"");
  return *it;
}

Color ColorField(const json& obj, const char* name) {
  const json& v = Field(obj, name);
  if (v.is_string()) {
    if (auto c = Color::FromHex(v.get<std::string>())) return *c;
  } else if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
    Color c{v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v.size() == 4 ? v[3].get<float>() : 1.0f};
    return c;
  }
  throw BadData(std::string("field \"") + name + "\" is not a colour (\"#RRGGBB[AA]\" or [r, g, b(, a)])");
}

template <class T>
T Get(const json& obj, const char* name) {
  try {
    return Field(obj, name).get<T>();
  } catch (const json::exception&) {
    throw BadData(std::string("field \"") + name + "\" has the wrong type");
  }
}

template <class T, class F>
T Guard(std::string_view source, F&& parse) {
  try {
    return parse();
  } catch (const std::exception& e) {
    Log::Error(std::string(source) + ": " + e.what());
    return T{};
  }
}

std::optional<std::string> Read(const char* file) {
  auto text = Files::ReadAssetText(file);
  if (!text)
    Log::Error(std::string("cannot read ") + Files::AssetPath(file) + "; is the asset directory right (--assets)?");
  return text;
}

}  // namespace

std::shared_ptr<flavorConfig> ConfigLoader::ParseFlavors(std::string_view text, std::string_view source) {
  auto j = ParseText(text, source);
  if (!j) return nullptr;
  return Guard<std::shared_ptr<flavorConfig>>(source, [&] {
    auto cfg = std::make_shared<flavorConfig>();
    std::size_t i = 0;
    for (const json& f : Field(*j, "flavorData")) {
      try {
        flavorData d;
        d.tapColor = ColorField(f, "tapColor");
        d.creamColor = ColorField(f, "creamColor");
        d.tapBtnColor = ColorField(f, "tapBtnColor");
        d.flavorName = Get<std::string>(f, "flavorName");
        d.flavorNameCN = Get<std::string>(f, "flavorNameCN");
        cfg->flavorData.push_back(std::move(d));
      } catch (const BadData& e) {
        throw BadData("flavorData[" + std::to_string(i) + "]: " + e.what());
      }
      ++i;
    }
    return cfg;
  });
}

std::shared_ptr<levelConfig> ConfigLoader::ParseLevels(std::string_view text, std::string_view source) {
  auto j = ParseText(text, source);
  if (!j) return nullptr;
  return Guard<std::shared_ptr<levelConfig>>(source, [&] {
    auto cfg = std::make_shared<levelConfig>();
    std::size_t i = 0;
    for (const json& l : Field(*j, "levelData")) {
      try {
        levelData d;
        d.flavors = Get<std::vector<int>>(l, "flavors");
        *d.flavorTargets = Get<std::vector<int>>(l, "flavorTargets");
        d.iceCreamType = Get<int>(l, "iceCreamType");
        if (d.flavors.size() != d.flavorTargets->size())
          throw BadData("\"flavors\" and \"flavorTargets\" need one entry per tap each");
        cfg->levelData.push_back(std::move(d));
      } catch (const BadData& e) {
        throw BadData("levelData[" + std::to_string(i) + "]: " + e.what());
      }
      ++i;
    }
    return cfg;
  });
}

std::shared_ptr<iceCreamConfig> ConfigLoader::ParseIceCreams(std::string_view text, std::string_view source) {
  auto j = ParseText(text, source);
  if (!j) return nullptr;
  return Guard<std::shared_ptr<iceCreamConfig>>(source, [&] {
    auto cfg = std::make_shared<iceCreamConfig>();
    std::size_t i = 0;
    for (const json& s : Field(*j, "iceCreamData")) {
      try {
        iceCreamData d;
        *d.stackRadii = Get<std::vector<float>>(s, "stackRadii");
        if (d.stackRadii->empty()) throw BadData("\"stackRadii\" needs at least one radius");
        cfg->iceCreamData.push_back(std::move(d));
      } catch (const BadData& e) {
        throw BadData("iceCreamData[" + std::to_string(i) + "]: " + e.what());
      }
      ++i;
    }
    return cfg;
  });
}

std::optional<DispenserTuning> ConfigLoader::ParseDispenser(std::string_view text, std::string_view source) {
  auto j = ParseText(text, source);
  if (!j) return std::nullopt;
  return Guard<std::optional<DispenserTuning>>(source, [&]() -> std::optional<DispenserTuning> {
    DispenserTuning t;
    t.height = Get<float>(*j, "height");
    t.thickness = Get<float>(*j, "thickness");
    t.rotationSpeed = Get<float>(*j, "rotationSpeed");
    t.pourGravity = Get<float>(*j, "pourGravity");
    t.armRadius = Get<float>(*j, "armRadius");
    // Optional: the component's own defaults apply when absent.
    if (j->contains("pourInitialSpeed")) t.pourInitialSpeed = Get<float>(*j, "pourInitialSpeed");
    if (j->contains("allowRotation")) t.allowRotation = Get<bool>(*j, "allowRotation");
    return t;
  });
}

DesignerDataResult ConfigLoader::ParseDesignerData(const DesignerTexts& texts) {
  // Each file on its own, as the scene read them; nothing is checked across files.
  DesignerData data;
  if (texts.flavors) data.flavors = ParseFlavors(*texts.flavors, kFlavorsFile);
  if (texts.levels) data.levels = ParseLevels(*texts.levels, kLevelsFile);
  if (texts.iceCreams) data.shapes = ParseIceCreams(*texts.iceCreams, kIceCreamsFile);
  if (texts.dispenser)
    if (auto t = ParseDispenser(*texts.dispenser, kDispenserFile)) data.dispenser = *t;
  if (!data.flavors || !data.levels || !data.shapes)
    return DesignerDataResult::Refused({{"config/", "", "", "could not be loaded"}});
  return DesignerDataResult::Accepted(std::move(data));
}

DesignerDataResult ConfigLoader::LoadDesignerData() {
  DesignerTexts texts;
  texts.flavors = Files::ReadAssetText(kFlavorsFile);
  texts.levels = Files::ReadAssetText(kLevelsFile);
  texts.iceCreams = Files::ReadAssetText(kIceCreamsFile);
  texts.dispenser = Files::ReadAssetText(kDispenserFile);
  return ParseDesignerData(texts);
}

std::shared_ptr<flavorConfig> ConfigLoader::LoadFlavors() {
  auto text = Read(kFlavorsFile);
  return text ? ParseFlavors(*text, kFlavorsFile) : nullptr;
}
std::shared_ptr<levelConfig> ConfigLoader::LoadLevels() {
  auto text = Read(kLevelsFile);
  return text ? ParseLevels(*text, kLevelsFile) : nullptr;
}
std::shared_ptr<iceCreamConfig> ConfigLoader::LoadIceCreams() {
  auto text = Read(kIceCreamsFile);
  return text ? ParseIceCreams(*text, kIceCreamsFile) : nullptr;
}
DispenserTuning ConfigLoader::LoadDispenser() {
  auto text = Read(kDispenserFile);
  if (auto t = text ? ParseDispenser(*text, kDispenserFile) : std::nullopt) return *t;
  Log::Warning("using the built-in dispenser values");
  return {};
}

}  // namespace ss
