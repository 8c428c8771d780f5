#include "semantics/EntryMakers.h"

namespace SemanticsLib {

SynonymEntryMaker::SynonymEntryMaker(XmlDict* dictionary) : HtmlEntryMaker(dictionary) {
  _markedElementPath = "w|//HeadingVariant|//hpm|//CloseHeadwords//hw";
  _firstMatchOnly = false;
}

bool SynonymEntryMaker::markQueryWord(XmlDocument& document, const DictLib::Phrase& phrase,
                                      int senseNumber) {
  bool marked = markMatches(document, phrase, senseNumber, _markedElementPath, true);
  if (!marked || !_firstMatchOnly)
    marked = markMatches(document, phrase, senseNumber, "p|//c", true) || marked;
  return marked;
}

ExplanatoryEntryMaker::ExplanatoryEntryMaker(XmlDict* dictionary) : HtmlEntryMaker(dictionary) {
  _markedElementPath = "SubEntry//Heading|//CloseHeadwords//hw|//CloseHeadwords//CloseHeadword";
  _showFrequencyLevels = true;
}

}  // namespace SemanticsLib
