// Money, gems and stars: stored at every change, never below 0, shown in compact form
// with a pulse; the counters' drawing order and tips.
#include "FlowFixture.h"
#include "platform/log/Log.h"

namespace ss::test {
namespace {

// The level is saved before Start because the controller reads it while starting. The calls of the
// start are then dropped.
class Currencies : public FlowFixture {
 protected:
  void SetUp() override {
    FlowFixture::SetUp();
    Store().SaveInt("level", 2);
    Start();
    calls.Clear();
  }
};

// The order is that of the names in PrintTo, which uses the value as an index.
enum class Currency { Money, Gem, Star };

// The result is start plus change, or 0 where that sum is negative; text is what the label shows
// for the result.
struct AmountCase {
  Currency currency;
  double start, change, result;
  const char* text;
};
// GoogleTest picks this up for its failure messages and test listings in place of a dump of the
// struct's bytes.
void PrintTo(const AmountCase& c, std::ostream* os) {
  const char* names[] = {"money", "gem", "star"};
  *os << names[static_cast<int>(c.currency)] << " " << c.start << " + " << c.change;
}

class CurrencyChange : public Currencies, public ::testing::WithParamInterface<AmountCase> {};

// The start amount is written straight into the field and not into the store, so the stored value
// checked afterwards can come only from the add call.
TEST_P(CurrencyChange, StoresTheClampedAmountAndShowsIt) {
  const AmountCase& c = GetParam();
  feedback->on = true;
  switch (c.currency) {
    case Currency::Money:
      gm->money = c.start;
      gm->addMoney(c.change);
      EXPECT_EQ(gm->money, c.result);
      EXPECT_EQ(Store().LoadDouble("money"), c.result);
      EXPECT_EQ(gm->moneyLabel->text(), c.text);
      EXPECT_EQ(calls.Count("haptic", "medium"), 1);
      break;
    case Currency::Gem:
      gm->gem = c.start;
      gm->addGem(c.change);
      EXPECT_EQ(gm->gem, c.result);
      EXPECT_EQ(Store().LoadDouble("gem"), c.result);
      for (auto& label : gm->gemLabel) EXPECT_EQ(label->text(), c.text);
      EXPECT_EQ(calls.Count("haptic", "medium"), 1);
      break;
    case Currency::Star:
      gm->star = c.start;
      gm->addStar(c.change);
      EXPECT_EQ(gm->star, c.result);
      EXPECT_EQ(Store().LoadDouble("star"), c.result);
      EXPECT_EQ(gm->starLabel->text(), c.text);
      EXPECT_EQ(calls.Count("haptic"), 0) << "stars are not felt";
      EXPECT_EQ(calls.Count("checkFreeSpins"), 1);
      break;
  }
}

// For example 30 - 50 gives -20 and is kept as 0, shown as "0". The row at 1e15 - 1 is exact,
// since a double holds whole numbers of that size without loss, so adding 1 reaches the next unit
// and shows "1aa". Adding 0 stars leaves 4.
INSTANTIATE_TEST_SUITE_P(
    Table, CurrencyChange,
    ::testing::Values(AmountCase{Currency::Money, 30, -50, 0, "0"}, AmountCase{Currency::Money, 0, 1234, 1234, "1.23K"},
                      AmountCase{Currency::Money, 999, 1, 1000, "1K"},
                      AmountCase{Currency::Money, 1e15 - 1, 1, 1e15, "1aa"},
                      AmountCase{Currency::Gem, 250, -100, 150, "150"}, AmountCase{Currency::Gem, 5, -6, 0, "0"},
                      AmountCase{Currency::Gem, 999999, 1, 1000000, "1M"}, AmountCase{Currency::Star, 2, -3, 0, "0"},
                      AmountCase{Currency::Star, 4, 0, 4, "4"}, AmountCase{Currency::Star, 1, 1, 2, "2"}));

// The first change logs 30 - 50 = -20, although 0 is what is kept. The second logs 49.8 and not
// 29.8, which shows that it started from the clamped amount.
TEST_F(Currencies, MoneyChangesAreLoggedWithTheSumBeforeTheClamp) {
  gm->money = 30;
  LogCapture log;
  gm->addMoney(-50);
  EXPECT_TRUE(log.Contains("addMoneyaddMoney", LogLevel::Info));
  EXPECT_TRUE(log.Contains("money-20", LogLevel::Info));
  gm->addMoney(49.8);
  EXPECT_TRUE(log.Contains("money49.8", LogLevel::Info));
}

TEST_F(Currencies, HapticsOffMeansNothingFelt) {
  feedback->on = false;
  gm->addMoney(10);
  gm->addGem(10);
  EXPECT_EQ(calls.Count("haptic"), 0);
}

// Build leaves the shop closed, so the first gift must not refresh it. The count of 1 at the end
// belongs to the second gift alone.
TEST_F(Currencies, GemsRefreshTheShopOnlyWhileItIsOpen) {
  gm->addGem(5);
  EXPECT_EQ(calls.Count("updateShop"), 0);
  gm->objShopPanel->SetActive(true);
  gm->addGem(5);
  EXPECT_EQ(calls.Count("updateShop"), 1);
}

TEST_F(Currencies, LabelPulsesAndSettlesBackAtItsSize) {
  Transform& label = gm->moneyLabel->transform();
  gm->addMoney(10);
  // Starts at the label's normal size, so a swing below it is ignored and the maximum over the 15
  // frames, a quarter second, is the pulse's peak.
  float widest = 1;
  for (int i = 0; i < 15; ++i) {
    engine.tick(kFrame);
    widest = std::max(widest, label.localScale().x);
  }
  EXPECT_GT(widest, 1.05f) << "the punch swings the scale";
  EXPECT_LE(widest, 1.2f + 1e-4f);
  // A second change mid-pulse starts over from the label's own size; pulses do not stack.
  gm->addMoney(10);
  // Long enough for the second pulse to end. Had it taken the swung scale of that moment as its
  // base, the label would settle at some size other than 1.
  RunFor(0.55);
  EXPECT_NEAR(label.localScale().x, 1.0f, 1e-4f);
  EXPECT_NEAR(label.localScale().y, 1.0f, 1e-4f);
}

TEST_F(Currencies, CountersTakeOneDrawingOrder) {
  for (int order : {1, 0, -1}) {
    gm->SetLabelSort(order);
    EXPECT_EQ(gm->moneyCanvas->sortingOrder, order);
    EXPECT_EQ(gm->gemCanvas->sortingOrder, order);
    EXPECT_EQ(gm->starCanvas->sortingOrder, order);
  }
}

// The fake records the text and the duration together, so one count checks both.
TEST_F(Currencies, TipsShowForTwoSeconds) {
  gm->ShowTips("金币不足");
  EXPECT_EQ(calls.Count("tips", "金币不足|2000ms"), 1);
}

}  // namespace
}  // namespace ss::test
