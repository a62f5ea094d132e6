#pragma once
// A picture saved as a PNG file: encoded whole, written to a new temporary
// beside the name and renamed over it, so a name that stands there (a link
// among them) is replaced, never written through.
#include <QImage>
#include <QString>

namespace qel::view {

// False when the picture cannot be encoded or the file cannot be written
// (nothing of it is left then).
bool SavePngFile(const QImage& picture, const QString& path);

}  // namespace qel::view
