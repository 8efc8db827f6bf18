#pragma once

#include <QImage>

#include "platform/raster_picture.h"

// The plot picture at the Qt boundary. A RasterPicture's pixels (0xFFRRGGBB
// each, rows without gaps) are laid out as QImage::Format_RGB32, so Qt can
// show and print them without a copy.

// A read-only QImage over the picture's pixels, without a copy: valid only
// while the picture lives and keeps its size. The empty picture gives a null
// image.
QImage ImageView(const RasterPicture& picture);
// A writable QImage over the picture's pixels, for painting on them with Qt;
// the same terms as ImageView.
QImage WritableImageView(RasterPicture& picture);
// A QImage with pixels of its own.
QImage ImageOf(const RasterPicture& picture);
// The image's pixels as a picture (alpha dropped); a null image gives the
// empty picture.
RasterPicture PictureOf(const QImage& image);
