// Every character the game can show must be in the shipped font: the string literals of
// src/ and every text file under assets/ are scanned now, the way scripts/gen-glyphs
// collects them, so a new label whose glyphs were never added fails here with the list
// of missing characters and the command that fixes it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "platform/files/Files.h"
#include "platform/text/Font.h"
#include "platform/text/Utf8.h"

namespace ss {
namespace {

namespace fs = std::filesystem;

// Contents of the string literals of C++ code, comments and character literals skipped,
// \u and \U escapes decoded (the same rules as scripts/gen-glyphs).
std::vector<std::string> LiteralTexts(const std::string& code) {
  std::vector<std::string> out;
  const std::size_t n = code.size();
  std::size_t i = 0;
  while (i < n) {
    const char c = code[i];
    if (code.compare(i, 2, "//") == 0) {
      std::size_t j = code.find('\n', i);
      i = j == std::string::npos ? n : j;
    } else if (code.compare(i, 2, "/*") == 0) {
      std::size_t j = code.find("*/", i + 2);
      i = j == std::string::npos ? n : j + 2;
    } else if (c == '\'' && !(i > 0 && std::isalnum(static_cast<unsigned char>(code[i - 1])))) {
      std::size_t j = i + 1;
      while (j < n && code[j] != '\'') j += code[j] == '\\' ? 2 : 1;
      i = j + 1;
    } else if (c == '"') {
      if (i > 0 && code[i - 1] == 'R') {
        std::size_t open = code.find('(', i);
        if (open == std::string::npos) break;
        std::string delim = ")" + code.substr(i + 1, open - i - 1) + "\"";
        std::size_t end = code.find(delim, open);
        if (end == std::string::npos) end = n;
        out.push_back(code.substr(open + 1, end - open - 1));
        i = end + delim.size();
        continue;
      }
      std::string text;
      std::size_t j = i + 1;
      while (j < n && code[j] != '"' && code[j] != '\n') {
        if (code[j] == '\\' && j + 1 < n) {
          const char e = code[j + 1];
          if (e == 'u' || e == 'U') {
            const std::size_t width = e == 'u' ? 4 : 8;
            try {
              AppendUtf8(text, static_cast<char32_t>(std::stoul(code.substr(j + 2, width), nullptr, 16)));
            } catch (...) {
            }
            j += 2 + width;
          } else {
            j += 2;
          }
          continue;
        }
        text += code[j++];
      }
      out.push_back(std::move(text));
      i = j + 1;
    } else {
      ++i;
    }
  }
  return out;
}

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool Drawable(char32_t cp) {
  return cp > 0x20 && cp != 0x7F && !(cp >= 0x80 && cp < 0xA0) && cp != 0x3000 && cp != 0xFEFF && cp != 0x200B;
}

// Character -> first file it was seen in.
void Collect(std::string_view text, const std::string& where, std::map<char32_t, std::string>& out) {
  std::size_t i = 0;
  while (i < text.size()) {
    char32_t cp = DecodeUtf8(text, i);
    if (Drawable(cp)) out.emplace(cp, where);
  }
}

fs::path AssetsDir() { return fs::path(Files::AssetDir()); }

TEST(FontCoverage, EveryTextInSourcesAndAssetsHasItsGlyphs) {
  FontPtr font = Font::LoadFile(Files::AssetPath("fonts/ui.otf"));
  ASSERT_TRUE(font) << "assets/fonts/ui.otf is missing: run scripts/gen-glyphs";
  const fs::path assets = AssetsDir();
  const fs::path src = assets.parent_path() / "src";
  ASSERT_TRUE(fs::is_directory(src)) << "source folder not found beside the assets: " << src;

  std::map<char32_t, std::string> shown;
  for (char32_t c = 0x21; c < 0x7F; ++c) shown.emplace(c, "printable ASCII");
  // Spaces draw nothing but lay out by their advance, so the font needs them too.
  for (char32_t c : {U' ', U'\u00A0', U'\u3000'}) shown.emplace(c, "spaces");
  std::size_t sourceFiles = 0, assetFiles = 0;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".hpp" && ext != ".cpp" && ext != ".cc" && ext != ".inl"))
      continue;
    ++sourceFiles;
    for (const std::string& text : LiteralTexts(ReadAll(entry.path())))
      Collect(text, fs::relative(entry.path(), src.parent_path()).string(), shown);
  }
  for (const auto& entry : fs::recursive_directory_iterator(assets)) {
    if (!entry.is_regular_file()) continue;
    const std::string rel = fs::relative(entry.path(), assets).string();
    if (rel == "fonts/glyphs.txt" || rel == "fonts/OFL.txt") continue;
    const std::string data = ReadAll(entry.path());
    if (data.find('\0') != std::string::npos) continue;  // binary
    ++assetFiles;
    Collect(data, "assets/" + rel, shown);
  }
  EXPECT_GT(sourceFiles, 10u);

  std::string missing;
  for (const auto& [cp, where] : shown)
    if (!font->HasGlyph(cp)) {
      std::string ch;
      AppendUtf8(ch, cp);
      missing += "  '" + ch + "' (U+" + [](char32_t v) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%04X", static_cast<unsigned>(v));
        return std::string(buf);
      }(cp) + ") first in " + where + "\n";
    }
  EXPECT_TRUE(missing.empty()) << "characters the game can show have no glyph in assets/fonts/ui.otf; run "
                                  "scripts/gen-glyphs (needs apt-get install fonts-noto-cjk fonttools):\n"
                               << missing;
}

TEST(FontCoverage, TheScreensChineseTextsAreInTheFont) {
  // Texts the screens show come from format strings and designer data; a few of them,
  // and the Chinese of the level label, must draw as real glyphs.
  FontPtr font = Font::LoadFile(Files::AssetPath("fonts/ui.otf"));
  ASSERT_TRUE(font);
  for (std::string_view text : {"关卡", "钻石不足", "余额不足", "提现说明", "更多精彩"}) {
    std::size_t i = 0;
    while (i < text.size()) {
      const char32_t cp = DecodeUtf8(text, i);
      EXPECT_TRUE(font->HasGlyph(cp)) << text;
    }
  }
}

TEST(FontCoverage, LiteralScanSkipsCommentsAndDecodesEscapes) {
  // The scanner decides what must be in the font, so it is checked on its own.
  const std::string code =
      "// 注释 is a comment\n"
      "/* 块 */ auto a = \"关卡\"; char q = '\"'; int n = 1'000;\n"
      "auto b = u8\"\\u94bb石\"; auto r = R\"x(原\"始)x\";\n";
  std::vector<std::string> texts = LiteralTexts(code);
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0], "关卡");
  EXPECT_EQ(texts[1], "钻石");
  EXPECT_EQ(texts[2], "原\"始");
}

}  // namespace
}  // namespace ss
