// The command table: its rules (one row per id, one command per key), the key a row names,
// and the router's actions made from its rows.
#include "controls/CommandTable.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QTest>
#include <QWidget>
#include <stdexcept>
#include <string>
#include <vector>

#include "controls/CommandRouter.h"

namespace {

using K = QKeySequence;

// Each case builds a table from its rows alone: a valid set must construct, and any other must
// throw std::logic_error. An id repeated with different text is still refused, and so is a key
// shared only through a command's second key. A row with id 0 is refused too.
TEST(CommandTable, TwoRowsSharingAnIdOrAKeyAreRefused) {
  struct Case {
    const char* name;
    std::vector<CommandRow> rows;
    bool valid;
  };
  const std::vector<Case> cases = {
      {"distinct ids and keys",
       {{.id = 1, .keys = {K("Ctrl+F")}}, {.id = 2, .keys = {K("Ctrl+H"), K("F3")}}, {.id = 3}},
       true},
      {"one id twice", {{.id = 1}, {.id = 1, .text = 7}}, false},
      {"one key on two commands",
       {{.id = 1, .keys = {K("Ctrl+F")}}, {.id = 2, .keys = {K("Ctrl+F")}}},
       false},
      {"a second key of one the first key of another",
       {{.id = 1, .keys = {K("Ctrl+F"), K("F3")}}, {.id = 2, .keys = {K("F3")}}},
       false},
      {"a row without an id", {{.id = 0}}, false},
  };
  // SCOPED_TRACE adds the case's name to any failure inside the loop, so a failed expectation
  // shows which rows caused it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.valid)
      EXPECT_NO_THROW(CCommandTable{c.rows});
    else
      EXPECT_THROW(CCommandTable{c.rows}, std::logic_error);
  }
}

// The derived table is built from the base plus rows of its own. A derived row with an id the base
// already has replaces that row rather than adding one, so the count stays 2. Rows the derived
// table does not name, such as id 2 with Ctrl+R, are still found through it.
TEST(CommandTable, ADerivedTableReplacesRowsOfItsBaseAndKeepsTheRules) {
  const CCommandTable base({{.id = 1, .text = 40005}, {.id = 2, .keys = {K("Ctrl+R")}}});
  // A derived view gives command 1 a key of its own.
  const CCommandTable derived(base, {{.id = 1, .text = 40005, .keys = {K("Ctrl+C")}}});
  ASSERT_EQ(derived.Rows().size(), 2u);
  EXPECT_EQ(derived.Find(1)->keys, QList<K>{K("Ctrl+C")});
  EXPECT_TRUE(base.Find(1)->keys.isEmpty()) << "the base stays as it was";
  EXPECT_EQ(derived.CommandOfKey(K("Ctrl+R")), 2);
  // Its rows may not take a key the base's other rows have, nor repeat an id of their own.
  EXPECT_THROW(CCommandTable(base, {{.id = 3, .keys = {K("Ctrl+R")}}}), std::logic_error);
  // Checked on the derived rows alone: two new rows with one id are refused even though the base
  // has no id 3.
  EXPECT_THROW(CCommandTable(base, {{.id = 3}, {.id = 3}}), std::logic_error);
}

// keyOf names another command whose key a row shows. Row 10 therefore shows command 16's key, and
// 16 shows the first of its own keys.
TEST(CommandTable, TextsAndTheKeyARowNames) {
  // 40010's string names Ctrl+R after a tab in its header; 42400's in its menu text.
  const CCommandTable table({
      {.id = 10, .text = 40010, .keyOf = 16},
      {.id = 16, .keys = {K("Ctrl+K"), K("F6")}},
      {.id = 20, .text = 42400},
      {.id = 30},
  });
  EXPECT_EQ(table.MenuText(10), "Показать результаты поиска (без отобранных)");
  // The button text leaves out the key written in the string. That key, Ctrl+R, is not what
  // ShownKey reports for command 10; ShownKey gives Ctrl+K through keyOf.
  EXPECT_EQ(table.ButtonText(10), "Результаты") << "the string's key is not the command's";
  EXPECT_EQ(table.MenuText(20), "&Группировать");
  // Both a row with no text and an id with no row give an empty QString rather than throwing.
  EXPECT_EQ(table.MenuText(30), QString());
  EXPECT_EQ(table.MenuText(99), QString());
  EXPECT_EQ(table.ShownKey(16), K("Ctrl+K")) << "the first of its keys";
  EXPECT_EQ(table.ShownKey(10), K("Ctrl+K")) << "the key of the command it takes turns with";
  EXPECT_TRUE(table.ShownKey(20).isEmpty());
  EXPECT_EQ(table.CommandOfKey(K("F6")), 16);
  // 0 stands for "no command" here, matching the refusal of rows with id 0 in the first test.
  EXPECT_EQ(table.CommandOfKey(K("F7")), 0);
}

// Clashes compares tables that share one window and returns one description per clash. With the
// flag false only keys count: frame and view share id 17 but no key, so the list is empty. With
// the flag true, the shared id is reported as "id 17". Greedy binds Ctrl+T, which frame's 40002
// already has.
TEST(CommandTable, ClashesOfTablesLiveInOneWindow) {
  const CCommandTable frame({{.id = 17}, {.id = 40002, .keys = {K("Ctrl+T")}}});
  const CCommandTable view({{.id = 17, .keys = {K("F1")}}, {.id = 40007, .keys = {K("Ctrl+F")}}});
  const CCommandTable greedy({{.id = 5, .keys = {K("Ctrl+T")}}});
  EXPECT_EQ(CCommandTable::Clashes({&frame, &view}, false), QStringList());
  EXPECT_EQ(CCommandTable::Clashes({&frame, &view}, true), QStringList{"id 17"});
  EXPECT_EQ(CCommandTable::Clashes({&frame, &greedy}, false), QStringList{"key Ctrl+T"});
}

// AddCommand takes the action's text and keys from the router's table row. A row without keyScope
// gets Qt::WidgetWithChildrenShortcut. Only actions that have keys are added to the key widget.
TEST(CommandTable, TheRoutersActionsTakeTheirRowsTextsAndKeys) {
  const CCommandTable table({
      {.id = 40005, .text = 40005, .keys = {K("Ctrl+Left")}},
      {.id = 57634},
      {.id = 40002, .keys = {K("Ctrl+T")}, .keyScope = Qt::WindowShortcut},
  });
  const CCommandTable derived(table, {{.id = 57634, .keys = {K("Ctrl+C")}}});
  QWidget view;
  CCommandRouter router(&view, &table);
  // Actions with keys are added to this widget so their shortcuts fire within it.
  router.SetKeyWidget(&view);
  QAction* back = router.AddCommand(40005);
  EXPECT_EQ(back->text(), "Перейти к предыдущему запросу (карточке)");
  EXPECT_EQ(back->shortcuts(), QList<K>{K("Ctrl+Left")});
  EXPECT_EQ(back->shortcutContext(), Qt::WidgetWithChildrenShortcut);
  EXPECT_TRUE(view.actions().contains(back)) << "its key works in the view";
  EXPECT_EQ(router.AddCommand(40002)->shortcutContext(), Qt::WindowShortcut);
  QAction* copy = router.AddCommand(57634);
  EXPECT_TRUE(copy->shortcuts().isEmpty());
  // 57634 has no key in the base table, so it is not placed on the view.
  EXPECT_FALSE(view.actions().contains(copy));
  EXPECT_EQ(router.AddCommand(42000, "Рифмы")->text(), "Рифмы") << "a text given at run time";
  // A derived view's table gives the command made before it its key.
  router.UseTable(&derived);
  // UseTable reapplies keys to actions made before the switch, and an action that gains a key is
  // then added to the key widget.
  EXPECT_EQ(copy->shortcuts(), QList<K>{K("Ctrl+C")});
  EXPECT_TRUE(view.actions().contains(copy));
  EXPECT_EQ(router.Table(), &derived);
}

}  // namespace
