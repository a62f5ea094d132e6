#include "view/png_file.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <filesystem>
#include <system_error>

#include "numerics/new_file.h"

namespace qel::view {

bool SavePngFile(const QImage& picture, const QString& path) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "PNG")) return false;
  const std::filesystem::path target(QFile::encodeName(path).toStdString());
  std::filesystem::path temporary;
  FileDescriptor fd;
  if (CreateTemporaryBeside(target, temporary, fd)) return false;
  std::error_code ec = WriteAll(fd.get(), bytes.constData(), static_cast<std::size_t>(bytes.size()));
  if (const std::error_code closed = fd.close(); !ec) ec = closed;
  if (!ec) std::filesystem::rename(temporary, target, ec);
  if (ec) {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    return false;
  }
  return true;
}

}  // namespace qel::view
