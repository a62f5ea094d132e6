#include "app/rest_flush.h"

#include <QRect>
#include <QWidget>

namespace qel::app {

void FlushOnePixel(QWidget& window) { window.repaint(QRect(0, 0, 1, 1)); }

}  // namespace qel::app
