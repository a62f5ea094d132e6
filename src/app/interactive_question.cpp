#include "app/interactive_question.h"

namespace qel::app {

void AskInteractiveMode(UserPort& port, double& Interactive) {
  if (Interactive == 0) return;
  const Text prompt =
      "The current setting is Interactive with Excel. \n"
      "It is recommanded to save your Excel work now. \n"
      "Else click on Cancel to disable the Interactivity.\n"
      "\n"
      "Do you want to continue with the Interactivity with Excel ? ";
  if (port.messageBox(prompt, "Warning", MsgButtons::OKCancel, MsgIcon::None) == MsgAnswer::Cancel) Interactive = 0;
}

}  // namespace qel::app
