#include "output/picture_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cstdint>
#include <vector>

#include "platform/error.h"
#include "platform/messages.h"
#include "platform/raster_bmp.h"

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <utility>
#endif

namespace {

[[noreturn]] void NotCreated(const QString& path) {
    throw KubelnError(msg::FileNotCreated(path.toStdString()));
}

#ifdef Q_OS_UNIX

volatile std::sig_atomic_t heldEndRequest = 0;

void HoldEndRequest(int signal) {
    if (heldEndRequest == 0) heldEndRequest = signal;
}

// While it lives, a request to end the program (SIGTERM, SIGINT, SIGHUP)
// waits; when it ends, the first one that came takes effect as it would
// have at once. A file written in place is lost when the program ends half
// way through; one that is finished is the picture the user asked for.
class EndRequestsWait {
  public:
    EndRequestsWait() {
        struct sigaction hold {};
        hold.sa_handler = HoldEndRequest;
        sigemptyset(&hold.sa_mask);
        hold.sa_flags = SA_RESTART;
        for (size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &hold, &saved_[i]);
    }
    ~EndRequestsWait() {
        for (size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &saved_[i], nullptr);
        const int signal = heldEndRequest;
        heldEndRequest = 0;
        if (signal != 0) raise(signal);
    }
    EndRequestsWait(const EndRequestsWait&) = delete;
    EndRequestsWait& operator=(const EndRequestsWait&) = delete;

  private:
    static constexpr std::array<int, 3> kSignals = {SIGTERM, SIGINT, SIGHUP};
    std::array<struct sigaction, kSignals.size()> saved_{};
};

// The folder the existing file at path lies in (after its links) takes no
// new file from this user, so no temporary file can be made beside it.
bool FolderRefusesNewFiles(const QString& path) {
    const QString folder = QFileInfo(QFileInfo(path).canonicalFilePath()).absolutePath();
    const QByteArray name = QFile::encodeName(folder);
    return faccessat(AT_FDCWD, name.constData(), W_OK | X_OK, AT_EACCESS) != 0 && errno == EACCES;
}

class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }
    // Closes it, telling whether everything written reached the file.
    bool Close() { return ::close(std::exchange(fd_, -1)) == 0; }

  private:
    int fd_;
};

// Writes bytes over the existing file at path, which cannot be replaced as
// a whole. The open never waits (a pipe would wait for a reader for good)
// and creates nothing; what it opened is checked to be a regular file, so
// that nothing put there since the caller looked is written to.
void WriteInPlace(const QString& path, const std::vector<uint8_t>& bytes) {
    Descriptor file(
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat opened {};
    if (file.Get() < 0 || fstat(file.Get(), &opened) != 0 || !S_ISREG(opened.st_mode)) {
        NotCreated(path);
    }
    const EndRequestsWait wait;
    if (ftruncate(file.Get(), 0) != 0) throw KubelnError(msg::kStreamWriteError);
    const uint8_t* at = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(file.Get(), at, left);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) throw KubelnError(msg::kStreamWriteError);
        at += written;
        left -= static_cast<size_t>(written);
    }
    if (!file.Close()) throw KubelnError(msg::kStreamWriteError);
}

#endif

}  // namespace

void WritePictureFile(const RasterPicture& picture, const QString& path) {
    // Whatever can fail before the first byte is written (the picture's
    // size, the memory for its bytes) fails before the file is touched.
    const std::vector<uint8_t> bytes = BmpFileBytes(picture);
    // A pipe or a device is no picture file: replacing it would take its
    // name away, and writing to it could wait for good.
    const QFileInfo target(path);
    if (target.exists() && !target.isFile()) NotCreated(path);

    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        const auto size = static_cast<qint64>(bytes.size());
        if (file.write(reinterpret_cast<const char*>(bytes.data()), size) != size) {
            throw KubelnError(msg::kStreamWriteError);
        }
        if (!file.commit()) throw KubelnError(msg::kStreamWriteError);
        return;
    }
#ifdef Q_OS_UNIX
    // A folder that refuses new files has no room for the temporary file the
    // atomic replace needs; a file in it that the user may write is then
    // written in place.
    if (target.exists() && FolderRefusesNewFiles(path)) {
        WriteInPlace(path, bytes);
        return;
    }
#endif
    NotCreated(path);
}
