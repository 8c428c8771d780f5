// Placeholder bodies of the information pages, so the views link until the pages exist.
#include "views/DictView.h"

// The dictionary view's information-page members have empty bodies here: the builders, refreshers
// and handlers do nothing, the queries answer false, and only MakeDictionaryTitle builds a value.
void CDictView::BuildAboutPage() {}
void CDictView::BuildSettingsPage() {}
void CDictView::RefreshAboutPage() {}
void CDictView::RefreshSettingsPage() {}
bool CDictView::IsDictionaryAboutShown() const { return false; }
bool CDictView::LeaveInfoPageImpl() { return false; }
void CDictView::ApplySettingsForm(const QString&, int) {}
void CDictView::OnPageButton(const QString&) {}
CoreLib::StrEx CDictView::MakeDictionaryTitle(const CoreLib::StrEx& title,
                                              const CoreLib::StrEx& comment) {
  CoreLib::StrEx text(title);
  // An empty comment leaves the title as it is; "Rhymes" with comment "full" gives "Rhymes, full".
  if (!comment.isEmpty()) {
    text += ", ";
    text += comment;
  }
  return text;
}
void CDictView::SetupInfoCommands() {}
bool CDictView::ShowDictionaryAbout(const CoreLib::StrEx&) { return false; }
