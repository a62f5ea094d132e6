#include "view/png_file.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <filesystem>

#include "numerics/result_file.h"

namespace qel::view {

bool SavePngFile(const QImage& picture, const QString& path) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "PNG")) return false;
  const std::filesystem::path target(QFile::encodeName(path).toStdString());
  // The result files' own whole replacement: a new temporary beside the
  // name, renamed over it once written, removed on any failure.
  ResultFileSystem files;
  return !files.replace(target, Text(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

}  // namespace qel::view
