// The dictionaries the main frame shares between its views, and the factory that makes
// each dictionary's view over them.
#pragma once

#include <QWidget>

#include "corelib/FastObject.h"
#include "dictlib/container/DictType.h"
#include "morphology/MorphDict.h"
#include "phonetics/PhoneticDict.h"
#include "rhymelib/RhymeDict.h"

class CShellView;
class IViewHost;

// Made empty and not loaded: each is loaded from the program folder when a view first
// needs it, and then serves every view.
struct SharedDictionaries {
  SharedDictionaries();
  CoreLib::CPtr<RhymeLib::RhymeDict> rhymes;
  CoreLib::CPtr<DictLib::MorphDict> morph;
  CoreLib::CPtr<PhoneticsLib::PhoneticDict> phonetic;
};

// The view of a dictionary type (null for a type that has none). `host` may be null (the
// views' default host).
CShellView* CreateDictionaryView(DictLib::DictType type, QWidget* parent,
                                 const SharedDictionaries& dictionaries, IViewHost* host);
