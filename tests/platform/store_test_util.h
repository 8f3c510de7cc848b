/*
 * Builds small inputs for store tests and handles the files they touch. A mesh and a texture have
 * known contents to compare after a round trip, raw helpers move whole files as bytes, and a
 * directory search finds files by part of their name. The damage table turns good bytes into bad
 * ones, which a test can write back over a file.
 */
#pragma once
// Small fixtures shared by the store tests.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"

namespace ss::test {

inline Mesh QuadStrip() {
  Mesh m;
  m.SetVertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 2, 0}, {1, 2, 0}});
  m.SetNormals({{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}});
  m.SetUVs({{0, 0}, {1, 0}, {1, 0.5f}, {0, 0.5f}, {0, 1}, {1, 1}});
  // Two quads share the edge between vertices 2 and 3, so six vertices serve eight indices.
  m.SetIndices({0, 1, 2, 3, 3, 2, 5, 4}, MeshTopology::Quads);
  return m;
}

inline Texture2D Checker(int w = 5, int h = 3) {
  Texture2D t(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) t.SetPixel(x, y, (x + y) % 2 ? Color(1, 0.5f, 0, 1) : Color(0, 0, 1, 0.5f));
  return t;
}

inline void WriteRaw(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  // The temporary stream closes at the end of this statement, so the bytes are written out before
  // the function returns.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

inline std::string ReadRaw(const std::string& path) {
  // A file that can't be opened reads as an empty string, just like an empty file.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Files in `dir` whose names contain `part`.
inline std::vector<std::string> FilesContaining(const std::string& dir, const std::string& part) {
  std::vector<std::string> out;
  // With the error code, a missing directory gives an empty list instead of throwing.
  std::error_code ec;
  for (auto& e : std::filesystem::directory_iterator(dir, ec)) {
    if (e.path().filename().string().find(part) != std::string::npos) out.push_back(e.path().string());
  }
  return out;
}

// The ways a file gets damaged: each turns the good bytes into bad ones.
struct Damage {
  const char* name;
  std::string (*apply)(const std::string& good);
};

inline const std::vector<Damage>& Damages() {
  static const std::vector<Damage> d = {
      {"truncated", [](const std::string& g) { return g.substr(0, g.size() / 2); }},
      {"empty", [](const std::string&) { return std::string(); }},
      {"random bytes",
       [](const std::string& g) {
         // Seven extra bytes change the length too: 100 good bytes become 107, and empty input
         // still gives 7.
         std::string r(g.size() + 7, '\0');
         // The fixed seed repeats the same bytes on every run; the unsigned arithmetic wraps by
         // definition.
         unsigned s = 12345;
         for (auto& c : r) c = static_cast<char>((s = s * 1103515245u + 12345u) >> 16);
         return r;
       }},
  };
  return d;
}

}  // namespace ss::test
