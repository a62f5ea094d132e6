#pragma once
// The main window sized and placed on its screen before it is first shown.
class QWidget;

namespace qel::ui {

// A window not shown yet, at its design size (client area, pixels) or as
// much of it as its screen's free area holds, centred there with its frame.
void OpenWithinScreen(QWidget& window, int width, int height);

}  // namespace qel::ui
