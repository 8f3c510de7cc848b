// The target models in assets/models: baked from the designer data by an ideal pour,
// loaded as one template per designed level whose strands carry the flavours' cream
// colours, and refused with the file and field named when broken. A model made from
// other data than the shipped ones is stale and fails here until scripts/gen-models runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/ConfigLoader.h"
#include "content/TargetModels.h"
#include "content/TargetModelsBaker.h"
#include "platform/core/Engine.h"
#include "platform/files/Files.h"
#include "platform/log/Log.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/MeshCodec.h"
#include "support/ShippedData.h"

namespace ss {
namespace {

using test::Shipped;

// Passes the shipped level count as the number of models the set must cover. Each caller asserts
// the returned pointer before it touches the models, because a refused set comes back as null.
std::shared_ptr<const TargetModelSet> ShippedModels() {
  return TargetModelSet::Load(Shipped().levels->levelData.size());
}

// Walks the taps in order and skips those whose target is 0 or less, so the result can be shorter
// than the level's flavour list: targets of 50, 0 and 30 give the creams of taps 0 and 2. The
// targets must be at least as many as the flavours, as both are read with the same index. Colours
// become hex text so that whole lists compare exactly.
std::vector<std::string> ScoredCreams(const DesignerData& d, const levelData& l) {
  std::vector<std::string> out;
  for (std::size_t t = 0; t < l.flavors.size(); ++t)
    if ((*l.flavorTargets)[t] > 0)
      out.push_back(d.flavors->flavorData[static_cast<std::size_t>(l.flavors[t])].creamColor.ToHex());
  return out;
}

TEST(TargetModels, EveryModelIsBakedFromTheShippedData) {
  const DesignerData& d = Shipped();
  auto set = ShippedModels();
  ASSERT_TRUE(set) << "run scripts/gen-models";
  // Asserted, not just expected, because the loop below uses the set's index to read the level
  // data.
  ASSERT_EQ(set->size(), d.levels->levelData.size());
  for (std::size_t i = 0; i < set->size(); ++i)
    EXPECT_EQ(set->models()[i].inputKey, TargetModelsBaker::InputKey(d, d.levels->levelData[i]))
        << "the model of level " << i + 1 << " is stale: run scripts/gen-models";
}

// The key is the whole of what the bake reads: any of it changed makes the model stale,
// and nothing else does.
TEST(TargetModels, InputKeyFollowsEverythingTheBakeReads) {
  const DesignerData& shipped = Shipped();
  // The level must not be level 0, whose targets the first change edits as "another level". It
  // also needs at least three taps and a shape with at least three radii, since the changes read
  // those entries.
  const levelData& level = shipped.levels->levelData[6];
  const std::string key = TargetModelsBaker::InputKey(shipped, level);
  struct Change {
    const char* what;
    std::function<void(DesignerData&, levelData&)> apply;
    bool stale;
  };
  // Each entry alters one input. The first two are controls that must leave the key alone; the
  // others must change it. A change has to differ from the shipped value to prove anything: the
  // tap's flavour becomes 6, or 7 when the third tap already pours 6.
  const Change changes[] = {
      {"another level's targets",
       [](DesignerData& d, levelData&) {
         // The copied level table still points at the shipped target vector, so a new vector is
         // built and swapped in. Writing through the old pointer would alter the data the other
         // tests share.
         auto other = std::make_shared<std::vector<int>>(*d.levels->levelData[0].flavorTargets);
         (*other)[0] += 5;
         d.levels->levelData[0].flavorTargets = other;
       },
       false},
      {"a flavour's name", [](DesignerData& d, levelData&) { d.flavors->flavorData[0].flavorName = "Plain"; }, false},
      {"a target", [](DesignerData&, levelData& l) { (*l.flavorTargets)[0] += 5; }, true},
      {"a tap's flavour", [](DesignerData&, levelData& l) { l.flavors[0] = l.flavors[2] == 6 ? 7 : 6; }, true},
      {"the cream colour of one of its flavours",
       [](DesignerData& d, levelData& l) {
         // Goes through the level's own tap to find the flavour, so the recoloured one is sure to
         // be poured here.
         d.flavors->flavorData[static_cast<std::size_t>(l.flavors[0])].creamColor = Color::Hex("123456");
       },
       true},
      {"its shape", [](DesignerData&, levelData& l) { l.iceCreamType = (l.iceCreamType + 1) % 5; }, true},
      {"a radius of its shape",
       [](DesignerData& d, levelData& l) {
         auto& s = d.shapes->iceCreamData[static_cast<std::size_t>(l.iceCreamType)];
         // Replaces the shared radii with a private copy before the next line edits one of them.
         // The edit is only 0.01, so the key has to react to small changes of shape too.
         s.stackRadii = std::make_shared<std::vector<float>>(*s.stackRadii);
         (*s.stackRadii)[2] -= 0.01f;
       },
       true},
      {"the rotation speed", [](DesignerData& d, levelData&) { d.dispenser.rotationSpeed += 1; }, true},
      {"the strand thickness", [](DesignerData& d, levelData&) { d.dispenser.thickness *= 1.1f; }, true},
  };
  for (const Change& c : changes) {
    // Deep enough copies that the shipped data stay as they are.
    DesignerData d = shipped;
    // Copying DesignerData copies only the pointers to these three tables, so each is cloned
    // before a change may write to it. The dispenser is held by value and needs no such step.
    d.flavors = std::make_shared<flavorConfig>(*shipped.flavors);
    d.levels = std::make_shared<levelConfig>(*shipped.levels);
    d.shapes = std::make_shared<iceCreamConfig>(*shipped.shapes);
    // The level goes to InputKey as its own argument, apart from the copy inside d.levels. Changes
    // made to l therefore test that the key follows the level passed in.
    levelData l = level;
    l.flavorTargets = std::make_shared<std::vector<int>>(*level.flavorTargets);
    c.apply(d, l);
    // One comparison catches both mistakes: a key that overlooks an input fails the entries marked
    // stale, and a key that takes in too much fails the two controls.
    EXPECT_EQ(TargetModelsBaker::InputKey(d, l) != key, c.stale) << c.what;
  }
}

// Baking again in memory gives the shipped file: the same strands, colours and vertex
// ranges, and the same surface (within float noise between builds).
TEST(TargetModels, RebakingGivesTheShippedModel) {
  const DesignerData& d = Shipped();
  auto set = ShippedModels();
  ASSERT_TRUE(set);
  const std::size_t last = d.levels->levelData.size() - 1;
  // Samples the first, the eleventh and the last level instead of baking them all. The braces
  // around 0 and 10 give them the type of last, which the list needs to have a single element
  // type.
  for (std::size_t i : {std::size_t{0}, std::size_t{10}, last}) {
    SCOPED_TRACE("level " + std::to_string(i + 1));
    const TargetModel& shipped = set->models()[i];
    // A bake yields one mesh for all strands, with a vertex range and a sub-mesh for each, while
    // the loaded set holds a separate mesh per strand. The checks below translate between the two
    // layouts.
    TargetModelsBaker::Baked b = TargetModelsBaker::Bake(d, d.levels->levelData[i]);
    ASSERT_TRUE(b.mesh);
    ASSERT_EQ(b.strands.size(), shipped.strands.size());
    for (std::size_t k = 0; k < b.strands.size(); ++k) {
      SCOPED_TRACE("strand " + std::to_string(k));
      const TargetStrand& s = shipped.strands[k];
      EXPECT_EQ(b.strands[k].color1.ToHex(), s.color1.ToHex());
      EXPECT_EQ(b.strands[k].color2.ToHex(), s.color2.ToHex());
      // The ranges must agree before the vertex loop, which uses the shipped strand's range to
      // index the baked mesh.
      ASSERT_EQ(b.strands[k].firstVertex, s.firstVertex);
      ASSERT_EQ(b.strands[k].vertexCount, s.vertexCount);
      // Keeps the largest distance between matching vertices, so a strand that has drifted reports
      // one number and not one failure for each vertex.
      float worst = 0;
      for (std::uint32_t v = 0; v < s.vertexCount; ++v)
        worst = std::max(worst, (b.mesh->vertices()[s.firstVertex + v] - s.mesh->vertices()[v]).magnitude());
      EXPECT_LT(worst, 1e-3f);
      // Sub-mesh k of the bake corresponds to sub-mesh 0 of the strand's own mesh. Only the counts
      // are compared, since the loaded indices start again from the strand's first vertex and so
      // differ in value for later strands.
      EXPECT_EQ(b.mesh->GetIndices(static_cast<int>(k)).size(), s.mesh->GetIndices(0).size());
    }
  }
}

// What a level's model shows: a strand per scored tap in tap order, each in its flavour's
// cream colour, standing on the cone's rim inside the shape's first turn and as tall as
// its turns stack.
TEST(TargetModels, ModelsShowTheLevelsFlavoursInTheirShape) {
  const DesignerData& d = Shipped();
  auto set = ShippedModels();
  ASSERT_TRUE(set);
  for (std::size_t i = 0; i < set->size(); ++i) {
    SCOPED_TRACE("level " + std::to_string(i + 1));
    const levelData& l = d.levels->levelData[i];
    const TargetModel& m = set->models()[i];
    std::vector<std::string> colours;
    for (const TargetStrand& s : m.strands) colours.push_back(s.color1.ToHex());
    // Comparing whole lists checks the number of strands, their order and their colours at once.
    EXPECT_EQ(colours, ScoredCreams(d, l));
    const auto& radii = *d.shapes->iceCreamData[static_cast<std::size_t>(l.iceCreamType)].stackRadii;
    // The starting values lie far outside the model, so the first vertex replaces both heights. A
    // distance from the axis can't be negative, so 0 serves for the width.
    float lowest = 1e9f, highest = -1e9f, widest = 0;
    for (const TargetStrand& s : m.strands) {
      ASSERT_TRUE(s.mesh);
      ASSERT_GT(s.mesh->vertexCount(), 100);
      for (const Vector3& p : s.mesh->vertices()) {
        lowest = std::min(lowest, p.y);
        highest = std::max(highest, p.y);
        widest = std::max(widest, std::hypot(p.x, p.z));
      }
    }
    const float r = d.dispenser.thickness;  // the tube's radius
    // A tube of radius r whose centre line runs at height 0 reaches down to -r. The slack is a
    // tenth of r.
    EXPECT_NEAR(lowest, -r, 0.1f * r) << "the first turn rests on the rim";
    // The outermost surface is the first turn's radius plus the tube's radius, with a tenth of r
    // to spare. No later turn may stand out further.
    EXPECT_LE(widest, radii.front() + 1.1f * r);
    // Each revolution lowers the drop by about 5/6 of a thickness at 60 frames a second.
    const float turns = static_cast<float>(radii.size() - 1);
    // Five radii make four turns. With a thickness of 0.1 the top must then lie between 0.24 and
    // 0.58, around the 0.33 or so that 5/6 of a thickness per turn gives.
    EXPECT_GT(highest, 0.6f * turns * d.dispenser.thickness);
    EXPECT_LT(highest, 1.2f * turns * d.dispenser.thickness + r);
  }
}

// The ideal pour the models are made of gives each scored flavour its share of the
// shape's revolutions, in proportion to the targets, and so meets every target: what a
// player who copies the picture can score.
TEST(TargetModels, IdealPourFollowsTheTargetsAndMeetsThem) {
  const DesignerData& d = Shipped();
  for (std::size_t i = 0; i < d.levels->levelData.size(); ++i) {
    SCOPED_TRACE("level " + std::to_string(i + 1));
    const levelData& l = d.levels->levelData[i];
    TargetModelsBaker::Baked b = TargetModelsBaker::Bake(d, l);
    std::vector<int> scored;
    for (int t : *l.flavorTargets)
      if (t > 0) scored.push_back(t);
    ASSERT_EQ(b.strandDrops.size(), scored.size());
    // Doubles, so that the shares below aren't cut to 0 by integer division. Targets of 60 and 30
    // ask for shares of 0.667 and 0.333, which 80 and 40 drops out of 120 meet. The tolerance of
    // 0.02 leaves room for whole drops.
    double total = 0, drops = 0;
    for (int t : scored) total += t;
    for (int n : b.strandDrops) drops += n;
    for (std::size_t k = 0; k < scored.size(); ++k)
      EXPECT_NEAR(b.strandDrops[k] / drops, scored[k] / total, 0.02) << "strand " << k;
    ASSERT_EQ(b.poured.size(), l.flavorTargets->size());
    // Here the index is the tap, unscored ones included, whereas strandDrops counts only the
    // strands of scored taps.
    for (std::size_t t = 0; t < b.poured.size(); ++t) EXPECT_GE(b.poured[t], (*l.flavorTargets)[t]) << "tap " << t;
  }
}

TEST(TargetModels, TemplateHasAStrandPerChildWithItsCreamColours) {
  // Declared first, so it is destroyed last, after the model set.
  Engine engine;
  auto set = ShippedModels();
  ASSERT_TRUE(set);
  const int i = 20;
  GameObject* model = set->BuildTemplate(i);
  ASSERT_NE(model, nullptr);
  // The index counts from 0 and the name from 1, so index 20 becomes iceCream21.
  EXPECT_EQ(model->name(), "iceCream21");
  EXPECT_FALSE(model->activeSelf()) << "a template stays inactive; its copies play";
  const TargetModel& m = set->models()[static_cast<std::size_t>(i)];
  ASSERT_EQ(model->transform().childCount(), static_cast<int>(m.strands.size()));
  std::vector<const Material*> materials;
  for (int k = 0; k < model->transform().childCount(); ++k) {
    GameObject& strand = model->transform().GetChild(k)->gameObject();
    // Compares the mesh objects themselves, not their contents: the template must use the set's
    // mesh and not a copy of it.
    EXPECT_EQ(strand.GetComponent<MeshFilter>()->sharedMesh(), m.strands[static_cast<std::size_t>(k)].mesh);
    const Material* mat = strand.GetComponent<MeshRenderer>()->sharedMaterial().get();
    ASSERT_NE(mat, nullptr);
    ASSERT_TRUE(mat->HasProperty("_Color1"));
    EXPECT_EQ(mat->GetColor("_Color1").ToHex(), m.strands[static_cast<std::size_t>(k)].color1.ToHex());
    EXPECT_EQ(mat->GetColor("_Color2").ToHex(), m.strands[static_cast<std::size_t>(k)].color2.ToHex());
    materials.push_back(mat);
  }
  // Recolouring sets one strand's colours without touching another's.
  std::sort(materials.begin(), materials.end());
  // Sorting puts equal pointers side by side, so finding no equal neighbours proves that each
  // strand has a material of its own.
  EXPECT_EQ(std::adjacent_find(materials.begin(), materials.end()), materials.end());
  EXPECT_EQ(set->BuildTemplate(static_cast<int>(set->size())), nullptr);
  EXPECT_EQ(set->BuildTemplate(-1), nullptr);
}

// A small set of two models, its files in memory, broken one way at a time.
struct Files2 {
  std::string index;
  std::map<std::string, std::vector<std::uint8_t>> meshes;
};

// Writes the files with the baker's own MeshFile and IndexText and with MeshCodec, so parsing them
// tests reader against writer. In both models the first strand owns vertices 0 to 2 and the second
// 3 to 5.
Files2 SmallSet() {
  Files2 f;
  std::vector<TargetModel> models(2);
  for (int i = 0; i < 2; ++i) {
    Mesh mesh;
    // Two strands of a triangle each, one after the other.
    mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}});
    mesh.SetNormals(std::vector<Vector3>(6, {0, 0, -1}));
    mesh.SetUVs(std::vector<Vector2>(6, {0, 0}));
    mesh.SetSubMeshCount(2);
    mesh.SetIndices({0, 1, 2}, MeshTopology::Triangles, 0);
    mesh.SetIndices({3, 4, 5}, MeshTopology::Triangles, 1);
    models[i].meshFile = TargetModelsBaker::MeshFile(i);
    // Any text will do here: Parse is given only a level count and no designer data, so it has
    // nothing to compare the key with.
    models[i].inputKey = "0123456789abcdef";
    models[i].strands = {{0, 3, Color::Hex("FFF3D6"), Color::Hex("FFF3D6"), nullptr},
                         {3, 3, Color::Hex("FF9EB5"), Color::Hex("8D5A3B"), nullptr}};
    f.meshes[models[i].meshFile] = MeshCodec::Encode(mesh);
  }
  f.index = TargetModelsBaker::IndexText(models);
  return f;
}

std::shared_ptr<const TargetModelSet> ParseSet(const Files2& f, std::size_t levels,
                                               std::vector<ConfigProblem>* problems = nullptr) {
  return TargetModelSet::Parse(
      f.index, levels,
      [&](const std::string& file) -> std::optional<std::vector<std::uint8_t>> {
        // An absent entry is reported as nullopt, which is how the parser learns that a mesh file
        // doesn't exist.
        auto it = f.meshes.find(file);
        if (it == f.meshes.end()) return std::nullopt;
        return it->second;
      },
      problems);
}

TEST(TargetModels, IndexAndMeshesReadBackAsWritten) {
  std::vector<ConfigProblem> problems;
  auto set = ParseSet(SmallSet(), 2, &problems);
  ASSERT_TRUE(set);
  EXPECT_TRUE(problems.empty());
  // The second strand is the telling one: its range doesn't start at 0 and its two colours differ,
  // so a swapped colour or a missed vertex offset would show.
  const TargetStrand& s = set->models()[1].strands[1];
  EXPECT_EQ(s.color1.ToHex(), "FF9EB5FF");
  EXPECT_EQ(s.color2.ToHex(), "8D5A3BFF");
  ASSERT_TRUE(s.mesh);
  ASSERT_EQ(s.mesh->vertexCount(), 3);
  // This is the fourth vertex of the written mesh, now the first of the strand. Its indices 3, 4,
  // 5 must have become 0, 1, 2 to match.
  EXPECT_EQ(s.mesh->vertices()[0], Vector3(0, 0, 1));
  EXPECT_EQ(s.mesh->GetIndices(0), (std::vector<std::uint32_t>{0, 1, 2})) << "indices from the strand's first vertex";
}

TEST(TargetModels, BrokenModelsAreRefusedNamingFileRecordAndField) {
  using J = nlohmann::json;
  // Edits the parsed index and writes it out again, so the text stays valid JSON and only the
  // edited field is wrong.
  auto editIndex = [](Files2& f, const std::function<void(J&)>& edit) {
    J j = J::parse(f.index);
    edit(j);
    f.index = j.dump();
  };
  struct Case {
    const char* name;
    std::size_t levels;
    std::function<void(Files2&)> breakIt;
    ConfigProblem where;  // `what` left out
  };
  const std::string mesh2 = TargetModelsBaker::MeshFile(1);
  // A fault within the index names the index file; a mesh that is absent, damaged or at odds with
  // the index names the mesh file. A count of 4 from vertex 3 ends at 7, past the six vertices. A
  // range of 3 from vertex 2 fits the mesh but misses vertex 5, which the second sub-mesh uses, so
  // only the comparison with the sub-mesh can catch it.
  const Case cases[] = {
      {"fewer models than levels", 3, [](Files2&) {}, {TargetModelSet::kIndexFile, "", "models", ""}},
      {"not JSON", 2, [](Files2& f) { f.index = "{"; }, {TargetModelSet::kIndexFile, "", "", ""}},
      {"another index version",
       2,
       [&](Files2& f) { editIndex(f, [](J& j) { j["version"] = 0; }); },
       {TargetModelSet::kIndexFile, "", "version", ""}},
      {"mesh file absent", 2, [&](Files2& f) { f.meshes.erase(mesh2); }, {mesh2, "models[1] (level 2)", "", ""}},
      {"mesh file damaged", 2, [&](Files2& f) { f.meshes[mesh2][20] ^= 0xFF; }, {mesh2, "models[1] (level 2)", "", ""}},
      {"strand past the vertices",
       2,
       [&](Files2& f) { editIndex(f, [](J& j) { j["models"][1]["strands"][1]["vertexCount"] = 4; }); },
       {TargetModelSet::kIndexFile, "models[1] (level 2)", "strands[1].vertexCount", ""}},
      {"strand range missing its sub-mesh's vertices",
       2,
       [&](Files2& f) { editIndex(f, [](J& j) { j["models"][0]["strands"][1]["firstVertex"] = 2; }); },
       {TargetModelsBaker::MeshFile(0), "models[0] (level 1)", "strands[1]", ""}},
      {"more strands than sub-meshes",
       2,
       [&](Files2& f) {
         // The added strand repeats a valid range, so the only thing wrong is three strands
         // against two sub-meshes.
         editIndex(f, [](J& j) { j["models"][1]["strands"].push_back(j["models"][1]["strands"][0]); });
       },
       {mesh2, "models[1] (level 2)", "", ""}},
      {"colour not a colour",
       2,
       [&](Files2& f) { editIndex(f, [](J& j) { j["models"][0]["strands"][0]["_Color2"] = "pink"; }); },
       {TargetModelSet::kIndexFile, "models[0] (level 1)", "strands[0]._Color2", ""}},
      {"negative vertex",
       2,
       [&](Files2& f) { editIndex(f, [](J& j) { j["models"][0]["strands"][0]["firstVertex"] = -1; }); },
       {TargetModelSet::kIndexFile, "models[0] (level 1)", "strands[0].firstVertex", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh set for each case, so that one case's damage doesn't carry over to the next.
    Files2 f = SmallSet();
    c.breakIt(f);
    // Has to exist before the parse, so that it catches the error logged during it.
    LogCapture log;
    std::vector<ConfigProblem> problems;
    EXPECT_EQ(ParseSet(f, c.levels, &problems), nullptr);
    // Exactly one problem: a single fault must not set off follow-on reports. The size is asserted
    // because the lines below read the first entry.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].file, c.where.file);
    EXPECT_EQ(problems[0].record, c.where.record);
    EXPECT_EQ(problems[0].field, c.where.field);
    EXPECT_TRUE(log.Contains(problems[0].ToString(), LogLevel::Error));
  }
}

}  // namespace
}  // namespace ss
