#include "content/TargetModelsBaker.h"

#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>

#include "content/DispenserBuilder.h"
#include "core/CreamDispenser.h"
#include "core/CreamMachine.h"
#include "core/CreamRenderer.h"
#include "core/gameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "skin/CreamSkin.h"

namespace ss {
namespace {

// After the last revolution: the drops still falling land (a fall of `height` at the pour
// speed takes a few frames) and every skin rebuilds over its resting drops.
constexpr int kSettleFrames = 30;
// Far more frames than the longest shape takes; a pour that never completes is a bug.
constexpr int kMaxFrames = 60 * 600;

std::string Number(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
  return buf;
}

// The pour: each scored tap alone, in tap order, switching when the shape's revolutions
// done reach that tap's cumulative share of the targets.
struct Plan {
  std::vector<int> taps;
  std::vector<float> until;  // revolutions done when taps[i] hands over
};

Plan MakePlan(const levelData& level, int revolutions) {
  Plan p;
  const std::vector<int>& t = *level.flavorTargets;
  long long total = 0;
  for (int x : t) total += x > 0 ? x : 0;
  long long sum = 0;
  for (std::size_t i = 0; i < t.size() && i < static_cast<std::size_t>(CreamDispenser::kTapCount); ++i) {
    if (t[i] <= 0) continue;
    sum += t[i];
    p.taps.push_back(static_cast<int>(i));
    p.until.push_back(static_cast<float>(revolutions) * static_cast<float>(sum) / static_cast<float>(total));
  }
  return p;
}

}  // namespace

TargetModelsBaker::Baked TargetModelsBaker::Bake(const DesignerData& data, const levelData& level) {
  Baked out;
  const std::vector<float>& radii = *data.shapes->iceCreamData[static_cast<std::size_t>(level.iceCreamType)].stackRadii;
  const Plan plan = MakePlan(level, static_cast<int>(radii.size()) - 1);
  // The controller of the game keeps its place: the bake's lives in its own engine.
  const Ref<gameManager> previousInstance = gameManager::Instance;
  {
    Engine engine;
    auto levels = std::make_shared<levelConfig>();
    levels->levelData.push_back(level);
    levels->levelData[0].flavorTargets = std::make_shared<std::vector<int>>(*level.flavorTargets);

    auto* managerObj = GameObject::Create("manager");
    managerObj->SetTag("manager");
    auto* gm = managerObj->AddComponent<gameManager>();
    gm->_levelConfig = levels;
    gm->_iceCreamConfig = data.shapes;
    gm->levelId = 0;
    gm->Targets = levels->levelData[0].flavorTargets;
    gm->curTargets.assign(gm->Targets->size(), 0);

    // The templates first: the objects stand in the order the bake was made in.
    GameObject* particle = CreateParticleTemplate();
    GameObject* strand = CreateStrandTemplate();

    // The pivot at the origin: the model's origin is where the cream lands on the axis.
    CreamDispenser* d = CreateTunedDispenser(data.dispenser, 0);
    GameObject::Create("head", d->gameObject());  // the dispenser's second own child, as in the game
    d->creamParticlePrefab = particle;
    d->creamStrandPrefab = strand;
    d->_flavorConfig = data.flavors;
    d->flavorMat = std::make_shared<Material>(Shader::Get(ShaderKind::Cream));
    CreamMachine* machine = WireCreamParts(*d);
    machine->stackRadii = std::make_shared<std::vector<float>>(radii);
    CreamRenderer* renderer = d->creamRenderer.get();
    gm->dispenerScript = d;

    engine.tick(kFrameTime);  // every component has started
    d->init();
    std::size_t step = 0;
    if (!plan.taps.empty()) d->StartPouring(plan.taps[0]);
    for (int frame = 0; frame < kMaxFrames && !machine->iceCreamCompleted; ++frame) {
      engine.tick(kFrameTime);
      const float done = static_cast<float>(d->dispenserRotations) + d->coveredAngle / 360.0f;
      if (step + 1 < plan.taps.size() && done >= plan.until[step]) {
        // Lift, then press the next: no strand of the two mixed.
        d->StopPouring(plan.taps[step]);
        d->StartPouring(plan.taps[++step]);
      }
    }
    for (int i = 0; i < kSettleFrames; ++i) engine.tick(kFrameTime);

    auto mesh = std::make_shared<Mesh>("target");
    std::vector<Vector3> vertices, normals;
    std::vector<Vector2> uvs;
    std::vector<std::pair<MeshTopology, std::vector<std::uint32_t>>> subs;
    out.poured = gm->curTargets;
    for (std::size_t strandIndex = 0; strandIndex < renderer->creamSkins.size(); ++strandIndex) {
      CreamSkin* s = renderer->creamSkins[strandIndex].get();
      if (!s) continue;
      s->UpdateMesh();
      auto* filter = s->gameObject()->GetComponent<MeshFilter>();
      const MeshPtr& m = filter ? filter->sharedMesh() : MeshPtr();
      if (!m || m->vertexCount() == 0 || m->subMeshCount() == 0) continue;  // too short to skin
      TargetStrand ts;
      ts.firstVertex = static_cast<std::uint32_t>(vertices.size());
      ts.vertexCount = static_cast<std::uint32_t>(m->vertexCount());
      const Material* mat = s->gameObject()->GetComponent<MeshRenderer>()->sharedMaterial().get();
      ts.color1 = mat->GetColor("_Color1");
      ts.color2 = mat->GetColor("_Color2");
      vertices.insert(vertices.end(), m->vertices().begin(), m->vertices().end());
      normals.insert(normals.end(), m->normals().begin(), m->normals().end());
      uvs.insert(uvs.end(), m->uv().begin(), m->uv().end());
      // A strand is one sub-mesh: its sub-meshes merge, in triangles where they differ.
      MeshTopology topo = m->GetTopology(0);
      for (int k = 1; k < m->subMeshCount(); ++k)
        if (m->GetTopology(k) != topo) topo = MeshTopology::Triangles;
      std::vector<std::uint32_t> indices;
      for (int k = 0; k < m->subMeshCount(); ++k) {
        if (topo == m->GetTopology(k)) {
          for (std::uint32_t i : m->GetIndices(k)) indices.push_back(i + ts.firstVertex);
        } else {
          m->AppendTriangles(k, indices, ts.firstVertex);
        }
      }
      subs.emplace_back(topo, std::move(indices));
      out.strands.push_back(ts);
      out.strandDrops.push_back(static_cast<int>(d->strands[strandIndex]->Particles.size()));
    }
    mesh->SetVertices(std::move(vertices));
    mesh->SetNormals(std::move(normals));
    mesh->SetUVs(std::move(uvs));
    mesh->SetSubMeshCount(static_cast<int>(subs.size()));
    for (std::size_t k = 0; k < subs.size(); ++k)
      mesh->SetIndices(std::move(subs[k].second), subs[k].first, static_cast<int>(k));
    out.mesh = std::move(mesh);
  }
  gameManager::Instance = previousInstance;
  return out;
}

std::string TargetModelsBaker::Inputs(const DesignerData& data, const levelData& level) {
  const DispenserTuning& t = data.dispenser;
  std::string s = "bake " + std::to_string(kVersion) + "; frame " + Number(kFrameTime) + "; skin " +
                  std::to_string(kStrandSkinSides) + " " + Number(kStrandSkinResolution);
  s += "; dispenser " + Number(t.height) + " " + Number(t.thickness) + " " + Number(t.rotationSpeed) + " " +
       Number(t.pourGravity) + " " + Number(t.pourInitialSpeed) + " " + Number(t.armRadius) + " " +
       (t.allowRotation ? "turning" : "still");
  s += "; creams";
  for (int f : level.flavors) s += " " + data.flavors->flavorData[static_cast<std::size_t>(f)].creamColor.ToHex();
  s += "; targets";
  for (int x : *level.flavorTargets) s += " " + std::to_string(x);
  s += "; radii";
  for (float r : *data.shapes->iceCreamData[static_cast<std::size_t>(level.iceCreamType)].stackRadii)
    s += " " + Number(r);
  return s;
}

std::string TargetModelsBaker::InputKey(const DesignerData& data, const levelData& level) {
  std::uint64_t h = 14695981039346656037ull;
  for (unsigned char c : Inputs(data, level)) {
    h ^= c;
    h *= 1099511628211ull;
  }
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
  return buf;
}

std::string TargetModelsBaker::MeshFile(int i) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "models/target_%02d.mesh", i + 1);
  return buf;
}

std::string TargetModelsBaker::IndexText(const std::vector<TargetModel>& models) {
  // One model a line: a re-bake shows in a diff as the levels it changed.
  std::string out = "{\n  \"version\": " + std::to_string(TargetModelSet::kIndexVersion) + ",\n  \"models\": [";
  for (std::size_t i = 0; i < models.size(); ++i) {
    const TargetModel& m = models[i];
    nlohmann::json strands = nlohmann::json::array();
    for (const TargetStrand& s : m.strands)
      strands.push_back({{"firstVertex", s.firstVertex},
                         {"vertexCount", s.vertexCount},
                         {"_Color1", "#" + s.color1.ToHex()},
                         {"_Color2", "#" + s.color2.ToHex()}});
    nlohmann::json j = {{"level", i + 1}, {"mesh", m.meshFile}, {"inputs", m.inputKey}, {"strands", strands}};
    out += (i ? ",\n    " : "\n    ") + j.dump();
  }
  return out + "\n  ]\n}\n";
}

}  // namespace ss
