#include "output/picture_file.h"

#include <QByteArray>
#include <QSaveFile>
#include <QtEndian>
#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/error.h"
#include "platform/messages.h"

namespace {

// The plot picture lives in memory, not on a display, so there is no display
// depth to follow. 24 bits per pixel hold every colour of the plot exactly and
// need no colour table.
constexpr int kBytesPerPixel = 3;
constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kPixelOffset = kFileHeaderSize + kInfoHeaderSize;

int RowSize(int width) { return (width * kBytesPerPixel + 3) / 4 * 4; }

template <typename T>
void Append(QByteArray& bytes, T value) {
    const T little = qToLittleEndian(value);
    bytes.append(reinterpret_cast<const char*>(&little), sizeof little);
}

QByteArray Headers(int width, int height) {
    const std::uint32_t pixelBytes = std::uint32_t(RowSize(width)) * std::uint32_t(height);
    QByteArray bytes;
    bytes.reserve(kPixelOffset);
    bytes.append("BM", 2);
    Append<std::uint32_t>(bytes, kPixelOffset + pixelBytes);
    Append<std::uint16_t>(bytes, 0);
    Append<std::uint16_t>(bytes, 0);
    Append<std::uint32_t>(bytes, kPixelOffset);
    Append<std::uint32_t>(bytes, kInfoHeaderSize);
    Append<std::int32_t>(bytes, width);
    Append<std::int32_t>(bytes, height);
    Append<std::uint16_t>(bytes, 1);
    Append<std::uint16_t>(bytes, kBytesPerPixel * 8);
    Append<std::uint32_t>(bytes, 0);
    Append<std::uint32_t>(bytes, pixelBytes);
    Append<std::int32_t>(bytes, 0);
    Append<std::int32_t>(bytes, 0);
    Append<std::uint32_t>(bytes, 0);
    Append<std::uint32_t>(bytes, 0);
    return bytes;
}

void Write(QSaveFile& file, const QByteArray& bytes) {
    if (file.write(bytes) != bytes.size()) throw KubelnError(msg::kStreamWriteError);
}

}  // namespace

void WritePictureFile(const QImage& picture, const QString& path) {
    QSaveFile file(path);
    // A folder that refuses new files has no room for the temporary file the
    // atomic replace needs; a file in it that the user may write is then
    // written in place. Everywhere else a failed write keeps the old file.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly)) {
        throw KubelnError(msg::FileNotCreated(path.toStdString()));
    }
    const QImage bgr = picture.convertToFormat(QImage::Format_BGR888);
    Write(file, Headers(bgr.width(), bgr.height()));
    QByteArray row(RowSize(bgr.width()), '\0');
    for (int y = bgr.height() - 1; y >= 0; --y) {
        std::copy_n(bgr.constScanLine(y), bgr.width() * kBytesPerPixel, row.data());
        Write(file, row);
    }
    if (!file.commit()) throw KubelnError(msg::kStreamWriteError);
}
