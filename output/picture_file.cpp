#include "output/picture_file.h"

#include <QByteArray>
#include <QSaveFile>
#include <QtEndian>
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

void WritePictureFile(const RasterPicture& picture, const QString& path) {
    QSaveFile file(path);
    // A folder that refuses new files has no room for the temporary file the
    // atomic replace needs; a file in it that the user may write is then
    // written in place. Everywhere else a failed write keeps the old file.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly)) {
        throw KubelnError(msg::FileNotCreated(path.toStdString()));
    }
    Write(file, Headers(picture.Width(), picture.Height()));
    // Blue, green, red per pixel; the padding bytes stay zero.
    QByteArray row(RowSize(picture.Width()), '\0');
    for (int32_t y = picture.Height() - 1; y >= 0; --y) {
        const uint32_t* pixels = picture.Row(y);
        for (int32_t x = 0; x < picture.Width(); ++x) {
            const Color color = ColorOf(pixels[x]);
            char* const at = row.data() + qsizetype{x} * kBytesPerPixel;
            at[0] = static_cast<char>(color.b);
            at[1] = static_cast<char>(color.g);
            at[2] = static_cast<char>(color.r);
        }
        Write(file, row);
    }
    if (!file.commit()) throw KubelnError(msg::kStreamWriteError);
}
