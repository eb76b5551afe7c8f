// The grown-ups' play settings in the shipped main menu: behind the parent gate (whose numbers
// the focus reaches), each row steps through its choices, keeps them in the preferences and
// applies them at once; another behaviour can add a row and take it away again.
#include <gtest/gtest.h>

#include <algorithm>

#include "MenuFixture.h"
#include "engine/input/Input.h"
#include "engine/ui/Focus.h"
#include "game/flow/PlaySettings.h"
#include "game/menus/GrownUpSettings.h"
#include "game/menus/ParentGate.h"

namespace {

using menutest::MenuWorld;
using Rows = std::vector<std::pair<std::string, std::string>>;

// The panel is the part that is switched on and off, so whether it is active tells whether the
// gate is open.
const char* kGatePanel = "Gate UI/Parent Gate/Panel";
const char* kBoard = "Grown-ups UI/Grown-ups/Panel";

GrownUpSettings& boardOf(MenuWorld& m) { return *m.at("Grown-ups UI/Grown-ups").getComponent<GrownUpSettings>(); }

// Passes the gate by tapping its tiles from the smallest number up. The gate must already be open,
// because the numbers are read from the puzzle it is showing.
void solveGate(MenuWorld& m) {
  const ParentGate& g = *m.at("Gate UI/Parent Gate").getComponent<ParentGate>();
  std::vector<int> order(g.numbers().size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  // Sorts tile indexes by the number each tile shows, since the tiles are named by index. Numbers
  // 42, 17, 88, 30 give the order 1, 3, 0, 2, so "Number 1" is tapped first.
  std::sort(order.begin(), order.end(), [&](int a, int b) { return g.numbers()[a] < g.numbers()[b]; });
  for (int i : order) m.answer(std::string(kGatePanel) + "/Dialog/Number " + std::to_string(i));
}

TEST(GrownUpSettings, BehindTheGateEveryRowStepsKeepsAndAppliesItsChoice) {
  MenuWorld m({{"FirstTimeGamePlay", 1}, {"ConsentSet", 0}});
  m.loadMenu();
  m.tap("UI/btnGrownUps");
  EXPECT_TRUE(m.active(kGatePanel));
  EXPECT_FALSE(m.active(kBoard)) << "not before the gate is answered";
  solveGate(m);
  ASSERT_TRUE(m.active(kBoard));
  GrownUpSettings& board = boardOf(m);
  // The row order matters as much as the words: stepRow below picks a row by its position in this
  // list.
  EXPECT_EQ(board.shownRows(), (Rows{{"Scanning", "Off"}, {"A pressed tool works", "While held"},
                                     {"Reduced motion", "Off"}, {"Hints by shape too", "Off"}}));

  // Each row's button steps to the next choice and round again.
  for (int i = 0; i < 2; ++i) board.stepRow(0);
  board.stepRow(1);
  board.stepRow(2);
  board.stepRow(3);
  EXPECT_EQ(board.shownRows(), (Rows{{"Scanning", "Medium"}, {"A pressed tool works", "Till pressed"},
                                     {"Reduced motion", "On"}, {"Hints by shape too", "On"}}));
  // A preference holds the position of the choice in its row. Scanning runs Off 0, Slow 1, Medium
  // 2, Fast 3, so two steps from Off store 2; the two-way rows store 1 after one step.
  EXPECT_EQ(m.pref(PlaySettings::kScanning), 2);
  EXPECT_EQ(m.pref(PlaySettings::kToolToggles), 1);
  EXPECT_EQ(m.pref(PlaySettings::kReducedMotion), 1);
  EXPECT_EQ(m.pref(PlaySettings::kHintShapes), 1);
  EXPECT_FLOAT_EQ(m.world().service<engine::Focus>().scanInterval(), PlaySettings::scanSeconds(2)) << "at once";
  // Goes on from Medium: 2 to 3, then past the end back to 0.
  for (int i = 0; i < 2; ++i) board.stepRow(0);
  EXPECT_EQ(board.shownRows()[0].second, "Off") << "fast, then off again";
  EXPECT_FALSE(m.world().service<engine::Focus>().scanning());

  // A tap on a row's own button steps it too; the back key closes the board.
  m.tap("Grown-ups UI/Grown-ups/Panel/Dialog/Rows/Row/Value");
  // The row stood at Off after the round above, so a single tap must bring Slow. A tap counted
  // twice would show Medium.
  EXPECT_EQ(board.shownRows()[0].second, "Slow");
  m.back();
  EXPECT_FALSE(m.active(kBoard));
  // In the menu the back key otherwise opens the exit popup, so the popup would show here if the
  // same press also reached the menu.
  EXPECT_FALSE(m.active("UI/Exit Popup")) << "the back key closed the board and did nothing else";
}

// The row is added while the board is still closed, and must be there when the board opens.
TEST(GrownUpSettings, AnotherBehaviourAddsARowAndItGoesWithItsHandle) {
  MenuWorld m({{"FirstTimeGamePlay", 1}, {"ConsentSet", 0}});
  m.loadMenu();
  GrownUpSettings* board = GrownUpSettings::in(m.world());
  ASSERT_NE(board, nullptr);
  int chosen = 0;
  // The two functions read and write the choice's index: 0 shows Red, 1 shows Blue. They hold
  // chosen by reference, so it is declared before the handle and outlives it.
  engine::Registration row =
      board->addRow({"Colour", {"Red", "Blue"}, [&] { return chosen; }, [&](int v) { chosen = v; }});
  m.tap("UI/btnGrownUps");
  solveGate(m);
  ASSERT_EQ(board->shownRows().size(), 5u);
  EXPECT_EQ(board->shownRows().back(), (std::pair<std::string, std::string>{"Colour", "Red"}));
  // The board's own rows take 0 to 3, so the added one is row 4.
  board->stepRow(4);
  EXPECT_EQ(chosen, 1);
  EXPECT_EQ(board->shownRows().back().second, "Blue");
  row.end();
  m.step();
  EXPECT_EQ(board->shownRows().size(), 4u);
}

TEST(GrownUpSettings, TheGatesNumbersTakeTheFocusAndItsPressesGoThroughIt) {
  MenuWorld m({{"FirstTimeGamePlay", 1}, {"ConsentSet", 0}});
  m.loadMenu();
  m.tap("UI/btnGrownUps");
  ASSERT_TRUE(m.active(kGatePanel));
  // Sends a press and its release through the input queue, then steps three times so that the
  // focus has settled before the test reads it.
  auto key = [&](const char* name) {
    m.tw.queue({engine::InputEvent::KeyDown, 0, {}, name});
    m.tw.queue({engine::InputEvent::KeyUp, 0, {}, name});
    m.step(3);
  };
  key("down");  // shows the ring
  m.run(0.6f);  // a grown-up reads the question first: its numbers take no press before
  engine::Focus& focus = m.world().service<engine::Focus>();
  ASSERT_TRUE(focus.visible());
  std::vector<std::string> names;
  // A target whose object has gone is listed as "?", which fails the comparison below instead of
  // crashing on a null pointer.
  for (const auto& t : focus.targets()) names.push_back(t.object.get() ? t.object->name() : "?");
  // Sorted because the test asks which targets there are, not in what order the focus lists them.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Close", "Number 0", "Number 1", "Number 2", "Number 3", "Settings"}))
      << "the gate covers the menu: its own buttons, and the gear that stands above everything";
  // The numbers in ascending order, reached with the arrows and pressed with Enter.
  const ParentGate& g = *m.at("Gate UI/Parent Gate").getComponent<ParentGate>();
  std::vector<int> order(4);
  for (int i = 0; i < 4; ++i) order[static_cast<size_t>(i)] = i;
  std::sort(order.begin(), order.end(), [&](int a, int b) { return g.numbers()[a] < g.numbers()[b]; });
  for (int i : order) {
    const std::string name = "Number " + std::to_string(i);
    // Moves one key at a time until the wanted tile has the focus. The limit of eight turns an
    // unreachable tile into a failed check instead of an endless loop.
    for (int tries = 0; tries < 8 && (!focus.focused() || focus.focused()->name() != name); ++tries) {
      const float here = focus.focused() ? focus.focused()->transform().localPosition().x : 0;
      const float there = m.at(std::string(kGatePanel) + "/Dialog/" + name).transform().localPosition().x;
      // Steers by x alone: from a tile at -50 to one at 150 it presses right. With equal x it
      // presses down, which also covers a focus that stands above or below the tile.
      key(there < here ? "left" : there > here ? "right" : "down");
    }
    ASSERT_EQ(focus.focused()->name(), name);
    // Enter is pressed only once the right tile is confirmed, as a wrong number would close the
    // gate.
    key("return");
  }
  EXPECT_TRUE(m.active(kBoard)) << "the gate answered by keys opens the board";
}

}  // namespace
