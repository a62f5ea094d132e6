/*
 * Implements the warning routine and the abort prompt over a UserPort: every PetiteErreur text is
 * prepended to the port's warning log, and a text not starting with "_" also opens an Abort,
 * Retry, Ignore box. Abort, in PetiteErreur or ShowAbortPrompt, throws AbortRequested, which no
 * run-time error handler catches; ReportThenAbortPrompt shows a critical OK box before that same
 * prompt.
 */
#include "numerics/warning_log.h"

#include "numerics/vb_error.h"
#include "numerics/vb_text.h"

namespace qel {

const char* const kAbortPromptText = "Do you want to abort? See Tavrin if the error cannot be solved ";
const char* const kPetiteErreurTitle = "Petite erreur";

void PetiteErreur(UserPort& port, const Text& text) {
  port.prependWarning(text);
  // The text is logged before this test, so a log-only warning still reaches the log.
  if (!text.empty() && text[0] == '_') return;

  // Built once, when the first warning is shown.
  static const Text kExplanation = ToCp1252(
      "Une petite erreur s'est produite, erreur d'arrondi ou avertissement de norme nulle, ..."
      ". Si cela perdure, il faudrait modifier les données..."
      "   Tapez *Abandonner* pour stopper l'exectution, *Répéter* pour faire une pause  *Ignorer* pour "
      "continuer et terminer l'exécution du programme.");
  MsgAnswer answer =
      port.messageBox(text + kCrLf + kExplanation, kPetiteErreurTitle, MsgButtons::AbortRetryIgnore,
                      MsgIcon::Exclamation);
  if (answer == MsgAnswer::Abort) throw AbortRequested{};
  if (answer == MsgAnswer::Retry) {
    // The pause: the person corrects the workbook, then closes the box.
    port.messageBox(ToCp1252("Corrigez vos données! Cliquer ensuite sur Continuer ..."), "CORRECTION", MsgButtons::OK,
                    MsgIcon::None);
  }
}

MsgAnswer ShowAbortPrompt(UserPort& port) {
  MsgAnswer answer = port.messageBox(kAbortPromptText, Text(), MsgButtons::AbortRetryIgnore, MsgIcon::None);
  if (answer == MsgAnswer::Abort) throw AbortRequested{};
  return answer;
}

void ReportThenAbortPrompt(UserPort& port, const Text& message, const Text& title) {
  port.messageBox(message, title, MsgButtons::OK, MsgIcon::Critical);
  ShowAbortPrompt(port);
}

}  // namespace qel
