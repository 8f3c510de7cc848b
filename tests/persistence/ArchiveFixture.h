#pragma once
// The pour scene with a save store on a fresh data directory and the controller's archive
// port over it, plus finished strands made by hand: each a copy of the strand template
// under the dispenser with a mesh of its own (quads, normals, uvs, every value distinct)
// and a two-colour material, listed in the renderer as a pour lists them.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/PourFixture.h"
#include "persistence/GameArchive.h"
#include "platform/files/Files.h"
#include "platform/store/MeshCodec.h"
#include "platform/store/SaveStore.h"
#include "support/TempDir.h"

namespace ss::test {

// A mesh whose every number depends on `seed`, so two strands never store alike.
inline MeshPtr StrandMesh(int seed, int rings = 3) {
  auto mesh = std::make_shared<Mesh>();
  std::vector<Vector3> v, n;
  std::vector<Vector2> uv;
  for (int i = 0; i < rings * 4; ++i) {
    const float f = static_cast<float>(seed * 100 + i);
    v.push_back({f * 0.013f, f * 0.0071f - 1.5f, 0.33f / (f + 1)});
    n.push_back(Vector3(1, f, -f).normalized());
    uv.push_back({f / 97.0f, 1.0f / (f + 3)});
  }
  std::vector<std::uint32_t> quads;
  for (int r = 0; r + 1 < rings; ++r)
    for (int s = 0; s < 4; ++s) {
      const auto a = static_cast<std::uint32_t>(r * 4 + s), b = static_cast<std::uint32_t>(r * 4 + (s + 1) % 4);
      quads.insert(quads.end(), {a, b, b + 4, a + 4});
    }
  mesh->SetVertices(v);
  mesh->SetNormals(n);
  mesh->SetUVs(uv);
  mesh->SetIndices(quads, MeshTopology::Quads);
  return mesh;
}

inline Color StrandColor(int strand, int channel) {
  return Color(0.1f * static_cast<float>(strand + 1), 0.25f * static_cast<float>(channel), 0.7f, 1.0f);
}

// Every file of a folder, by name, with its bytes.
inline std::map<std::string, std::vector<std::uint8_t>> FolderFiles(const std::string& dir) {
  std::map<std::string, std::vector<std::uint8_t>> files;
  for (const std::string& path : Files::ListFiles(dir)) files[Files::FileName(path)] = *Files::ReadBytes(path);
  return files;
}

inline std::vector<std::string> Names(const std::map<std::string, std::vector<std::uint8_t>>& files) {
  std::vector<std::string> names;
  for (const auto& [name, bytes] : files) names.push_back(name);
  return names;
}

class ArchiveFixture : public PourFixture {
 protected:
  void SetUp() override {
    PourFixture::SetUp();
    dispenser->gameManagerScript = gm;  // init() would find it; no pour runs here
    gm->matchTexture = RenderTarget::Create(16, 16);
    store = std::make_unique<SaveStore>(dir.str());
    archive = std::make_shared<GameArchive>(*gm, *store);
    gm->ports.archive = archive;
  }
  void TearDown() override {
    gm->ports.archive.reset();
    archive.reset();
    store.reset();
  }

  // Replaces the renderer's strands by `count` finished ones (strand k shows StrandMesh(seed + k)).
  void FinishStrands(int count, int seed = 0) {
    for (const Ref<CreamSkin>& skin : renderer->creamSkins)
      if (CreamSkin* s = skin.get()) DestroyImmediate(s->gameObject());
    renderer->creamSkins.clear();
    for (int k = 0; k < count; ++k) {
      GameObject* obj = Instantiate(strandTemplate, dispenser->transform().position(), Quaternion::identity(),
                                    &dispenser->transform());
      obj->SetLayerRecursively(CreamDispenser::kStrandLayer);
      auto material = std::make_shared<Material>(*dispenser->flavorMat);
      material->SetColor("_Color1", StrandColor(k, 1));
      material->SetColor("_Color2", StrandColor(k, 2));
      obj->GetComponent<MeshRenderer>()->SetSharedMaterial(material);
      obj->GetComponent<MeshFilter>()->SetSharedMesh(StrandMesh(seed + k));
      CreamSkin* skin = obj->GetComponent<CreamSkin>();
      skin->freeze = true;  // shows the hand-made mesh; a pour would rebuild it
      renderer->creamSkins.push_back(skin);
      obj->SetActive(true);
    }
  }

  // Finishes `level` with `strands` strands through the dispenser's save.
  void Finish(int level, int strands, int seed = 0) {
    gm->level = level;
    FinishStrands(strands, seed);
    dispenser->SaveAllSkinData();
  }

  std::string Folder(int level) const { return dir.str() + "/Mesh/" + std::to_string(level); }

  TempDir dir;
  std::unique_ptr<SaveStore> store;
  std::shared_ptr<GameArchive> archive;
};

}  // namespace ss::test
