#include "app/DictionaryViews.h"

#include "app/PlaceholderView.h"
#include "app/ViewManager.h"
#include "views/RhymeView.h"

SharedDictionaries::SharedDictionaries()
    : rhymes(new RhymeLib::RhymeDict),
      morph(new DictLib::MorphDict),
      phonetic(new PhoneticsLib::PhoneticDict) {}

CShellView* CreateDictionaryView(DictLib::DictType type, QWidget* parent,
                                 const SharedDictionaries& dictionaries, IViewHost* host) {
  if (type == DictLib::DictType::rhymes)
    return new CRhymeView({dictionaries.rhymes, dictionaries.morph, dictionaries.phonetic}, host,
                          parent);
  QString name;
  for (const DictViewInfo& row : CViewManager::DefaultRows())
    if (row.dictType == type) name = row.fullName;
  return new CPlaceholderView(type, name, parent);
}
