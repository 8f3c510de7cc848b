/*
 * Turns the index and its mesh files into a checked set of per-level models, and builds scene
 * objects from them. Load looks in its cache, reads the index text and hands it to Parse with a
 * file reader. Parse checks the index first, then decodes each level's file and cuts it into one
 * mesh per strand. Problems are gathered rather than stopping at the first, and a single one
 * rejects the whole set. BuildTemplate later only shares the finished meshes, so it does no
 * checking beyond the level index.
 */
#include "content/TargetModels.h"

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/files/Files.h"
#include "platform/log/Log.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/MeshCodec.h"

namespace ss {
namespace {

using nlohmann::json;

// Names a record both ways: i = 0 gives "models[0] (level 1)".
std::string ModelRecord(std::size_t i) {
  return "models[" + std::to_string(i) + "] (level " + std::to_string(i + 1) + ")";
}

// The strand's own mesh out of the level's file: its vertex range, its indices from 0.
MeshPtr StrandMesh(const Mesh& all, int subMesh, const TargetStrand& s, const std::string& name) {
  // The caller must have checked the vertex range and the indices, as Parse does; nothing here
  // tests them.
  auto m = std::make_shared<Mesh>(name);
  const auto first = static_cast<std::ptrdiff_t>(s.firstVertex);
  const auto end = first + static_cast<std::ptrdiff_t>(s.vertexCount);
  m->SetVertices({all.vertices().begin() + first, all.vertices().begin() + end});
  if (!all.normals().empty()) m->SetNormals({all.normals().begin() + first, all.normals().begin() + end});
  if (!all.uv().empty()) m->SetUVs({all.uv().begin() + first, all.uv().begin() + end});
  std::vector<std::uint32_t> indices = all.GetIndices(subMesh);
  // With firstVertex 100, index 104 becomes 4. An index below firstVertex would wrap round to a
  // huge unsigned value, which is why Parse rejects it earlier.
  for (std::uint32_t& i : indices) i -= s.firstVertex;
  m->SetIndices(std::move(indices), all.GetTopology(subMesh));
  return m;
}

// The whole file in one read: the models are megabytes, too many to read byte by byte.
std::optional<std::vector<std::uint8_t>> ReadWhole(const std::string& path) {
  // Opening at the end makes the first tellg the file's size; the seek back to 0 must come before
  // the read.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return std::nullopt;
  const std::streamoff size = in.tellg();
  if (size < 0) return std::nullopt;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  in.seekg(0);
  // A short read counts as failure, so a partly filled buffer is never returned. An empty file
  // gives an empty vector, not nullopt.
  if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return std::nullopt;
  return bytes;
}

}  // namespace

std::shared_ptr<const TargetModelSet> TargetModelSet::Parse(
    const std::string& indexText, std::size_t levelCount,
    const std::function<std::optional<std::vector<std::uint8_t>>(const std::string&)>& readMesh,
    std::vector<ConfigProblem>* problemsOut) {
  std::vector<ConfigProblem> problems;
  std::string record;
  // Captures record by reference, so each problem carries the model being read at that moment, or
  // an empty record for faults of the index as a whole.
  auto problem = [&](const std::string& file, const std::string& field, std::string what) {
    problems.push_back({file, record, field, std::move(what)});
  };
  auto set = std::make_shared<TargetModelSet>();
  // With exceptions turned off, malformed text comes back as a discarded value, tested next.
  const json doc = json::parse(indexText, nullptr, false);
  // The order matters: each test relies on the ones before it, and contains comes before []
  // because a const json must not be indexed by an absent key.
  if (doc.is_discarded() || !doc.is_object()) {
    problem(kIndexFile, "", "not a JSON object; run scripts/gen-models");
  } else if (!doc.contains("version") || doc["version"] != kIndexVersion) {
    problem(kIndexFile, "version", "is not " + std::to_string(kIndexVersion) + "; run scripts/gen-models");
  } else if (!doc.contains("models") || !doc["models"].is_array()) {
    problem(kIndexFile, "models", "missing or not a list");
  } else if (doc["models"].size() != levelCount) {
    problem(kIndexFile, "models",
            "has " + std::to_string(doc["models"].size()) + " models for the " + std::to_string(levelCount) +
                " designed levels; run scripts/gen-models");
  } else {
    const json& models = doc["models"];
    for (std::size_t i = 0; i < models.size(); ++i) {
      record = ModelRecord(i);
      const json& m = models[i];
      // Added before the record is checked, so position i stays level i + 1 even when an earlier
      // record is bad.
      TargetModel& model = set->models_.emplace_back();
      if (!m.is_object() || !m.contains("mesh") || !m["mesh"].is_string() || !m.contains("inputs") ||
          !m["inputs"].is_string() || !m.contains("strands") || !m["strands"].is_array()) {
        problem(kIndexFile, "", "needs \"mesh\" and \"inputs\" (text) and \"strands\" (a list)");
        continue;
      }
      model.meshFile = m["mesh"].get<std::string>();
      model.inputKey = m["inputs"].get<std::string>();
      const json& strands = m["strands"];
      bool ok = true;
      for (std::size_t k = 0; k < strands.size(); ++k) {
        const json& s = strands[k];
        const std::string field = "strands[" + std::to_string(k) + "]";
        TargetStrand& ts = model.strands.emplace_back();
        // The unsigned test turns away negatives and fractions, and the bound turns away
        // 4294967296, which the cast would cut to 0.
        auto count = [&](const char* name, std::uint32_t& outValue) {
          if (s.is_object() && s.contains(name) && s[name].is_number_unsigned() &&
              s[name].get<std::uint64_t>() <= 0xFFFFFFFFu) {
            outValue = static_cast<std::uint32_t>(s[name].get<std::uint64_t>());
            return true;
          }
          problem(kIndexFile, field + "." + name, "missing or not a whole number from 0");
          return false;
        };
        auto colour = [&](const char* name, Color& outValue) {
          std::optional<Color> c;
          if (s.is_object() && s.contains(name) && s[name].is_string()) c = Color::FromHex(s[name].get<std::string>());
          if (c) {
            outValue = *c;
            return true;
          }
          problem(kIndexFile, field + "." + name, "missing or not a colour \"#RRGGBBAA\"");
          return false;
        };
        // The call stands left of && so it runs even when ok is already false; one pass then
        // reports every bad field of the strand.
        ok = count("firstVertex", ts.firstVertex) && ok;
        ok = count("vertexCount", ts.vertexCount) && ok;
        ok = colour("_Color1", ts.color1) && ok;
        ok = colour("_Color2", ts.color2) && ok;
      }
      // The ranges must be sound before the mesh is worth reading.
      if (!ok) continue;
      auto bytes = readMesh(model.meshFile);
      if (!bytes) {
        problem(model.meshFile, "", "cannot be read; run scripts/gen-models");
        continue;
      }
      std::string error;
      MeshPtr all = MeshCodec::Decode(bytes->data(), bytes->size(), &error);
      if (!all) {
        problem(model.meshFile, "", "is not a mesh file (" + error + "); run scripts/gen-models");
        continue;
      }
      // Strand k is matched to sub-mesh k by position alone, so the counts have to agree.
      if (static_cast<std::size_t>(all->subMeshCount()) != model.strands.size()) {
        problem(model.meshFile, "",
                "has " + std::to_string(all->subMeshCount()) + " sub-meshes for the " +
                    std::to_string(model.strands.size()) + " strands of " + kIndexFile);
        continue;
      }
      for (std::size_t k = 0; k < model.strands.size(); ++k) {
        TargetStrand& ts = model.strands[k];
        const std::string field = "strands[" + std::to_string(k) + "]";
        // Summed in 64 bits: 4294967295 + 1 would be 0 in 32 bits and pass the check below. The
        // end is exclusive, so it may equal the vertex count.
        const std::uint64_t end = static_cast<std::uint64_t>(ts.firstVertex) + ts.vertexCount;
        if (end > static_cast<std::uint64_t>(all->vertexCount())) {
          problem(kIndexFile, field + ".vertexCount",
                  "vertices " + std::to_string(ts.firstVertex) + " to " + std::to_string(end) + " are past the " +
                      std::to_string(all->vertexCount()) + " of " + model.meshFile);
          continue;
        }
        bool inside = true;
        // A triangle reaching into another strand's vertices would point outside the cut mesh.
        for (std::uint32_t v : all->GetIndices(static_cast<int>(k))) inside = inside && v >= ts.firstVertex && v < end;
        if (!inside) {
          problem(model.meshFile, field, "sub-mesh " + std::to_string(k) + " uses vertices outside its strand's range");
          continue;
        }
        const std::string name = "iceCream" + std::to_string(i + 1) + "_strand" + std::to_string(k);
        // Only a lone strand covering the full vertex list qualifies; its indices already start
        // from 0.
        if (model.strands.size() == 1 && ts.firstVertex == 0 && end == static_cast<std::uint64_t>(all->vertexCount())) {
          all->name = name;  // the file is the strand: no copy
          ts.mesh = all;
        } else {
          ts.mesh = StrandMesh(*all, static_cast<int>(k), ts, name);
        }
      }
    }
  }
  // Handed over on success too, so the caller's old list is replaced by an empty one.
  if (problemsOut) *problemsOut = problems;
  if (problems.empty()) return set;
  for (const ConfigProblem& p : problems) Log::Error(p.ToString());
  return nullptr;
}

std::shared_ptr<const TargetModelSet> TargetModelSet::Load(std::size_t levelCount) {
  // Only a set that loaded is kept: a broken one is read (and reported) again.
  static std::map<std::pair<std::string, std::size_t>, std::shared_ptr<const TargetModelSet>> loaded;
  // The level count is part of the key because Parse checks against it: a set accepted for one
  // count may be wrong for another.
  const auto key = std::make_pair(Files::AssetDir(), levelCount);
  if (auto it = loaded.find(key); it != loaded.end()) return it->second;
  auto index = Files::ReadAssetText(kIndexFile);
  if (!index) {
    Log::Error(std::string("cannot read ") + Files::AssetPath(kIndexFile) +
               "; the target models are missing (run scripts/gen-models)");
    return nullptr;
  }
  auto set = Parse(*index, levelCount, [](const std::string& file) { return ReadWhole(Files::AssetPath(file)); });
  if (set) loaded.emplace(key, set);
  return set;
}

GameObject* TargetModelSet::BuildTemplate(int i, GameObject* parent) const {
  // The negative test comes first, since the cast would turn -1 into a huge index.
  if (i < 0 || static_cast<std::size_t>(i) >= models_.size()) return nullptr;
  const TargetModel& model = models_[static_cast<std::size_t>(i)];
  auto* root = GameObject::Create("iceCream" + std::to_string(i + 1), parent);
  for (std::size_t k = 0; k < model.strands.size(); ++k) {
    const TargetStrand& s = model.strands[k];
    auto* obj = GameObject::Create("strand" + std::to_string(k), root);
    // The mesh is shared, not copied, so changing it through one object would change every
    // template and copy of this level.
    obj->AddComponent<MeshFilter>()->SetSharedMesh(s.mesh);
    // A material per strand: recolouring a procedural level sets its colours one by one.
    auto mat = std::make_shared<Material>(Shader::Get(ShaderKind::Cream));
    mat->name = "cream";
    mat->SetColor("_Color1", s.color1);
    mat->SetColor("_Color2", s.color2);
    obj->AddComponent<MeshRenderer>()->SetSharedMaterial(mat);
  }
  // Only the root is switched off; the strands' own flags stay as they were, so activating a
  // copy's root is enough to show them.
  root->SetActive(false);
  return root;
}

}  // namespace ss
