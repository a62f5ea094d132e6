#include "view/qt_edge/windows_1252.h"

#include "numerics/vb_text.h"

namespace qel::qt_edge {

QString ToQt(const Text& cp1252) { return QString::fromStdString(FromCp1252(cp1252)); }

Text FromQt(const QString& s) { return ToCp1252(s.toStdString()); }

}  // namespace qel::qt_edge
