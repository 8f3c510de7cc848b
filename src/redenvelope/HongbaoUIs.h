#pragma once
// The host of the red-envelope windows, on a top-level canvas of its own drawn above
// every game screen (30000). It belongs to the scene it was first used in: the next
// level's scene load destroys it, and the next use makes a fresh one from the template
// "HongbaoStarterCanvas" with every window hidden. A window up hides the home screen's
// mini video; closing it shows the video again.
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "redenvelope/HongbaoUI.h"

namespace ss {
class Canvas;
}

namespace ss::HongbaoStarter {

class HongbaoUIs final : public Component {
  SS_COMPONENT(HongbaoUIs)

 public:
  using Action = std::function<void()>;
  static constexpr const char* kTemplate = "HongbaoStarterCanvas";
  static constexpr int kCanvasOrder = 30000;

  std::vector<Ref<HongbaoUI>> uis;
  Ref<Canvas> canvas;
  bool inited = false;

  int sortingOrder() const { return 1000; }

  // The live host, made from the template when there is none (null, with an error line,
  // when the template is not registered).
  static HongbaoUIs* inst();

  template <class T>
  void Show(Action back) {
    HideMiniVideo();
    if (T* win = First<T>()) win->Show(std::move(back));
  }
  template <class T>
  void Hide() {
    ShowMiniVideo();
    if (T* win = First<T>()) win->Hide(true);
  }
  void HideAll();
  template <class T>
  bool isShowing() const {
    T* win = First<T>();
    return win && win->gameObject()->activeInHierarchy();
  }
  bool isShowingAny() const;
  void SetVisible(bool vis);

  void init();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  template <class T>
  T* First() const {
    for (const Ref<HongbaoUI>& ui : uis)
      if (auto* win = dynamic_cast<T*>(ui.get())) return win;
    return nullptr;
  }
  static void HideMiniVideo();
  static void ShowMiniVideo();

  static inline Ref<HongbaoUIs> inst_;
};

}  // namespace ss::HongbaoStarter
