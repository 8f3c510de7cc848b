#pragma once
// The UI's part in the frame. Once a frame (and again when input arrives before the
// frame is drawn) it lays every canvas out and lists the graphics in drawing order:
// canvases by sorting order, each subtree depth first. That one list serves drawing
// (bottom to top, into the renderer's 2D batch as an overlay after the cameras) and hit
// testing (top to bottom), so what is pressed is always what is seen on top. The list
// holds handles, and routing lists again when the engine's tree changed since (a click
// that hides or destroys UI), so a press never reaches what is gone or hidden.
//
// Pointer events come from the input module's router: a press on a graphic belongs to
// the UI (the game does not see it), goes to the nearest control above that graphic,
// and a drag goes to the nearest draggable view that scrolls the way the pointer moved;
// the wheel goes to the nearest view under the pointer that takes it.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Registration.h"
#include "platform/input/InputEvent.h"
#include "platform/math/Rect.h"
#include "platform/ui/Affine2D.h"

namespace ss {

class Batch2D;
class Canvas;
class DragHandler;
class Graphic;
class RectTransform;
class Selectable;

class UiSystem final : public EngineModule {
 public:
  UiSystem();
  ~UiSystem() override;

  // The current engine's UI (made on first use).
  static UiSystem& Get();
  static UiSystem* Find();

  void AddCanvas(Canvas* canvas);
  void RemoveCanvas(Canvas* canvas);

  // Lays out and lists everything for a surface of this size in pixels.
  void Refresh(int surfaceWidth, int surfaceHeight);
  // Draws the last refresh into the batch (refreshing first when the batch is another size).
  void Draw(Batch2D& batch);

  // The top-most graphic that takes presses at a surface point (pixels, y down), after
  // a refresh; null when the point is on no UI.
  Graphic* Raycast(Vector2 surfacePixel) const;
  // Routes one pointer event (reference pixels, as the input module has them); true
  // when the press it belongs to is the UI's.
  bool RoutePointer(const InputEvent& event);

  // Reference pixels (the input module's frame) <-> surface pixels of the engine's screen.
  Vector2 ReferenceToSurface(Vector2 reference) const;
  // Where an element was last laid out, in reference pixels (origin top left, y down): what
  // scripted input and outside drivers press to hit it.
  Rect ReferenceBounds(const RectTransform& rect) const;
  // Surface pixels -> canvas units (y up) of a canvas.
  static Vector2 SurfaceToCanvas(const Canvas& canvas, Vector2 surfacePixel, int surfaceHeight);

  std::size_t drawnGraphics() const { return entries_.size(); }
  int refreshCount() const { return refreshCount_; }

  ModuleRank rank() const override { return ModuleRank::Ui; }
  void OnInput() override;
  void OnSceneUnloaded() override;

 private:
  struct State {
    Canvas* root = nullptr;  // canvas giving units and scale
    int layer = 0;           // index into layers_
    float alpha = 1;
    bool interactable = true;
    bool blocks = true;
    bool disabledLook = false;
    Rect clip{0, 0, 0, 0};  // surface pixels; width <= 0 = none
  };
  struct Layer {
    int sortingOrder;
    std::uint64_t sequence;
  };
  struct Entry {
    Entry(Graphic* g, RectTransform* r, const State& st, bool hit);
    Ref<Graphic> graphic;
    Ref<RectTransform> rect;
    Ref<Canvas> root;
    int layer;
    float alpha;
    bool disabledLook;
    bool raycastable;
    Rect clip;
  };

  void Visit(GameObject* go, RectTransform* rect, State state);
  const Entry* HitEntry(Vector2 surfacePixel) const;
  void AttachToRenderer();
  void AttachToInput();
  void CancelPress();
  void ClearDragCandidates();
  // Starts the drag of the nearest candidate the movement so far suits, if any.
  void MaybeBeginDrag(Vector2 surface);
  bool RouteScroll(const InputEvent& event, Vector2 surface);

  std::vector<Canvas*> canvases_;
  std::vector<Layer> layers_;
  std::vector<Entry> entries_;        // in walk order
  std::vector<std::uint32_t> order_;  // entries_ indices in drawing order, bottom first
  // The ordering pass's working lists, kept so their storage is reused.
  std::vector<std::uint32_t> layerOrder_, layerRank_, rankStart_;
  std::uint64_t nextSequence_ = 1;
  int surfaceWidth_ = 0, surfaceHeight_ = 0;
  std::int64_t refreshedFrame_ = -1;
  std::uint64_t refreshedStructure_ = 0;  // the engine's structure version listed
  int refreshCount_ = 0;

  // The press being routed.
  bool pressActive_ = false;
  bool dragging_ = false;
  Ref<Selectable> pressed_;
  // The draggable views above the pressed graphic, nearest first, until one takes the
  // drag. Deeper nesting than this is not a layout the game has.
  struct DragCandidate {
    Ref<Component> owner;
    DragHandler* handler = nullptr;  // the same object as owner, valid while it is
    Ref<Canvas> canvas;
  };
  static constexpr std::size_t kMaxDragCandidates = 4;
  std::array<DragCandidate, kMaxDragCandidates> candidates_;
  std::size_t candidateCount_ = 0;
  Ref<Component> dragOwner_;
  DragHandler* drag_ = nullptr;  // the same object as dragOwner_, valid while it is
  Ref<Canvas> dragCanvas_;
  Vector2 pressSurface_;
  Vector2 lastSurface_;
  double lastMoveTime_ = 0;
  Vector2 velocity_;

  // On the current renderer only: a new one takes the overlay over from the last.
  Registration overlay_;
  Registration router_;
};

}  // namespace ss
