// UI costs. Text: 1,000 labels whose text changes every frame, so each is laid out
// again (rich-text parse, line breaking, glyph quads from the atlas) and submitted; the
// per-label figure is the frame time / 1,000. Beside it, the layout alone, and a frame
// of 300 elements whose text does not change (layout pass, hit list, batching), which is
// what the UI costs on an ordinary frame.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/files/Files.h"
#include "platform/log/Log.h"
#include "platform/render/Batch2D.h"
#include "platform/text/Font.h"
#include "platform/text/TextLayout.h"
#include "platform/ui/UiBuild.h"
#include "platform/ui/UiSystem.h"

namespace {

using namespace ss;

// Texts like the game's counters and labels: Chinese, digits, markup, wrapping.
std::string TextFor(int i, int frame) {
  switch (i % 4) {
    case 0: return "关卡 " + std::to_string(i + frame);
    case 1: return "钻石 +<color=#FFC93C>" + std::to_string(100 + i * 7 + frame) + "</color>";
    case 2: return "余额满" + std::to_string(30 + frame % 9) + "元即可提现";
    default: return "More games " + std::to_string(frame);
  }
}

void LabelsRelaidEveryFrame(benchmark::State& state) {
  Log::SetConsole(false);
  Engine engine;
  Canvas* canvas = ui::CreateCanvas("canvas");
  std::vector<Label*> labels;
  for (int i = 0; i < 1000; ++i) {
    Label* l = ui::CreateLabel("l", canvas->gameObject(), TextFor(i, 0), 40, Color::white(), {260, 100},
                               {static_cast<float>(i % 4) * 260 - 390, static_cast<float>(i / 4 % 18) * 100 - 900});
    labels.push_back(l);
  }
  Batch2D batch;
  batch.Begin(1080, 1920);
  UiSystem::Get().Draw(batch);  // warm the atlas and the buffers
  int frame = 1;
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) labels[static_cast<std::size_t>(i)]->SetText(TextFor(i, frame));
    batch.Begin(1080, 1920);
    UiSystem::Get().Draw(batch);
    benchmark::DoNotOptimize(batch.vertices().data());
    ++frame;
  }
  // Seconds per (label / 1e6) = microseconds per label.
  state.counters["us_per_label"] = benchmark::Counter(static_cast<double>(state.iterations()) * 1000 * 1e-6,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(LabelsRelaidEveryFrame)->Unit(benchmark::kMillisecond);

void TextLayoutOnly(benchmark::State& state) {
  Log::SetConsole(false);
  FontPtr font = DefaultFont();
  if (!font) {
    state.SkipWithError("assets/fonts/ui.otf not found (set SS_ASSETS)");
    return;
  }
  std::vector<std::string> texts;
  for (int i = 0; i < 1000; ++i) texts.push_back(TextFor(i, 3));
  TextLayout layout;
  TextSettings settings;
  for (auto _ : state) {
    for (const auto& t : texts) {
      layout.Layout(*font, t, settings, Rect(0, 0, 260, 100));
      benchmark::DoNotOptimize(layout.glyphs().data());
    }
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(TextLayoutOnly)->Unit(benchmark::kMicrosecond);

void SteadyFrameOf300Elements(benchmark::State& state) {
  Log::SetConsole(false);
  Engine engine;
  Canvas* canvas = ui::CreateCanvas("canvas");
  for (int i = 0; i < 50; ++i) {
    const Vector2 at{static_cast<float>(i % 5) * 200 - 400, static_cast<float>(i / 5) * 180 - 800};
    Image* card = ui::CreateImage("card", canvas->gameObject(), Color::Hex("FFF0F5"), {180, 160}, at,
                                  ImageShape::RoundedRect, 24);
    ui::CreateImage("picture", card->gameObject(), Color::white(), {80, 80});
    ui::CreateImage("badge", card->gameObject(), Color::Hex("FFC93C"), {40, 40}, {70, 60}, ImageShape::Circle);
    ui::CreateLabel("level", card->gameObject(), "关卡 " + std::to_string(i + 1), 28, Color::Hex("5D4037"),
                    {180, 40}, {0, -50});
    ui::CreateButton("buy", card->gameObject(), "购买", Color::Hex("FF6F61"), {120, 50}, {0, 40}, 24);
  }
  Batch2D batch;
  batch.Begin(1080, 1920);
  UiSystem::Get().Draw(batch);
  for (auto _ : state) {
    batch.Begin(1080, 1920);
    UiSystem::Get().Draw(batch);
    benchmark::DoNotOptimize(batch.vertices().data());
  }
  state.counters["draws"] = static_cast<double>(batch.commands().size());
  state.counters["quads"] = batch.quadCount();
}
BENCHMARK(SteadyFrameOf300Elements)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
