/*
 * Turns the text of a publisher configuration into a PublisherConfig by starting from the built-in
 * defaults and overwriting one field at a time. Parse makes the size and syntax checks, then
 * passes the document and the config through a Reader, whose methods write to their output only
 * after the value has passed its checks, so a rejected value leaves what was there before. ReadAds
 * and ReadPosition do the same for the nested ad positions, seeding each one from the defaults
 * first. Problems are logged and collected on the way and never stop the reading of the remaining
 * fields.
 */
#include "services/PublisherConfig.h"

#include <cmath>
#include <initializer_list>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/log/Log.h"
#include "services/PageUrl.h"

namespace ss {
namespace {

using nlohmann::json;

// These initialisers are positional: kind, ready, readyAfterSeconds, outcome, videoSeconds. The 3
// and the 5 are both float fields, so swapping those two members in AdPositionConfig would still
// compile and silently exchange the values.
AdPositionConfig Rewarded() { return {AdKind::Rewarded, AdReadiness::Always, 3, RewardedOutcome::Success, 5}; }
AdPositionConfig Interstitial() { return {AdKind::Interstitial, AdReadiness::EveryOther, 3, RewardedOutcome::Success, 5}; }
AdPositionConfig Placed(AdKind kind) { return {kind, AdReadiness::Always, 3, RewardedOutcome::Success, 5}; }

// Names of positions, switches, parameters and keys: what a config file may call them.
bool IsName(std::string_view s) {
  if (s.empty() || s.size() > PublisherConfig::kMaxNameLength) return false;
  // Explicit ASCII ranges keep the result independent of the locale, and any byte of a multi-byte
  // UTF-8 character is refused.
  for (char c : s)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
          c == '.'))
      return false;
  return true;
}

// Text without control characters (`lines`: line breaks and tabs allowed).
bool IsText(std::string_view s, std::size_t max, bool lines) {
  // The limit counts bytes, not characters: a character that takes three bytes in UTF-8 uses up
  // three of `max`. Empty text passes, unlike in IsName.
  if (s.size() > max) return false;
  for (char ch : s) {
    // Where char is signed, UTF-8 bytes from 0x80 up are negative and would count as below 0x20,
    // so without the cast all non-ASCII text would be refused as control characters.
    const auto c = static_cast<unsigned char>(ch);
    if (c == 0x7F || (c < 0x20 && !(lines && (c == '\n' || c == '\t')))) return false;
  }
  return true;
}

// One pass over a document, collecting problems as "<source>: <field>: <what>".
class Reader {
 public:
  // `problems` is borrowed, may be null, and has to outlive the reader.
  Reader(std::string_view source, std::vector<std::string>* problems) : source_(source), problems_(problems) {}

  // `error` picks only the log level; warnings are added to the list just like errors.
  void Problem(const std::string& field, const std::string& what, bool error = true) {
    std::string line = source_ + ": " + field + ": " + what;
    if (error) {
      Log::Error(line);
    } else {
      Log::Warning(line);
    }
    // The line is moved from here, so it must be logged before this point.
    if (problems_) problems_->push_back(std::move(line));
  }

  // The member, or null (a missing member is reported when `required`).
  const json* Member(const json& obj, const std::string& path, const char* name, bool required) {
    // A member whose value is JSON null counts as present: it comes back as a pointer and then
    // fails the caller's type check, instead of being reported as missing. The pointer leads into
    // the parsed document and is valid only while that document lives.
    auto it = obj.find(name);
    if (it == obj.end()) {
      if (required) Problem(Join(path, name), "missing; the default is used", false);
      return nullptr;
    }
    return &*it;
  }

  // Reports members `obj` has beyond `known`.
  void Unknown(const json& obj, const std::string& path, std::initializer_list<const char*> known) {
    for (auto it = obj.begin(); it != obj.end(); ++it) {
      bool found = false;
      for (const char* k : known) found = found || it.key() == k;
      if (!found) Problem(Join(path, it.key()), "unknown field, ignored", false);
    }
  }

  void Bool(const json& obj, const std::string& path, const char* name, bool& out, bool required = true) {
    const json* v = Member(obj, path, name, required);
    if (!v) return;
    // Only JSON true and false are accepted; 1 or "true" is reported and `out` stays as it was.
    if (!v->is_boolean()) return Problem(Join(path, name), "not true or false; the default is used");
    out = v->get<bool>();
  }

  void Seconds(const json& obj, const std::string& path, const char* name, float min, float max, float& out,
               bool required) {
    const json* v = Member(obj, path, name, required);
    if (!v) return;
    if (!v->is_number()) return Problem(Join(path, name), "not a number; the default is used");
    const double d = v->get<double>();
    // The range is tested as a double, before narrowing, so a number too large for a float is
    // refused here and never reaches the cast. Both bounds are allowed values.
    if (!std::isfinite(d) || d < min || d > max)
      return Problem(Join(path, name), "out of " + Num(min) + " to " + Num(max) + " seconds; the default is used");
    out = static_cast<float>(d);
  }

  // A text field; `id` texts are names, others any text without control characters.
  void Text(const json& obj, const std::string& path, const char* name, std::string& out, bool id,
            bool required = true) {
    const json* v = Member(obj, path, name, required);
    if (!v) return;
    if (!v->is_string()) return Problem(Join(path, name), "not a text; the default is used");
    // get_ref gives the stored string without a copy but throws on another type, so the is_string
    // check has to come first.
    const auto& s = v->get_ref<const std::string&>();
    if (id ? !IsName(s) : !IsText(s, PublisherConfig::kMaxValueLength, false))
      return Problem(Join(path, name), id ? "not a name of 1 to 64 letters, digits, '_', '-' or '.'; the default is used"
                                          : "longer than 256 bytes or holds control characters; the default is used");
    out = s;
  }

  void Host(const json& obj, const std::string& path, const char* name, std::string& out) {
    const json* v = Member(obj, path, name, true);
    if (!v) return;
    // The short circuit matters: get_ref is reached only when the value is a string.
    if (!v->is_string() || !page::IsHost(v->get_ref<const std::string&>()))
      return Problem(Join(path, name), "not a host like \"https://pages.example.com\"; the default is used");
    out = v->get<std::string>();
  }

  void Path(const json& obj, const std::string& path, const char* name, std::string& out) {
    const json* v = Member(obj, path, name, true);
    if (!v) return;
    if (!v->is_string() || !page::IsPath(v->get_ref<const std::string&>()))
      return Problem(Join(path, name), "not a path like \"/pages/privacy.html\"; the default is used");
    out = v->get<std::string>();
  }

  // A name -> text table. The whole table is replaced by the file's, entry by entry: a bad
  // entry is left out; a table that is not one keeps the default.
  void Table(const json& obj, const std::string& path, const char* name, std::size_t maxValue, bool lines,
             std::map<std::string, std::string, std::less<>>& out) {
    const json* v = Member(obj, path, name, true);
    if (!v) return;
    const std::string field = Join(path, name);
    if (!v->is_object()) return Problem(field, "not an object; the default is used");
    // Filled separately and moved to `out` at the end, so default entries are not merged in: an
    // empty object in the file gives an empty table, while a value that is not an object returns
    // before this and keeps the default.
    std::map<std::string, std::string, std::less<>> table;
    for (auto it = v->begin(); it != v->end(); ++it) {
      const std::string entry = Join(field, it.key());
      // Only accepted entries count towards the limit, since entries left out never enter `table`.
      // With 64 accepted, the next key ends the loop whether or not it is valid.
      if (table.size() >= PublisherConfig::kMaxEntries) {
        Problem(field, "more than " + std::to_string(PublisherConfig::kMaxEntries) + " entries; the rest are ignored");
        break;
      }
      if (!IsName(it.key())) {
        // The key has failed IsName and may be of any length, hence the clipping; further down it
        // is known to be at most 64 bytes.
        Problem(Clip(entry), "not a name of 1 to 64 letters, digits, '_', '-' or '.'; left out");
        continue;
      }
      if (!it->is_string() || !IsText(it->get_ref<const std::string&>(), maxValue, lines)) {
        Problem(entry, "not a text of at most " + std::to_string(maxValue) + " bytes without control characters; left out");
        continue;
      }
      table.emplace(it.key(), it->get<std::string>());
    }
    out = std::move(table);
  }

  template <class E>
  void Choice(const json& obj, const std::string& path, const char* name,
              std::initializer_list<std::pair<const char*, E>> choices, E& out, bool required) {
    const json* v = Member(obj, path, name, required);
    if (!v) return;
    // The match is exact, including case. A value that is not a string skips the loop and gets the
    // same message as an unknown word.
    if (v->is_string())
      for (const auto& [text, value] : choices)
        if (v->get_ref<const std::string&>() == text) {
          out = value;
          return;
        }
    // Lists the accepted words from the table itself, so the message follows any change to the
    // choices; for "fetch" it reads "success", "failure".
    std::string names;
    for (const auto& c : choices) names += std::string(names.empty() ? "" : ", ") + "\"" + c.first + "\"";
    Problem(Join(path, name), "not one of " + names + "; the default is used");
  }

  static std::string Join(const std::string& path, const std::string& name) {
    // Top-level fields have an empty path and get no leading point: "" and "ads" give "ads",
    // "gameParams" and "fetch" give "gameParams.fetch".
    return path.empty() ? name : path + "." + name;
  }
  // Keys from the file go into log lines: at most 80 bytes of them.
  static std::string Clip(const std::string& s) { return s.size() > 80 ? s.substr(0, 80) + "..." : s; }

 private:
  static std::string Num(float f) {
    // to_string writes six decimals, so 3600 becomes "3600.000000". Stripping zeros stops at the
    // point, which protects the zeros of the whole part, and the point goes next, leaving "3600".
    std::string s = std::to_string(f);
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
  }
  std::string source_;
  std::vector<std::string>* problems_;
};

// `p` must arrive holding the values to fall back on, because every field that is missing or
// refused is simply left alone.
void ReadPosition(Reader& r, const json& v, const std::string& field, AdPositionConfig& p) {
  if (!v.is_object()) return r.Problem(field, "not an object; the default is used");
  r.Unknown(v, field, {"kind", "ready", "readyAfterSeconds", "outcome", "videoSeconds"});
  r.Choice<AdKind>(v, field, "kind",
                   {{"rewarded", AdKind::Rewarded},
                    {"interstitial", AdKind::Interstitial},
                    {"banner", AdKind::Banner},
                    {"native", AdKind::Native}},
                   p.kind, true);
  r.Choice<AdReadiness>(v, field, "ready",
                        {{"always", AdReadiness::Always},
                         {"never", AdReadiness::Never},
                         {"everyOther", AdReadiness::EveryOther},
                         {"after", AdReadiness::After}},
                        p.ready, true);
  // Must follow the reading of "ready": the delay is required only when the position ends up as
  // After, whether the file said so or the fallback did. For other readiness values its absence is
  // not reported.
  r.Seconds(v, field, "readyAfterSeconds", 0, PublisherConfig::kMaxReadyAfterSeconds, p.readyAfterSeconds,
            p.ready == AdReadiness::After);
  // The outcome and the video length are optional for every kind, so leaving them out gives no
  // message; a bad value still does.
  r.Choice<RewardedOutcome>(
      v, field, "outcome",
      {{"success", RewardedOutcome::Success}, {"failed", RewardedOutcome::Failed}, {"notReady", RewardedOutcome::NotReady}},
      p.outcome, false);
  r.Seconds(v, field, "videoSeconds", PublisherConfig::kMinVideoSeconds, PublisherConfig::kMaxVideoSeconds,
            p.videoSeconds, false);
}

// Merges into `c.ads`, unlike Table, which replaces: default positions the file does not mention
// stay in the map.
void ReadAds(Reader& r, const json& doc, PublisherConfig& c) {
  const json* ads = r.Member(doc, "", "ads", true);
  if (!ads) return;
  if (!ads->is_object()) return r.Problem("ads", "not an object; the default positions are used");
  const PublisherConfig defaults = PublisherConfig::Defaults();
  // Counts every key, badly named ones too. Default positions missing from the file come on top,
  // so `c.ads` can end up with more than kMaxEntries entries.
  std::size_t count = 0;
  for (auto it = ads->begin(); it != ads->end(); ++it) {
    if (++count > PublisherConfig::kMaxEntries) {
      r.Problem("ads", "more than " + std::to_string(PublisherConfig::kMaxEntries) + " positions; the rest are ignored");
      break;
    }
    if (!IsName(it.key())) {
      r.Problem(Reader::Clip("ads." + it.key()), "not a position name of 1 to 64 letters, digits, '_', '-' or '.'; left out");
      continue;
    }
    // A position of the defaults starts from its default, a new one from "never".
    AdPositionConfig p = defaults.Position(it.key());
    ReadPosition(r, *it, "ads." + it.key(), p);
    // Stored even if the value was not an object. A known position then keeps its default, and a
    // new name becomes one that is never ready, which is also what Position answers for a name it
    // lacks.
    c.ads[it.key()] = p;
  }
  for (const auto& [name, p] : defaults.ads)
    if (!ads->contains(name)) r.Problem("ads." + name, "missing; the default is used", false);
}

}  // namespace

// The words are the ones ReadPosition accepts for "kind", so a new kind needs adding in both
// places. The result is a string literal that the caller must not free.
const char* AdKindName(AdKind kind) {
  switch (kind) {
    case AdKind::Rewarded:
      return "rewarded";
    case AdKind::Interstitial:
      return "interstitial";
    case AdKind::Banner:
      return "banner";
    case AdKind::Native:
      return "native";
  }
  // Reached only by a value outside the enumerators. With no default case in the switch, compilers
  // can warn when a new kind is not handled.
  return "interstitial";
}

PublisherConfig PublisherConfig::Defaults() {
  // Fields not set below, such as the channel and the fetch delay, take their values from the
  // member initialisers in the struct.
  PublisherConfig c;
  for (const char* name : {"gold_tpql", "double_tpql", "home_tpql", "dj_tpql", "skin_tpql", "rotary_tpql", "gift_tpql"})
    c.ads.emplace(name, Rewarded());
  for (const char* name : {"exit_game", "level_win", "restart_game", "game_in", "extra_win", "extra_fail", "game_out"})
    c.ads.emplace(name, Interstitial());
  c.ads.emplace("banner", Placed(AdKind::Banner));
  c.ads.emplace("mini_video", Placed(AdKind::Native));
  c.ads.emplace("load_msg", Placed(AdKind::Native));
  c.switches = {{"vlogo", "1"}};
  c.gameParams = {{"hbsh", "0"}};
  c.localConfig = {{"Feedback", "Feedback: feedback@example.com"}};
  c.buyUserId = "local";
  c.userNumber = "10000001";
  c.appId = "softserve-local";
  c.storeHost = "https://store.example.com";
  c.pageHost = "https://publisher.example.com";
  c.agreementPath = "/agreement.html";
  c.privacyPath = "/privacy.html";
  c.moreGamesPath = "/more-games.html";
  c.feedbackPath = "/feedback.html";
  return c;
}

AdPositionConfig PublisherConfig::Position(std::string_view name) const {
  // The map's transparent comparator, std::less<>, allows a lookup by string_view without building
  // a std::string.
  auto it = ads.find(name);
  if (it != ads.end()) return it->second;
  AdPositionConfig none;
  none.ready = AdReadiness::Never;
  return none;
}

// Always returns a complete configuration. Callers that need to know whether the text was accepted
// as it stands have to look at `problems`.
PublisherConfig PublisherConfig::Parse(std::string_view text, std::string_view source,
                                       std::vector<std::string>* problems) {
  PublisherConfig c = Defaults();
  Reader r(source, problems);
  // Tested before parsing, so an oversized text costs no parsing work; exactly kMaxFileBytes still
  // passes.
  if (text.size() > kMaxFileBytes) {
    r.Problem("(file)", "larger than " + std::to_string(kMaxFileBytes) + " bytes; every default is used");
    return c;
  }
  // With exceptions off, a syntax error gives a discarded value instead of a throw. Empty text
  // ends up there too and is reported as not JSON.
  const json doc = json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded() || !doc.is_object()) {
    r.Problem("(file)", std::string(doc.is_discarded() ? "not JSON" : "not a JSON object") + "; every default is used");
    return c;
  }
  // A new top-level field has to be added to this list as well as read below, or it would be
  // reported as ignored although it takes effect.
  r.Unknown(doc, "", {"channel", "ads", "switches", "gameParams", "localConfig", "buyUserId", "userNumber", "appId",
                      "statistics", "exitDialog", "moreGames", "pages"});
  r.Text(doc, "", "channel", c.channel, true);
  ReadAds(r, doc, c);
  r.Table(doc, "", "switches", kMaxValueLength, false, c.switches);
  // When the whole object is absent there is one warning for it, not one for each of its members,
  // and the defaults of all three stay.
  if (const json* params = r.Member(doc, "", "gameParams", true)) {
    if (!params->is_object()) {
      r.Problem("gameParams", "not an object; the default is used");
    } else {
      r.Unknown(*params, "gameParams", {"fetch", "delaySeconds", "values"});
      r.Choice<bool>(*params, "gameParams", "fetch", {{"success", true}, {"failure", false}}, c.fetchSucceeds, true);
      // Read whatever "fetch" says, so a failing fetch has a delay too.
      r.Seconds(*params, "gameParams", "delaySeconds", 0, kMaxFetchDelaySeconds, c.fetchDelaySeconds, true);
      r.Table(*params, "gameParams", "values", kMaxValueLength, false, c.gameParams);
    }
  }
  // The only table that allows line breaks and tabs, and with the larger limit of kMaxTextLength
  // bytes for each value.
  r.Table(doc, "", "localConfig", kMaxTextLength, true, c.localConfig);
  // These identifiers are free text, not names: spaces and the empty string are accepted, and an
  // empty string in the file replaces the default.
  r.Text(doc, "", "buyUserId", c.buyUserId, false);
  r.Text(doc, "", "userNumber", c.userNumber, false);
  r.Text(doc, "", "appId", c.appId, false);
  r.Bool(doc, "", "statistics", c.statistics);
  r.Bool(doc, "", "exitDialog", c.exitDialog);
  r.Bool(doc, "", "moreGames", c.moreGames);
  if (const json* pages = r.Member(doc, "", "pages", true)) {
    if (!pages->is_object()) {
      r.Problem("pages", "not an object; the default is used");
    } else {
      r.Unknown(*pages, "pages", {"storeHost", "publisherHost", "agreement", "privacy", "moreGames", "feedback"});
      r.Host(*pages, "pages", "storeHost", c.storeHost);
      // The file's "publisherHost" is held in `pageHost`; messages use the file's spelling.
      r.Host(*pages, "pages", "publisherHost", c.pageHost);
      r.Path(*pages, "pages", "agreement", c.agreementPath);
      r.Path(*pages, "pages", "privacy", c.privacyPath);
      r.Path(*pages, "pages", "moreGames", c.moreGamesPath);
      r.Path(*pages, "pages", "feedback", c.feedbackPath);
    }
  }
  return c;
}

}  // namespace ss
