#pragma once
// A one-line text entry: a press focuses it, typed characters (InputModule::typed) that
// pass `accept` are added up to `characterLimit`, Backspace removes the last one, Enter
// submits and ends the edit, and a press elsewhere ends it without submitting. While
// focused the label shows a blinking caret after the text. Only the label's text is drawn:
// the field's look is its parent's.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/Object.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace ss {

class Label;

class TextField final : public Selectable {
  SS_COMPONENT(TextField)

 public:
  Ref<Label> label;
  int characterLimit = 32;
  // Which typed characters the field takes (all printable ones when empty).
  std::function<bool(char32_t)> accept;
  UiEvent<const std::string&> onSubmit;
  // The edit ended by a press elsewhere (the text as it was typed).
  UiEvent<const std::string&> onEndEdit;

  const std::string& text() const { return text_; }
  // How many edits ended by Enter / by a press elsewhere so far (for owners that poll).
  int submits() const { return submits_; }
  int endEdits() const { return endEdits_; }
  // Sets the text (cut to the limit) without reporting it.
  void SetText(const std::string& text);
  bool focused() const { return focused_; }
  void Focus();
  void Unfocus();

 protected:
  void OnClicked() override { Focus(); }
  void OnPointerDown() override;
  void Update() override;
  void OnDisable() override;

 private:
  void Show();
  std::string text_;
  int length_ = 0;  // code points in text_
  bool focused_ = false;
  bool caretShown_ = false;
  double focusTime_ = 0;
  std::int64_t pressFrame_ = -1;
  int submits_ = 0, endEdits_ = 0;  // the frame a press last began on the field
};

}  // namespace ss
