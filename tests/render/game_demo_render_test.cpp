// The pictures `make demo` writes, made the same way: the program plays level 1 headless on
// the GL device with --autoplay and a --shot at each moment the game marks. What matters in
// each: on the home screen the pour buttons in their flavours' button colours at their
// places and the level label drawn in its pill; while pouring the held button darkened; on
// the match panel the card over a dimmed counter; when finishing the pour bar gone. The
// places come from the game's probes in the run's report.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "RenderFixture.h"
#include "content/ConfigLoader.h"
#include "platform/files/Files.h"
#include "support/TempDir.h"

namespace ss::test {
namespace {

namespace fs = std::filesystem;

fs::path Program() {
  std::error_code ec;
  return fs::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "softserve";
}

// A rectangle "x,y,w,h" (reference pixels, y down) from the report's probes.
struct Box {
  int x = 0, y = 0, w = 0, h = 0;
  int cx() const { return x + w / 2; }
  int cy() const { return y + h / 2; }
};

std::optional<Box> ProbeBox(const nlohmann::json& probes, const std::string& name) {
  if (!probes.contains(name)) return std::nullopt;
  Box b;
  if (std::sscanf(probes[name].get<std::string>().c_str(), "%d,%d,%d,%d", &b.x, &b.y, &b.w, &b.h) != 4)
    return std::nullopt;
  return b;
}

// The pictures of one run (playing a level on llvmpipe takes the better part of a minute, so
// the checks below share it in one test).
struct DemoRun {
  TempDir dir;
  int code = -1;
  std::string output;
  nlohmann::json report;
  std::optional<Texture2D> home, pouring, finished, match, finishing;
  std::string Path(const std::string& name) const { return dir.str() + "/" + name; }
};

const DemoRun& Demo() {
  static DemoRun* run = [] {
    auto* r = new DemoRun();
    // The shipped publisher settings with the triple reward's video never loaded: the bot
    // takes the single reward, whose one burst of coins leaves the cream in view while
    // finishing (the triple's second burst flies across it).
    nlohmann::json publisher = nlohmann::json::parse(std::ifstream(Files::AssetPath("publisher.json")), nullptr, false);
    if (publisher.is_object()) publisher["ads"]["gold_tpql"]["ready"] = "never";
    std::ofstream(r->Path("publisher.json")) << publisher.dump();
    const std::string command =
        "env LP_NUM_THREADS=4 '" + Program().string() + "' --headless --autoplay 1 --fixed-dt 0.0166667 --data-dir '" +
        r->Path("data") + "' --publisher '" + r->Path("publisher.json") + "' --shot 'home:" + r->Path("home.png") +
        "' --shot 'pouring:" + r->Path("pouring.png") +
        "' --shot 'finished:" + r->Path("finished-{n}.png") + "' --shot 'match:" + r->Path("match.png") +
        "' --shot 'finishing:" + r->Path("finishing.png") + "' --report '" + r->Path("report.json") + "' 2>&1";
    if (FILE* pipe = popen(command.c_str(), "r")) {
      std::array<char, 4096> buf{};
      while (std::size_t n = std::fread(buf.data(), 1, buf.size(), pipe)) r->output.append(buf.data(), n);
      const int status = pclose(pipe);
      r->code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    if (std::ifstream in(r->Path("report.json")); in) r->report = nlohmann::json::parse(in, nullptr, false);
    r->home = Texture2D::LoadPNG(r->Path("home.png"));
    r->pouring = Texture2D::LoadPNG(r->Path("pouring.png"));
    r->finished = Texture2D::LoadPNG(r->Path("finished-1.png"));
    r->match = Texture2D::LoadPNG(r->Path("match.png"));
    r->finishing = Texture2D::LoadPNG(r->Path("finishing.png"));
    return r;
  }();
  return *run;
}

class GameDemoPictures : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!HeadlessContext::Create(&why)) GTEST_SKIP() << "no EGL surfaceless display: " << why;
    ASSERT_TRUE(fs::exists(Program())) << "build the program first: " << Program();
    const DemoRun& run = Demo();
    ASSERT_EQ(run.code, 0) << run.output;
    for (const auto* picture : {&run.home, &run.pouring, &run.finished, &run.match, &run.finishing}) {
      ASSERT_TRUE(picture->has_value()) << run.output;
      ASSERT_EQ((*picture)->width(), 1080);
      ASSERT_EQ((*picture)->height(), 1920);
    }
    probes = run.report["probes"];
  }
  // The patch a pour button is judged by: left of the centre, below the gloss and clear of
  // the level-1 pointing hand.
  static RegionColor ButtonPatch(const Texture2D& t, const Box& b) {
    return Mean(t, b.x + b.w * 22 / 100, b.y + b.h * 55 / 100, 14, 14);
  }
  // Each screen's picture: what it is for.
  void CheckHome();
  void CheckPouring();
  void CheckMatch();
  void CheckFinishing();
  nlohmann::json probes;
};

void GameDemoPictures::CheckHome() {
  const DesignerDataResult loaded = ConfigLoader::LoadDesignerData();
  ASSERT_TRUE(loaded.ok()) << loaded.Message();
  const auto& level1 = loaded.data().levels->levelData.at(0);
  const auto& flavours = loaded.data().flavors->flavorData;
  const Texture2D& home = *Demo().home;
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE("pour button " + std::to_string(i));
    std::optional<Box> b = ProbeBox(probes, "game.pourButton" + std::to_string(i));
    ASSERT_TRUE(b);
    // Side by side along the bottom of the screen, left to right.
    EXPECT_GT(b->cy(), 1920 * 3 / 4);
    EXPECT_GT(b->w, 200);
    if (i > 0) {
      EXPECT_GT(b->x, ProbeBox(probes, "game.pourButton" + std::to_string(i - 1))->x + b->w / 2);
    }
    const Color want =
        flavours.at(static_cast<std::size_t>(level1.flavors.at(static_cast<std::size_t>(i)))).tapBtnColor;
    const RegionColor got = ButtonPatch(home, *b);
    EXPECT_TRUE(Near(got, want, 0.05f)) << "got " << got.r << " " << got.g << " " << got.b << ", want " << want.r << " "
                                        << want.g << " " << want.b;
  }

  // The label's text: dark strokes on its light pill, a part of the box, not all of it.
  std::optional<Box> label = ProbeBox(probes, "game.levelLabelRect");
  ASSERT_TRUE(label);
  int ink = 0;
  for (int y = label->y; y < label->y + label->h; ++y)
    for (int x = label->x; x < label->x + label->w; ++x) {
      const Color c = home.GetPixel(x, y);
      ink += 0.299f * c.r + 0.587f * c.g + 0.114f * c.b < 0.6f;
    }
  const double share = static_cast<double>(ink) / (label->w * label->h);
  EXPECT_GT(share, 0.02) << "the level label is drawn";
  EXPECT_LT(share, 0.6) << "on its pill";
}

void GameDemoPictures::CheckPouring() {
  // Level 1 pours its first tap alone from start to end.
  std::optional<Box> b = ProbeBox(probes, "game.pourButton0");
  ASSERT_TRUE(b);
  const RegionColor home = ButtonPatch(*Demo().home, *b);
  const RegionColor held = ButtonPatch(*Demo().pouring, *b);
  EXPECT_LT(held.luminance(), home.luminance() - 0.05f);
  const RegionColor other = ButtonPatch(*Demo().pouring, *ProbeBox(probes, "game.pourButton1"));
  EXPECT_NEAR(other.luminance(), ButtonPatch(*Demo().home, *ProbeBox(probes, "game.pourButton1")).luminance(), 0.02f)
      << "a button not held stays as it was";
}

void GameDemoPictures::CheckMatch() {
  std::optional<Box> card = ProbeBox(probes, "game.matchCard");
  ASSERT_TRUE(card);
  EXPECT_GT(card->w, 600);
  EXPECT_GT(card->h, 600);
  const Texture2D& match = *Demo().match;
  const Texture2D& home = *Demo().home;
  // The card's white just inside its left, right and bottom edges.
  for (auto [x, y] : {std::pair{card->x + 25, card->cy()}, std::pair{card->x + card->w - 25, card->cy()},
                      std::pair{card->cx(), card->y + card->h - 25}}) {
    SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
    EXPECT_TRUE(Near(Mean(match, x - 4, y - 4, 8, 8), Color::white(), 0.03f));
  }
  // Something on the card: the pictures, the bar and the percentage.
  int marked = 0;
  for (int y = card->y + 60; y < card->y + card->h - 60; y += 4)
    for (int x = card->x + 60; x < card->x + card->w - 60; x += 4) marked += match.GetPixel(x, y).g < 0.9f;
  EXPECT_GT(marked, 2000);
  // Beside the card the counter is dimmed.
  const RegionColor dim = Mean(match, card->x / 2 - 5, card->cy(), 10, 10);
  const RegionColor lit = Mean(home, card->x / 2 - 5, card->cy(), 10, 10);
  EXPECT_LT(dim.luminance(), lit.luminance() * 0.85f);
}

void GameDemoPictures::CheckFinishing() {
  std::optional<Box> b = ProbeBox(probes, "game.pourButton1");
  ASSERT_TRUE(b);
  const RegionColor button = ButtonPatch(*Demo().home, *b);
  const RegionColor gone = ButtonPatch(*Demo().finishing, *b);
  EXPECT_GT(std::fabs(gone.luminance() - button.luminance()) + std::fabs(gone.b - button.b), 0.08f)
      << "no pour button where it stood";
  // The finished ice cream stands where the empty cone stood at home: the pictures differ
  // there; while finishing the customer holds it, so its place on the counter is clear.
  const RegionColor cone = Mean(*Demo().home, 520, 900, 40, 40);
  const RegionColor cream = Mean(*Demo().finished, 520, 900, 40, 40);
  EXPECT_GT(std::fabs(cone.r - cream.r) + std::fabs(cone.g - cream.g) + std::fabs(cone.b - cream.b), 0.1f);
  EXPECT_FALSE(Near(Mean(*Demo().finishing, 520, 900, 40, 40), Color(cream.r, cream.g, cream.b, 1), 0.08f))
      << "the ice cream has gone to the customer's hand";
}

TEST_F(GameDemoPictures, EachScreenShowsWhatItIsFor) {
  {
    SCOPED_TRACE("home");
    CheckHome();
  }
  {
    SCOPED_TRACE("pouring");
    CheckPouring();
  }
  {
    SCOPED_TRACE("match");
    CheckMatch();
  }
  {
    SCOPED_TRACE("finishing");
    CheckFinishing();
  }
}

}  // namespace
}  // namespace ss::test
