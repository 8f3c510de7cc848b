#include "platform/input/InputReplay.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/app/OptionChecks.h"
#include "platform/files/FileError.h"
#include "platform/store/DurableFile.h"
#include "platform/text/Utf8.h"

namespace ss {
namespace {

using nlohmann::json;

// Fails with a message naming the event; the caller adds the context.
struct Fault {
  std::string text;
};

std::string Where(std::size_t index) { return "event " + std::to_string(index); }

double Coordinate(const json& e, const char* field, double limit, std::size_t index) {
  auto it = e.find(field);
  if (it == e.end() || !it->is_number())
    throw Fault{Where(index) + ": \"" + field + "\" must be a number (reference pixels)"};
  double v = it->get<double>();
  if (!(v >= 0 && v <= limit))
    throw Fault{Where(index) + ": \"" + field + "\" = " + it->dump() + " is outside 0.." +
                std::to_string(static_cast<int>(limit))};
  return v;
}

// An optional number of scroll notches; absent means 0.
float Notches(const json& e, const char* field, std::size_t index) {
  auto it = e.find(field);
  if (it == e.end()) return 0;
  if (!it->is_number()) throw Fault{Where(index) + ": \"" + field + "\" must be a number (scroll notches)"};
  double v = it->get<double>();
  if (!(v >= -kMaxScrollNotches && v <= kMaxScrollNotches))
    throw Fault{Where(index) + ": \"" + field + "\" = " + it->dump() + " is outside -100..100 notches"};
  return static_cast<float>(v);
}

// Characters one "text" event may type: a line of a text field, not a document.
constexpr std::size_t kMaxTextCharacters = 256;

// A "text" event: one typed character per code point, in order, all in its frame.
void ParseText(const json& e, std::int64_t frame, std::size_t index, std::vector<ReplayEvent>& out) {
  auto text = e.find("text");
  if (text == e.end() || !text->is_string()) throw Fault{Where(index) + ": \"text\" must be a string of characters"};
  const std::string& t = text->get_ref<const std::string&>();
  std::size_t count = 0;
  for (std::size_t i = 0; i < t.size();) {
    const std::size_t at = i;
    const char32_t c = DecodeUtf8(t, i);
    // The reader has checked the UTF-8; what is left to refuse are control characters
    // (Enter, Backspace and Tab are keys).
    if (!IsTypedCharacter(c) || (c == kReplacementChar && t.compare(at, 3, "\xEF\xBF\xBD") != 0))
      throw Fault{Where(index) + ": \"text\" has a character that cannot be typed at byte " + std::to_string(at) +
                  " (control characters are keys: use a key event)"};
    if (++count > kMaxTextCharacters)
      throw Fault{Where(index) + ": \"text\" is longer than " + std::to_string(kMaxTextCharacters) + " characters"};
    ReplayEvent r;
    r.frame = frame;
    r.event.kind = InputEventKind::Text;
    r.event.character = c;
    out.push_back(r);
  }
}

void ParseEvent(const json& e, std::size_t index, std::vector<ReplayEvent>& events) {
  if (!e.is_object()) throw Fault{Where(index) + " is not an object"};
  ReplayEvent out;
  auto frame = e.find("frame");
  if (frame == e.end() || !frame->is_number_integer() || frame->get<std::int64_t>() < 1)
    throw Fault{Where(index) + ": \"frame\" must be an integer from 1 (the first frame)"};
  out.frame = frame->get<std::int64_t>();

  auto type = e.find("type");
  if (type == e.end() || !type->is_string())
    throw Fault{Where(index) + ": \"type\" must be down, up, move, scroll, key or text"};
  const std::string& t = type->get_ref<const std::string&>();
  if (t == "down" || t == "up" || t == "move" || t == "scroll") {
    out.event.kind = t == "down"   ? InputEventKind::PointerDown
                     : t == "up"   ? InputEventKind::PointerUp
                     : t == "move" ? InputEventKind::PointerMove
                                   : InputEventKind::PointerScroll;
    out.event.position = Vector2(static_cast<float>(Coordinate(e, "x", kReferenceWidth, index)),
                                 static_cast<float>(Coordinate(e, "y", kReferenceHeight, index)));
    if (out.event.kind == InputEventKind::PointerScroll)
      out.event.scroll = Vector2(Notches(e, "dx", index), Notches(e, "dy", index));
  } else if (t == "key") {
    auto key = e.find("key");
    if (key == e.end() || !key->is_string()) throw Fault{Where(index) + ": \"key\" must be a key name such as \"1\""};
    out.event.key = KeyFromName(key->get_ref<const std::string&>());
    if (out.event.key == Key::None) throw Fault{Where(index) + ": unknown key " + key->dump()};
    auto action = e.find("action");
    std::string a = action != e.end() && action->is_string() ? action->get<std::string>() : "";
    if (a == "press") {
      out.event.kind = InputEventKind::KeyPress;
    } else if (a == "release") {
      out.event.kind = InputEventKind::KeyRelease;
    } else {
      throw Fault{Where(index) + ": \"action\" must be press or release"};
    }
  } else if (t == "text") {
    ParseText(e, out.frame, index, events);
    return;
  } else {
    throw Fault{Where(index) + ": unknown type \"" + t + "\" (down, up, move, scroll, key or text)"};
  }
  events.push_back(out);
}

}  // namespace

std::optional<InputReplay> InputReplay::Parse(std::string_view text, std::string* error) {
  auto fail = [&](std::string message) -> std::optional<InputReplay> {
    if (error) *error = "input replay: " + std::move(message);
    return std::nullopt;
  };
  json doc;
  try {
    doc = json::parse(text);
  } catch (const json::parse_error& e) {
    return fail(std::string("not valid JSON: ") + e.what());
  } catch (const json::exception& e) {
    // A number no double can hold (1e999) is refused by the reader with an exception of its own.
    return fail(std::string("unreadable JSON: ") + e.what());
  }
  if (!doc.is_object() || !doc.contains("events") || !doc["events"].is_array())
    return fail("expected an object with an \"events\" array");
  InputReplay replay;
  const json& events = doc["events"];
  replay.events_.reserve(events.size());
  try {
    for (std::size_t i = 0; i < events.size(); ++i) ParseEvent(events[i], i, replay.events_);
  } catch (const Fault& f) {
    return fail(f.text);
  }
  std::stable_sort(replay.events_.begin(), replay.events_.end(),
                   [](const ReplayEvent& a, const ReplayEvent& b) { return a.frame < b.frame; });
  return replay;
}

std::optional<InputReplay> InputReplay::Load(const std::string& path, std::string* error) {
  // The type and size are looked at before opening: a FIFO would block until a writer came
  // and a device such as /dev/zero never ends. The reader checks the type again on the
  // opened file (opened without blocking) in case another took its place in between.
  if (std::string why = CheckInputFile("input replay", path); !why.empty()) {
    if (error) *error = std::move(why);
    return std::nullopt;
  }
  int readError = 0;
  auto bytes = DurableFile::ReadAll(path, &readError);
  if (!bytes) {
    if (error) *error = "input replay: " + FileError::Message("cannot read", path, readError);
    return std::nullopt;
  }
  std::string why;
  auto replay = Parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), &why);
  if (!replay && error) *error = why + " (in " + path + ")";
  return replay;
}

}  // namespace ss
