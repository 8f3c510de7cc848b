// A growing cream tube sent to GL a changed tail at a time draws exactly the picture of
// the same tube uploaded whole.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "RenderFixture.h"
#include "skin/CreamSkinBuilder.h"

namespace ss::test {
namespace {

TEST_F(RenderTest, AGrowingTubeUploadedByItsTailDrawsAsAWholeUpload) {
  AddCamera({0, 0.3f, -4});
  AddLight({0.3f, -0.6f, 1});
  CreamSkinBuilder builder;
  CreamSkinShape shape;
  shape.sides = 8;
  shape.radius = 0.12f;
  const Matrix4x4 place = Matrix4x4::identity();
  std::vector<Vector3> particles;
  MeshPtr tube;
  GameObject* shown = nullptr;
  std::size_t leastPartial = SIZE_MAX, wholeBytes = 0;
  for (int step = 0; step < 40; ++step) {
    // A spiral poured a drop at a time; the newest drops are still above where they land.
    const std::size_t from = particles.size() > 5 ? particles.size() - 5 : 0;
    const float a = 0.25f * static_cast<float>(step);
    particles.push_back({std::cos(a), 0.03f * a - 0.5f, std::sin(a)});
    for (std::size_t i = from; i < particles.size(); ++i) particles[i].y -= 0.01f;
    tube = builder.GenerateFrom(shape, particles, place, place, tube, from);
    if (!tube) continue;
    if (!shown) shown = AddMesh(tube, Material::Create("Cream"));
    const Texture2D partial = Frame();
    if (step > 10) leastPartial = std::min(leastPartial, graphics_->lastFrameStats().bufferBytesUploaded);
    // The same data in a mesh the renderer has never seen: uploaded whole.
    auto copy = std::make_shared<Mesh>("copy");
    copy->SetVertices(tube->vertices());
    copy->SetNormals(tube->normals());
    copy->SetUVs(tube->uv());
    copy->SetIndices(tube->GetIndices(0), MeshTopology::Quads);
    shown->GetComponent<MeshFilter>()->SetSharedMesh(copy);
    const Texture2D whole = Frame();
    wholeBytes = graphics_->lastFrameStats().bufferBytesUploaded;
    shown->GetComponent<MeshFilter>()->SetSharedMesh(tube);
    ASSERT_EQ(std::memcmp(partial.pixels().data(), whole.pixels().data(), partial.pixels().size()), 0)
        << "step " << step;
  }
  EXPECT_LT(leastPartial * 4, wholeBytes) << "a step sends the tail, not the tube";
}

}  // namespace
}  // namespace ss::test
