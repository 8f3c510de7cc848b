/*
 * Builds and checks typed JSON cells, and turns bytes into Base64 text and back. CellType finds
 * the type by its name in kNames, then tests the value's shape for that type; MakeCell writes the
 * name and leaves the value unchecked. For meshes and images CellType looks at length and
 * alphabet, and the position of '=' is left to Base64Decode.
 */
#include "platform/store/StoreValue.h"

#include <array>
#include <cctype>
#include <limits>

#include "platform/store/DateTime.h"

namespace ss {
namespace {

// Indexed by the StoreType value, so the order must match the enum. Cells carry these names, so
// renaming one makes existing cells unrecognised.
constexpr std::array<const char*, 9> kNames = {"int32", "double", "bool", "text", "datetime",
                                               "intlist", "color", "mesh", "image"};
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

bool IsInt32(const nlohmann::json& v) {
  // Unsigned goes first because nlohmann's is_number_integer is true for it too: 2^64-1 read as
  // int64 would become -1 and pass the range test.
  if (v.is_number_unsigned()) return v.get<std::uint64_t>() <= std::uint64_t{std::numeric_limits<std::int32_t>::max()};
  if (v.is_number_integer()) {
    auto i = v.get<std::int64_t>();
    return i >= std::numeric_limits<std::int32_t>::min() && i <= std::numeric_limits<std::int32_t>::max();
  }
  return false;
}

bool IsBase64(const std::string& s) {
  // Empty text passes, since 0 is a multiple of 4.
  if (s.size() % 4 != 0) return false;
  for (char c : s) {
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '/' || c == '=')) return false;
  }
  return true;
}

}  // namespace

const char* StoreValue::TypeName(StoreType type) { return kNames[static_cast<std::size_t>(type)]; }

std::optional<StoreType> StoreValue::TypeFromName(std::string_view name) {
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    if (name == kNames[i]) return static_cast<StoreType>(i);
  }
  return std::nullopt;
}

nlohmann::json StoreValue::MakeCell(StoreType type, nlohmann::json value) {
  return nlohmann::json{{"type", TypeName(type)}, {"value", std::move(value)}};
}

std::optional<StoreType> StoreValue::CellType(const nlohmann::json& cell) {
  // Exactly two members, so a cell with an extra key is refused.
  if (!cell.is_object() || cell.size() != 2) return std::nullopt;
  auto t = cell.find("type");
  auto v = cell.find("value");
  if (t == cell.end() || v == cell.end() || !t->is_string()) return std::nullopt;
  auto type = TypeFromName(t->get_ref<const std::string&>());
  if (!type) return std::nullopt;
  bool ok = false;
  switch (*type) {
    case StoreType::Int32: ok = IsInt32(*v); break;
    // Integers count as well, so both 3 and 3.0 are valid doubles.
    case StoreType::Double: ok = v->is_number(); break;
    case StoreType::Bool: ok = v->is_boolean(); break;
    case StoreType::Text: ok = v->is_string(); break;
    case StoreType::DateTime: ok = v->is_string() && DateTime::ParseIso(v->get_ref<const std::string&>()); break;
    case StoreType::IntList:
      // The array test seeds `ok`, because nlohmann iterates a lone number as one element, which
      // would otherwise pass. An empty list is valid.
      ok = v->is_array();
      for (auto& e : *v) ok = ok && IsInt32(e);
      break;
    case StoreType::Color:
      ok = v->is_array() && v->size() == 4;
      for (auto& e : *v) ok = ok && e.is_number();
      break;
    case StoreType::Mesh:
    case StoreType::Image: ok = v->is_string() && IsBase64(v->get_ref<const std::string&>()); break;
  }
  return ok ? type : std::nullopt;
}

std::string StoreValue::Base64Encode(const std::uint8_t* data, std::size_t size) {
  std::string out;
  // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
  out.reserve((size + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 2 < size; i += 3) {
    // Three bytes become four 6-bit indexes: "Man" is 0x4D616E, giving 19, 22, 5, 46, or "TWFu".
    std::uint32_t n = (std::uint32_t{data[i]} << 16) | (std::uint32_t{data[i + 1]} << 8) | data[i + 2];
    out += kAlphabet[n >> 18];
    out += kAlphabet[(n >> 12) & 63];
    out += kAlphabet[(n >> 6) & 63];
    out += kAlphabet[n & 63];
  }
  // One or two bytes remain, and the missing ones count as zero bits: "M" becomes "TQ==" and "Ma"
  // becomes "TWE=".
  if (i < size) {
    std::uint32_t n = std::uint32_t{data[i]} << 16;
    if (i + 1 < size) n |= std::uint32_t{data[i + 1]} << 8;
    out += kAlphabet[n >> 18];
    out += kAlphabet[(n >> 12) & 63];
    out += i + 1 < size ? kAlphabet[(n >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::optional<std::vector<std::uint8_t>> StoreValue::Base64Decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  auto value = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  std::vector<std::uint8_t> out;
  out.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    int pad = 0;
    std::uint32_t n = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      char c = text[i + k];
      // Padding is accepted in the last two places of the last group; elsewhere '=' falls through
      // to value() and fails. The shift still happens, so the real bytes keep their positions in
      // n.
      if (c == '=' && i + 4 == text.size() && k >= 2) {
        ++pad;
        n <<= 6;
        continue;
      }
      int v = value(c);
      // A character after padding is refused, as in "TQ=A".
      if (v < 0 || pad) return std::nullopt;
      n = (n << 6) | static_cast<std::uint32_t>(v);
    }
    out.push_back(static_cast<std::uint8_t>(n >> 16));
    // Each '=' drops one byte from the end: "TQ==" gives n = 0x4D0000 and yields 0x4D alone.
    if (pad < 2) out.push_back(static_cast<std::uint8_t>((n >> 8) & 0xFF));
    if (pad < 1) out.push_back(static_cast<std::uint8_t>(n & 0xFF));
  }
  return out;
}

}  // namespace ss
