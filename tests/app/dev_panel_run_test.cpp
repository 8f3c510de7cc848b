// The colour panel driven the way a developer drives it: the program opened with
// --dev-panels, a scripted drag across the ground picker's square, and pictures taken
// before and after. The counter top (the ground the cone stands on) turns from white to
// the picked red, the picker's swatch with it, and the rest of the screen stays as it was.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/render/Texture.h"
#include "support/TempDir.h"

namespace ss {
namespace {

namespace fs = std::filesystem;

fs::path Program() {
  std::error_code ec;
  return fs::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "softserve";
}

std::pair<int, std::string> Launch(const std::string& args) {
  const std::string command = "'" + Program().string() + "' " + args + " 2>&1";
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return {-1, ""};
  std::array<char, 4096> buf{};
  while (std::size_t n = std::fread(buf.data(), 1, buf.size(), pipe)) output.append(buf.data(), n);
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

// Mean colour of a w × h block at (x, y), top-left origin like the reference pixels.
Color Mean(const Texture2D& t, int x, int y, int w, int h) {
  float r = 0, g = 0, b = 0;
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) {
      const Color c = t.GetPixel(i, j);
      r += c.r, g += c.g, b += c.b;
    }
  const float n = static_cast<float>(w * h);
  return {r / n, g / n, b / n, 1};
}

float Distance(Color a, Color b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

TEST(DevPanelRun, ADragOnTheGroundPickerRetintsTheGround) {
  ASSERT_TRUE(fs::exists(Program())) << "build the program first: " << Program();
  test::TempDir dir;
  const std::string d = dir.str();
  // The ground picker's square spans about x 551-737, y 1613-1799 (reference pixels): from
  // near its top left (white) to the right, a little down (a strong red).
  std::ofstream(d + "/drag.json") << R"({"events": [
    {"frame": 40, "type": "down", "x": 560, "y": 1625},
    {"frame": 42, "type": "move", "x": 600, "y": 1640},
    {"frame": 44, "type": "move", "x": 650, "y": 1660},
    {"frame": 46, "type": "move", "x": 700, "y": 1670},
    {"frame": 48, "type": "move", "x": 725, "y": 1675},
    {"frame": 50, "type": "up",   "x": 725, "y": 1675}]})";
  auto [code, output] =
      Launch("--headless --dev-panels --frames 60 --seed 1 --data-dir '" + d + "/data' --input '" + d +
             "/drag.json' --shot '38:" + d + "/before.png' --shot '60:" + d + "/after.png' --report '" + d +
             "/report.json'");
  std::ifstream reportFile(d + "/report.json");
  const nlohmann::json report = reportFile ? nlohmann::json::parse(reportFile, nullptr, false) : nlohmann::json();
  ASSERT_TRUE(report.is_object()) << output;
  if (report["renderer"] == "null") GTEST_SKIP() << "no headless GL on this machine";
  ASSERT_EQ(code, 0) << output;
  std::string error;
  std::optional<Texture2D> before = Texture2D::LoadPNG(d + "/before.png", &error);
  ASSERT_TRUE(before) << error;
  std::optional<Texture2D> after = Texture2D::LoadPNG(d + "/after.png", &error);
  ASSERT_TRUE(after) << error;
  // Keep a copy for a person to look at.
  fs::copy_file(d + "/before.png", "dev-panel-before.png", fs::copy_options::overwrite_existing);
  fs::copy_file(d + "/after.png", "dev-panel-after.png", fs::copy_options::overwrite_existing);

  // The counter top beside the cone, left of the tip line.
  const Color groundBefore = Mean(*before, 90, 1222, 50, 30), groundAfter = Mean(*after, 90, 1222, 50, 30);
  EXPECT_GT(groundBefore.r, 0.85f);
  EXPECT_GT(groundBefore.g, 0.85f);
  EXPECT_GT(groundAfter.r, groundAfter.g + 0.3f) << "the ground turned red";
  EXPECT_GT(Distance(groundBefore, groundAfter), 0.6f);
  // The ground picker's swatch shows the picked colour.
  const Color swatch = Mean(*after, 560, 1815, 24, 16);
  EXPECT_GT(swatch.r, swatch.g + 0.3f);
  // The top of the screen (counters, level pill, target frame) is untouched by the drag.
  EXPECT_LT(Distance(Mean(*before, 40, 150, 1000, 300), Mean(*after, 40, 150, 1000, 300)), 0.02f);
}

}  // namespace
}  // namespace ss
