#pragma once

#include <QString>

#include "platform/raster_picture.h"

// Writes the picture to path as an uncompressed Windows BMP file (40-byte info
// header, 24 bits per pixel, bottom row first), whatever the extension of
// path. The bytes are made before the file is touched, so a picture too large
// for the format or for memory leaves an existing file as it was. An existing
// file is replaced only once the new one is complete, so a failed write leaves
// it as it was; in a folder where no new file can be made, a writable file is
// written in place instead (a request to end the program waits until it is
// written), and a write that fails there leaves it incomplete.
// Throws KubelnError "Datei <path> kann nicht erstellt werden" when the file
// cannot be created or path names something other than a file (a folder, a
// pipe, a device), "Stream-Write-Fehler" when writing it fails, and the
// errors of BmpFileBytes.
void WritePictureFile(const RasterPicture& picture, const QString& path);
