/*
 * Converts between RasterPicture and QImage: the two views borrow the picture's pixels, while the
 * other two functions copy them.
 */
#include "output/picture_image.h"

QImage ImageView(const RasterPicture& picture) {
    if (picture.IsEmpty()) return {};
    // Four bytes per pixel and no padding: a width of 3 gives a stride of 12.
    return QImage(reinterpret_cast<const uchar*>(picture.Row(0)), picture.Width(),
                  picture.Height(), qsizetype{picture.Width()} * 4, QImage::Format_RGB32);
}

QImage WritableImageView(RasterPicture& picture) {
    if (picture.IsEmpty()) return {};
    return QImage(reinterpret_cast<uchar*>(picture.Row(0)), picture.Width(), picture.Height(),
                  qsizetype{picture.Width()} * 4, QImage::Format_RGB32);
}

QImage ImageOf(const RasterPicture& picture) { return ImageView(picture).copy(); }

RasterPicture PictureOf(const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    RasterPicture picture(rgb.width(), rgb.height());
    for (int y = 0; y < picture.Height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        // An image already in RGB32 may carry any top byte, so it is forced to 0xFF: 0x00123456
        // becomes 0xFF123456.
        for (int x = 0; x < picture.Width(); ++x) picture.Row(y)[x] = row[x] | 0xFF000000u;
    }
    return picture;
}
