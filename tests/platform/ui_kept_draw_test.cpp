// The UI keeps what did not change: an element whose rect, text, colour, sprite, activation
// or mask is as it was keeps its layout and hands the batch the quads it kept, and a change
// redraws only the elements it touches. What is drawn is the same as a fresh draw of the
// same screen, quad for quad and bit for bit (a copy of the screen starts with nothing kept).
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/OpacityGroup.h"
#include "platform/ui/RectMask.h"
#include "ui_fixture.h"

namespace ss::test {
namespace {

class UiKeptDraw : public UiTest {
 protected:
  // A card with a picture and a title, and a row (in an opacity group) with a badge and a
  // button (its face "button", its label "Label").
  struct Screen {
    Canvas* canvas = nullptr;
    Image* card = nullptr;
    Image* picture = nullptr;
    Label* title = nullptr;
    Image* strip = nullptr;
    RectTransform* row = nullptr;
    OpacityGroup* group = nullptr;
    Image* badge = nullptr;
    Button* button = nullptr;
  };
  Screen Build() {
    Screen s;
    s.canvas = ui::CreateCanvas("canvas");
    GameObject* root = s.canvas->gameObject();
    s.card = ui::CreateImage("card", root, Color::Hex("FFF0F5"), {400, 300}, {0, 300}, ImageShape::RoundedRect, 24);
    s.card->shadowColor = Color(0, 0, 0, 0.3f);
    s.picture = ui::CreateImage("picture", s.card->gameObject(), Color::white(), {120, 120}, {0, 40});
    s.picture->sprite = Sprite::Create(pictureA);
    s.title = ui::CreateLabel("title", s.card->gameObject(), "关卡 12", 40, Color::Hex("5D4037"), {360, 60}, {0, -100});
    // Stretched along the card's top: it follows the card's size.
    s.strip = ui::CreateImage("strip", s.card->gameObject(), Color::Hex("FF80AB"), {0, 0});
    RectOf(s.strip->gameObject())->Stretch(10, 250, 10, 10);
    s.row = ui::CreateRect("row", root, {800, 200}, {0, -300});
    s.group = s.row->gameObject()->AddComponent<OpacityGroup>();
    s.badge = ui::CreateImage("badge", s.row->gameObject(), Color::Hex("FFC93C"), {80, 80}, {-250, 0}, ImageShape::Circle);
    s.button = ui::CreateButton("button", s.row->gameObject(), "购买", Color::Hex("FF6F61"), {240, 100}, {100, 0}, 36);
    return s;
  }
  static std::map<std::string, int> DrawCounts(GameObject* root) {
    std::map<std::string, int> counts;
    for (Graphic* g : root->GetComponentsInChildren<Graphic>(true)) counts[g->gameObject()->name()] = g->drawCount();
    return counts;
  }
  static std::map<std::string, int> LayoutCounts(GameObject* root) {
    std::map<std::string, int> counts;
    for (RectTransform* r : root->GetComponentsInChildren<RectTransform>(true))
      counts[r->gameObject()->name()] = r->layoutCount();
    return counts;
  }
  static std::set<std::string> Changed(const std::map<std::string, int>& before,
                                       const std::map<std::string, int>& after) {
    std::set<std::string> changed;
    for (const auto& [name, n] : after)
      if (!before.contains(name) || before.at(name) != n) changed.insert(name);
    return changed;
  }
  // The batch as drawn, bit for bit.
  struct Picture {
    std::vector<UiVertex> vertices;
    std::vector<Rect> scissors;
    std::vector<std::uint32_t> indexCounts;
  };
  static Picture Take(const Batch2D& batch) {
    Picture p{batch.vertices(), {}, {}};
    for (const auto& c : batch.commands()) {
      p.scissors.push_back(c.scissor);
      p.indexCounts.push_back(c.indexCount);
    }
    return p;
  }
  static bool SameBits(const Picture& a, const Picture& b) {
    return a.vertices.size() == b.vertices.size() &&
           std::memcmp(a.vertices.data(), b.vertices.data(), a.vertices.size() * sizeof(UiVertex)) == 0 &&
           a.scissors == b.scissors && a.indexCounts == b.indexCounts;
  }
  // A fresh draw of the same screen: a copy of the canvas, the original hidden meanwhile.
  Picture FreshDraw(Canvas* canvas) {
    GameObject* copy = Instantiate(canvas->gameObject());
    canvas->gameObject()->SetActive(false);
    Frame();
    Picture fresh = Take(Draw());
    for (Graphic* g : copy->GetComponentsInChildren<Graphic>())
      if (g->enabled()) {
        EXPECT_EQ(g->drawCount(), 1) << "copies keep nothing";
      }
    DestroyImmediate(copy);
    canvas->gameObject()->SetActive(true);
    return fresh;
  }

  TexturePtr pictureA = std::make_shared<Texture2D>(8, 8, Color::white());
  TexturePtr pictureB = std::make_shared<Texture2D>(16, 8, Color::Hex("FF0000"));
};

TEST_F(UiKeptDraw, AnUnchangedScreenKeepsEveryLayoutAndDraw) {
  Screen s = Build();
  Frame();
  const Picture first = Take(Draw());
  const auto draws = DrawCounts(s.canvas->gameObject());
  const auto layouts = LayoutCounts(s.canvas->gameObject());
  for (int i = 0; i < 3; ++i) {
    Frame();
    EXPECT_TRUE(SameBits(Take(Draw()), first));
  }
  EXPECT_EQ(DrawCounts(s.canvas->gameObject()), draws);
  EXPECT_EQ(LayoutCounts(s.canvas->gameObject()), layouts);
  for (const auto& [name, n] : draws) EXPECT_EQ(n, 1) << name;
}

TEST_F(UiKeptDraw, AChangeRedrawsOnlyWhatItTouchesAndDrawsAsAFreshScreen) {
  struct Case {
    const char* what;
    std::function<void(Screen&)> change;
    std::set<std::string> redrawn;
    std::set<std::string> laidOut;
  } cases[] = {
      {"nothing", [](Screen&) {}, {}, {}},
      {"a colour", [](Screen& s) { s.card->color = Color::Hex("C8E6C9"); }, {"card"}, {}},
      {"a shadow", [](Screen& s) { s.card->shadowOffset = {4, -4}; }, {"card"}, {}},
      {"a sprite", [this](Screen& s) { s.picture->sprite = Sprite::Create(pictureB); }, {"picture"}, {}},
      {"a fill",
       [](Screen& s) {
         s.picture->fillMethod = FillMethod::Radial360;
         s.picture->SetFillAmount(0.4f);
       },
       {"picture"},
       {}},
      {"a text", [](Screen& s) { s.title->SetText("关卡 13"); }, {"title"}, {}},
      {"a text colour", [](Screen& s) { s.title->color = Color::Hex("FFFFFF"); }, {"title"}, {}},
      {"a font size", [](Screen& s) { s.title->fontSize = 30; }, {"title"}, {}},
      {"a moved parent",
       [](Screen& s) { RectOf(s.card->gameObject())->SetAnchoredPosition({30, 280}); },
       {"card", "picture", "title", "strip"},
       {"card", "picture", "title", "strip"}},
      // The card's centred children are laid out again but land where they were.
      {"a resized parent",
       [](Screen& s) { RectOf(s.card->gameObject())->sizeDelta = {440, 320}; },
       {"card", "strip"},
       {"card", "picture", "title", "strip"}},
      {"a resized parent of centred children",
       [](Screen& s) { s.row->sizeDelta = {700, 200}; },
       {},
       {"row", "badge", "button"}},
      {"a turning sprite",
       [](Screen& s) { s.badge->transform().SetLocalEulerAngles({0, 0, 30}); },
       {"badge"},
       {"badge"}},
      {"a pulse", [](Screen& s) { RectOf(s.button->gameObject())->visualScale = 1.1f; }, {"button", "Label"}, {"button", "Label"}},
      {"a group's alpha", [](Screen& s) { s.group->alpha = 0.5f; }, {"badge", "button", "Label"}, {}},
      {"a disabled control", [](Screen& s) { s.button->SetInteractable(false); }, {"button", "Label"}, {}},
      {"a hidden element", [](Screen& s) { s.picture->gameObject()->SetActive(false); }, {}, {}},
      {"a disabled graphic", [](Screen& s) { s.badge->SetEnabled(false); }, {}, {}},
      {"a mask", [](Screen& s) { s.card->gameObject()->AddComponent<RectMask>(); }, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Screen s = Build();
    GameObject* root = s.canvas->gameObject();
    Frame();
    Draw();
    Frame();
    Draw();
    const auto draws = DrawCounts(root);
    const auto layouts = LayoutCounts(root);
    c.change(s);
    Frame();
    const Picture kept = Take(Draw());
    EXPECT_EQ(Changed(draws, DrawCounts(root)), c.redrawn);
    EXPECT_EQ(Changed(layouts, LayoutCounts(root)), c.laidOut);
    // Drawn again with nothing more changed: the same picture from what was kept.
    Frame();
    EXPECT_TRUE(SameBits(Take(Draw()), kept));
    EXPECT_TRUE(SameBits(FreshDraw(s.canvas), kept)) << "the kept quads differ from a fresh draw";
    DestroyImmediate(root);
  }
}

TEST_F(UiKeptDraw, AnAnimatedElementRedrawsAloneFrameAfterFrame) {
  Screen s = Build();
  GameObject* root = s.canvas->gameObject();
  Frame();
  Draw();
  for (int i = 1; i <= 5; ++i) {
    const auto draws = DrawCounts(root);
    s.badge->transform().SetLocalEulerAngles({0, 0, 12.0f * static_cast<float>(i)});  // a turning sprite
    s.card->transform().SetLocalScale(Vector3::one() * (1 + 0.02f * static_cast<float>(i)));  // a breathing card
    Frame();
    Draw();
    EXPECT_EQ(Changed(draws, DrawCounts(root)), (std::set<std::string>{"badge", "card", "picture", "title", "strip"}));
  }
}

TEST_F(UiKeptDraw, ANewSurfaceSizeRedrawsEverything) {
  Screen s = Build();
  GameObject* root = s.canvas->gameObject();
  Frame();
  Draw();
  const auto draws = DrawCounts(root);
  SetScreen(720, 1280);
  Frame();
  const Picture kept = Take(Draw());
  EXPECT_EQ(Changed(draws, DrawCounts(root)).size(), draws.size());
  EXPECT_TRUE(SameBits(FreshDraw(s.canvas), kept));
}

}  // namespace
}  // namespace ss::test
