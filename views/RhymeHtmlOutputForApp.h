// The rhyme output as the rhyme view runs it: the view's filter panel is where the query's
// parameters come from and where the corrected ones go back, and messages go to the view
// as message cards without a headword block of their own.
#pragma once

#include "rhymelib/RhymeHtmlOutput.h"

class CRhymeView;

class RhymeHtmlOutputForApp : public RhymeLib::RhymeHtmlOutput {
 public:
  explicit RhymeHtmlOutputForApp(CRhymeView* view) : _view(view) {}

  // The panel is read into the parameters (CRhymeView::ReadFilterPanel).
  bool loadParameters() override;
  // The corrected parameters are shown in the panel (CRhymeView::ShowQueryParameters).
  bool saveParameters() override;
  void showMessageById(unsigned textId, unsigned helpId = 0, unsigned commentId = 0) override;

  CRhymeView* GetView() const { return _view; }

 private:
  CRhymeView* _view;
};
