/*
 * Converts between encoded picture bytes and plain pixel arrays by way of QImage. The decoders
 * check the input, let Qt decode it, convert to one fixed pixel format and copy row by row into a
 * vector the caller owns. The encoder goes the other way, wrapping the caller's pixels in a QImage
 * and saving that into a memory buffer. The functions share no state, and failure comes back as an
 * empty optional.
 */
#include "ui/render/image_codec.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <algorithm>
#include <cstring>
#include <string>

namespace ui {

namespace {
// Qt lists its formats in lower case, so "PNG" has to become "png" before the lookup. The unsigned
// char parameter keeps tolower defined for bytes above 127.
QByteArray lower_format(std::string_view format) {
  std::string s(format);
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}
}  // namespace

bool knows_image_format(std::string_view format) {
  if (format.empty()) return false;
  return QImageReader::supportedImageFormats().contains(lower_format(format));
}

std::optional<ImageHandle::Rgba> decode_image(std::span<const std::uint8_t> bytes, std::string_view format) {
  if (!knows_image_format(format) || bytes.empty()) return std::nullopt;
  QByteArray fmt = lower_format(format);
  QImage image;
  // fromRawData keeps the caller's bytes without a copy for the decode.
  QByteArray data =
      QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
  if (!image.loadFromData(data, fmt.constData()) || image.isNull()) return std::nullopt;
  image = image.convertToFormat(QImage::Format_RGBA8888);
  if (image.isNull()) return std::nullopt;
  ImageHandle::Rgba out;
  out.width = static_cast<std::uint32_t>(image.width());
  out.height = static_cast<std::uint32_t>(image.height());
  const std::size_t row = std::size_t(out.width) * 4;
  out.pixels.resize(row * out.height);
  for (std::uint32_t y = 0; y < out.height; ++y) {
    std::memcpy(out.pixels.data() + y * row, image.constScanLine(static_cast<int>(y)), row);
  }
  return out;
}

std::optional<Gray16> decode_gray16(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return std::nullopt;
  QImage image;
  const QByteArray data =
      QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
  if (!image.loadFromData(data) || image.isNull()) return std::nullopt;
  if (image.format() != QImage::Format_Grayscale16) image = image.convertToFormat(QImage::Format_Grayscale16);
  if (image.isNull()) return std::nullopt;
  Gray16 out;
  out.width = static_cast<std::uint32_t>(image.width());
  out.height = static_cast<std::uint32_t>(image.height());
  out.samples.resize(std::size_t(out.width) * out.height);
  const std::size_t row = std::size_t(out.width) * sizeof(std::uint16_t);
  for (std::uint32_t y = 0; y < out.height; ++y) {
    // Rows are copied one at a time because QImage pads each to a multiple of 4 bytes: a width of
    // 3 takes 6 bytes here but 8 in the image.
    std::memcpy(out.samples.data() + std::size_t(y) * out.width, image.constScanLine(static_cast<int>(y)), row);
  }
  return out;
}

std::optional<std::vector<std::uint8_t>> encode_image(const ImageHandle::Rgba& picture, std::string_view format) {
  const QByteArray fmt = lower_format(format);
  if (picture.width == 0 || picture.height == 0 || !QImageWriter::supportedImageFormats().contains(fmt)) {
    return std::nullopt;
  }
  // QImage cannot check the length of a buffer it is given, so a short one is turned away here; 10
  // by 10 pixels need 400 bytes.
  if (picture.pixels.size() < std::size_t(picture.width) * picture.height * 4) return std::nullopt;
  // Only a view: it reads picture.pixels in place, which must therefore stay unchanged until save
  // returns.
  const QImage image(picture.pixels.data(), static_cast<int>(picture.width), static_cast<int>(picture.height),
                     static_cast<qsizetype>(picture.width) * 4, QImage::Format_RGBA8888);
  QByteArray out;
  QBuffer buffer(&out);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, fmt.constData())) return std::nullopt;
  return std::vector<std::uint8_t>(out.begin(), out.end());
}

}  // namespace ui
