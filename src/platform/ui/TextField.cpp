/*
 * Edits a short UTF-8 string from typed input and mirrors it, with a blinking caret, into a label.
 * A click gives focus; from then on Update runs the edit each frame, handling an outside press
 * first, then typed characters, Backspace and Enter. Show rewrites the label's text and caret
 * together.
 */
#include "platform/ui/TextField.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Label.h"

namespace ss {
namespace {

constexpr double kCaretPeriod = 1.0;  // seconds of one on-off blink

int CodePoints(const std::string& s) {
  int n = 0;
  for (std::size_t i = 0; i < s.size();) {
    DecodeUtf8(s, i);
    ++n;
  }
  return n;
}

}  // namespace

void TextField::SetText(const std::string& text) {
  text_.clear();
  length_ = 0;
  for (std::size_t i = 0; i < text.size() && length_ < characterLimit;) {
    AppendUtf8(text_, DecodeUtf8(text, i));
    ++length_;
  }
  Show();
}

void TextField::Focus() {
  if (focused_) return;
  focused_ = true;
  focusTime_ = Time::unscaledTime();
  Show();
}

void TextField::Unfocus() {
  if (!focused_) return;
  focused_ = false;
  Show();
}

void TextField::OnPointerDown() {
  Selectable::OnPointerDown();
  pressFrame_ = Time::frameCount();
}

void TextField::OnDisable() {
  Selectable::OnDisable();
  // Hiding the field drops focus without counting or reporting an ended edit.
  Unfocus();
}

void TextField::Update() {
  Selectable::Update();
  if (!focused_) return;
  // A press that landed elsewhere ends the edit; one on the field was taken by it already.
  if (Input::raw().down && pressFrame_ != Time::frameCount()) {
    // Focus goes before the listener runs, so a listener that calls Focus again keeps it.
    Unfocus();
    ++endEdits_;
    onEndEdit.Invoke(text_);
    return;
  }
  bool changed = false;
  for (char32_t c : Input::typedText()) {
    if (length_ >= characterLimit || (accept && !accept(c))) continue;
    AppendUtf8(text_, c);
    ++length_;
    changed = true;
  }
  if (Input::GetKeyDown(Key::Backspace) && !text_.empty()) {
    // Back to the start of the last code point.
    std::size_t end = text_.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(text_[end]) & 0xC0) == 0x80) --end;
    // For "aé" (bytes 61 C3 A9) end steps back from A9 to C3, leaving "a".
    text_.erase(end);
    length_ = CodePoints(text_);
    changed = true;
  }
  if (Input::GetKeyDown(Key::Enter)) {
    focused_ = false;
    Show();
    ++submits_;
    onSubmit.Invoke(text_);
    return;
  }
  const bool caret = std::fmod(Time::unscaledTime() - focusTime_, kCaretPeriod) < kCaretPeriod * 0.5;
  if (changed || caret != caretShown_) Show();
}

void TextField::Show() {
  Label* l = label.get();
  // Recorded even without a label, or Update would see a mismatch and call Show every frame the
  // caret is lit.
  caretShown_ = focused_ && std::fmod(Time::unscaledTime() - focusTime_, kCaretPeriod) < kCaretPeriod * 0.5;
  if (!l) return;
  l->SetText(caretShown_ ? text_ + "|" : text_);
}

}  // namespace ss
