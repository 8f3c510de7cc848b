#pragma once
// One photo-album item: a copy of the resource "PhotoItem", showing one archived
// creation's picture and level number, with the decorate button while the creation may
// still be decorated and the rewarded video that pays for it ("skin_tpql") is ready.
//
// The album's list recycles its item views as it scrolls, so an item is given another
// entry from time to time: Init sets what it shows, and `state()` / `Restore` carry the
// decorate offer and the button's visibility from one showing of an entry to the next, as
// if every entry kept an item of its own.
#include <functional>
#include <memory>

#include "persistence/PhotoData.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace ss {

class Button;
class Image;
class Label;
class PublisherPort;

class PhotoItem final : public Component {
  SS_COMPONENT(PhotoItem)

 public:
  // Called with the entry's level and the button tapped (ManualDecorate).
  using Callback = std::function<void(int level, Ref<Button> btn)>;
  // Shared by every item of an album, so giving an item its entry copies no function.
  using CallbackPtr = std::shared_ptr<const Callback>;

  Ref<Image> img;
  Ref<Button> btn;
  Ref<Label> txt;
  PhotoData photoData;
  // True while the creation may still be decorated.
  bool IsDecorate = false;
  // The album entry shown (the album's list gives items other entries as it scrolls).
  int entryIndex = -1;

  void Init(const PhotoData& data, CallbackPtr callback);
  void SetHasDecorate(bool isDecorate);
  // With the offer on, the button shows only while "skin_tpql" is ready; with it off the
  // button is left as it is (after a tap whose video failed it stays, to be tapped again).
  void Show();

  // What an entry's item shows beyond its data, kept by the album per entry.
  struct State {
    bool isDecorate = false;
    bool buttonShown = false;
  };
  State state() const;
  void Restore(const State& state);

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  void Clicked();
  // The controller's publisher, which says whether the video is ready.
  PublisherPort* Publisher() const;

  CallbackPtr callback_;
  bool listening_ = false;  // the button's handler is added once, and copies keep it
};

}  // namespace ss
