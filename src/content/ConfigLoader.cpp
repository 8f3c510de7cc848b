/*
 * Turns the JSON text of the designer files into typed records and gathers the faults it meets as
 * ConfigProblem entries. One function per kind of file drives a Reader over the parsed document:
 * it sets the record's label, then pulls the fields into a new record, so a bad field costs a
 * problem but not the record. ParseDesignerData does this for the whole set, hands the results to
 * ConfigValidator, drops findings that merely follow from a read problem, and accepts the data if
 * no problem is left. The single-file path uses the same functions and ends in Checked, which
 * swaps a faulty value for an empty one.
 */
#include "content/ConfigLoader.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <iterator>
#include <nlohmann/json.hpp>
#include <vector>

#include "content/ConfigValidator.h"
#include "platform/files/Files.h"
#include "platform/log/Log.h"

namespace ss {
namespace {

using nlohmann::json;

// Reads the fields of one file and notes every problem with its record and field
// instead of stopping at the first. A field that fails keeps the record's default, and a
// record that fails stays in its list, so later records keep their indices.
class Reader {
 public:
  // `problems` is held by reference and appended to, so several Readers can fill one list in turn;
  // it must outlive the Reader. The file name is copied.
  Reader(std::string_view file, std::vector<ConfigProblem>& problems) : file_(file), problems_(problems) {}

  // The label sticks to later problems until it is set again, so it has to be set before a
  // record's fields are read. It starts out empty, which stands for the file as a whole.
  void SetRecord(std::string record) { record_ = std::move(record); }
  void Problem(std::string field, std::string what) {
    problems_.push_back({file_, record_, std::move(field), std::move(what)});
  }

  // The whole file as a JSON object.
  std::optional<json> Document(std::string_view text) {
    // With exceptions off, a syntax error comes back as a discarded value. A valid document whose
    // top level is a list or a number is refused as well, because fields are looked up by name.
    json j = json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
      Problem("", "not a JSON object; check the file's syntax");
      return std::nullopt;
    }
    return j;
  }
  // The file's list of records.
  const json* Records(const json& doc, const char* name) {
    // The returned pointer leads into `doc`, so the caller's document has to stay alive and
    // unchanged while the list is walked. A missing list is noted by Field; an empty one passes.
    const json* v = Field(doc, name);
    if (v && !v->is_array()) {
      Problem(name, "has the wrong type (want a list of records)");
      return nullptr;
    }
    return v;
  }
  // False (noted) when `v` is not a record.
  bool IsRecord(const json& v) {
    if (v.is_object()) return true;
    // The empty field name marks the whole record as bad. Follows then drops the validator's
    // findings about that record, which would only describe its default values.
    Problem("", "is not a record (a JSON object)");
    return false;
  }

  // Each reader leaves `out` alone and returns false when the field is absent or bad.
  bool Float(const json& obj, const char* name, float& out) {
    const json* v = Field(obj, name);
    // Field notes an absent field and FloatValue a bad one, so by the time this returns false the
    // problem is on the list.
    return v && FloatValue(*v, name, out);
  }
  bool Int(const json& obj, const char* name, int& out) {
    const json* v = Field(obj, name);
    return v && IntValue(*v, name, out);
  }
  bool Bool(const json& obj, const char* name, bool& out) {
    const json* v = Field(obj, name);
    if (!v) return false;
    // No conversion is tried: 1 or the text "true" is a wrong type.
    if (!v->is_boolean()) return WrongType(name, "true or false");
    out = v->get<bool>();
    return true;
  }
  bool Text(const json& obj, const char* name, std::string& out) {
    const json* v = Field(obj, name);
    if (!v) return false;
    if (!v->is_string()) return WrongType(name, "text");
    out = v->get<std::string>();
    return true;
  }
  bool Colour(const json& obj, const char* name, Color& out) {
    const json* v = Field(obj, name);
    return v && ColourValue(*v, name, out);
  }
  bool ColourList(const json& obj, const char* name, std::vector<Color>& out) {
    return List(obj, name, "a list of colours", out,
                [this](const json& v, const std::string& f, Color& c) { return ColourValue(v, f, c); });
  }
  // Two numbers, [x, y].
  bool Pair(const json& obj, const char* name, Vector2& out) {
    const json* v = Field(obj, name);
    return v && PairValue(*v, name, out);
  }
  bool PairList(const json& obj, const char* name, std::vector<Vector2>& out) {
    return List(obj, name, "a list of [x, y] pairs", out,
                [this](const json& v, const std::string& f, Vector2& p) { return PairValue(v, f, p); });
  }
  // A bad element is noted and read as 0, so the list keeps its length.
  bool IntList(const json& obj, const char* name, std::vector<int>& out) {
    return List(obj, name, "a list of whole numbers", out,
                [this](const json& v, const std::string& f, int& x) { return IntValue(v, f, x); });
  }
  bool FloatList(const json& obj, const char* name, std::vector<float>& out) {
    return List(obj, name, "a list of numbers", out,
                [this](const json& v, const std::string& f, float& x) { return FloatValue(v, f, x); });
  }

 private:
  // Builds the path of a list element, such as flavors[1]. Follows cuts it at the bracket to get
  // back to the field.
  static std::string Indexed(const char* name, std::size_t i) {
    return std::string(name) + "[" + std::to_string(i) + "]";
  }
  const json* Field(const json& obj, const char* name) {
    // A field that is present with the value null counts as found and then fails its type check,
    // so it is reported as mistyped, not as missing.
    auto it = obj.find(name);
    if (it != obj.end()) return &*it;
    Problem(name, "missing");
    return nullptr;
  }
  // Returns false so that a reader can note the fault and fail in one statement.
  bool WrongType(const std::string& field, const char* want) {
    Problem(field, std::string("has the wrong type (want ") + want + ")");
    return false;
  }
  bool FloatValue(const json& v, const std::string& field, float& out) {
    // Whole numbers pass too: 3 and 3.0 both read as 3.
    if (!v.is_number()) return WrongType(field, "a number");
    // Read wide first: a value beyond float's range would not survive the conversion.
    const double d = v.get<double>();
    // 1e39 is a finite double but lies above FLT_MAX (about 3.4e38), so it is refused here and
    // does not reach the cast.
    if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) {
      Problem(field, "is not a finite number");
      return false;
    }
    out = static_cast<float>(d);
    return true;
  }
  bool ColourValue(const json& v, const std::string& field, Color& out) {
    if (v.is_string()) {
      // Text that is not a hex colour falls through to the shared message at the end. The list
      // form returns earlier, with a problem for the channel at fault.
      if (auto c = Color::FromHex(v.get<std::string>())) {
        out = *c;
        return true;
      }
    } else if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
      // Alpha starts at 1, so [r, g, b] is opaque. Channels outside 0 to 1 are stored as read; the
      // validator's colour check reports them.
      float ch[4] = {0, 0, 0, 1};
      bool ok = true;
      // The call stands left of && so that it still runs after an earlier channel has failed:
      // ["a", 0, "b"] notes elements 0 and 2. `out` changes only if all channels were read.
      for (std::size_t i = 0; i < v.size(); ++i) ok = FloatValue(v[i], field + "[" + std::to_string(i) + "]", ch[i]) && ok;
      if (ok) out = Color(ch[0], ch[1], ch[2], ch[3]);
      return ok;
    }
    Problem(field, "is not a colour (\"#RRGGBB[AA]\" or [r, g, b(, a)] from 0 to 1)");
    return false;
  }
  bool PairValue(const json& v, const std::string& field, Vector2& out) {
    if (!v.is_array() || v.size() != 2) return WrongType(field, "two numbers, [x, y]");
    Vector2 p;
    // The single & evaluates both sides, so a pair with two bad numbers gives two problems; &&
    // would stop after the first.
    const bool ok = FloatValue(v[0], field + "[0]", p.x) & FloatValue(v[1], field + "[1]", p.y);
    if (ok) out = p;
    return ok;
  }
  bool IntValue(const json& v, const std::string& field, int& out) {
    // A number written with a decimal point is not an integer to the parser, so 2.0 is refused
    // like 2.5.
    if (!v.is_number_integer()) return WrongType(field, "a whole number");
    // The parser stores whole numbers from 0 up as unsigned and negative ones as signed, so each
    // kind is compared in its own type. 4294967296 is refused here; a bare cast to int would turn
    // it into 0.
    const bool fits = v.is_number_unsigned() ? v.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX)
                                             : v.get<std::int64_t>() >= INT_MIN && v.get<std::int64_t>() <= INT_MAX;
    if (!fits) {
      Problem(field, "is out of range");
      return false;
    }
    out = static_cast<int>(v.get<std::int64_t>());
    return true;
  }
  template <class T, class F>
  bool List(const json& obj, const char* name, const char* want, std::vector<T>& out, F&& element) {
    // Unlike the single-value readers, a list with bad elements still replaces `out`, with T{} in
    // the bad places, and returns false. Length and positions then match the file, so the
    // validator's counts and indices keep their meaning: [1, "x", 3] read as whole numbers becomes
    // [1, 0, 3] with a problem on element 1. An absent field or one that is no list leaves `out`
    // alone.
    const json* v = Field(obj, name);
    if (!v) return false;
    if (!v->is_array()) return WrongType(name, want);
    std::vector<T> items(v->size(), T{});
    bool ok = true;
    for (std::size_t i = 0; i < v->size(); ++i) ok = element((*v)[i], Indexed(name, i), items[i]) && ok;
    out = std::move(items);
    return ok;
  }

  std::string file_;
  std::string record_;
  std::vector<ConfigProblem>& problems_;
};

// The name a record carries for messages, if it has one as text.
std::string_view NameOf(const json& record, const char* field) {
  // The view points into the record's own string, so it lasts as long as the document. A record
  // without a name gives an empty view, and its label then shows the index alone.
  if (!record.is_object()) return {};
  auto it = record.find(field);
  return it != record.end() && it->is_string() ? std::string_view(it->get_ref<const std::string&>())
                                               : std::string_view();
}

// Each returns null (nullopt) only when the file as a whole is unusable; problems with
// single fields are noted and the records kept.
std::shared_ptr<flavorConfig> ReadFlavors(std::string_view text, std::string_view file,
                                          std::vector<ConfigProblem>& problems) {
  Reader r(file, problems);
  auto doc = r.Document(text);
  const json* list = doc ? r.Records(*doc, "flavorData") : nullptr;
  if (!list) return nullptr;
  auto cfg = std::make_shared<flavorConfig>();
  for (std::size_t i = 0; i < list->size(); ++i) {
    const json& f = (*list)[i];
    // The label has to come out the same as the validator's for this record, since Follows
    // compares the two as text.
    r.SetRecord(ConfigValidator::FlavorRecord(i, NameOf(f, "flavorName")));
    // Added before the entry is looked at, so a bad entry still takes its place: if entry 1 is a
    // number, the next one remains flavorData[2], and a level that names flavour 2 still means it.
    flavorData& d = cfg->flavorData.emplace_back();
    if (!r.IsRecord(f)) continue;
    r.Colour(f, "tapColor", d.tapColor);
    r.Colour(f, "creamColor", d.creamColor);
    r.Colour(f, "tapBtnColor", d.tapBtnColor);
    r.Text(f, "flavorName", d.flavorName);
    r.Text(f, "flavorNameCN", d.flavorNameCN);
  }
  // Returned even when fields failed, so callers must judge by `problems` and not by the pointer.
  return cfg;
}

// `ownChecks`: the single-file functions also check what the file alone can tell (list
// lengths); the whole-data pass leaves that to ConfigValidator, which knows the tap count.
std::shared_ptr<levelConfig> ReadLevels(std::string_view text, std::string_view file,
                                        std::vector<ConfigProblem>& problems, bool ownChecks) {
  Reader r(file, problems);
  auto doc = r.Document(text);
  const json* list = doc ? r.Records(*doc, "levelData") : nullptr;
  if (!list) return nullptr;
  auto cfg = std::make_shared<levelConfig>();
  for (std::size_t i = 0; i < list->size(); ++i) {
    const json& l = (*list)[i];
    r.SetRecord(ConfigValidator::LevelRecord(i));
    levelData& d = cfg->levelData.emplace_back();
    if (!r.IsRecord(l)) continue;
    const bool flavors = r.IntList(l, "flavors", d.flavors);
    // The targets sit behind a pointer and are filled in place, so a fresh levelData has to come
    // with an allocated list.
    const bool targets = r.IntList(l, "flavorTargets", *d.flavorTargets);
    r.Int(l, "iceCreamType", d.iceCreamType);
    // Lengths are compared when both lists came through whole; otherwise the read problem stands
    // alone.
    if (ownChecks && flavors && targets && d.flavors.size() != d.flavorTargets->size())
      r.Problem("flavorTargets", "has " + std::to_string(d.flavorTargets->size()) + " entries and \"flavors\" " +
                                     std::to_string(d.flavors.size()) + "; both need one entry per tap");
  }
  return cfg;
}

std::shared_ptr<iceCreamConfig> ReadIceCreams(std::string_view text, std::string_view file,
                                              std::vector<ConfigProblem>& problems, bool ownChecks) {
  Reader r(file, problems);
  auto doc = r.Document(text);
  const json* list = doc ? r.Records(*doc, "iceCreamData") : nullptr;
  if (!list) return nullptr;
  auto cfg = std::make_shared<iceCreamConfig>();
  for (std::size_t i = 0; i < list->size(); ++i) {
    const json& s = (*list)[i];
    r.SetRecord(ConfigValidator::ShapeRecord(i, NameOf(s, "name")));
    iceCreamData& d = cfg->iceCreamData.emplace_back();
    if (!r.IsRecord(s)) continue;
    // A shape may go without a name, but a name that is present must be text.
    if (s.contains("name")) r.Text(s, "name", d.name);
    // The read comes first in the condition, so the list is filled whether or not `ownChecks` is
    // set. An empty list reads without a problem, hence the separate test.
    if (r.FloatList(s, "stackRadii", *d.stackRadii) && ownChecks && d.stackRadii->empty())
      r.Problem("stackRadii", "is empty; a shape needs at least 2 radii");
  }
  return cfg;
}

std::shared_ptr<coneConfig> ReadCones(std::string_view text, std::string_view file,
                                      std::vector<ConfigProblem>& problems) {
  Reader r(file, problems);
  auto doc = r.Document(text);
  const json* list = doc ? r.Records(*doc, "coneData") : nullptr;
  if (!list) return nullptr;
  auto cfg = std::make_shared<coneConfig>();
  // The wall outlines first: the cones name them. Optional; every cone may keep the
  // built-in pointed one.
  if (doc->contains("profiles")) {
    const json& profiles = (*doc)["profiles"];
    if (!profiles.is_object()) {
      r.Problem("profiles", "has the wrong type (want a record of named outlines)");
    } else {
      for (auto it = profiles.begin(); it != profiles.end(); ++it) {
        r.SetRecord(ConfigValidator::ProfileRecord(it.key()));
        std::vector<Vector2> points;
        // An outline is a bare value under its own name, while PairList looks a field up by name.
        // Wrapping it as "points" lets the same reader serve and makes the messages say
        // points[2][0] after the outline's label.
        json holder = json::object({{"points", it.value()}});
        // An outline with a bad point stays out of the map, so cones are given complete outlines
        // only. The map has to be full before the cone loop, which looks names up in it.
        if (r.PairList(holder, "points", points)) cfg->profiles[it.key()] = std::move(points);
      }
      // Clears the last outline's label, so that it does not stick to a problem noted after this
      // block.
      r.SetRecord("");
    }
  }
  for (std::size_t i = 0; i < list->size(); ++i) {
    const json& c = (*list)[i];
    r.SetRecord(ConfigValidator::ConeRecord(i, NameOf(c, "coneName")));
    coneData& d = cfg->coneData.emplace_back();
    if (!r.IsRecord(c)) continue;
    r.Text(c, "coneName", d.coneName);
    r.Text(c, "coneNameCN", d.coneNameCN);
    r.Int(c, "tier", d.tier);
    r.Colour(c, "waferColor", d.waferColor);
    r.Colour(c, "patternColor", d.patternColor);
    r.Colour(c, "rimColor", d.rimColor);
    // The design: each field optional (coneData says what a cone is without it).
    auto has = [&c](const char* field) { return c.contains(field); };
    // A name without an entry in the map, such as the built-in "pointed", leaves profilePoints at
    // its default. Whether the name is known at all is checked by the validator.
    if (has("profile") && r.Text(c, "profile", d.profile)) {
      auto it = cfg->profiles.find(d.profile);
      if (it != cfg->profiles.end()) d.profilePoints = it->second;
    }
    // Asking first keeps an absent field silent, since the readers would note it as missing. A
    // field that is present must still be right: "facets": null is a wrong type, not an absence.
    if (has("facets")) r.Int(c, "facets", d.facets);
    if (has("flutes")) r.Int(c, "flutes", d.flutes);
    if (has("pattern")) r.Text(c, "pattern", d.pattern);
    if (has("patternRepeat")) r.Pair(c, "patternRepeat", d.patternRepeat);
    if (has("colors")) r.ColourList(c, "colors", d.colors);
    if (has("gradient")) r.ColourList(c, "gradient", d.gradient);
    if (has("speckles")) r.ColourList(c, "speckles", d.speckles);
    if (has("glow")) r.Float(c, "glow", d.glow);
    if (has("gloss")) r.Float(c, "gloss", d.gloss);
    if (has("shine")) r.Float(c, "shine", d.shine);
    if (has("rim")) r.Text(c, "rim", d.rim);
    if (has("dipColor")) r.Colour(c, "dipColor", d.dipColor);
    if (has("dipDepth")) r.Float(c, "dipDepth", d.dipDepth);
    if (has("drips")) r.Int(c, "drips", d.drips);
    if (has("sprinkles")) r.ColourList(c, "sprinkles", d.sprinkles);
    if (has("gems")) r.ColourList(c, "gems", d.gems);
    if (has("gemCount")) r.Int(c, "gemCount", d.gemCount);
    if (has("gemShape")) r.Text(c, "gemShape", d.gemShape);
  }
  return cfg;
}

std::optional<DispenserTuning> ReadDispenser(std::string_view text, std::string_view file,
                                             std::vector<ConfigProblem>& problems) {
  Reader r(file, problems);
  auto doc = r.Document(text);
  if (!doc) return std::nullopt;
  // Starts from the built-in values, yet a required field that is absent is still noted as a
  // problem; its default does not stand in for it.
  DispenserTuning t;
  r.Float(*doc, "height", t.height);
  r.Float(*doc, "thickness", t.thickness);
  r.Float(*doc, "rotationSpeed", t.rotationSpeed);
  r.Float(*doc, "pourGravity", t.pourGravity);
  r.Float(*doc, "armRadius", t.armRadius);
  // Optional: the component's own defaults apply when absent.
  if (doc->contains("pourInitialSpeed")) r.Float(*doc, "pourInitialSpeed", t.pourInitialSpeed);
  if (doc->contains("allowRotation")) r.Bool(*doc, "allowRotation", t.allowRotation);
  return t;
}

std::optional<WheelTable> ReadWheel(std::string_view text, std::string_view file, std::vector<ConfigProblem>& problems) {
  Reader r(file, problems);
  auto doc = r.Document(text);
  const json* list = doc ? r.Records(*doc, "sectors") : nullptr;
  WheelTable t;
  // Read ahead of the early return below, so that a file with a bad "sectors" list has its amounts
  // reported as well.
  if (doc) r.IntList(*doc, "rewardCount", t.rewardCount);
  // A document without a usable sector list still yields a table. The validator then complains of
  // too few sectors, and Follows drops that finding because "sectors" already has a read problem.
  if (!list) return doc ? std::optional<WheelTable>(t) : std::nullopt;
  for (std::size_t i = 0; i < list->size(); ++i) {
    const json& s = (*list)[i];
    r.SetRecord(ConfigValidator::SectorRecord(i));
    WheelSector& sector = t.sectors.emplace_back();
    if (!r.IsRecord(s)) continue;
    r.Float(s, "Angel1", sector.settings.Angel1);
    r.Float(s, "Angel2", sector.settings.Angel2);
    r.Float(s, "Prop", sector.settings.Prop);
    // Read as a plain int and range-checked before the cast, so a number outside the enum's prize
    // types is not stored; the sector then keeps its default type.
    int type = 0;
    if (r.Int(s, "RewardType", type)) {
      if (type < 0 || type >= kLuckyDrawRewardTypes)
        r.Problem("RewardType", "prize type " + std::to_string(type) + " is not one of 0 to " +
                                    std::to_string(kLuckyDrawRewardTypes - 1) + " (0–4 gems, 5 the epic cone)");
      else
        sector.settings.RewardType = static_cast<LuckyDrawRewardType>(type);
    }
    r.Colour(s, "color", sector.color);
  }
  return t;
}

// The single-file functions: every problem logged, nothing returned if there was one.
template <class T>
T Checked(const std::vector<ConfigProblem>& problems, T value) {
  // One problem is enough to discard the value, however much of it was read. T{} is a null pointer
  // or an empty optional for the types used here.
  if (problems.empty()) return value;
  for (const ConfigProblem& p : problems) Log::Error(p.ToString());
  return T{};
}

std::optional<std::string> Read(const char* file) {
  auto text = Files::ReadAssetText(file);
  // Logs the absent file itself, so callers can turn nullopt into their own empty result without
  // another message.
  if (!text)
    Log::Error(std::string("cannot read ") + Files::AssetPath(file) + "; is the asset directory right (--assets)?");
  return text;
}

// A check that fails because its field could not be read says nothing new: the read
// problem on that field (or on the whole record) already names it.
bool Follows(const ConfigProblem& check, std::span<const ConfigProblem> read) {
  // Cuts "flavorTargets[2]" down to "flavorTargets". Without a bracket, find gives npos and substr
  // keeps the whole name.
  auto root = [](const std::string& field) { return field.substr(0, field.find('[')); };
  // Example: a level's "flavorTargets": ["80"] is noted at flavorTargets[0] and read as 0, which
  // makes the validator say that no tap has a target above 0. File, record and root agree, so that
  // second message is dropped.
  return std::any_of(read.begin(), read.end(), [&](const ConfigProblem& p) {
    return p.file == check.file && p.record == check.record && (p.field.empty() || root(p.field) == root(check.field));
  });
}

int FileRank(const std::string& file) {
  // The order in which error lines are grouped. A file that is not listed gets rank `n` and sorts
  // behind the listed ones, so a new designer file needs an entry here.
  const char* const order[] = {ConfigLoader::kFlavorsFile,        ConfigLoader::kLevelsFile,
                               ConfigLoader::kLevelsHuaweiSdFile, ConfigLoader::kIceCreamsFile,
                               ConfigLoader::kConesFile,          ConfigLoader::kDispenserFile,
                               ConfigLoader::kWheelFile};
  const int n = static_cast<int>(std::size(order));
  for (int i = 0; i < n; ++i)
    if (file == order[i]) return i;
  return n;
}

}  // namespace

DesignerDataResult ConfigLoader::ParseDesignerData(const DesignerTexts& texts) {
  std::vector<ConfigProblem> problems;
  // Notes a required file as a problem of the whole file, with no record or field. Parsing goes on
  // with the others, so one run reports them all.
  auto absent = [&](const char* file) {
    problems.push_back(
        {file, "", "", "cannot be read (" + Files::AssetPath(file) + "); is the asset directory right (--assets)?"});
  };
  DesignerData data;
  if (texts.flavors)
    data.flavors = ReadFlavors(*texts.flavors, kFlavorsFile, problems);
  else
    absent(kFlavorsFile);
  if (texts.levels)
    data.levels = ReadLevels(*texts.levels, kLevelsFile, problems, false);
  else
    absent(kLevelsFile);
  if (texts.levelsHuaweiSd)
    data.levelsHuaweiSd = ReadLevels(*texts.levelsHuaweiSd, kLevelsHuaweiSdFile, problems, false);
  else
    absent(kLevelsHuaweiSdFile);
  if (texts.iceCreams)
    data.shapes = ReadIceCreams(*texts.iceCreams, kIceCreamsFile, problems, false);
  else
    absent(kIceCreamsFile);
  if (texts.cones)
    data.cones = ReadCones(*texts.cones, kConesFile, problems);
  else
    absent(kConesFile);
  std::optional<DispenserTuning> tuning;
  // Kept for the validator, which labels a finding in the built-in values differently from one in
  // the file.
  const bool builtIn = !texts.dispenser;
  if (builtIn) {
    Log::Warning(std::string(kDispenserFile) + " is absent; using the built-in dispenser values");
    tuning = DispenserTuning{};
  } else {
    // The fallback is for an absent file. One that is present but not a JSON object leaves
    // `tuning` empty with a problem noted, and the set is refused.
    tuning = ReadDispenser(*texts.dispenser, kDispenserFile, problems);
  }

  std::optional<WheelTable> wheel;
  const bool wheelBuiltIn = !texts.wheel;
  if (wheelBuiltIn) {
    Log::Warning(std::string(kWheelFile) + " is absent; using the built-in wheel");
    wheel = WheelTable::BuiltIn();
  } else {
    wheel = ReadWheel(*texts.wheel, kWheelFile, problems);
  }

  // Data that could not be read is passed as null, and the validator leaves out the checks that
  // need it.
  ConfigValidator::Input in;
  in.flavors = data.flavors.get();
  in.levels = data.levels.get();
  in.levelsHuaweiSd = data.levelsHuaweiSd.get();
  in.shapes = data.shapes.get();
  in.cones = data.cones.get();
  in.dispenser = tuning ? &*tuning : nullptr;
  in.dispenserBuiltIn = builtIn;
  in.wheel = wheel ? &*wheel : nullptr;
  in.wheelBuiltIn = wheelBuiltIn;
  // A copy, because `problems` grows in the loop below. Compared with the growing list, a finding
  // could be dropped on account of an earlier finding on the same field: a wrong number of
  // flavours would hide a bad index in flavors[1].
  const std::vector<ConfigProblem> read = problems;
  in.known = read;
  for (ConfigProblem& p : ConfigValidator::Check(in))
    if (!Follows(p, read)) problems.push_back(std::move(p));
  if (problems.empty()) {
    // With no problem noted, both optionals hold a value: the two readers return nullopt only
    // after Document has noted why. The same goes for the config pointers in `data`.
    data.dispenser = *tuning;
    data.wheel = std::move(*wheel);
    return DesignerDataResult::Accepted(std::move(data));
  }
  // Read problems stand ahead of the validator's findings in the list. Sorting by file brings the
  // two together, and a stable sort keeps their order within a file.
  std::stable_sort(problems.begin(), problems.end(),
                   [](const ConfigProblem& a, const ConfigProblem& b) { return FileRank(a.file) < FileRank(b.file); });
  for (const ConfigProblem& p : problems) Log::Error(p.ToString());
  Log::Error("the designer data in config/ are refused: " + std::to_string(problems.size()) +
             (problems.size() == 1 ? " problem" : " problems") + ", listed above");
  return DesignerDataResult::Refused(std::move(problems));
}

// Reads without logging. A file that cannot be read stays nullopt, and ParseDesignerData decides
// whether that is a problem or a fallback.
DesignerDataResult ConfigLoader::LoadDesignerData() {
  DesignerTexts texts;
  texts.flavors = Files::ReadAssetText(kFlavorsFile);
  texts.levels = Files::ReadAssetText(kLevelsFile);
  texts.iceCreams = Files::ReadAssetText(kIceCreamsFile);
  texts.dispenser = Files::ReadAssetText(kDispenserFile);
  texts.levelsHuaweiSd = Files::ReadAssetText(kLevelsHuaweiSdFile);
  texts.cones = Files::ReadAssetText(kConesFile);
  texts.wheel = Files::ReadAssetText(kWheelFile);
  return ParseDesignerData(texts);
}

// One bad field makes the result null even though ReadFlavors returned a config, because Checked
// goes by the problem list.
std::shared_ptr<flavorConfig> ConfigLoader::ParseFlavors(std::string_view text, std::string_view source) {
  std::vector<ConfigProblem> problems;
  auto cfg = ReadFlavors(text, source, problems);
  return Checked(problems, std::move(cfg));
}

std::shared_ptr<levelConfig> ConfigLoader::ParseLevels(std::string_view text, std::string_view source) {
  std::vector<ConfigProblem> problems;
  // True turns on the comparison of the two list lengths, since no validator runs on this path.
  auto cfg = ReadLevels(text, source, problems, true);
  return Checked(problems, std::move(cfg));
}

std::shared_ptr<iceCreamConfig> ConfigLoader::ParseIceCreams(std::string_view text, std::string_view source) {
  std::vector<ConfigProblem> problems;
  auto cfg = ReadIceCreams(text, source, problems, true);
  return Checked(problems, std::move(cfg));
}

std::optional<DispenserTuning> ConfigLoader::ParseDispenser(std::string_view text, std::string_view source) {
  std::vector<ConfigProblem> problems;
  auto t = ReadDispenser(text, source, problems);
  return Checked(problems, std::move(t));
}

std::shared_ptr<coneConfig> ConfigLoader::ParseCones(std::string_view text, std::string_view source) {
  std::vector<ConfigProblem> problems;
  // Names of outlines, patterns and rims are taken as text here; an unknown one is found only in
  // the whole-data pass.
  auto cfg = ReadCones(text, source, problems);
  return Checked(problems, std::move(cfg));
}

// Null stands for an unreadable file and for a faulty one alike; the log lines tell which it was.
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
std::optional<WheelTable> ConfigLoader::ParseWheel(std::string_view text, std::string_view source) {
  std::vector<ConfigProblem> problems;
  // The range of the prize type is checked on this path too, as ReadWheel does it itself. Angles,
  // thresholds and overlaps are left to the validator.
  auto t = ReadWheel(text, source, problems);
  return Checked(problems, std::move(t));
}

DispenserTuning ConfigLoader::LoadDispenser() {
  auto text = Read(kDispenserFile);
  // A faulty file falls back here as well, where ParseDesignerData would refuse the set. Its error
  // lines are logged by then, and the warning adds which values are in use.
  if (auto t = text ? ParseDispenser(*text, kDispenserFile) : std::nullopt) return *t;
  Log::Warning("using the built-in dispenser values");
  return {};
}

}  // namespace ss
