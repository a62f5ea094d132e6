#pragma once
// Engine text (Windows-1252 bytes) to and from the GUI's strings.
#include <QString>

#include "numerics/vb_types.h"

namespace qel::qt_edge {

QString ToQt(const Text& cp1252);
Text FromQt(const QString& s);  // characters without a Windows-1252 code become "?"

}  // namespace qel::qt_edge
