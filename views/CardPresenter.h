// What the card of a dictionary view shows and how it changes: the card's kind (a query's
// dictionary card, a message, an information page, a start page), the message and the
// tooltip it becomes, and the information pages (the about page, the dictionary's
// description, the settings form) with what their commands do. The presenter reaches the
// card and the view only through the two small interfaces below, so a test drives it with
// a fake card.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <string>

#include "controls/SuperTooltip.h"
#include "corelib/StrEx.h"
#include "corelib/Word.h"
#include "dictlib/query/QueryOutputController.h"

class IViewHost;
namespace DictLib {
class DictInfo;
}

class CardPresenter {
 public:
  using Word = CoreLib::WordT<CoreLib::StrEx>;

  // What the card shows: a message of one of DictLib::MessageType's kinds, or the
  // dictionary card of a query. The information pages share the numbers of two message
  // kinds: the about pages that of help, the settings page that of an unknown message; a
  // start page shares that of information.
  enum class Kind : std::uint8_t {
    criticalError = DictLib::MessageType::criticalError,
    error = DictLib::MessageType::error,
    warning = DictLib::MessageType::warning,
    information = DictLib::MessageType::info,
    question = DictLib::MessageType::question,
    aboutPage = DictLib::MessageType::help,
    settingsPage = DictLib::MessageType::unknown,
    dictionary = DictLib::MessageType::count,
  };
  static constexpr Kind startPage = Kind::information;
  static constexpr Kind KindOf(DictLib::MessageType type) { return Kind(type.value); }
  // A message or an information page, which the card shows in place of the query's card.
  static constexpr bool IsMessageKind(Kind kind) { return kind < Kind::dictionary; }
  static constexpr bool IsInfoPageKind(Kind kind) {
    return kind == Kind::aboutPage || kind == Kind::settingsPage;
  }

  // The page the presenter writes.
  class Card {
   public:
    virtual ~Card() = default;
    // The body's HTML in place of what it held; a whole page (with its head); a page of the
    // program's resources.
    virtual void ShowBody(const CoreLib::StrEx& html) = 0;
    virtual void ShowPage(const CoreLib::StrEx& html) = 0;
    virtual void ShowResourcePage(unsigned id) = 0;
    virtual void SetCheckBox(const QString& id, bool checked) = 0;
    virtual void EnableElement(const QString& id, bool enable) = 0;
    virtual void SetSelectIndex(const QString& id, int index) = 0;
    virtual int GetSelectIndex(const QString& id) const = 0;
    // The state the page last reported for a check box; none when it reported none.
    virtual std::optional<bool> ReportedCheck(const QString& id) const = 0;
  };

  // What the presenter asks of the view around the card.
  class View {
   public:
    virtual ~View() = default;
    // Asks the view for another kind: the view may keep its card (a message then becomes
    // a tooltip); what it settles on comes back through StoreKind.
    virtual void ChangeKind(Kind kind) = 0;
    virtual CoreLib::StrEx MessageHtml(DictLib::MessageType type, const CoreLib::StrEx& header,
                                       const CoreLib::StrEx& help,
                                       const CoreLib::StrEx& comment) = 0;
    // The dictionary's description with `text` before it; the view's own description page
    // (which a view may show in its own way).
    virtual CoreLib::StrEx DescriptionHtml(const CoreLib::StrEx& text) = 0;
    virtual void OpenDescription() = 0;
    virtual QString ViewTitle() = 0;
    virtual void SetTitle(const QString& title) = 0;
    virtual void SetInputWord(const Word& word) = 0;
    virtual Word ShownWord() const = 0;
    virtual void FocusCard() = 0;
    // Back to what the card or list showed before the page.
    virtual void GoBack() = 0;
    virtual IViewHost& Host() = 0;
  };

  CardPresenter(Card& card, View& view) : card(card), view(view) {}

  // --- The kind ---
  Kind GetKind() const { return kind; }
  // Keeps the kind the view settled on, with whether the view showed its card before a
  // message came; false when the kind was already that.
  bool StoreKind(Kind newKind, bool cardShown);
  // The card was hidden: it holds a dictionary card to come.
  void ForgetKind() { kind = Kind::dictionary; }
  bool WasCardShownBeforeMessage() const { return cardShownBeforeMessage; }

  // --- Messages ---
  // Shows the message as the card, or (when the view keeps its card) keeps it for the
  // tooltip. A type that is no message is std::invalid_argument.
  void ShowMessage(DictLib::MessageType type, const CoreLib::StrEx& header,
                   const CoreLib::StrEx& help, const CoreLib::StrEx& comment);
  static CoreLib::StrEx MessageHtml(const CoreLib::StrEx& header, const CoreLib::StrEx& help,
                                    const CoreLib::StrEx& comment);
  bool IsTooltipPending() const { return tooltipPending; }
  void DropTooltip() { tooltipPending = false; }
  // The pending message as a tooltip's text (header, body with its style, footer); none
  // when no message waits. The view places and shows it.
  std::optional<SuperTooltipInfo> TakeTooltip();
  static void ConvertTooltipMarkup(std::u16string& text);

  // --- Pages ---
  void ShowAboutPage();
  void ShowSettingsPage();
  // The start page of a view (a page of the resources, its "$comment" replaced by
  // `comment`), which leaves the input its focus.
  void ShowStartPage(unsigned resource, const CoreLib::StrEx& comment);
  void ShowDescription(const CoreLib::StrEx& text);
  // Draws the page again when it is the one shown (the settings changed meanwhile).
  void RefreshAboutPage();
  void RefreshSettingsPage();
  bool IsDescriptionShown() const;
  // Leaves an information page for what was shown before; false when none is shown.
  bool LeaveInfoPage();
  // The commands: help and the description open their page or leave it, about opens it.
  void ToggleHelp();
  void OpenAbout();
  void ToggleSettings();
  void ToggleDescription();
  // The settings form reports a changed control; a page button was pressed.
  void ApplySettingsForm(const QString& id, int checked);
  void OnPageButton(const QString& id);

  // A dictionary's description card: its title, what it holds and its counts, then its
  // description (the sources and their notices).
  static CoreLib::StrEx DescriptionCard(DictLib::DictInfo& info);
  static CoreLib::StrEx MakeDictionaryTitle(const CoreLib::StrEx& title,
                                            const CoreLib::StrEx& comment);

 private:
  Card& card;
  View& view;
  Kind kind = Kind::dictionary;
  bool cardShownBeforeMessage = false;
  CoreLib::StrEx messageHeader, messageHelp, messageComment;
  bool tooltipPending = false;
};
