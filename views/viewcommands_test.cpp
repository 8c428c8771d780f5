// The views' command tables: each view binds a handler to every row its classes own, and
// to no command that has no row, so what its buttons, menus and keys show is what it runs.
#include "views/ViewCommands.h"

#include <gtest/gtest.h>

#include <QAction>
#include <memory>
#include <string>
#include <vector>

#include "views/MorphView.h"
#include "views/RhymeView.h"
#include "views/XmlDictView.h"
#include "views/testing/ViewTesting.h"

namespace {

TEST(ViewCommandTables, EachViewBindsTheRowsItsClassesOwnAndNothingElse) {
  ViewTesting::FakeHost host;
  std::vector<std::pair<std::unique_ptr<CDictView>, const CCommandTable*>> views;
  views.emplace_back(std::make_unique<ViewTesting::TestView>(&host),
                     &ViewCommands::DictViewTable());
  views.emplace_back(
      std::make_unique<CMorphView>(
          CoreLib::CPtr<DictLib::MorphDict>(new DictLib::MorphDict),
          CoreLib::CPtr<PhoneticsLib::PhoneticDict>(new PhoneticsLib::PhoneticDict), &host),
      &ViewCommands::ResultViewTable());
  views.emplace_back(std::make_unique<CRhymeView>(CRhymeView::Dictionaries(), &host),
                     &ViewCommands::RhymeViewTable());
  views.emplace_back(std::make_unique<CSynonymView>(nullptr, &host),
                     &ViewCommands::CardViewTable());
  for (const auto& [view, table] : views) {
    SCOPED_TRACE(view->metaObject()->className());
    CCommandRouter& router = view->GetRouter();
    ASSERT_EQ(router.Table(), table);
    for (const CommandRow& row : table->Rows()) {
      SCOPED_TRACE(std::to_string(row.id) + " of " + row.owner);
      // The owner is a class of the view's or of a view it is not; only its views bind it.
      EXPECT_EQ(router.HasHandler(row.id), view->inherits(row.owner));
      if (QAction* action = router.GetAction(row.id)) {
        EXPECT_EQ(action->shortcuts(), row.keys);
      }
    }
    for (QAction* action : router.findChildren<QAction*>()) {
      const int id = router.CommandOf(action);
      if (id && router.HasHandler(id)) {
        EXPECT_TRUE(table->Has(id)) << id << " has no row";
      }
    }
  }
}

}  // namespace
