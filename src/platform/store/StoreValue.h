#pragma once
// The typed cells the save store keeps in its JSON files: {"type": "<name>", "value": ...}.
// The type travels with the value, so loading a key as the wrong type is reported instead of
// being read as garbage.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace ss {

enum class StoreType { Int32, Double, Bool, Text, DateTime, IntList, Color, Mesh, Image };

class StoreValue {
 public:
  // "int32", "double", "bool", "text", "datetime", "intlist", "color", "mesh", "image".
  static const char* TypeName(StoreType type);
  static std::optional<StoreType> TypeFromName(std::string_view name);

  static nlohmann::json MakeCell(StoreType type, nlohmann::json value);
  // The cell's type when it is a well-formed cell whose value has that type's JSON shape.
  static std::optional<StoreType> CellType(const nlohmann::json& cell);

  static std::string Base64Encode(const std::uint8_t* data, std::size_t size);
  static std::optional<std::vector<std::uint8_t>> Base64Decode(std::string_view text);
};

}  // namespace ss
