/*
 * Creates the three shared dictionaries once and gives each view only the ones it reads: the rhyme
 * view gets all three, the morphology view gets morph and phonetic, and the synonym, epithet and
 * explanatory views get only morph.
 */
#include "app/DictionaryViews.h"

#include "views/MorphView.h"
#include "views/RhymeView.h"
#include "views/XmlDictView.h"

SharedDictionaries::SharedDictionaries()
    : rhymes(new RhymeLib::RhymeDict),
      morph(new DictLib::MorphDict),
      phonetic(new PhoneticsLib::PhoneticDict) {}

CShellView* CreateDictionaryView(DictLib::DictType type, QWidget* parent,
                                 const SharedDictionaries& dictionaries, IViewHost* host) {
  switch (type.value) {
    case DictLib::DictType::rhymes:
      return new CRhymeView({dictionaries.rhymes, dictionaries.morph, dictionaries.phonetic}, host,
                            parent);
    case DictLib::DictType::morphologic:
      return new CMorphView(dictionaries.morph, dictionaries.phonetic, host, parent);
    case DictLib::DictType::synonyms:
      return new CSynonymView(dictionaries.morph, host, parent);
    case DictLib::DictType::epithets:
      return new CEpithetView(dictionaries.morph, host, parent);
    case DictLib::DictType::explanatory:
      return new CExplanatoryView(dictionaries.morph, host, parent);
    // Any other type has no view and yields null.
    default:
      return nullptr;
  }
}
