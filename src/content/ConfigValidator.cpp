/*
 * Checks the parsed designer data against bounds and cross-references, and words each fault for a
 * designer. Check runs the functions for the data it is given, skips what is null and gathers the
 * findings in one list; FileCheck stamps them with their file. Order matters in one place: both
 * level sets are checked before they are compared, because the comparison leaves out levels that
 * already have a problem. The record labels come from public functions that ConfigLoader uses too,
 * so read problems and findings about one record can be matched as text.
 */
#include "content/ConfigValidator.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "content/ConeCatalog.h"
#include "content/ConeModel.h"
#include "content/ConfigLoader.h"

namespace ss {
namespace {

// Counts from 0 and has the same form as the loader's element paths, so a finding and a read
// problem name an element alike.
std::string Indexed(const char* field, std::size_t i) { return std::string(field) + "[" + std::to_string(i) + "]"; }

// Formats a value for a message: 2.5 becomes "2.500000" and then "2.5"; 3 becomes "3.000000", then
// "3." and at last "3". Six decimals is the limit, so 0.0000001 shows as 0.
std::string Number(float v) {
  std::string s = std::to_string(v);
  // std::to_string gives six decimals; trailing zeros say nothing to a designer.
  if (s.find('.') != std::string::npos) {
    // Runs only when there is a decimal point; without that test a whole number such as 100 would
    // lose its zeros. The point itself stops the search, so digits before it are kept.
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
  }
  return s;
}

std::string Count(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// "flavour 7 is not in the 3 flavours of config/flavors.json (0 to 2)"
std::string NotIn(const char* item, int index, std::size_t count, const char* one, const char* many, const char* file) {
  std::string s = std::string(item) + " " + std::to_string(index) + " is not in ";
  // Has to return before the range is written: `count` is unsigned, and count - 1 at 0 would wrap
  // to a huge number.
  if (count == 0) return s + file + ", which has none";
  return s + "the " + Count(count, one, many) + " of " + file + " (0 to " + std::to_string(count - 1) + ")";
}

// Collects the problems of one file.
class FileCheck {
 public:
  // Keeps the pointer and the reference as given, so the file name and the list must outlive the
  // object. The callers pass ConfigLoader's constants and the list that Check returns.
  FileCheck(const char* file, std::vector<ConfigProblem>& out) : file_(file), out_(out) {}
  void Problem(std::string record, std::string field, std::string what) {
    out_.push_back({file_, std::move(record), std::move(field), std::move(what)});
  }
  // Finite and above (or, with `orZero`, at) zero.
  void Positive(const std::string& record, const std::string& field, float v, bool orZero = false) {
    // Tested first because NaN compares false with everything: neither v < 0 nor v <= 0 would
    // catch it, and infinity would pass as a positive number.
    if (!std::isfinite(v))
      Problem(record, field, "is not a finite number");
    else if (orZero ? v < 0 : v <= 0)
      Problem(record, field, Number(v) + (orZero ? " is below 0" : " is not above 0"));
  }
  void Colour(const std::string& record, const std::string& field, const Color& c) {
    // Stops at the first bad channel, so a colour gives one problem at most. The negated range
    // test is true for NaN as well, which `c < 0 || c > 1` would let through.
    for (int ch = 0; ch < 4; ++ch)
      if (!(c[ch] >= 0.0f && c[ch] <= 1.0f)) {
        static const char* const kChannel[] = {"red", "green", "blue", "alpha"};
        Problem(record, field,
                std::string(kChannel[ch]) + " channel " + Number(c[ch]) + " is outside 0 to 1 (colours are 0 to 1)");
        return;
      }
  }

 private:
  const char* file_;
  std::vector<ConfigProblem>& out_;
};

void CheckFlavors(const flavorConfig& cfg, std::vector<ConfigProblem>& out) {
  FileCheck check(ConfigLoader::kFlavorsFile, out);
  const auto& list = cfg.flavorData;
  // An empty list is a problem of the file, so the record stays empty and the field names the
  // list.
  if (list.empty()) check.Problem("", "flavorData", "no flavours; every level names one per tap");
  for (std::size_t i = 0; i < list.size(); ++i) {
    const flavorData& f = list[i];
    const std::string rec = ConfigValidator::FlavorRecord(i, f.flavorName);
    check.Colour(rec, "tapColor", f.tapColor);
    check.Colour(rec, "creamColor", f.creamColor);
    check.Colour(rec, "tapBtnColor", f.tapBtnColor);
    if (f.flavorName.empty()) check.Problem(rec, "flavorName", "is empty; the pour button's label shows it");
    if (f.flavorNameCN.empty()) check.Problem(rec, "flavorNameCN", "is empty; the pour button's label shows it");
    // Target models tell flavours apart by cream colour, as RRGGBBAA text.
    for (std::size_t j = 0; j < i; ++j)
      if (list[j].creamColor == f.creamColor) {
        // Looks back at earlier flavours only and stops at the first match, so a pair is reported
        // once, on its later member. If flavours 0, 1 and 2 share a colour, 1 and 2 are each
        // reported against 0.
        check.Problem(rec, "creamColor",
                      "#" + f.creamColor.ToHex() + " is also the cream colour of " +
                          ConfigValidator::FlavorRecord(j, list[j].flavorName) +
                          "; target models tell flavours apart by it");
        break;
      }
  }
}

void CheckShapes(const iceCreamConfig& cfg, std::vector<ConfigProblem>& out) {
  FileCheck check(ConfigLoader::kIceCreamsFile, out);
  const auto& list = cfg.iceCreamData;
  if (list.empty()) check.Problem("", "iceCreamData", "no shapes; every level names one");
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string rec = ConfigValidator::ShapeRecord(i, list[i].name);
    const std::vector<float>* radii = list[i].stackRadii.get();
    // A missing list counts as one with no radii, so it ends in the problem below and is not
    // dereferenced.
    const std::size_t n = radii ? radii->size() : 0;
    // The machine completes the shape after count − 1 revolutions: one radius makes none.
    if (n < 2) {
      check.Problem(rec, "stackRadii", "has " + Count(n, "radius", "radii") + "; a shape needs at least 2");
      // With too few radii the count is the fault to mend; the values are not looked at.
      continue;
    }
    // At or below zero the tap would circle on the far side of the axis.
    for (std::size_t k = 0; k < n; ++k) check.Positive(rec, Indexed("stackRadii", k), (*radii)[k]);
  }
}

void CheckLevels(const char* file, const levelConfig& cfg, const flavorConfig* flavors, const iceCreamConfig* shapes,
                 int tapCount, std::vector<ConfigProblem>& out) {
  // Serves both level sets; `file` decides under which name the findings appear. `flavors` and
  // `shapes` may be null when their files could not be read, and the index checks against them are
  // then left out.
  FileCheck check(file, out);
  const auto& list = cfg.levelData;
  const auto taps = static_cast<std::size_t>(tapCount);
  if (list.empty()) check.Problem("", "levelData", "no levels; level 1 plays the first entry");
  for (std::size_t i = 0; i < list.size(); ++i) {
    const levelData& l = list[i];
    const std::string rec = ConfigValidator::LevelRecord(i);
    // A wrong count does not end the checks for this level; the entries that are there are still
    // tested one by one.
    if (l.flavors.size() != taps)
      check.Problem(rec, "flavors",
                    "has " + Count(l.flavors.size(), "flavour", "flavours") + " for the " + Count(taps, "tap", "taps") +
                        "; it needs one per tap");
    if (flavors)
      for (std::size_t t = 0; t < l.flavors.size(); ++t) {
        const int f = l.flavors[t];
        // The sign is tested before the cast, since a negative index would turn into a huge
        // unsigned one. With 3 flavours, 0 to 2 pass and 3 is reported.
        if (f < 0 || static_cast<std::size_t>(f) >= flavors->flavorData.size())
          check.Problem(
              rec, Indexed("flavors", t),
              NotIn("flavour", f, flavors->flavorData.size(), "flavour", "flavours", ConfigLoader::kFlavorsFile));
      }
    const std::vector<int>* targets = l.flavorTargets.get();
    // A missing target list is treated as an empty one and reported through the count.
    const std::size_t nt = targets ? targets->size() : 0;
    if (nt != taps)
      check.Problem(rec, "flavorTargets",
                    "has " + Count(nt, "target", "targets") + " for the " + Count(taps, "tap", "taps") +
                        "; it needs one per tap");
    // Becomes true with the first target above 0: [0, 5, 0] can be scored, [0, 0, 0] cannot. An
    // empty list is left to the count check above.
    bool scored = false;
    for (std::size_t t = 0; t < nt; ++t) {
      const int target = (*targets)[t];
      if (target < 0) check.Problem(rec, Indexed("flavorTargets", t), std::to_string(target) + " is below 0");
      scored = scored || target > 0;
    }
    // The match percentage is poured over target: with every target 0 it is 0 / 0.
    if (nt > 0 && !scored)
      check.Problem(rec, "flavorTargets", "no tap has a target above 0; the level cannot be scored");
    // Same test as for flavours: negative first, then against the size of the list.
    if (shapes && (l.iceCreamType < 0 || static_cast<std::size_t>(l.iceCreamType) >= shapes->iceCreamData.size()))
      check.Problem(
          rec, "iceCreamType",
          NotIn("shape", l.iceCreamType, shapes->iceCreamData.size(), "shape", "shapes", ConfigLoader::kIceCreamsFile));
  }
}

// Writes the values as they would stand in the JSON file, for example [0, 2, 1], so a designer can
// compare the two lists in a message.
std::string List(const std::vector<int>& v) {
  std::string s = "[";
  for (std::size_t i = 0; i < v.size(); ++i) s += (i ? ", " : "") + std::to_string(v[i]);
  return s + "]";
}

// The channel's level k shows the target model baked for designed level
// HuaweiSdModelLevel(k): it must pour what that model shows.
// `flawedChannel`, `flawedDesigned`: levels with a problem of their own; comparing them
// says nothing new.
void CheckHuaweiSd(const levelConfig& channel, const levelConfig& designed, const std::vector<bool>& flawedChannel,
                   const std::vector<bool>& flawedDesigned, std::vector<ConfigProblem>& out) {
  FileCheck check(ConfigLoader::kLevelsHuaweiSdFile, out);
  const std::size_t n = channel.levelData.size(), models = designed.levelData.size();
  // Too few or too many levels are reported for the file as a whole, and the loop below still
  // compares the levels that have a model.
  if (n < static_cast<std::size_t>(kHuaweiSdMinLevels))
    check.Problem("", "levelData",
                  "has " + Count(n, "level", "levels") + "; the channel swaps target models 0 to " +
                      std::to_string(kHuaweiSdSwapCount - 1) + " with " + std::to_string(kHuaweiSdSwapOffset) + " to " +
                      std::to_string(kHuaweiSdMinLevels - 1) + ", so it needs at least " +
                      std::to_string(kHuaweiSdMinLevels));
  // An empty designed list is reported on its own.
  if (n > models && models > 0)
    check.Problem("", "levelData",
                  "has " + Count(n, "level", "levels") + " but " + ConfigLoader::kLevelsFile + " " +
                      Count(models, "level", "levels") + "; there is one target model per designed level");
  for (std::size_t k = 0; k < n; ++k) {
    const auto m = static_cast<std::size_t>(HuaweiSdModelLevel(static_cast<int>(k)));
    // The bound comes first, because `flawedDesigned` has one entry per designed level and `m` may
    // lie past its end. Such a level needs no message of its own, as the count problem above
    // covers it.
    if (m >= models || flawedDesigned[m] || flawedChannel[k]) continue;
    const levelData& l = channel.levelData[k];
    const levelData& d = designed.levelData[m];
    const std::string rec = ConfigValidator::LevelRecord(k);
    // The common end of the three messages below, completed with the designed level's value.
    const std::string shows = "; this level shows the target model of " + ConfigValidator::LevelRecord(m) + " of " +
                              ConfigLoader::kLevelsFile + ", which has ";
    if (l.flavors != d.flavors) check.Problem(rec, "flavors", List(l.flavors) + " differs" + shows + List(d.flavors));
    if (l.iceCreamType != d.iceCreamType)
      check.Problem(rec, "iceCreamType",
                    std::to_string(l.iceCreamType) + " differs" + shows + std::to_string(d.iceCreamType));
    // The model shows the taps' shares of the pour: the same up to scale.
    const std::vector<int>& lt = *l.flavorTargets;
    const std::vector<int>& dt = *d.flavorTargets;
    long long ls = 0, ds = 0;
    for (int t : lt) ls += t;
    for (int t : dt) ds += t;
    // Shares are compared by cross-multiplying whole numbers, so no rounding comes in. [30, 60,
    // 90] against [10, 20, 30] has sums 180 and 60: 30 × 60 = 10 × 180, and likewise for the
    // others, so they match. [1, 1, 2] against [1, 2, 1] fails at the second tap, 1 × 4 against 2
    // × 4. The products are taken in long long because they can exceed int.
    bool same = lt.size() == dt.size() && ls > 0 && ds > 0;
    for (std::size_t t = 0; same && t < lt.size(); ++t)
      same = static_cast<long long>(lt[t]) * ds == static_cast<long long>(dt[t]) * ls;
    // A set whose targets sum to 0 has no proportions to compare, so it gets no message here.
    if (!same && ls > 0 && ds > 0)
      check.Problem(rec, "flavorTargets", List(lt) + " is not in the proportions" + shows + List(dt));
  }
}

// A name the cone model knows, else a problem listing the ones it does.
void CheckName(FileCheck& check, const std::string& rec, const char* field, const std::string& name,
               const std::vector<std::string_view>& known, bool found) {
  // The caller decides whether the name is known; `known` serves only to list the choices in the
  // message.
  if (found) return;
  std::string list;
  for (std::string_view k : known) list += (list.empty() ? "" : ", ") + std::string(k);
  check.Problem(rec, field, "\"" + name + "\" is not one of " + list);
}

void CheckWholeIn(FileCheck& check, const std::string& rec, const char* field, int v, int lo, int hi,
                  const char* why) {
  // Both ends are allowed. `why` is joined straight to the upper bound, so it has to bring its own
  // punctuation.
  if (v < lo || v > hi)
    check.Problem(rec, field, std::to_string(v) + " is outside " + std::to_string(lo) + " to " + std::to_string(hi) + why);
}

void CheckFraction(FileCheck& check, const std::string& rec, const char* field, float v, float hi = 1.0f) {
  // As in Positive, NaN would slip through the comparisons below, so it is caught first. Both 0
  // and `hi` are allowed.
  if (!std::isfinite(v))
    check.Problem(rec, field, "is not a finite number");
  else if (v < 0 || v > hi)
    check.Problem(rec, field, Number(v) + " is outside 0 to " + Number(hi));
}

void CheckColours(FileCheck& check, const std::string& rec, const char* field, const std::vector<Color>& list) {
  // An empty list passes, and one that is too long still has all its colours checked.
  if (list.size() > static_cast<std::size_t>(ConeLimits::kMaxColours))
    check.Problem(rec, field,
                  "has " + Count(list.size(), "colour", "colours") + "; at most " +
                      std::to_string(ConeLimits::kMaxColours));
  for (std::size_t k = 0; k < list.size(); ++k) check.Colour(rec, Indexed(field, k), list[k]);
}

// A wall outline: from the tip (depth 1) up to the rim, where it meets the rim's radius,
// so every cone's top takes the cream alike and its tip stands where the holder expects.
void CheckProfile(FileCheck& check, const std::string& rec, const std::vector<Vector2>& points) {
  // Returns early because the checks below read the first and last point; with none there would be
  // nothing to read.
  if (points.size() < 2) {
    check.Problem(rec, "points", "has " + Count(points.size(), "point", "points") + "; an outline needs 2 or more");
    return;
  }
  for (std::size_t k = 0; k < points.size(); ++k) {
    const Vector2 p = points[k];
    const std::string f = Indexed("points", k);
    // x is the radius and y the depth. Written as a negated range so that NaN counts as outside; a
    // point that fails here is not compared with the one before it.
    if (!(p.x >= 0 && p.x <= 1) || !(p.y >= 0 && p.y <= 1))
      check.Problem(rec, f, "[" + Number(p.x) + ", " + Number(p.y) + "] is outside 0 to 1 (radius of the rim's, depth of the cone's)");
    else if (k > 0 && p.y > points[k - 1].y)
      check.Problem(rec, f, "goes down again (depth " + Number(p.y) + " below " + Number(points[k - 1].y) +
                                "); the outline runs from the tip up to the rim");
  }
  // The exact comparison works because 1 and 0 have exact float values. Depth may stay level
  // between points but not increase: 1, 0.4, 0.4, 0 passes, while 0.4 followed by 0.5 is reported.
  // The radius may shrink again on the way up.
  if (points.front().y != 1.0f)
    check.Problem(rec, "points[0]", "depth " + Number(points.front().y) + " is not 1; the outline starts at the tip");
  const Vector2 last = points.back();
  if (last.x != 1.0f || last.y != 0.0f)
    check.Problem(rec, Indexed("points", points.size() - 1),
                  "is not [1, 0]; the outline ends on the rim, where the cream lands");
}

void CheckConeDesign(FileCheck& check, const std::string& rec, const coneData& c, const coneConfig& cfg) {
  // Gathers the names for the message. The built-in outline comes first, and an entry of the same
  // name in the file is skipped so that it is not listed twice.
  std::vector<std::string_view> profiles = {"pointed"};
  for (const auto& entry : cfg.profiles)
    if (entry.first != "pointed") profiles.push_back(entry.first);
  CheckName(check, rec, "profile", c.profile, profiles, c.profile == "pointed" || cfg.profiles.count(c.profile) > 0);
  CheckName(check, rec, "pattern", c.pattern, ConePatternNames(), ConePatternFromName(c.pattern).has_value());
  CheckName(check, rec, "rim", c.rim, ConeRimNames(), ConeRimFromName(c.rim).has_value());
  CheckName(check, rec, "gemShape", c.gemShape, GemShapeNames(), GemShapeFromName(c.gemShape).has_value());
  // 0 is a value of its own, meaning round, so the range has a gap: 1 to 5 are refused, as are
  // negative numbers.
  if (c.facets != 0 && (c.facets < 6 || c.facets > ConeLimits::kMaxFacets))
    check.Problem(rec, "facets",
                  std::to_string(c.facets) + " is neither 0 (round) nor 6 to " + std::to_string(ConeLimits::kMaxFacets));
  CheckWholeIn(check, rec, "flutes", c.flutes, 0, ConeLimits::kMaxFlutes, "");
  const float maxRepeat = ConeLimits::kMaxRepeat;
  // Around the wall the repeat must be whole: 2.5 would end half a pattern away from where it
  // began. The range test comes first and also catches NaN.
  if (!(c.patternRepeat.x >= 1 && c.patternRepeat.x <= maxRepeat) || std::round(c.patternRepeat.x) != c.patternRepeat.x)
    check.Problem(rec, "patternRepeat[0]",
                  Number(c.patternRepeat.x) + " is not a whole number from 1 to " + Number(maxRepeat) +
                      "; the pattern must close around the wall");
  // Up the wall nothing has to close, so a fraction such as 2.5 is allowed.
  if (!(c.patternRepeat.y >= 1 && c.patternRepeat.y <= maxRepeat))
    check.Problem(rec, "patternRepeat[1]", Number(c.patternRepeat.y) + " is outside 1 to " + Number(maxRepeat));
  CheckColours(check, rec, "colors", c.colors);
  CheckColours(check, rec, "gradient", c.gradient);
  CheckColours(check, rec, "speckles", c.speckles);
  CheckColours(check, rec, "sprinkles", c.sprinkles);
  CheckColours(check, rec, "gems", c.gems);
  CheckFraction(check, rec, "glow", c.glow);
  CheckFraction(check, rec, "gloss", c.gloss);
  CheckFraction(check, rec, "shine", c.shine);
  // The dip has its own upper limit; the three fractions above use the default of 1.
  CheckFraction(check, rec, "dipDepth", c.dipDepth, ConeLimits::kMaxDipDepth);
  check.Colour(rec, "dipColor", c.dipColor);
  CheckWholeIn(check, rec, "drips", c.drips, 0, ConeLimits::kMaxDrips, "");
  // Ties two fields together: 3 drips with a dipDepth of 0 are each within range but have no coat
  // to run from.
  if (c.drips > 0 && c.dipDepth <= 0) check.Problem(rec, "drips", "drips need a coat to run from; dipDepth is 0");
  CheckWholeIn(check, rec, "gemCount", c.gemCount, 0, ConeLimits::kMaxGems, "");
  // Gem colours without a gemCount are no problem; a count without colours is.
  if (c.gemCount > 0 && c.gems.empty()) check.Problem(rec, "gems", "is empty; gemCount " + std::to_string(c.gemCount) + " stones need a colour");
}

void CheckCones(const coneConfig& cfg, std::vector<ConfigProblem>& out) {
  FileCheck check(ConfigLoader::kConesFile, out);
  // Outlines are checked on their own and under their own label, whether or not a cone names them,
  // so a bad outline is reported once and not for each cone that uses it.
  for (const auto& [name, points] : cfg.profiles) CheckProfile(check, ConfigValidator::ProfileRecord(name), points);
  const auto& list = cfg.coneData;
  std::vector<std::string> designs;
  designs.reserve(list.size());
  // Each design is turned into text once up front, since the duplicate search below compares every
  // cone with those before it.
  for (const coneData& c : list) designs.push_back(ConeDesignText(c));
  constexpr int kCount = coneConfig::kConesPerTier * coneConfig::kTierCount;
  // A wrong count is reported for the file, and the cones that are there are still checked.
  if (list.size() != static_cast<std::size_t>(kCount))
    check.Problem("", "coneData",
                  "has " + Count(list.size(), "cone", "cones") + "; the shop shows " + std::to_string(kCount) + " (" +
                      std::to_string(coneConfig::kTierCount) + " tiers of " +
                      std::to_string(coneConfig::kConesPerTier) + ")");
  for (std::size_t i = 0; i < list.size(); ++i) {
    const coneData& c = list[i];
    const std::string rec = ConfigValidator::ConeRecord(i, c.coneName);
    if (c.coneName.empty()) check.Problem(rec, "coneName", "is empty; the shop's card shows it");
    if (c.coneNameCN.empty()) check.Problem(rec, "coneNameCN", "is empty; the shop's card shows it");
    // The tier follows from the position by whole division. If a tier held 9 cones, cone 20 would
    // belong to tier 2, shown as page 3. A cone inserted in the middle of the list can therefore
    // give tier problems on later cones.
    const int tier = static_cast<int>(i) / coneConfig::kConesPerTier;
    if (c.tier != tier)
      check.Problem(rec, "tier",
                    std::to_string(c.tier) + " is not " + std::to_string(tier) + "; the shop's page " +
                        std::to_string(tier + 1) + " holds cones " + std::to_string(tier * coneConfig::kConesPerTier) +
                        " to " + std::to_string(tier * coneConfig::kConesPerTier + coneConfig::kConesPerTier - 1));
    check.Colour(rec, "waferColor", c.waferColor);
    check.Colour(rec, "patternColor", c.patternColor);
    check.Colour(rec, "rimColor", c.rimColor);
    CheckConeDesign(check, rec, c, cfg);
    // Two cones of the same design look the same in the shop.
    for (std::size_t j = 0; j < i; ++j)
      if (designs[j] == designs[i]) {
        // The field is left empty because the likeness is a matter of the whole record. Only the
        // first earlier twin is named.
        check.Problem(rec, "",
                      "its design (colours, outline, pattern, rim and trimmings) is that of " +
                          ConfigValidator::ConeRecord(j, list[j].coneName) + "; the two cones would look the same");
        break;
      }
  }
}

void CheckDispenser(const DispenserTuning& t, bool builtIn, std::initializer_list<const levelConfig*> levelSets,
                    const iceCreamConfig* shapes, std::vector<ConfigProblem>& out) {
  FileCheck check(ConfigLoader::kDispenserFile, out);
  // An empty record points at the file itself; the label for the built-in values keeps a designer
  // from searching the file for numbers that are not in it.
  const std::string rec = builtIn ? ConfigValidator::kBuiltInDispenser : "";
  // A drop falls `height` before it lands; at 0 it would never land.
  check.Positive(rec, "height", t.height);
  check.Positive(rec, "thickness", t.thickness);
  // The machine counts revolutions to finish a shape; without turning it never does.
  check.Positive(rec, "rotationSpeed", t.rotationSpeed);
  // Gravity alone may be 0. The start speed, checked next, must be above 0, so a drop still moves.
  check.Positive(rec, "pourGravity", t.pourGravity, true);
  check.Positive(rec, "pourInitialSpeed", t.pourInitialSpeed);
  check.Positive(rec, "armRadius", t.armRadius);
  // The reach test needs the shapes and a usable arm radius. A bad radius has been reported just
  // above.
  if (!shapes || !std::isfinite(t.armRadius) || t.armRadius <= 0) return;
  // The machine moves the arm by the differences between a shape's radii, so the arm
  // reaches armRadius + (smallest − first); below zero the tap crosses the axis. Checked
  // for every shape a level of either set pours.
  std::vector<bool> checked(shapes->iceCreamData.size(), false);
  // Joins the levels of both sets so that one loop serves them. A set that could not be read is
  // null and adds nothing.
  std::vector<const levelData*> poured;
  for (const levelConfig* set : levelSets)
    if (set)
      for (const levelData& l : set->levelData) poured.push_back(&l);
  for (const levelData* lp : poured) {
    const levelData& l = *lp;
    // A shape index out of range is reported by CheckLevels; here it is skipped because it would
    // index past `checked`.
    if (l.iceCreamType < 0 || static_cast<std::size_t>(l.iceCreamType) >= checked.size()) continue;
    const auto s = static_cast<std::size_t>(l.iceCreamType);
    const iceCreamData& shape = shapes->iceCreamData[s];
    if (checked[s] || !shape.stackRadii || shape.stackRadii->size() < 2) continue;
    // Set before the radii are judged, so a shape used by several levels is looked at once,
    // whatever the outcome.
    checked[s] = true;
    const std::vector<float>& r = *shape.stackRadii;
    // A shape with a bad radius is reported on its own; what the arm does there says nothing more.
    if (std::any_of(r.begin(), r.end(), [](float x) { return !std::isfinite(x) || x <= 0; })) continue;
    // Example: armRadius 1 with radii 1.5, 1.2 and 0.4 gives 1 + (0.4 − 1.5) = −0.1, which is
    // reported. With radii 1 and 0.6 the arm reaches 0.6 and passes.
    const float reach = t.armRadius + (*std::min_element(r.begin(), r.end()) - r.front());
    if (std::isfinite(reach) && reach <= 0)
      check.Problem(rec, "armRadius",
                    Number(t.armRadius) + " shrinks to " + Number(reach) + " over " +
                        ConfigValidator::ShapeRecord(s, shape.name) + " of " + ConfigLoader::kIceCreamsFile +
                        " (first radius " + Number(r.front()) + "); the arm must stay above 0");
  }
}

// The wheel: at least three sectors (the first spin lands on the third), thresholds
// rising within 0 to 100 so every sector can be drawn, pointer ranges inside one turn
// that do not overlap (each sector is its own slice of the wheel), a gem amount per
// prize type.
void CheckWheel(const WheelTable& t, bool builtIn, std::vector<ConfigProblem>& out) {
  FileCheck check(ConfigLoader::kWheelFile, out);
  const std::string file = builtIn ? ConfigValidator::kBuiltInDispenser : "";
  if (t.sectors.size() < 3)
    check.Problem(file, "sectors", Count(t.sectors.size(), "sector", "sectors") +
                                       "; the wheel needs at least 3 (the first spin lands on the third)");
  // The highest finite threshold so far, against which the next sector's has to rise.
  float previous = 0;
  for (std::size_t i = 0; i < t.sectors.size(); ++i) {
    const LuckyDrawSettings& s = t.sectors[i].settings;
    const std::string rec = ConfigValidator::SectorRecord(i);
    bool anglesOk = true;
    // Tests both angles with the same rule and names the one at fault. `anglesOk` then holds back
    // the order and overlap checks, which would say little about angles out of range.
    for (const auto& [name, v] : {std::pair<const char*, float>{"Angel1", s.Angel1}, {"Angel2", s.Angel2}})
      if (!std::isfinite(v) || v < 0 || v > 360) {
        check.Problem(rec, name, Number(v) + " is outside 0 to 360 (one turn of the pointer)");
        anglesOk = false;
      }
    if (anglesOk && s.Angel1 > s.Angel2)
      check.Problem(rec, "Angel2", Number(s.Angel2) + " is below Angel1 " + Number(s.Angel1));
    // The last condition is reached only by a threshold within range. With 20, 50 and 50 the third
    // sector is reported, since no draw could fall between equal thresholds. 0 is refused for the
    // first sector for the same reason.
    if (!std::isfinite(s.Prop) || s.Prop <= 0 || s.Prop > 100)
      check.Problem(rec, "Prop", Number(s.Prop) + " is outside the thresholds above 0 up to 100 (percent)");
    else if (i > 0 && s.Prop <= previous)
      check.Problem(rec, "Prop",
                    Number(s.Prop) + " does not rise above the previous sector's " + Number(previous) +
                        "; this sector could never be drawn");
    // Takes the maximum, so a sector that falls back does not lower the bar: after 20, 60 and 40,
    // a following 50 is still measured against 60. A threshold that is not finite is left out.
    if (std::isfinite(s.Prop)) previous = std::max(previous, s.Prop);
    check.Colour(rec, "color", t.sectors[i].color);
    for (std::size_t j = 0; j < i; ++j) {
      const LuckyDrawSettings& o = t.sectors[j].settings;
      // Both comparisons are strict, so slices may share an edge: 0 to 60 and 60 to 120 pass. 50
      // to 120 overlaps 0 to 60, as 50 < 60 and 0 < 120. Looking only at earlier sectors reports a
      // pair once.
      if (anglesOk && s.Angel1 < o.Angel2 && o.Angel1 < s.Angel2)
        check.Problem(rec, "Angel1",
                      "the range " + Number(s.Angel1) + " to " + Number(s.Angel2) + " overlaps " +
                          ConfigValidator::SectorRecord(j) + "'s " + Number(o.Angel1) + " to " + Number(o.Angel2));
    }
  }
  if (t.rewardCount.size() != static_cast<std::size_t>(kLuckyDrawRewardTypes))
    check.Problem(file, "rewardCount",
                  Count(t.rewardCount.size(), "amount", "amounts") + "; want one per prize type (" +
                      std::to_string(kLuckyDrawRewardTypes) + ")");
  // Checks the amounts that are there even if their number is wrong.
  for (std::size_t i = 0; i < t.rewardCount.size(); ++i)
    if (t.rewardCount[i] <= 0 || t.rewardCount[i] > 1000000)
      check.Problem(file, Indexed("rewardCount", i),
                    std::to_string(t.rewardCount[i]) + " gems is outside 1 to 1000000");
}

}  // namespace

// This and the other label functions are called by ConfigLoader while reading and by the checks
// here. The text is compared for equality, so its form must not differ between the two.
std::string ConfigValidator::SectorRecord(std::size_t index) { return Indexed("sectors", index); }

std::string ConfigValidator::FlavorRecord(std::size_t index, std::string_view name) {
  std::string s = Indexed("flavorData", index);
  // A nameless record is labelled by its index alone, for example flavorData[2].
  if (!name.empty()) s += " \"" + std::string(name) + "\"";
  return s;
}

std::string ConfigValidator::LevelRecord(std::size_t index) {
  // Gives both counts, since the list starts at 0 and the levels at 1: index 2 is level 3.
  return Indexed("levelData", index) + " (level " + std::to_string(index + 1) + ")";
}

std::string ConfigValidator::ConeRecord(std::size_t index, std::string_view name) {
  std::string s = Indexed("coneData", index);
  if (!name.empty()) s += " \"" + std::string(name) + "\"";
  return s;
}

// Outlines are keyed by name in the file, so the label has a name where the others have an index.
std::string ConfigValidator::ProfileRecord(std::string_view name) { return "profiles \"" + std::string(name) + "\""; }

std::string ConfigValidator::ShapeRecord(std::size_t index, std::string_view name) {
  std::string s = Indexed("iceCreamData", index);
  if (!name.empty()) s += " \"" + std::string(name) + "\"";
  return s;
}

// Null members of `in` are skipped, so a file that failed to read does not keep the others from
// being checked. An empty result means that no check found a fault.
std::vector<ConfigProblem> ConfigValidator::Check(const Input& in, int tapCount) {
  std::vector<ConfigProblem> out;
  if (in.flavors) CheckFlavors(*in.flavors, out);
  if (in.levels) CheckLevels(ConfigLoader::kLevelsFile, *in.levels, in.flavors, in.shapes, tapCount, out);
  if (in.levelsHuaweiSd) {
    CheckLevels(ConfigLoader::kLevelsHuaweiSdFile, *in.levelsHuaweiSd, in.flavors, in.shapes, tapCount, out);
    // The comparison needs both sets. It comes after both CheckLevels calls because `flawed` looks
    // for their findings in `out`.
    if (in.levels) {
      // The levels of `file` that already have a problem, read or checked.
      auto flawed = [&](const char* file, std::size_t n) {
        std::vector<bool> f(n, false);
        std::vector<std::string> records(n);
        // The labels are built once and compared as text with each problem's record. A problem of
        // the whole file has an empty record and marks no level.
        for (std::size_t i = 0; i < n; ++i) records[i] = LevelRecord(i);
        auto mark = [&](const ConfigProblem& p) {
          if (p.file != file) return;
          for (std::size_t i = 0; i < n; ++i)
            if (p.record == records[i]) f[i] = true;
        };
        // Looks at the read problems as well as the findings so far: a target read as 0 because of
        // its type would otherwise be compared as if the designer had written 0.
        for (const ConfigProblem& p : in.known) mark(p);
        for (const ConfigProblem& p : out) mark(p);
        return f;
      };
      // Both lists of flags are complete before CheckHuaweiSd starts, so what it adds to `out`
      // does not influence which levels it skips.
      CheckHuaweiSd(*in.levelsHuaweiSd, *in.levels,
                    flawed(ConfigLoader::kLevelsHuaweiSdFile, in.levelsHuaweiSd->levelData.size()),
                    flawed(ConfigLoader::kLevelsFile, in.levels->levelData.size()), out);
    }
  }
  if (in.shapes) CheckShapes(*in.shapes, out);
  if (in.cones) CheckCones(*in.cones, out);
  // Both level sets are passed because the arm has to manage the shapes that either of them pours.
  if (in.dispenser) CheckDispenser(*in.dispenser, in.dispenserBuiltIn, {in.levels, in.levelsHuaweiSd}, in.shapes, out);
  if (in.wheel) CheckWheel(*in.wheel, in.wheelBuiltIn, out);
  return out;
}

}  // namespace ss
