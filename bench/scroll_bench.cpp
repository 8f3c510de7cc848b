// The scrolling list: one frame of a 999-item album grid (three columns of picture cards
// with their level number) being scrolled, the frame's engine tick and the UI's layout
// and drawing included, with its heap allocations per frame. The list is dragged up from
// the top to the bottom and flung back, over and over, so every item is bound on the way.
#include <benchmark/benchmark.h>

#include <string>

#include "AllocationCounter.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/render/Batch2D.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/ScrollList.h"
#include "platform/ui/UiBuild.h"
#include "platform/ui/UiSystem.h"

namespace {

using namespace ss;

void ScrollingTheFull999ItemList(benchmark::State& state) {
  Log::SetConsole(false);
  Engine engine;
  InputModule& input = engine.module<InputModule>();
  Canvas* canvas = ui::CreateCanvas("canvas");
  RectTransform* rect = ui::CreateRect("album", canvas->gameObject(), {900, 1300});
  rect->gameObject()->AddComponent<Image>()->color = Color(1, 1, 1, 0.2f);
  rect->gameObject()->AddComponent<RectMask>();
  ScrollList* list = rect->gameObject()->AddComponent<ScrollList>();
  list->content = ui::CreateRect("content", rect->gameObject())->gameObject();
  // A card as the album has it: a rounded card, a picture and the level number.
  Image* card =
      ui::CreateImage("card", canvas->gameObject(), Color::white(), {260, 300}, {}, ImageShape::RoundedRect, 28);
  ui::CreateImage("picture", card->gameObject(), Color(0.9f, 0.8f, 0.8f), {230, 230}, {0, 20}, ImageShape::RoundedRect,
                  20);
  ui::CreateLabel("level", card->gameObject(), "", 40, Color(0.36f, 0.25f, 0.22f), {230, 50}, {0, -120});
  card->gameObject()->SetActive(false);
  list->itemTemplate = card->gameObject();
  list->columns = 3;
  list->cellSize = {260, 300};
  list->spacing = {30, 30};
  list->bindItem = [](int index, GameObject& view) {
    view.GetComponentInChildren<Label>(true)->SetText(std::to_string(index + 1));
  };
  list->SetItemCount(999);

  Batch2D batch;
  auto frame = [&] {
    engine.tick(1.0f / 60);
    batch.Begin(1080, 1920);
    UiSystem::Get().Draw(batch);
  };
  // One pass down the list (dragged) and back up (flung and wheeled), as many frames as
  // the benchmark asks for, cycling.
  float y = 1500;
  bool down = true;
  auto step = [&] {
    if (down) {
      if (!Input::raw().held) input.PushPointerDown({540, y});
      y -= 60;
      input.PushPointerMove({540, y});
      if (list->scrollPosition() >= list->maxScroll()) {
        input.PushPointerUp({540, y});
        down = false;
      }
    } else {
      input.PushPointerScroll({540, 960}, {0, -40});
      if (list->scrollPosition() <= 0 && !list->isMoving()) {
        down = true;
        y = 1500;
      }
    }
    frame();
  };
  // Warm up: one whole pass binds every item once and grows every list the frame keeps.
  frame();
  for (int i = 0; i < 20000 && (down || list->scrollPosition() > 0 || list->isMoving()); ++i) step();

  std::uint64_t frames = 0;
  const std::uint64_t before = gAllocations.load(std::memory_order_relaxed);
  for (auto _ : state) {
    step();
    benchmark::DoNotOptimize(batch.vertices().data());
    ++frames;
  }
  const std::uint64_t made = gAllocations.load(std::memory_order_relaxed) - before;
  state.counters["allocations_per_frame"] = frames ? static_cast<double>(made) / static_cast<double>(frames) : 0;
  state.counters["views"] = static_cast<double>(list->viewCount());
}
BENCHMARK(ScrollingTheFull999ItemList)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
