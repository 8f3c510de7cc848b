// Bakes the target model of every designed level into <assets>/models: target_NN.mesh
// (one sub-mesh per strand) and the index targets.json (TargetModels.h). A level whose
// index entry already has its current input key is kept as it is; --force bakes all.
//   softserve-models [--assets DIR] [--force] [--check]
// --check bakes nothing: it lists the levels whose models are missing or stale and exits
// 1 if there is any. Exit status 2 for refused designer data or a file that cannot be
// written.
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/ConfigLoader.h"
#include "content/TargetModelsBaker.h"
#include "platform/files/Files.h"
#include "platform/store/MeshCodec.h"

namespace {

using ss::TargetModel;
using ss::TargetModelsBaker;

// The previous index, read loosely: what it says about each level, or nothing.
std::vector<TargetModel> PreviousIndex() {
  std::vector<TargetModel> out;
  auto text = ss::Files::ReadAssetText(ss::TargetModelSet::kIndexFile);
  if (!text) return out;
  auto doc = nlohmann::json::parse(*text, nullptr, false);
  if (!doc.is_object() || !doc.contains("models") || !doc["models"].is_array()) return out;
  for (const auto& m : doc["models"]) {
    TargetModel& model = out.emplace_back();
    if (!m.is_object()) continue;
    model.meshFile = m.value("mesh", "");
    model.inputKey = m.value("inputs", "");
    if (!m.contains("strands") || !m["strands"].is_array()) continue;
    for (const auto& s : m["strands"]) {
      ss::TargetStrand& ts = model.strands.emplace_back();
      if (!s.is_object()) continue;
      ts.firstVertex = s.value("firstVertex", 0u);
      ts.vertexCount = s.value("vertexCount", 0u);
      ts.color1 = ss::Color::FromHex(s.value("_Color1", "")).value_or(ss::Color::clear());
      ts.color2 = ss::Color::FromHex(s.value("_Color2", "")).value_or(ss::Color::clear());
    }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  bool force = false, check = false;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--assets") && i + 1 < argc) {
      ss::Files::SetAssetDir(argv[++i]);
    } else if (!std::strcmp(argv[i], "--force")) {
      force = true;
    } else if (!std::strcmp(argv[i], "--check")) {
      check = true;
    } else {
      std::fprintf(stderr, "usage: softserve-models [--assets DIR] [--force] [--check]\n");
      return 2;
    }
  }
  ss::DesignerDataResult loaded = ss::ConfigLoader::LoadDesignerData();
  if (!loaded.ok()) {
    std::fprintf(stderr, "softserve-models: the designer data are refused:\n%s\n", loaded.Message().c_str());
    return 2;
  }
  const ss::DesignerData& data = loaded.data();
  const auto& levels = data.levels->levelData;
  const std::vector<TargetModel> previous = PreviousIndex();
  const std::string modelsDir = ss::Files::AssetPath("models");

  std::vector<TargetModel> models(levels.size());
  int baked = 0, stale = 0;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    TargetModel& m = models[i];
    m.meshFile = TargetModelsBaker::MeshFile(static_cast<int>(i));
    m.inputKey = TargetModelsBaker::InputKey(data, levels[i]);
    const bool fresh = i < previous.size() && previous[i].inputKey == m.inputKey &&
                       previous[i].meshFile == m.meshFile && ss::Files::FileExists(ss::Files::AssetPath(m.meshFile));
    if (check) {
      if (!fresh) {
        std::printf("level %zu: %s is missing or stale\n", i + 1, m.meshFile.c_str());
        ++stale;
      }
      continue;
    }
    if (fresh && !force) {
      m.strands = previous[i].strands;
      continue;
    }
    TargetModelsBaker::Baked b = TargetModelsBaker::Bake(data, levels[i]);
    m.strands = b.strands;
    const std::vector<std::uint8_t> bytes = ss::MeshCodec::Encode(*b.mesh);
    if (!ss::Files::CreateDirectory(modelsDir) ||
        !ss::Files::WriteAtomic(ss::Files::AssetPath(m.meshFile), bytes.data(), bytes.size())) {
      std::fprintf(stderr, "softserve-models: cannot write %s\n", ss::Files::AssetPath(m.meshFile).c_str());
      return 2;
    }
    std::printf("level %zu: %s, %zu strands, %d vertices, %zu bytes\n", i + 1, m.meshFile.c_str(), m.strands.size(),
                b.mesh->vertexCount(), bytes.size());
    ++baked;
  }
  if (check) {
    std::printf("softserve-models: %d of %zu models missing or stale\n", stale, levels.size());
    return stale ? 1 : 0;
  }
  // Models of levels that no longer exist go.
  for (const std::string& path : ss::Files::ListFiles(modelsDir)) {
    const std::string name = ss::Files::FileName(path);
    bool listed = false;
    for (const TargetModel& m : models) listed = listed || ss::Files::FileName(m.meshFile) == name;
    if (!listed && name.rfind("target_", 0) == 0 && name.size() > 5 && name.substr(name.size() - 5) == ".mesh")
      ss::Files::DeleteFile(path);
  }
  if (!ss::Files::WriteAtomic(ss::Files::AssetPath(ss::TargetModelSet::kIndexFile),
                              TargetModelsBaker::IndexText(models))) {
    std::fprintf(stderr, "softserve-models: cannot write %s\n",
                 ss::Files::AssetPath(ss::TargetModelSet::kIndexFile).c_str());
    return 2;
  }
  std::printf("softserve-models: %d of %zu models baked, the rest unchanged\n", baked, levels.size());
  return 0;
}
