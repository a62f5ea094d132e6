#pragma once
// What the window's composition keeps once nothing on it moves.

class QWidget;

namespace qel::app {

// Flushes one pixel of the window at once. The composition keeps its copy of
// the region it uploaded last until the window's next flush; after a flush
// of the whole window (its first show, the prompt) that copy is as large as
// the window and stays for as long as nothing is drawn. A one-pixel flush
// leaves a one-pixel copy instead. The GL view is not drawn for it: its last
// picture is composed again as it stands.
void FlushOnePixel(QWidget& window);

}  // namespace qel::app
