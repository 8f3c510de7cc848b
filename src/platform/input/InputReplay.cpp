#include "platform/input/InputReplay.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

namespace ss {
namespace {

using nlohmann::json;

// Fails with a message naming the event; the caller adds the context.
struct Fault {
  std::string text;
};

std::string Where(std::size_t index) { return "event " + std::to_string(index); }

// Reads the whole file into `text`; empty when it did, else why not (naming the file). Only
// a regular file is opened: a FIFO would block until a writer came and a device such as
// /dev/zero never ends. The type is looked at before opening, and again on the opened file
// (opened without blocking) in case another took its place in between.
std::string ReadScript(const std::string& path, std::string& text) {
  auto checkType = [&](const struct stat& st) -> std::string {
    if (!S_ISREG(st.st_mode)) return path + " is not a regular file";
    if (static_cast<std::uintmax_t>(st.st_size) > InputReplay::kMaxFileBytes)
      return path + " is " + std::to_string(st.st_size) + " bytes, over the " +
             std::to_string(InputReplay::kMaxFileBytes >> 20) + " MB a replay may have";
    return {};
  };
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return "cannot read " + path + ": " + std::strerror(errno);
  if (std::string why = checkType(st); !why.empty()) return why;
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return "cannot read " + path + ": " + std::strerror(errno);
  std::string why = ::fstat(fd, &st) != 0 ? "cannot read " + path + ": " + std::strerror(errno) : checkType(st);
  if (why.empty()) {
    // A file that grows meanwhile is read up to the size it had.
    text.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    while (got < text.size()) {
      ssize_t n = ::read(fd, text.data() + got, text.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        why = "cannot read " + path + ": " + std::strerror(errno);
        break;
      }
      if (n == 0) break;
      got += static_cast<std::size_t>(n);
    }
    text.resize(got);
  }
  ::close(fd);
  return why;
}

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

ReplayEvent ParseEvent(const json& e, std::size_t index) {
  if (!e.is_object()) throw Fault{Where(index) + " is not an object"};
  ReplayEvent out;
  auto frame = e.find("frame");
  if (frame == e.end() || !frame->is_number_integer() || frame->get<std::int64_t>() < 1)
    throw Fault{Where(index) + ": \"frame\" must be an integer from 1 (the first frame)"};
  out.frame = frame->get<std::int64_t>();

  auto type = e.find("type");
  if (type == e.end() || !type->is_string()) throw Fault{Where(index) + ": \"type\" must be down, up, move or key"};
  const std::string& t = type->get_ref<const std::string&>();
  if (t == "down" || t == "up" || t == "move") {
    out.event.kind = t == "down" ? InputEventKind::PointerDown
                     : t == "up" ? InputEventKind::PointerUp
                                 : InputEventKind::PointerMove;
    out.event.position = Vector2(static_cast<float>(Coordinate(e, "x", kReferenceWidth, index)),
                                 static_cast<float>(Coordinate(e, "y", kReferenceHeight, index)));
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
  } else {
    throw Fault{Where(index) + ": unknown type \"" + t + "\" (down, up, move or key)"};
  }
  return out;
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
    for (std::size_t i = 0; i < events.size(); ++i) replay.events_.push_back(ParseEvent(events[i], i));
  } catch (const Fault& f) {
    return fail(f.text);
  }
  std::stable_sort(replay.events_.begin(), replay.events_.end(),
                   [](const ReplayEvent& a, const ReplayEvent& b) { return a.frame < b.frame; });
  return replay;
}

std::optional<InputReplay> InputReplay::Load(const std::string& path, std::string* error) {
  std::string text;
  if (std::string why = ReadScript(path, text); !why.empty()) {
    if (error) *error = "input replay: " + why;
    return std::nullopt;
  }
  std::string why;
  auto replay = Parse(text, &why);
  if (!replay && error) *error = why + " (in " + path + ")";
  return replay;
}

}  // namespace ss
