#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/input/Input.h"
#include "platform/render/Batch2D.h"
#include "platform/render/Graphics.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutController.h"
#include "platform/ui/OpacityGroup.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace ss {

namespace {

// Draws after every camera; other overlays (debug text) may use higher orders.
constexpr int kOverlayOrder = 0;

Rect Intersect(const Rect& a, const Rect& b) {
  if (a.width <= 0) return b;
  if (b.width <= 0) return a;
  const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
  const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  // An empty clip still clips everything: keep a positive width with no area.
  return Rect::MinMax(x0, y0, std::max(x0 + 1e-3f, x1), std::max(y0, y1));
}

// What a component is to the layout walk, by its type: worked out once per type, so the
// walk reads one byte per component.
enum UiRole : std::uint8_t {
  kRoleUnknown = 0,
  kRoleNone = 1,
  kRoleGroup = 2,
  kRoleCanvas = 4,
  kRoleSelectable = 8,
  kRoleMask = 16,
  kRoleLayout = 32,
  kRoleGraphic = 64,
};

std::vector<std::uint8_t> gRoles;  // by type id; the UI runs on the main thread

std::uint8_t LearnRole(Component* c) {
  const std::uint32_t id = c->typeId();
  if (id >= gRoles.size()) gRoles.resize(id + 1, kRoleUnknown);
  std::uint8_t role = ComponentAs<OpacityGroup>(c)       ? kRoleGroup
                      : ComponentAs<Canvas>(c)           ? kRoleCanvas
                      : ComponentAs<Selectable>(c)       ? kRoleSelectable
                      : ComponentAs<RectMask>(c)         ? kRoleMask
                      : ComponentAs<LayoutController>(c) ? kRoleLayout
                                                         : kRoleNone;
  if (ComponentAs<Graphic>(c)) role = static_cast<std::uint8_t>(role == kRoleNone ? kRoleGraphic : role | kRoleGraphic);
  gRoles[id] = role;
  return role;
}

inline std::uint8_t RoleOf(Component* c) {
  const std::uint32_t id = c->typeId();
  return id < gRoles.size() && gRoles[id] != kRoleUnknown ? gRoles[id] : LearnRole(c);
}

Affine2D CanvasToPixels(const Canvas& canvas, int surfaceHeight) {
  const float s = canvas.scaleFactor();
  return {s, 0, 0, -s, 0, static_cast<float>(surfaceHeight)};
}

}  // namespace

UiSystem::Entry::Entry(Graphic* g, RectTransform* r, const State& st, bool hit)
    : graphic(g),
      rect(r),
      root(st.root),
      layer(st.layer),
      alpha(st.alpha),
      disabledLook(st.disabledLook),
      raycastable(hit),
      clip(st.clip) {}

UiSystem::UiSystem() {
  AttachToInput();
  AttachToRenderer();
}

// The overlay and router handles end here, each on the renderer or input module that
// issued it, if that one is still there.
UiSystem::~UiSystem() = default;

UiSystem& UiSystem::Get() { return Engine::Get().module<UiSystem>(); }

UiSystem* UiSystem::Find() {
  Engine* e = Engine::current();
  return e ? e->findModule<UiSystem>() : nullptr;
}

void UiSystem::AttachToInput() {
  // Made here when missing, as the router lives there; the ranks put input before the UI.
  InputModule& in = Engine::Get().module<InputModule>();
  router_ = in.SetPointerRouter([this](const InputEvent& e) { return RoutePointer(e); });
}

void UiSystem::AttachToRenderer() {
  Graphics* g = Graphics::current();
  if (!g || g->Issued(overlay_)) return;
  // Assigning ends the overlay on the renderer that had it, if that one still exists.
  overlay_ = g->AddOverlay(kOverlayOrder, [this](Batch2D& batch) { Draw(batch); });
}

void UiSystem::OnInput() {
  // A renderer made after the UI (or a new one after a restart) gets the overlay now.
  AttachToRenderer();
}

void UiSystem::OnSceneUnloaded() {
  CancelPress();
  entries_.clear();
  order_.clear();
}

void UiSystem::AddCanvas(Canvas* canvas) {
  canvas->enableSequence_ = nextSequence_++;
  if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end()) canvases_.push_back(canvas);
}

void UiSystem::RemoveCanvas(Canvas* canvas) {
  canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), canvas), canvases_.end());
  // Entries may name the canvas's subtree, which can be going away.
  entries_.clear();
  order_.clear();
  refreshedFrame_ = -1;
}

Vector2 UiSystem::ReferenceToSurface(Vector2 r) const {
  const Engine& e = Engine::Get();
  const float w = static_cast<float>(e.screenWidth), h = static_cast<float>(e.screenHeight);
  const float scale = std::min(w / kReferenceWidth, h / kReferenceHeight);
  return {r.x * scale + (w - kReferenceWidth * scale) * 0.5f, r.y * scale + (h - kReferenceHeight * scale) * 0.5f};
}

Rect UiSystem::ReferenceBounds(const RectTransform& rt) const {
  const Canvas* canvas = rt.canvas();
  if (!canvas) return {};
  const Engine& e = Engine::Get();
  const float w = static_cast<float>(e.screenWidth), h = static_cast<float>(e.screenHeight);
  const Rect b = rt.canvasBounds();
  const float s = canvas->scaleFactor();
  const Vector2 topLeft = SurfaceToReference(b.xMin() * s, h - b.yMax() * s, w, h);
  const Vector2 bottomRight = SurfaceToReference(b.xMax() * s, h - b.yMin() * s, w, h);
  return Rect::MinMax(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
}

Vector2 UiSystem::SurfaceToCanvas(const Canvas& canvas, Vector2 p, int surfaceHeight) {
  const float s = canvas.scaleFactor();
  return {p.x / s, (static_cast<float>(surfaceHeight) - p.y) / s};
}

void UiSystem::Refresh(int width, int height) {
  ++refreshCount_;
  surfaceWidth_ = width;
  surfaceHeight_ = height;
  const Engine& engine = Engine::Get();
  refreshedFrame_ = engine.frameCount();
  entries_.clear();
  order_.clear();
  layers_.clear();
  for (Canvas* canvas : canvases_) {
    if (!canvas->isActiveAndEnabled()) continue;
    GameObject* parent = canvas->gameObject()->parentObject();
    if (parent && parent->GetComponentInParent<Canvas>()) continue;  // laid out by its root
    RectTransform* rt = RectOf(canvas->gameObject());
    if (!rt) continue;
    canvas->scaleFactor_ = canvas->ScaleFactorFor(width, height);
    canvas->size_ = canvas->CanvasSizeFor(width, height);
    rt->LayoutAsRoot(canvas->size_, canvas);
    State state;
    state.root = canvas;
    state.layer = static_cast<int>(layers_.size());
    layers_.push_back({canvas->sortingOrder, canvas->enableSequence()});
    Visit(canvas->gameObject(), rt, state);
  }
  // Drawing order: layer by sorting order (then the order canvases were enabled in),
  // then the walk's order. Every key is unique, so the order is the same every frame.
  // Only the few layers are sorted; the entries are then placed by their layer's rank in
  // one pass (they are in walk order already), as indices: their handles are dearer to move.
  layerOrder_.resize(layers_.size());
  std::iota(layerOrder_.begin(), layerOrder_.end(), 0u);
  std::sort(layerOrder_.begin(), layerOrder_.end(), [this](std::uint32_t a, std::uint32_t b) {
    const Layer& la = layers_[a];
    const Layer& lb = layers_[b];
    if (la.sortingOrder != lb.sortingOrder) return la.sortingOrder < lb.sortingOrder;
    if (la.sequence != lb.sequence) return la.sequence < lb.sequence;
    return a < b;
  });
  layerRank_.resize(layers_.size());
  for (std::size_t rank = 0; rank < layerOrder_.size(); ++rank)
    layerRank_[layerOrder_[rank]] = static_cast<std::uint32_t>(rank);
  // Where each rank's entries begin: the counts of the ranks below it.
  rankStart_.assign(layers_.size(), 0u);
  for (const Entry& e : entries_) {
    const std::uint32_t rank = layerRank_[static_cast<std::size_t>(e.layer)];
    if (rank + 1 < rankStart_.size()) ++rankStart_[rank + 1];
  }
  for (std::size_t rank = 1; rank < rankStart_.size(); ++rank) rankStart_[rank] += rankStart_[rank - 1];
  order_.resize(entries_.size());
  for (std::uint32_t i = 0; i < entries_.size(); ++i)
    order_[rankStart_[layerRank_[static_cast<std::size_t>(entries_[i].layer)]]++] = i;
  refreshedStructure_ = engine.structureVersion();
}

void UiSystem::Visit(GameObject* go, RectTransform* rt, State st) {
  const auto& components = go->components();
  // Each component is told by its type's role, so the walk casts only what it uses.
  bool hasGraphic = false;
  for (const auto& owned : components) {
    Component* c = owned.get();
    const std::uint8_t role = RoleOf(c);
    hasGraphic = hasGraphic || (role & kRoleGraphic);
    if (role == kRoleNone || role == kRoleGraphic || !c->enabled()) continue;
    if (role & kRoleGroup) {
      auto* group = static_cast<OpacityGroup*>(c);
      if (group->ignoreParentGroups) {
        st.alpha = group->alpha;
        st.interactable = group->interactable;
        st.blocks = group->blocksRaycasts;
      } else {
        st.alpha *= group->alpha;
        st.interactable = st.interactable && group->interactable;
        st.blocks = st.blocks && group->blocksRaycasts;
      }
    } else if (role & kRoleCanvas) {
      auto* canvas = static_cast<Canvas*>(c);
      if (canvas != st.root && canvas->overrideSorting) {
        canvas->scaleFactor_ = st.root->scaleFactor();
        canvas->size_ = st.root->size();
        st.layer = static_cast<int>(layers_.size());
        layers_.push_back({canvas->sortingOrder, canvas->enableSequence()});
      }
    } else if (role & kRoleSelectable) {
      auto* selectable = static_cast<Selectable*>(c);
      selectable->groupAllows_ = st.interactable;
      if (!selectable->IsInteractable()) st.disabledLook = true;
    } else if (role & kRoleMask) {
      const Rect b = rt->canvasBounds();
      const float s = st.root->scaleFactor();
      const Rect pixels = Rect::MinMax(b.xMin() * s, static_cast<float>(surfaceHeight_) - b.yMax() * s, b.xMax() * s,
                                       static_cast<float>(surfaceHeight_) - b.yMin() * s);
      st.clip = Intersect(st.clip, pixels);
    } else if (role & kRoleLayout) {
      ComponentAs<LayoutController>(c)->Arrange(*rt);
    }
  }
  if (hasGraphic)
    for (const auto& owned : components)
      if (RoleOf(owned.get()) & kRoleGraphic) {
        auto* g = static_cast<Graphic*>(owned.get());
        if (g->enabled()) entries_.emplace_back(g, rt, st, st.blocks && g->raycastTarget);
      }
  for (Transform* child : go->transform().children()) {
    GameObject& cg = child->gameObject();
    if (!cg.activeSelf()) continue;
    RectTransform* crt = RectOf(&cg);
    if (!crt) continue;  // not part of the UI
    crt->Layout(rt->rect(), rt->localToCanvas(), st.root);
    Visit(&cg, crt, st);
  }
}

void UiSystem::Draw(Batch2D& batch) {
  // Updates and tweens have moved things since input was routed: lay out again.
  Refresh(batch.width(), batch.height());
  Rect clip{0, 0, 0, 0};
  UiPaint paint;
  paint.batch = &batch;
  const Canvas* lastRoot = nullptr;
  for (std::uint32_t i : order_) {
    const Entry& e = entries_[i];
    Graphic* graphic = e.graphic.get();
    RectTransform* rect = e.rect.get();
    const Canvas* root = e.root.get();
    if (!graphic || !rect || !root) continue;  // a graphic's drawing removed another
    if (root != lastRoot) {
      paint.canvasToPixels = CanvasToPixels(*root, surfaceHeight_);
      paint.pixelsPerUnit = root->scaleFactor();
      lastRoot = root;
    }
    if (!(e.clip == clip)) {
      clip = e.clip;
      batch.SetScissor(clip);
    }
    paint.alpha = e.alpha;
    paint.disabledLook = e.disabledLook;
    graphic->DrawKept(*rect, paint);
  }
  if (clip.width > 0) batch.ClearScissor();
}

const UiSystem::Entry* UiSystem::HitEntry(Vector2 surface) const {
  for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
    const Entry& e = entries_[*it];
    if (!e.raycastable) continue;
    if (e.clip.width > 0 && !e.clip.Contains(surface)) continue;
    const Graphic* graphic = e.graphic.get();
    const RectTransform* rect = e.rect.get();
    const Canvas* root = e.root.get();
    if (!graphic || !rect || !root) continue;
    Vector2 local;
    if (!rect->CanvasToLocal(SurfaceToCanvas(*root, surface, surfaceHeight_), local)) continue;
    if (graphic->HitLocal(*rect, local)) return &e;
  }
  return nullptr;
}

Graphic* UiSystem::Raycast(Vector2 surfacePixel) const {
  const Entry* e = HitEntry(surfacePixel);
  return e ? e->graphic.get() : nullptr;
}

void UiSystem::ClearDragCandidates() {
  for (std::size_t i = 0; i < candidateCount_; ++i) candidates_[i] = {};
  candidateCount_ = 0;
}

void UiSystem::CancelPress() {
  if (Selectable* s = pressed_.get()) s->OnPointerCancel();
  if (dragging_ && dragOwner_.get() && drag_) drag_->OnEndDrag(lastSurface_, {});
  pressActive_ = false;
  dragging_ = false;
  pressed_.reset();
  ClearDragCandidates();
  dragOwner_.reset();
  drag_ = nullptr;
}

void UiSystem::MaybeBeginDrag(Vector2 surface) {
  for (std::size_t i = 0; i < candidateCount_; ++i) {
    const DragCandidate& c = candidates_[i];
    DragHandler* handler = c.owner.get() ? c.handler : nullptr;
    const Canvas* canvas = c.canvas.get();
    if (!handler || !canvas) continue;
    const Vector2 d =
        SurfaceToCanvas(*canvas, surface, surfaceHeight_) - SurfaceToCanvas(*canvas, pressSurface_, surfaceHeight_);
    const float ax = std::fabs(d.x), ay = std::fabs(d.y);
    // The way the pointer went: mostly sideways, or mostly up or down.
    const DragAxes way = ax >= ay ? DragAxes::Horizontal : DragAxes::Vertical;
    const auto axes = static_cast<std::uint8_t>(handler->dragAxes());
    if (!(axes & static_cast<std::uint8_t>(way))) continue;
    if (std::max(ax, ay) < handler->dragThreshold()) return;  // the nearest taker waits for more
    dragging_ = true;
    drag_ = handler;
    dragOwner_ = c.owner;
    dragCanvas_ = c.canvas;
    ClearDragCandidates();
    if (Selectable* s = pressed_.get()) s->OnPointerCancel();
    pressed_.reset();
    drag_->OnBeginDrag(SurfaceToCanvas(*canvas, pressSurface_, surfaceHeight_));
    return;
  }
}

bool UiSystem::RouteScroll(const InputEvent& event, Vector2 surface) {
  const Entry* hit = HitEntry(surface);
  if (!hit || !hit->graphic.get()) return false;
  for (GameObject* o = hit->graphic->gameObject(); o; o = o->parentObject())
    for (const auto& c : o->components()) {
      if (!c->isActiveAndEnabled()) continue;
      if (auto* d = dynamic_cast<DragHandler*>(c.get()); d && d->OnScroll(event.scroll)) return true;
    }
  return false;
}

bool UiSystem::RoutePointer(const InputEvent& event) {
  const Engine& engine = Engine::Get();
  // Input of a frame is routed against this frame's layout (objects made last frame
  // included), refreshed for the first event of the frame and again after anything in
  // the tree was hidden, removed or added (by the callbacks of an earlier event).
  if (refreshedFrame_ != engine.frameCount() || refreshedStructure_ != engine.structureVersion() ||
      surfaceWidth_ != engine.screenWidth || surfaceHeight_ != engine.screenHeight)
    Refresh(engine.screenWidth, engine.screenHeight);
  const Vector2 surface = ReferenceToSurface(event.position);
  DragHandler* drag = dragOwner_.get() ? drag_ : nullptr;
  Canvas* dragCanvas = dragCanvas_.get();
  auto toCanvas = [&](Vector2 p) { return dragCanvas ? SurfaceToCanvas(*dragCanvas, p, surfaceHeight_) : p; };

  switch (event.kind) {
    case InputEventKind::PointerDown: {
      if (pressActive_) CancelPress();  // a down without an up: the old press is over
      const Entry* hit = HitEntry(surface);
      if (!hit) return false;
      pressActive_ = true;
      dragging_ = false;
      pressSurface_ = lastSurface_ = surface;
      lastMoveTime_ = engine.unscaledTime();
      velocity_ = {};
      pressed_.reset();
      ClearDragCandidates();
      dragOwner_.reset();
      drag_ = nullptr;
      for (GameObject* o = hit->graphic->gameObject(); o; o = o->parentObject()) {
        for (const auto& c : o->components()) {
          if (!c->isActiveAndEnabled()) continue;
          if (!pressed_.assigned())
            if (auto* s = dynamic_cast<Selectable*>(c.get())) pressed_ = s;
          if (candidateCount_ < kMaxDragCandidates)
            if (auto* d = dynamic_cast<DragHandler*>(c.get()); d && RectOf(o) && RectOf(o)->canvas())
              candidates_[candidateCount_++] = {c.get(), d, RectOf(o)->canvas()};
        }
      }
      // Every view the press may drag hears it (each stops a glide or settle where it is).
      for (std::size_t i = 0; i < candidateCount_; ++i)
        if (candidates_[i].owner.get()) candidates_[i].handler->OnDragPress();
      if (Selectable* s = pressed_.get()) s->OnPointerDown();
      return true;
    }
    case InputEventKind::PointerMove: {
      if (!pressActive_) return false;
      const double now = engine.unscaledTime();
      if (now > lastMoveTime_) {
        velocity_ = (surface - lastSurface_) / static_cast<float>(now - lastMoveTime_);
        lastMoveTime_ = now;
      }
      lastSurface_ = surface;
      if (!dragging_ && candidateCount_ > 0) {
        MaybeBeginDrag(surface);
        drag = dragOwner_.get() ? drag_ : nullptr;
        dragCanvas = dragCanvas_.get();
      }
      if (dragging_ && drag) drag->OnDrag(toCanvas(surface));
      return true;
    }
    case InputEventKind::PointerUp: {
      if (!pressActive_) return false;
      if (dragging_ && drag) {
        // A finger that stopped before lifting has no speed left: no flick.
        if (engine.unscaledTime() - lastMoveTime_ > 0.05) velocity_ = {};
        const float s = dragCanvas ? dragCanvas->scaleFactor() : 1.0f;
        drag->OnEndDrag(toCanvas(surface), Vector2(velocity_.x / s, -velocity_.y / s));
      } else if (Selectable* pressed = pressed_.get()) {
        // A click needs the release over the control that was pressed.
        bool over = false;
        if (const Entry* hit = HitEntry(surface))
          for (GameObject* o = hit->graphic->gameObject(); o && !over; o = o->parentObject())
            over = o == pressed->gameObject();
        pressed->OnPointerUp(over);
      }
      pressActive_ = false;
      dragging_ = false;
      pressed_.reset();
      ClearDragCandidates();
      dragOwner_.reset();
      drag_ = nullptr;
      return true;
    }
    case InputEventKind::PointerScroll:
      return RouteScroll(event, surface);
    default:
      return false;
  }
}

}  // namespace ss
