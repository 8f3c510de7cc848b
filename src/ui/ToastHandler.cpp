#include "ui/ToastHandler.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/text/Utf8.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTweens.h"

namespace ss {

Vector2 ToastHandler::BackgroundSize(int length) {
  const int width = std::min(length, 10) * 50 + 100;
  const int height = length <= 10 ? 150 : length / 10 * 50 + 150;
  return {static_cast<float>(width), static_cast<float>(height)};
}

int ToastHandler::TextUnits(const std::string& str) {
  int units = 0;
  for (std::size_t i = 0; i < str.size();) units += DecodeUtf8(str, i) > 0xFFFF ? 2 : 1;
  return units;
}

void ToastHandler::InitToast(const std::string& str, std::function<void()> callback) {
  if (Label* label = text.get()) label->SetText(str);
  if (Image* background = image.get())
    if (RectTransform* rect = RectOf(background->gameObject())) rect->SetSize(BackgroundSize(TextUnits(str)));
  FadeOut(std::move(callback));
}

void ToastHandler::FadeOut(std::function<void()> callback) {
  Ref<GameObject> self = gameObject();
  if (Image* background = image.get()) {
    Tweens::FadeTo(*background, 0.0f, kBackgroundFade).OnComplete([self, callback = std::move(callback)] {
      if (callback) callback();
      if (GameObject* toast = self.get()) Destroy(toast);
    });
  } else {
    // No background to wait for: the toast goes at once.
    if (callback) callback();
    Destroy(gameObject());
  }
  // Slower than the background, so the words are still faintly there as the toast goes.
  if (Label* label = text.get()) Tweens::FadeTo(*label, 0.0f, kTextFade);
}

void ToastHandler::Move(float speed, int targetPos) {
  const Image* background = image.get();
  const RectTransform* rect = background ? RectOf(background->gameObject()) : nullptr;
  const float height = rect ? rect->sizeDelta.y : 0.0f;
  // A newer move replaces one still running, rather than both pulling at the toast.
  move_.Kill();
  move_ = Tweens::MoveLocalY(transform(), height * static_cast<float>(targetPos), speed);
}

}  // namespace ss
