/*
 * Draws cameras and UI overlays through a GfxDevice, keeping GPU copies of meshes, textures and
 * targets in tables keyed by id. A frame drops expired entries, uploads what changed, then
 * gathers, sorts and draws items in one pass per camera; the overlays follow in a screen pass of
 * their own before the commit. GPU resources are brought up to date before a pass opens, and the
 * draw loops only look them up. RenderCamera takes the same path for a single camera, without
 * overlays or commit.
 */
#include "platform/render/Graphics.h"

#include <algorithm>
#include <cstring>

#include "platform/core/Engine.h"
#include "platform/gl/DeviceFactory.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderModule.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Shader.h"
#include "platform/render/WorldQuads.h"

namespace ss {

namespace {

// Renderers alive, oldest first; the newest is current. A list rather than a saved
// predecessor: renderers may end in any order without leaving a freed one current.
std::vector<Graphics*>& LiveRenderers() {
  static std::vector<Graphics*> live;
  return live;
}

// One matrix, five three-float vectors and one four-float vector: 35 floats. DrawCamera writes
// them in the order of block 0 below.
constexpr int kFrameBlockFloats = 16 + 3 * 5 + 4;
constexpr int kObjectBlockFloats = 32;

// Uniforms are split by how often they change: block 0 per camera, block 1 per material, block 2
// per object. The entries in a block follow the order in which the floats are written, so reorder
// both sides together.
const ShaderDesc MeshShaderDesc(ShaderKind kind) {
  ShaderSource src = MeshShaderSource(kind);
  ShaderDesc d;
  d.vertexSource = src.vertex;
  d.fragmentSource = src.fragment;
  d.blocks[0] = {{{"u_viewProj", UniformType::Mat4},
                  {"u_cameraPos", UniformType::Vec3},
                  {"u_lightDir", UniformType::Vec3},
                  {"u_lightColor", UniformType::Vec3},
                  {"u_ambient", UniformType::Vec3},
                  {"u_fogColor", UniformType::Vec3},
                  {"u_fogParams", UniformType::Vec4}}};
  d.blocks[1] = {{{"u_color", UniformType::Vec4},
                  {"u_color1", UniformType::Vec4},
                  {"u_color2", UniformType::Vec4},
                  {"u_color3", UniformType::Vec4},
                  {"u_params", UniformType::Vec4},
                  {"u_params2", UniformType::Vec4},
                  {"u_texST", UniformType::Vec4}}};
  d.blocks[2] = {{{"u_model", UniformType::Mat4}, {"u_normalMatrix", UniformType::Mat4}}};
  d.samplers[0] = "u_mainTex";
  // Indexed by the numeric value of the kind, so a new kind needs its label at the matching
  // position.
  static const char* kLabels[] = {"Standard", "Unlit", "Cream"};
  d.label = kLabels[static_cast<int>(kind)];
  return d;
}

// Position, normal and uv take 12 + 12 + 8 = 32 bytes, the eight floats InterleaveVertices writes
// per vertex.
constexpr VertexLayoutDesc kMeshLayout = {
    32, {{VertexFormat::Float3, 0}, {VertexFormat::Float3, 12}, {VertexFormat::Float2, 24}}};

static_assert(sizeof(UiVertex) == 52, "the UI vertex layout below assumes a packed 52-byte vertex");
// The offsets follow UiVertex field by field. The Float4 at 28 carries halfWidth, halfHeight,
// radius and softness together, and the last pair is slot and border.
constexpr VertexLayoutDesc kUiLayout = {52,
                                        {{VertexFormat::Float2, 0},
                                         {VertexFormat::Float2, 8},
                                         {VertexFormat::UByte4N, 16},
                                         {VertexFormat::Float2, 20},
                                         {VertexFormat::Float4, 28},
                                         {VertexFormat::Float2, 44}}};

static_assert(sizeof(WorldQuadVertex) == 64, "the quad layout below assumes a packed 64-byte vertex");
// The attributes fill the vertex without gaps: 12 + 8 + 8 + 4 + 8 + 16 + 8 = 64 bytes. The size
// check above does not notice two swapped fields, so keep the order in step with the struct.
constexpr VertexLayoutDesc kQuadLayout = {64,
                                          {{VertexFormat::Float3, 0},
                                           {VertexFormat::Float2, 12},
                                           {VertexFormat::Float2, 20},
                                           {VertexFormat::UByte4N, 28},
                                           {VertexFormat::Float2, 32},
                                           {VertexFormat::Float4, 40},
                                           {VertexFormat::Float2, 56}}};

// The Put overloads take the cursor by reference and move it past what they wrote, so consecutive
// calls fill a block without counting offsets.
void Put(float*& out, Vector3 v) {
  *out++ = v.x;
  *out++ = v.y;
  *out++ = v.z;
}
// Alpha is dropped because the colours in the frame block are Vec3; scale carries the light's
// intensity.
void Put(float*& out, Color c, float scale = 1) {
  *out++ = c.r * scale;
  *out++ = c.g * scale;
  *out++ = c.b * scale;
}
void Put(float*& out, const Matrix4x4& m) {
  std::memcpy(out, m.m, sizeof m.m);
  out += 16;
}

}  // namespace

Graphics::Graphics(std::unique_ptr<GfxDevice> device) : device_(std::move(device)) {
  LiveRenderers().push_back(this);
  // A failed build does not stop construction. ok_ stays false, and DrawCamera and DrawOverlays
  // then return before drawing.
  ok_ = BuildShaders();
  prepared_.reserve(256);
  items_.reserve(512);
}

Graphics::~Graphics() {
  // GPU objects die with the device (and its context); only the place in the list is ours.
  std::erase(LiveRenderers(), this);
}

Graphics* Graphics::current() {
  const auto& live = LiveRenderers();
  return live.empty() ? nullptr : live.back();
}

void Graphics::AttachTo(Engine& engine) { RenderModule::Of(engine).DrawEachFrame(); }

// A shader that fails does not end the build: the remaining ones are still created and the result
// is gathered in ok.
bool Graphics::BuildShaders() {
  bool ok = true;
  for (int k = 0; k < kShaderKindCount; ++k) {
    meshShaders_[k] = device_->CreateShader(MeshShaderDesc(static_cast<ShaderKind>(k)));
    ok = ok && meshShaders_[k].valid();
  }
  ShaderSource ui = UiShaderSource();
  ShaderDesc d;
  d.vertexSource = ui.vertex;
  d.fragmentSource = ui.fragment;
  d.blocks[0] = {{{"u_projection", UniformType::Mat4}}};
  d.samplers[0] = "u_tex0";
  d.samplers[1] = "u_tex1";
  d.samplers[2] = "u_tex2";
  d.samplers[3] = "u_tex3";
  d.label = "UI";
  uiShader_ = device_->CreateShader(d);
  ok = ok && uiShader_.valid();
  PipelineDesc p;
  p.shader = uiShader_;
  p.layout = kUiLayout;
  p.indexType = IndexType::UInt32;
  // Culling is off because a mirroring transform would turn a quad's winding around. Without depth
  // testing, submission order alone decides what covers what.
  p.cull = CullMode::None;
  p.depthTest = false;
  p.noDepthWrite = true;
  p.blend = BlendMode::Alpha;
  p.label = "UI";
  uiPipeline_ = device_->CreatePipeline(p);
  ShaderSource quad = QuadShaderSource();
  ShaderDesc qd;
  qd.vertexSource = quad.vertex;
  qd.fragmentSource = quad.fragment;
  qd.blocks[0] = {{{"u_view", UniformType::Mat4}, {"u_proj", UniformType::Mat4}}};
  qd.samplers[0] = "u_tex0";
  qd.label = "WorldQuads";
  quadShader_ = device_->CreateShader(qd);
  ok = ok && quadShader_.valid();
  PipelineDesc qp;
  qp.shader = quadShader_;
  qp.layout = kQuadLayout;
  qp.indexType = IndexType::UInt32;
  qp.cull = CullMode::None;
  // Tested against the scene's depth, never written: the quads overlap each other freely.
  qp.noDepthWrite = true;
  qp.blend = BlendMode::Alpha;
  qp.label = "WorldQuads";
  // The additive pipeline reuses this description with only the blend mode and label changed, so
  // both share the shader, layout and depth rules.
  quadAlphaPipeline_ = device_->CreatePipeline(qp);
  qp.blend = BlendMode::Additive;
  qp.label = "WorldQuadsAdditive";
  quadAdditivePipeline_ = device_->CreatePipeline(qp);
  // Starts with room for 512 quads of four 52-byte vertices.
  uiVertices_ = device_->CreateBuffer({.type = BufferType::Vertex, .usage = BufferUsage::Stream, .size = 52 * 4 * 512});
  // Starts empty; EnsureQuadIndices fills it on first need. UI quads and world quads share it,
  // since both use the same index pattern.
  uiIndices_ = device_->CreateBuffer({.type = BufferType::Index, .usage = BufferUsage::Dynamic, .size = 0});
  if (!ok) Log::Error("renderer: built-in shaders failed to build; nothing will be drawn");
  return ok;
}

void Graphics::SetScreenSize(int width, int height) {
  // At least one pixel in each direction, so sizes derived from the screen stay above zero.
  screenWidth_ = std::max(width, 1);
  screenHeight_ = std::max(height, 1);
  screenTarget_.reset();
  // The device needs framebuffer 0's size for viewports and read-backs.
  SetDefaultFramebufferSize(*device_, screenWidth_, screenHeight_);
}

// Sends what would go to the screen into a render target instead. Calling it again with the same
// size keeps the existing target; a new size replaces it.
void Graphics::UseOffscreenScreen(int width, int height) {
  screenWidth_ = std::max(width, 1);
  screenHeight_ = std::max(height, 1);
  if (!screenTarget_ || screenTarget_->width() != screenWidth_ || screenTarget_->height() != screenHeight_)
    screenTarget_ = RenderTarget::Create(screenWidth_, screenHeight_, 24);
}

TargetHandle Graphics::ScreenHandle() { return screenTarget_ ? SyncTarget(screenTarget_.get()) : TargetHandle{}; }

Registration Graphics::AddOverlay(int order, Overlay overlay) {
  // Overlays are tracked by id, not by position, because sorting and erasing move the entries.
  const int id = nextOverlayId_++;
  if (drawingOverlays_) {
    // The list is being walked (growing it could move the overlay that is running): one
    // added by an overlay joins after the walk and draws from the next frame on.
    addedOverlays_.push_back({id, order, std::move(overlay)});
  } else {
    overlays_.push_back({id, order, std::move(overlay)});
    SortOverlays();
  }
  // The registration holds the undo step: ending it calls RemoveOverlay with this id, whichever of
  // the two lists the entry is in by then.
  return registrations_.Issue([this, id] { RemoveOverlay(id); });
}

void Graphics::RemoveOverlay(int id) {
  // Pending overlays can be erased even during the walk, because the walk only goes through
  // overlays_.
  std::erase_if(addedOverlays_, [id](const OverlayEntry& o) { return o.id == id; });
  if (drawingOverlays_) {
    // The walk is still using the list (and maybe this very overlay): erase after it.
    for (OverlayEntry& o : overlays_)
      if (o.id == id) o.removed = true;
    return;
  }
  std::erase_if(overlays_, [id](const OverlayEntry& o) { return o.id == id; });
}

void Graphics::SortOverlays() {
  // The stable sort keeps overlays of equal order in the sequence in which they were added.
  std::stable_sort(overlays_.begin(), overlays_.end(),
                   [](const OverlayEntry& a, const OverlayEntry& b) { return a.order < b.order; });
}

// Frees the GPU objects of meshes, textures and targets whose owners are gone. It runs at the
// start of PrepareRenderers, before any pointer to an entry is taken for the new frame.
void Graphics::Sweep() {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (it->second.mesh.expired()) {
      device_->DestroyBuffer(it->second.vertices);
      device_->DestroyBuffer(it->second.indices);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.texture.expired()) {
      device_->DestroyTexture(it->second.handle);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = targets_.begin(); it != targets_.end();) {
    TargetEntry& e = it->second;
    // A target that had no shared owner when it was synced has an expired weak pointer from the
    // start. `seen` tells it apart from one whose owner has really gone, so it is not destroyed
    // here.
    bool gone = e.owner.expired() && e.seen;
    if (gone) {
      device_->DestroyTarget(e.handle);
      it = targets_.erase(it);
    } else {
      ++it;
    }
  }
}

// Brings the GPU copy of a mesh up to date and returns its entry, or null when there is nothing to
// draw. Only the part after the first change is sent where the buffers allow it.
Graphics::MeshEntry* Graphics::SyncMesh(const MeshPtr& mesh) {
  if (!mesh || mesh->vertexCount() == 0) return nullptr;
  MeshEntry& e = meshes_[mesh->id()];
  // After a context loss the handle can still be valid while the buffer's content is gone; the
  // differing generation forces a full upload.
  const bool sameContext = e.vertices.valid() && e.generation == device_->contextGeneration();
  // Empty ranges at an unchanged version mean the mesh was rejected or had no sub-meshes.
  // Returning here also keeps the error below from being logged again each frame.
  if (sameContext && e.version == mesh->version()) return e.ranges.empty() ? nullptr : &e;
  // What the buffers already hold need not go again: with one sub-mesh the data before
  // the mesh's first change since our version is sent as it is.
  Mesh::ChangeStart from;
  // `complete` is false when the last sync stopped at a bad index, in which case the buffers do
  // not match the recorded version and everything is sent.
  if (sameContext && e.complete && mesh->subMeshCount() == 1 && e.ranges.size() == 1)
    from = mesh->ChangedSince(e.version);
  e.mesh = mesh;
  e.version = mesh->version();
  e.generation = device_->contextGeneration();
  // Stays false until both uploads below are done, so an early return cannot pass for a finished
  // sync.
  e.complete = false;

  const std::size_t n = static_cast<std::size_t>(mesh->vertexCount());
  std::span<const std::uint32_t> triangles;
  std::size_t triangleFrom = 0;
  e.ranges.clear();
  if (mesh->subMeshCount() == 1) {
    triangles = mesh->TriangleIndices(0);
    // Rounds the first changed index down to a whole primitive and converts it to triangle
    // indices. For quads, four indices become six: index 9 lies in the third quad and gives 9 / 4
    // * 6 = 12. For triangles, index 10 gives 9.
    const std::size_t changed = mesh->GetTopology(0) == MeshTopology::Quads ? from.index / 4 * 6 : from.index / 3 * 3;
    triangleFrom = std::min(changed, triangles.size());
    e.ranges.push_back({0, static_cast<std::uint32_t>(triangles.size())});
  } else {
    // Several sub-meshes share one index buffer, back to back: with 36 and 12 indices the ranges
    // are {0, 36} and {36, 12}. triangleFrom stays 0 here, so they are uploaded whole.
    indexScratch_.clear();
    for (int s = 0; s < mesh->subMeshCount(); ++s) {
      SubRange r;
      r.first = static_cast<std::uint32_t>(indexScratch_.size());
      std::span<const std::uint32_t> t = mesh->TriangleIndices(s);
      indexScratch_.insert(indexScratch_.end(), t.begin(), t.end());
      r.count = static_cast<std::uint32_t>(indexScratch_.size()) - r.first;
      e.ranges.push_back(r);
    }
    triangles = indexScratch_;
  }
  // Indices already checked against at least as many vertices still fit.
  const std::size_t checkFrom = n >= e.checkedVertices ? triangleFrom : 0;
  std::uint32_t maxIndex = 0;
  for (std::size_t i = checkFrom; i < triangles.size(); ++i) maxIndex = std::max(maxIndex, triangles[i]);
  if (checkFrom < triangles.size() && maxIndex >= n) {
    // Out-of-range indices read outside the vertex buffer on some drivers: skip the mesh.
    Log::Error("renderer: mesh '" + mesh->name + "' has index " + std::to_string(maxIndex) + " but only " +
               std::to_string(n) + " vertices; not drawn until fixed");
    // With no ranges and `complete` still false, the mesh stays hidden until its version changes,
    // and the sync after that sends everything.
    e.ranges.clear();
    return nullptr;
  }
  e.checkedVertices = n;

  constexpr std::size_t kVertexBytes = 8 * sizeof(float);
  const std::size_t vbytes = n * kVertexBytes;
  const std::size_t ibytes = triangles.size() * sizeof(std::uint32_t);
  if (!e.vertices.valid()) {
    e.vertices = device_->CreateBuffer({.type = BufferType::Vertex, .usage = BufferUsage::Dynamic, .size = vbytes});
    e.indices = device_->CreateBuffer({.type = BufferType::Index, .usage = BufferUsage::Dynamic, .size = ibytes});
  }
  // A buffer that must grow takes everything anew (growing drops the old content).
  std::size_t vertexFrom = vbytes > device_->BufferCapacity(e.vertices) ? 0 : std::min(from.vertex, n);
  // When vertexFrom equals n, the vertices are unchanged and only indices may need sending.
  if (vertexFrom < n) {
    InterleaveVertices(*mesh, vertexFrom);
    Upload(e.vertices, vertexFrom * kVertexBytes, vertexScratch_.data(), vbytes - vertexFrom * kVertexBytes);
  }
  // The index buffer follows the same growth rule as the vertices, decided on its own: one buffer
  // can take a partial update while the other is replaced.
  if (ibytes > device_->BufferCapacity(e.indices)) triangleFrom = 0;
  if (triangleFrom < triangles.size() || triangleFrom == 0) {
    const std::size_t at = triangleFrom * sizeof(std::uint32_t);
    Upload(e.indices, at, triangles.data() + triangleFrom, ibytes - at);
  }
  e.complete = true;
  return triangles.empty() ? nullptr : &e;
}

// Packs vertices from `from` to the end at the start of the scratch buffer. With 1000 vertices and
// from = 900 it holds 800 floats, which the caller uploads at byte 900 * 32 = 28800. Normals or
// uvs missing from the mesh become zero.
void Graphics::InterleaveVertices(const Mesh& mesh, std::size_t from) {
  const std::size_t n = static_cast<std::size_t>(mesh.vertexCount());
  const auto& pos = mesh.vertices();
  const auto& nor = mesh.normals();
  const auto& uv = mesh.uv();
  vertexScratch_.resize((n - from) * 8);
  float* v = vertexScratch_.data();
  for (std::size_t i = from; i < n; ++i, v += 8) {
    v[0] = pos[i].x, v[1] = pos[i].y, v[2] = pos[i].z;
    Vector3 nn = i < nor.size() ? nor[i] : Vector3::zero();
    v[3] = nn.x, v[4] = nn.y, v[5] = nn.z;
    Vector2 t = i < uv.size() ? uv[i] : Vector2::zero();
    v[6] = t.x, v[7] = t.y;
  }
}

// Offset 0 replaces the content and may grow the buffer. Any other offset writes into existing
// storage, so the caller must have checked the capacity first, as SyncMesh does.
void Graphics::Upload(BufferHandle buffer, std::size_t offset, const void* data, std::size_t bytes) {
  if (offset == 0)
    device_->UpdateBuffer(buffer, data, bytes);
  else
    device_->UpdateBufferRange(buffer, offset, data, bytes);
}

// Returns the GPU copy of a texture, uploading it only if its version or the context changed. A
// missing or zero-sized texture gives the empty handle.
TextureHandle Graphics::SyncTexture(const TexturePtr& texture) {
  if (!texture || texture->width() <= 0 || texture->height() <= 0) return {};
  TextureEntry& e = textures_[texture->id()];
  if (e.handle.valid() && e.version == texture->version() && e.generation == device_->contextGeneration())
    return e.handle;
  e.texture = texture;
  e.version = texture->version();
  e.generation = device_->contextGeneration();
  // An existing handle is updated in place, so the texture keeps its handle when its pixels
  // change.
  if (!e.handle.valid())
    e.handle = device_->CreateTexture({.width = texture->width(),
                                       .height = texture->height(),
                                       .data = texture->pixels().data(),
                                       .wrap = TextureWrap::Repeat,
                                       .mipmaps = true});
  else
    device_->UpdateTexture(e.handle, texture->pixels().data(), texture->width(), texture->height());
  return e.handle;
}

TargetHandle Graphics::SyncTarget(const RenderTarget* target) {
  if (!target) return {};
  TargetEntry& e = targets_[target->id()];
  // A changed release count means the target was released since the handle was made. It then gets
  // a fresh GPU target, so unlike a texture its handle can change.
  if (e.handle.valid() && e.releaseCount == target->releaseCount()) return e.handle;
  if (e.handle.valid()) device_->DestroyTarget(e.handle);
  e.target = target;
  // The cast only serves to get a weak pointer to the non-const type; the target is not modified.
  e.owner = const_cast<RenderTarget*>(target)->weak_from_this();
  e.seen = !e.owner.expired();
  e.releaseCount = target->releaseCount();
  e.handle = device_->CreateTarget({.width = target->width(), .height = target->height(), .depth = target->hasDepth()});
  return e.handle;
}

// Returns the pipeline for a shader kind and the material's render state, creating it on first
// use. Materials that agree on these share one pipeline, which the sorting relies on to group
// draws.
PipelineHandle Graphics::PipelineFor(ShaderKind kind, const Material& material) {
  bool transparent = material.transparent();
  // Opaque materials ignore their blend setting, so they do not create extra pipelines over it.
  BlendMode blend = transparent ? material.blend : BlendMode::Opaque;
  // Packs the state into separate bit fields: kind from bit 0, blend from 4, cull from 8,
  // transparency at 12. Values 1, 2 and 1 with transparency give 1 + 32 + 256 + 4096 = 4385. A
  // field that reaches 16 would spill into the next one.
  std::uint32_t key = static_cast<std::uint32_t>(kind) | static_cast<std::uint32_t>(blend) << 4 |
                      static_cast<std::uint32_t>(material.cull) << 8 | (transparent ? 1u << 12 : 0u);
  auto it = pipelines_.find(key);
  if (it != pipelines_.end()) return it->second;
  PipelineDesc p;
  p.shader = meshShaders_[static_cast<int>(kind)];
  p.layout = kMeshLayout;
  p.indexType = IndexType::UInt32;
  p.wrap = TextureWrap::Repeat;
  p.cull = material.cull;
  p.blend = blend;
  // Transparent surfaces are tested against the depth of opaque ones but leave it alone.
  p.noDepthWrite = transparent;
  PipelineHandle h = device_->CreatePipeline(p);
  pipelines_[key] = h;
  return h;
}

// Brings what the coming draws use onto the GPU and fills prepared_. It has to run before
// DrawCamera, which only walks prepared_ and looks textures up.
void Graphics::PrepareRenderers(const RenderModule* scene) {
  Sweep();
  prepared_.clear();
  if (!scene) {
    // Called for its side effect: it creates the GPU side of an off-screen screen target, if one
    // is in use, before a pass opens.
    ScreenHandle();
    return;
  }
  for (MeshRenderer* r : scene->renderers().items()) {
    if (!r->isActiveAndEnabled()) continue;
    MeshFilter* f = r->filter();
    if (!f || !f->sharedMesh()) continue;
    MeshEntry* e = SyncMesh(f->sharedMesh());
    if (!e) continue;
    for (const MaterialPtr& m : r->sharedMaterials())
      if (m && m->mainTexture()) SyncTexture(m->mainTexture());
    // Keeps a pointer to the mesh entry while later renderers may add more, so meshes_ must be a
    // container whose elements stay put on insertion. The pointers are good until the next Sweep.
    prepared_.push_back({r, e, r->gameObject()->layer()});
  }
  for (Camera* c : scene->cameras().items())
    if (c->targetTexture) SyncTarget(c->targetTexture.get());
  PrepareQuads(*scene);
  ScreenHandle();
}

// Uploads the quads of each registered source into a buffer of its own and records what DrawQuads
// needs to sort and draw them. Entries not marked as seen by the end are dropped.
void Graphics::PrepareQuads(const RenderModule& scene) {
  for (QuadEntry& e : quadEntries_) {
    e.seen = false;
    e.quads = 0;
  }
  std::size_t most = 0;
  for (WorldQuads* source : scene.quads().items()) {
    const std::uint64_t id = source->worldQuadsId();
    auto it = std::find_if(quadEntries_.begin(), quadEntries_.end(), [id](const QuadEntry& e) { return e.id == id; });
    if (it == quadEntries_.end()) {
      quadEntries_.push_back({});
      it = quadEntries_.end() - 1;
      it->id = id;
    }
    QuadEntry& e = *it;
    e.seen = true;
    const std::span<const WorldQuadVertex> vertices = source->PrepareWorldQuads();
    // Counts whole quads only: 10 vertices make 2 quads, and the last two are not uploaded.
    const std::size_t quads = vertices.size() / 4;
    // The entry is already marked as seen, so a source that is empty this frame keeps its buffer;
    // DrawQuads skips it because quads is 0.
    if (quads == 0) continue;
    const std::size_t bytes = quads * 4 * sizeof(WorldQuadVertex);
    // Each source's own buffer; it grows with the source and is rewritten every frame.
    if (!e.buffer.valid())
      e.buffer = device_->CreateBuffer({.type = BufferType::Vertex, .usage = BufferUsage::Stream, .size = bytes});
    device_->UpdateBuffer(e.buffer, vertices.data(), bytes);
    e.quads = static_cast<std::uint32_t>(quads);
    e.texture = SyncTexture(source->worldQuadTexture());
    e.blend = source->worldQuadBlend();
    e.layer = source->worldQuadLayer();
    e.centre = source->worldQuadCentre();
    // Each source draws from index 0 of the shared pattern, so the largest one decides how long it
    // must be, not the sum.
    most = std::max(most, quads);
  }
  // A source that left the lists gives its buffer back.
  for (QuadEntry& e : quadEntries_)
    if (!e.seen) device_->DestroyBuffer(e.buffer);
  std::erase_if(quadEntries_, [](const QuadEntry& e) { return !e.seen; });
  if (most > 0) EnsureQuadIndices(most);
}

// Makes the shared index buffer cover at least this many quads. The pattern does not depend on the
// vertices, so it is rebuilt only when it is too short or its buffer is empty.
void Graphics::EnsureQuadIndices(std::size_t quads) {
  if (quads <= uiIndexQuads_ && device_->BufferCapacity(uiIndices_) != 0) return;
  // Twice the need leaves room to grow without a rebuild each time: 600 quads give 1200, while 100
  // give the minimum of 1024.
  const std::size_t n = std::max<std::size_t>(quads * 2, 1024);
  // Borrows the scratch that SyncMesh fills for sub-meshes. This is possible because SyncMesh has
  // uploaded its data before returning.
  indexScratch_.resize(n * 6);
  for (std::size_t q = 0; q < n; ++q) {
    const std::uint32_t b = static_cast<std::uint32_t>(q * 4);
    std::uint32_t* o = &indexScratch_[q * 6];
    // Two triangles around one diagonal: quad 2 starts at vertex 8 and gives 8, 9, 10 and 8, 10,
    // 11.
    o[0] = b, o[1] = b + 1, o[2] = b + 2, o[3] = b, o[4] = b + 2, o[5] = b + 3;
  }
  device_->UpdateBuffer(uiIndices_, indexScratch_.data(), indexScratch_.size() * sizeof(std::uint32_t));
  uiIndexQuads_ = n;
}

// Draws the world quads into the pass DrawCamera has open. It comes after the meshes, whose depth
// the quads are tested against.
void Graphics::DrawQuads(Camera& camera) {
  quadOrder_.clear();
  for (std::uint32_t i = 0; i < quadEntries_.size(); ++i) {
    const QuadEntry& e = quadEntries_[i];
    // The range test comes before the shift, because shifting a 32-bit mask by 32 or more, or by a
    // negative amount, is undefined.
    if (e.quads == 0 || e.layer < 0 || e.layer > 31 || !((camera.cullingMask >> e.layer) & 1u)) continue;
    quadOrder_.push_back(i);
  }
  if (quadOrder_.empty()) return;
  const Vector3 eye = camera.transform().position();
  const Vector3 forward = camera.transform().forward();
  // Whole sources are ordered far to near by their centre along the view direction, as blending
  // needs. Equal distances fall back to the id, so two sources at the same depth do not swap from
  // frame to frame.
  std::sort(quadOrder_.begin(), quadOrder_.end(), [&](std::uint32_t a, std::uint32_t b) {
    const float da = Vector3::Dot(quadEntries_[a].centre - eye, forward);
    const float db = Vector3::Dot(quadEntries_[b].centre - eye, forward);
    if (da != db) return da > db;
    return quadEntries_[a].id < quadEntries_[b].id;
  });
  // View and projection, 16 floats each, in the order of u_view and u_proj in the quad shader's
  // block.
  float block[32];
  const Matrix4x4 view = camera.worldToCameraMatrix();
  const Matrix4x4 projection = camera.projectionMatrix();
  std::memcpy(block, view.m, sizeof view.m);
  std::memcpy(block + 16, projection.m, sizeof projection.m);
  PipelineHandle applied;
  for (std::uint32_t i : quadOrder_) {
    const QuadEntry& e = quadEntries_[i];
    const PipelineHandle pipeline = e.blend == BlendMode::Additive ? quadAdditivePipeline_ : quadAlphaPipeline_;
    // Uniforms are applied again after each pipeline change; sources with the same blend mode in a
    // row share one setup.
    if (!(pipeline == applied)) {
      applied = pipeline;
      device_->ApplyPipeline(pipeline);
      device_->ApplyUniforms(0, block, sizeof block);
    }
    Bindings b;
    b.vertexBuffer = e.buffer;
    b.indexBuffer = uiIndices_;
    b.textures[0] = e.texture;
    device_->ApplyBindings(b);
    device_->Draw(0, static_cast<int>(e.quads * 6));
  }
}

void Graphics::RenderCamera(Camera& camera) {
  const RenderModule& scene = RenderModule::Of(camera.gameObject()->engine());
  PrepareRenderers(&scene);
  // A camera drawn on demand may be disabled and so be absent from the list PrepareRenderers
  // walks; its target is synced here.
  if (camera.targetTexture) SyncTarget(camera.targetTexture.get());
  DrawCamera(camera, scene);
}

// Gives back the draw order remembered for this camera, so SortItems can start from its previous
// result. The reference points into orders_ and must not be kept past the next call, which may
// grow it.
std::vector<std::uint32_t>& Graphics::OrderFor(const Camera& camera) {
  ++drawCalls_;
  const ObjectId id = camera.objectId();
  CameraOrder* slot = nullptr;
  for (CameraOrder& o : orders_)
    if (o.camera == id) slot = &o;
  if (!slot) {
    constexpr std::size_t kRemembered = 8;
    if (orders_.size() < kRemembered) {
      slot = &orders_.emplace_back();
    } else {
      // Once eight cameras are remembered, a ninth takes over the slot that has gone unused
      // longest. Its order is cleared, so sorting starts afresh.
      slot = &*std::min_element(orders_.begin(), orders_.end(),
                                [](const CameraOrder& a, const CameraOrder& b) { return a.used < b.used; });
    }
    slot->camera = id;
    slot->order.clear();
  }
  slot->used = drawCalls_;
  return slot->order;
}

// Drawing order: render queue; blended far to near; the rest grouped by pipeline,
// material and mesh so state changes are few. The gather index breaks the last ties, so
// it is one total order whatever the order started from.
void Graphics::SortItems(std::vector<std::uint32_t>& order) {
  const auto before = [this](std::uint32_t ia, std::uint32_t ib) {
    const DrawItem& a = items_[ia];
    const DrawItem& b = items_[ib];
    if (a.key != b.key) return a.key < b.key;
    // Distance comes before pipeline here because blending depends on order: in queue 3000, an
    // item at 10 is drawn before one at 4, even if that costs a pipeline change.
    if (a.key >= 2500 && a.distance != b.distance) return a.distance > b.distance;  // blended: far to near
    if (a.pipeline.id != b.pipeline.id) return a.pipeline.id < b.pipeline.id;
    if (a.material != b.material) return a.material->id() < b.material->id();
    // Compares addresses: which mesh comes first is arbitrary, but equal meshes end up side by
    // side.
    if (a.mesh != b.mesh) return a.mesh < b.mesh;
    return ia < ib;
  };
  const std::size_t n = items_.size();
  // An order of the right size is a permutation of 0 to n - 1, because it was filled below with
  // exactly those numbers and has only been sorted since. All its entries are therefore valid
  // indices into items_.
  if (order.size() == n) {
    // Last frame's order over as many items: still right in the usual frame, where nothing
    // was added, removed or moved past another. Otherwise it is a permutation to sort from.
    bool sorted = true;
    for (std::size_t i = 1; i < n && sorted; ++i) sorted = before(order[i - 1], order[i]);
    if (sorted) return;
  } else {
    order.resize(n);
    for (std::uint32_t i = 0; i < n; ++i) order[i] = i;
  }
  std::sort(order.begin(), order.end(), before);
}

// Draws one camera in a single pass: gather the items its mask lets through, sort them, set up the
// frame uniforms, then draw with as few state changes as the order allows. prepared_ must be
// current.
void Graphics::DrawCamera(Camera& camera, const RenderModule& scene) {
  if (!ok_) return;
  TargetHandle target = camera.targetTexture ? SyncTarget(camera.targetTexture.get()) : ScreenHandle();
  // An empty handle stands for the screen, so a camera whose target could not be made is skipped
  // instead of drawing there.
  if (camera.targetTexture && !target.valid()) return;
  int tw = camera.targetTexture ? camera.targetTexture->width() : screenWidth_;
  int th = camera.targetTexture ? camera.targetTexture->height() : screenHeight_;

  // Items are gathered before the pass opens; the lists keep their capacity.
  items_.clear();
  const Vector3 eye = camera.transform().position();
  const Vector3 forward = camera.transform().forward();
  for (const Prepared& p : prepared_) {
    if (p.layer < 0 || p.layer > 31 || !((camera.cullingMask >> p.layer) & 1u)) continue;
    const auto& materials = p.renderer->sharedMaterials();
    if (materials.empty()) continue;
    const Transform& transform = p.renderer->transform();
    const Matrix4x4& model = transform.localToWorldMatrix();
    for (std::size_t s = 0; s < p.mesh->ranges.size(); ++s) {
      // Sub-meshes beyond the material list reuse the last material: with two materials, the third
      // sub-mesh takes the second one.
      const Material* m = materials[std::min(s, materials.size() - 1)].get();
      if (!m || p.mesh->ranges[s].count == 0) continue;
      DrawItem item;
      item.key = static_cast<std::uint64_t>(m->effectiveRenderQueue());
      // Depth of the object's origin along the view direction, not its straight-line distance or
      // its nearest surface. Sub-meshes of one object therefore tie and fall through to the later
      // sort rules.
      item.distance = Vector3::Dot(model.GetPosition() - eye, forward);
      item.mesh = p.mesh;
      item.material = m;
      item.texture = {};
      if (const TexturePtr& t = m->mainTexture()) {
        // PrepareRenderers has already uploaded this texture, so a lookup is enough. If it is not
        // in the table, the item keeps the empty handle.
        auto it = textures_.find(t->id());
        if (it != textures_.end()) item.texture = it->second.handle;
      }
      item.pipeline = PipelineFor(m->shader()->kind(), *m);
      item.range = p.mesh->ranges[s];
      item.transform = &transform;
      items_.push_back(item);
    }
  }
  std::vector<std::uint32_t>& order = OrderFor(camera);
  SortItems(order);

  PassDesc pass;
  pass.target = target;
  // The normalised rectangle becomes rounded pixels of the target: x = 0.5 on a target 1280 wide
  // starts at 640. Width and height stay at least 1.
  pass.viewportX = static_cast<int>(camera.rect.x * static_cast<float>(tw) + 0.5f);
  pass.viewportY = static_cast<int>(camera.rect.y * static_cast<float>(th) + 0.5f);
  pass.viewportWidth = std::max(1, static_cast<int>(camera.rect.width * static_cast<float>(tw) + 0.5f));
  pass.viewportHeight = std::max(1, static_cast<int>(camera.rect.height * static_cast<float>(th) + 0.5f));
  switch (camera.clearFlags) {
    case CameraClearFlags::SolidColor: pass.clear = ClearAll; break;
    case CameraClearFlags::Depth: pass.clear = ClearDepth; break;
    case CameraClearFlags::Nothing: pass.clear = ClearNone; break;
  }
  Color bg = camera.backgroundColor;
  pass.clearColor[0] = bg.r, pass.clearColor[1] = bg.g, pass.clearColor[2] = bg.b, pass.clearColor[3] = bg.a;
  device_->BeginPass(pass);

  float frame[kFrameBlockFloats];
  float* f = frame;
  // These writes must follow the order of block 0 in MeshShaderDesc and add up to
  // kFrameBlockFloats.
  Put(f, camera.projectionMatrix() * camera.worldToCameraMatrix());
  Put(f, eye);
  const Light* light = scene.mainLight();
  const RenderSettings& settings = scene.settings();
  // Without a main light the colour is black at zero intensity, so the downward direction only
  // fills the slot.
  Put(f, light ? light->direction() : Vector3::down());
  Put(f, light ? light->color : Color::black(), light ? light->intensity : 0.0f);
  Put(f, settings.ambientLight);
  Put(f, settings.fogColor);
  // The four fog values are on/off, mode, start or density, and end. Linear fog from 10 to 50
  // gives 1, 0, 10, 50; in the other modes the third value is the density.
  bool linear = settings.fogMode == FogMode::Linear;
  *f++ = settings.fog ? 1.0f : 0.0f;
  *f++ = linear ? 0.0f : 1.0f;
  *f++ = linear ? settings.fogStartDistance : settings.fogDensity;
  *f++ = settings.fogEndDistance;

  PipelineHandle pipeline;
  const Material* material = nullptr;
  const MeshEntry* mesh = nullptr;
  TextureHandle texture{0xffffffffu};
  float materialBlock[kMaterialBlockFloats];
  float object[kObjectBlockFloats];
  for (std::uint32_t index : order) {
    const DrawItem& item = items_[index];
    // Uniforms and bindings are applied again after a pipeline change; clearing the remembered
    // material and mesh makes the two tests below do so.
    if (!(item.pipeline == pipeline)) {
      pipeline = item.pipeline;
      device_->ApplyPipeline(pipeline);
      device_->ApplyUniforms(0, frame, sizeof frame);
      material = nullptr;
      mesh = nullptr;
    }
    if (item.material != material) {
      material = item.material;
      material->FillUniforms(materialBlock);
      device_->ApplyUniforms(1, materialBlock, sizeof materialBlock);
    }
    // The texture is compared as well, since two materials can draw the same mesh with different
    // textures.
    if (item.mesh != mesh || !(item.texture == texture)) {
      mesh = item.mesh;
      texture = item.texture;
      Bindings b;
      b.vertexBuffer = mesh->vertices;
      b.indexBuffer = mesh->indices;
      b.textures[0] = texture;
      device_->ApplyBindings(b);
    }
    std::memcpy(object, item.transform->localToWorldMatrix().m, sizeof(float) * 16);
    // Normals take the inverse transpose so unevenly scaled objects shade correctly.
    std::memcpy(object + 16, item.transform->normalMatrix().m, sizeof(float) * 16);
    device_->ApplyUniforms(2, object, sizeof object);
    device_->Draw(static_cast<int>(item.range.first), static_cast<int>(item.range.count));
  }
  DrawQuads(camera);
  device_->EndPass();
}

void Graphics::RenderFrame() { DrawFrame(RenderModule::Find()); }

void Graphics::RenderFrame(const RenderModule& scene) { DrawFrame(&scene); }

// Runs a whole frame. With no scene there are no cameras to draw, but the overlays and the commit
// still happen.
void Graphics::DrawFrame(const RenderModule* scene) {
  ++frame_;
  PrepareRenderers(scene);
  cameras_.clear();
  if (scene)
    for (Camera* c : scene->cameras().items())
      if (c->isActiveAndEnabled()) cameras_.push_back(c);
  // std::sort, not stable_sort: the latter may take a heap buffer every frame.
  std::sort(cameras_.begin(), cameras_.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  // Set when a camera without a target clears the screen to its colour. DrawOverlays then draws
  // over that picture instead of clearing first.
  bool screenCleared = false;
  for (Camera* c : cameras_) {
    DrawCamera(*c, *scene);
    if (!c->targetTexture && c->clearFlags == CameraClearFlags::SolidColor) screenCleared = true;
  }
  DrawOverlays(screenCleared);
  device_->CommitFrame();
}

// Lets the overlays fill the batch, then draws it in one pass on the screen. The callbacks run
// before any GPU work for the UI, so the upload below sees the finished vertex list.
void Graphics::DrawOverlays(bool screenCleared) {
  if (!ok_) return;
  batch_.Begin(screenWidth_, screenHeight_);
  // While this is set, AddOverlay and RemoveOverlay leave the size of overlays_ alone, so
  // callbacks can add or remove overlays without upsetting the loop.
  drawingOverlays_ = true;
  for (OverlayEntry& o : overlays_)
    if (!o.removed) o.fn(batch_);
  drawingOverlays_ = false;
  // The walk is over, so the postponed removals and additions are applied now, and the list is
  // sorted again only if something was added.
  std::erase_if(overlays_, [](const OverlayEntry& o) { return o.removed; });
  if (!addedOverlays_.empty()) {
    for (OverlayEntry& o : addedOverlays_) overlays_.push_back(std::move(o));
    addedOverlays_.clear();
    SortOverlays();
  }
  const auto& commands = batch_.commands();
  if (batch_.quadCount() == 0) {
    if (!screenCleared) {
      // Nothing drew into the screen this frame: clear it rather than show stale pixels.
      PassDesc pass;
      pass.target = ScreenHandle();
      pass.clear = ClearAll;
      device_->BeginPass(pass);
      device_->EndPass();
    }
    return;
  }
  // Everything the draws need exists before the pass opens.
  for (const Batch2D::Command& c : commands)
    for (int i = 0; i < c.textureCount; ++i) {
      if (c.textures[i]) SyncTexture(c.textures[i]);
      if (c.targets[i]) SyncTarget(c.targets[i].get());
    }
  const auto& vertices = batch_.vertices();
  // One upload serves all commands; each then draws its own stretch through firstIndex and
  // indexCount.
  device_->UpdateBuffer(uiVertices_, vertices.data(), vertices.size() * sizeof(UiVertex));
  EnsureQuadIndices(vertices.size() / 4);

  PassDesc pass;
  pass.target = ScreenHandle();
  pass.clear = screenCleared ? ClearNone : ClearAll;
  device_->BeginPass(pass);
  device_->ApplyPipeline(uiPipeline_);
  for (const Batch2D::Command& c : commands) {
    if (c.indexCount == 0) continue;
    Bindings b;
    b.vertexBuffer = uiVertices_;
    b.indexBuffer = uiIndices_;
    // The texture unit must equal the command's slot number, because the vertices carry that
    // number to the shader.
    for (int i = 0; i < c.textureCount; ++i) {
      if (c.textures[i]) {
        auto it = textures_.find(c.textures[i]->id());
        if (it != textures_.end()) b.textures[i] = it->second.handle;
      } else if (c.targets[i]) {
        auto it = targets_.find(c.targets[i]->id());
        if (it != targets_.end()) b.textures[i] = device_->TargetTexture(it->second.handle);
      }
    }
    device_->ApplyBindings(b);
    device_->ApplyUniforms(0, c.projection.m, sizeof c.projection.m);
    if (c.scissor.width > 0 && c.scissor.height > 0) {
      int x = static_cast<int>(c.scissor.x), w = static_cast<int>(c.scissor.width);
      int h = static_cast<int>(c.scissor.height);
      // With a screen 720 high, a scissor at y = 100 with height 50 starts at 720 - 100 - 50 = 570
      // from the bottom.
      int y = screenHeight_ - static_cast<int>(c.scissor.y) - h;  // GL counts from the bottom
      device_->ApplyScissor(x, y, w, h);
    } else {
      // Turns clipping off explicitly, or the rectangle of an earlier command would stay in force.
      device_->ApplyScissor(0, 0, 0, 0);
    }
    device_->Draw(static_cast<int>(c.firstIndex), static_cast<int>(c.indexCount));
  }
  // Leaves no scissor behind for later passes.
  device_->ApplyScissor(0, 0, 0, 0);
  device_->EndPass();
}

// Copies a rectangle of a target, or of the screen when target is null, into dst at (dstX, dstY).
// It returns false when nothing of the rectangle is left or the device cannot read it; dst is then
// unchanged.
bool Graphics::ReadPixels(const RenderTarget* target, int x, int y, int width, int height, Texture2D& dst, int dstX,
                          int dstY) {
  TargetHandle handle = target ? SyncTarget(target) : ScreenHandle();
  int tw = target ? target->width() : screenWidth_;
  int th = target ? target->height() : screenHeight_;
  x = std::max(x, 0);
  y = std::max(y, 0);
  // Cuts the rectangle at the far edge: on a target 640 wide, x = 600 with width 100 leaves 40.
  width = std::min(width, tw - x);
  height = std::min(height, th - y);
  if (width <= 0 || height <= 0) return false;
  // Rows are read into a tightly packed buffer first, four bytes per pixel, because dst can have a
  // different row length.
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  if (!device_->ReadPixels(handle, x, y, width, height, pixels.data())) return false;
  auto& out = dst.mutablePixels();
  for (int row = 0; row < height; ++row) {
    int dy = dstY + row;
    // Rows falling outside dst are skipped and long rows are cut below, so dst keeps its size.
    if (dy < 0 || dy >= dst.height()) continue;
    int copy = std::min(width, dst.width() - dstX);
    if (copy <= 0 || dstX < 0) continue;
    std::memcpy(&out[(static_cast<std::size_t>(dy) * static_cast<std::size_t>(dst.width()) + static_cast<std::size_t>(dstX)) * 4],
                &pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) * 4],
                static_cast<std::size_t>(copy) * 4);
  }
  // Marks the pixels as new, which SyncTexture needs in order to send them to the GPU again.
  dst.MarkChanged();
  return true;
}

std::shared_ptr<Texture2D> Graphics::ReadTexture(const RenderTarget* target) {
  int w = target ? target->width() : screenWidth_;
  int h = target ? target->height() : screenHeight_;
  auto t = std::make_shared<Texture2D>(w, h);
  // The result is not checked: if the read fails, the caller still gets a texture of the right
  // size, without the picture.
  ReadPixels(target, 0, 0, w, h, *t, 0, 0);
  return t;
}

bool Graphics::ReadScreen(Texture2D& out) {
  // Resizes only on a mismatch, so repeated captures into the same texture reuse its storage.
  if (out.width() != screenWidth_ || out.height() != screenHeight_) out.Resize(screenWidth_, screenHeight_);
  return ReadPixels(nullptr, 0, 0, screenWidth_, screenHeight_, out, 0, 0);
}

void Graphics::OnContextLost() { device_->ContextLost(); }

bool Graphics::OnContextRestored() {
  bool ok = device_->RestoreContext();
  // The UI index pattern lived in a buffer that came back empty.
  uiIndexQuads_ = 0;
  return ok;
}

}  // namespace ss
