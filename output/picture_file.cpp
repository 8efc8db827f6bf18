#include "output/picture_file.h"

#include <QSaveFile>
#include <cstdint>
#include <vector>

#include "platform/error.h"
#include "platform/messages.h"
#include "platform/raster_bmp.h"

void WritePictureFile(const RasterPicture& picture, const QString& path) {
    QSaveFile file(path);
    // A folder that refuses new files has no room for the temporary file the
    // atomic replace needs; a file in it that the user may write is then
    // written in place. Everywhere else a failed write keeps the old file.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly)) {
        throw KubelnError(msg::FileNotCreated(path.toStdString()));
    }
    const std::vector<uint8_t> bytes = BmpFileBytes(picture);
    const auto size = static_cast<qint64>(bytes.size());
    if (file.write(reinterpret_cast<const char*>(bytes.data()), size) != size) {
        throw KubelnError(msg::kStreamWriteError);
    }
    if (!file.commit()) throw KubelnError(msg::kStreamWriteError);
}
