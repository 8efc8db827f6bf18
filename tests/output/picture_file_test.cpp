#include "output/picture_file.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "output/picture_image.h"
#include "platform/error.h"
#include "tests/support/limited_child.h"

namespace {

// Every pixel differs from its neighbours in each channel, so swapped
// channels, flipped rows or shifted columns all show.
RasterPicture TestPicture(int width, int height) {
    RasterPicture picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            picture.SetPixel(x, y,
                             {static_cast<uint8_t>((x * 7 + y) % 256),
                              static_cast<uint8_t>((x / 3 + y * 50) % 256),
                              static_cast<uint8_t>((x * 13 + y * 29 + 5) % 256)});
        }
    }
    return picture;
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

std::uint32_t U32(const QByteArray& bytes, int at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | std::uint8_t(bytes[at + i]);
    return value;
}

std::uint16_t U16(const QByteArray& bytes, int at) {
    return std::uint16_t(std::uint8_t(bytes[at]) | std::uint8_t(bytes[at + 1]) << 8);
}

// A reader of its own for uncompressed 24-bit BMP files with the 40-byte
// header, so a fault shared by a writer and a library reader cannot hide.
// Checks the header's consistency on the way; gives the empty picture when
// the file is not such a BMP.
RasterPicture ReadBmp24(const QByteArray& bytes) {
    if (bytes.size() < 54 || bytes.left(2) != "BM") return {};
    const std::uint32_t offset = U32(bytes, 10);
    const int width = int(U32(bytes, 18));
    const int height = int(U32(bytes, 22));
    const int rowSize = (width * 3 + 3) / 4 * 4;
    EXPECT_EQ(U32(bytes, 14), 40u);
    EXPECT_EQ(U16(bytes, 26), 1);
    EXPECT_EQ(U16(bytes, 28), 24);
    EXPECT_EQ(U32(bytes, 30), 0u);
    EXPECT_EQ(U32(bytes, 34), std::uint32_t(rowSize * height));
    EXPECT_EQ(U32(bytes, 2), std::uint32_t(bytes.size()));
    if (width <= 0 || height <= 0 || offset + std::int64_t(rowSize) * height != bytes.size()) {
        return {};
    }
    RasterPicture picture(width, height);
    for (int row = 0; row < height; ++row) {
        const int start = int(offset) + row * rowSize;
        for (int x = 0; x < width; ++x) {
            const int at = start + 3 * x;
            picture.SetPixel(x, height - 1 - row,
                             {std::uint8_t(bytes[at + 2]), std::uint8_t(bytes[at + 1]),
                              std::uint8_t(bytes[at])});
        }
        for (int pad = start + 3 * width; pad < start + rowSize; ++pad) {
            EXPECT_EQ(bytes[pad], '\0') << "padding of row " << row;
        }
    }
    return picture;
}

// The message the save raises, as the error box would show it (memory
// running out included), empty when it raises none.
std::string WriteErrorOf(const RasterPicture& picture, const QString& path) {
    try {
        WritePictureFile(picture, path);
    } catch (...) {
        return CurrentErrorMessage();
    }
    return {};
}

class PictureFileTest : public ::testing::Test {
  protected:
    QString PathOf(const QString& name) const { return dir_.filePath(name); }
    QStringList Files() const { return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir dir_;
};

TEST_F(PictureFileTest, HeaderAndRowsOf801PixelWidePicture) {
    const RasterPicture picture = TestPicture(801, 3);
    WritePictureFile(picture, PathOf("plot.bmp"));
    const QByteArray bytes = ReadAll(PathOf("plot.bmp"));

    struct Field {
        const char* name;
        int offset;
        int size;
        std::uint32_t value;
    };
    const Field fields[] = {
        {"file size", 2, 4, 54 + 3 * 2404},
        {"reserved", 6, 2, 0},
        {"reserved", 8, 2, 0},
        {"offset of the pixels", 10, 4, 54},
        {"info header size", 14, 4, 40},
        {"width", 18, 4, 801},
        {"height, positive: bottom row first", 22, 4, 3},
        {"planes", 26, 2, 1},
        {"bits per pixel", 28, 2, 24},
        {"compression", 30, 4, 0},
        {"pixel bytes", 34, 4, 3 * 2404},
        {"horizontal resolution", 38, 4, 0},
        {"vertical resolution", 42, 4, 0},
        {"colours used", 46, 4, 0},
        {"important colours", 50, 4, 0},
    };
    ASSERT_EQ(bytes.size(), 54 + 3 * 2404);
    EXPECT_EQ(bytes.left(2), "BM");
    for (const Field& field : fields) {
        const std::uint32_t value =
            field.size == 4 ? U32(bytes, field.offset) : U16(bytes, field.offset);
        EXPECT_EQ(value, field.value) << field.name;
    }

    // The first row in the file is the picture's bottom row, blue, green, red.
    const Color bottomLeft = picture.ColorAt(0, 2);
    EXPECT_EQ(std::uint8_t(bytes[54]), bottomLeft.b);
    EXPECT_EQ(std::uint8_t(bytes[55]), bottomLeft.g);
    EXPECT_EQ(std::uint8_t(bytes[56]), bottomLeft.r);
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(bytes[54 + row * 2404 + 2403], '\0') << "padding byte of row " << row;
    }
}

// Widths 1 to 4 need every amount of padding (3, 2, 1, 0 bytes).
TEST_F(PictureFileTest, ReadsBackPixelForPixel) {
    for (const QSize size : {QSize(1, 1), QSize(2, 5), QSize(3, 4), QSize(4, 3), QSize(801, 9)}) {
        SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height());
        const RasterPicture picture = TestPicture(size.width(), size.height());
        const QString path = PathOf("plot.bmp");
        WritePictureFile(picture, path);

        EXPECT_EQ(ReadBmp24(ReadAll(path)), picture);
        EXPECT_EQ(QImage(path, "BMP").convertToFormat(QImage::Format_RGB32), ImageOf(picture));
    }
}

TEST_F(PictureFileTest, AnyExtensionGetsBmp) {
    const RasterPicture picture = TestPicture(30, 20);
    for (const char* name : {"plot.wmf", "plot", "plot.png"}) {
        SCOPED_TRACE(name);
        WritePictureFile(picture, PathOf(name));
        EXPECT_EQ(ReadBmp24(ReadAll(PathOf(name))), picture);
    }
}

TEST_F(PictureFileTest, ReplacesExistingFileWhole) {
    const QString path = PathOf("plot.bmp");
    WritePictureFile(TestPicture(801, 60), path);
    const RasterPicture smaller = TestPicture(40, 30);
    WritePictureFile(smaller, path);

    EXPECT_EQ(ReadBmp24(ReadAll(path)), smaller);
    EXPECT_EQ(Files(), QStringList{"plot.bmp"});
}

TEST_F(PictureFileTest, FileThatCannotBeCreated) {
    QFile(PathOf("plain")).open(QIODevice::WriteOnly);
    QDir(dir_.path()).mkdir("folder");
    const QString cases[] = {
        PathOf("missing/plot.bmp"),  // folder does not exist
        PathOf("plain/plot.bmp"),    // "folder" is a file
        PathOf("folder"),            // the name is taken by a folder
    };
    for (const QString& path : cases) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(WriteErrorOf(TestPicture(8, 8), path),
                  "Datei " + path.toStdString() + " kann nicht erstellt werden");
    }
    EXPECT_EQ(Files(), QStringList{"plain"});
}

// Makes this (child) process the user nobody: root may create files
// anywhere, so only another user meets a folder that refuses new files.
void BecomeNobody() {
    const passwd* nobody = getpwnam("nobody");
    if (nobody == nullptr || setgroups(0, nullptr) != 0 || setgid(nobody->pw_gid) != 0 ||
        setuid(nobody->pw_uid) != 0) {
        std::fprintf(stderr, "cannot become nobody\n");
        std::exit(1);
    }
}

// Runs in a child process whose files may not grow beyond 64 KiB: a write
// past that fails as on a full disk (EFBIG; the signal that would end the
// process is ignored). Unlike a full file system this needs no root and no
// mount, and it touches nothing outside the child.
[[noreturn]] void WriteWithFileSizeLimit(const RasterPicture& picture, const QString& path,
                                         bool asNobody = false) {
    if (asNobody) BecomeNobody();
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{64 * 1024, 64 * 1024};
    setrlimit(RLIMIT_FSIZE, &limit);
    std::fprintf(stderr, "message=[%s]\n", WriteErrorOf(picture, path).c_str());
    std::exit(0);
}

TEST_F(PictureFileTest, FailedWriteKeepsTheFileSavedBefore) {
    const QString path = PathOf("plot.bmp");
    WritePictureFile(TestPicture(20, 10), path);
    const QByteArray before = ReadAll(path);
    const RasterPicture large = TestPicture(801, 600);  // about 1.4 MB

    EXPECT_EXIT(WriteWithFileSizeLimit(large, path), testing::ExitedWithCode(0),
                "message=\\[Stream-Write-Fehler\\]");

    EXPECT_EQ(ReadAll(path), before);
    EXPECT_EQ(Files(), QStringList{"plot.bmp"});  // no half-written file is left behind
}

// Runs the save in a child process, as nobody where asked; a save that
// waits more than a few seconds is ended by the alarm, which fails the test.
[[noreturn]] void WriteInChild(const RasterPicture& picture, const QString& path,
                               bool asNobody = true) {
    if (asNobody) BecomeNobody();
    alarm(5);
    std::fprintf(stderr, "message=[%s]\n", WriteErrorOf(picture, path).c_str());
    std::exit(0);
}

// The same with the address space limited to what the child holds now and a
// few MiB more: room for the save's small needs, not for the picture's bytes.
[[noreturn]] void WriteAsNobodyWithLittleMemory(const RasterPicture& picture, const QString& path) {
    BecomeNobody();
    if (!limited_child::AllowMoreAddressSpace(uint64_t{4} << 20)) std::exit(1);
    std::fprintf(stderr, "message=[%s]\n", WriteErrorOf(picture, path).c_str());
    std::exit(0);
}

std::string NotCreatedMessage(const QString& path) {
    return "message=\\[Datei " + path.toStdString() + " kann nicht erstellt werden\\]";
}

// A folder of root's where nobody may not create files, holding a small
// picture file that nobody owns and may write.
class FolderWithoutRoomForNewFiles : public PictureFileTest {
  protected:
    void SetUp() override {
        if (geteuid() != 0) GTEST_SKIP() << "needs root to run the save as the user nobody";
        nobody_ = getpwnam("nobody");
        ASSERT_NE(nobody_, nullptr);
        const QFile::Permissions rwxr_xr_x = QFile::ReadOwner | QFile::WriteOwner |
                                             QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                                             QFile::ReadOther | QFile::ExeOther;
        ASSERT_TRUE(QFile::setPermissions(dir_.path(), rwxr_xr_x));
        WritePictureFile(TestPicture(20, 10), ownFile_);
        GiveToNobody(ownFile_);
        before_ = ReadAll(ownFile_);
    }

    void GiveToNobody(const QString& path) const {
        ASSERT_EQ(chown(QFile::encodeName(path).constData(), nobody_->pw_uid, nobody_->pw_gid), 0);
    }

    const passwd* nobody_ = nullptr;
    const QString ownFile_ = PathOf("own.bmp");
    QByteArray before_;
};

// Saving over the writable file cannot go through a temporary file beside
// it, so it writes the file in place; a file nobody may not write and a new
// one cannot be saved at all.
TEST_F(FolderWithoutRoomForNewFiles, StillTakesAWritableFile) {
    const QString rootFile = PathOf("root.bmp");
    WritePictureFile(TestPicture(20, 10), rootFile);
    const QByteArray rootBefore = ReadAll(rootFile);

    const RasterPicture picture = TestPicture(801, 60);
    EXPECT_EXIT(WriteInChild(picture, ownFile_), testing::ExitedWithCode(0), "message=\\[\\]");
    EXPECT_EQ(ReadBmp24(ReadAll(ownFile_)), picture);

    for (const QString& path : {rootFile, PathOf("new.bmp")}) {
        EXPECT_EXIT(WriteInChild(picture, path), testing::ExitedWithCode(0),
                    NotCreatedMessage(path));
    }
    EXPECT_EQ(ReadAll(rootFile), rootBefore);
    EXPECT_EQ(Files(), (QStringList{"own.bmp", "root.bmp"}));
}

// The picture's bytes are made before the file is opened: memory running
// out on the way leaves the file that can only be written in place whole.
TEST_F(FolderWithoutRoomForNewFiles, MemoryRunningOutLeavesTheFileAsItWas) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator ends the process where memory runs out";
#endif
    const RasterPicture large = TestPicture(3000, 2000);  // 18 MB of bytes
    EXPECT_EXIT(WriteAsNobodyWithLittleMemory(large, ownFile_), testing::ExitedWithCode(0),
                "message=\\[Speicher reicht nicht aus\\]");
    EXPECT_EQ(ReadAll(ownFile_), before_);
}

// Written in place, a file that cannot grow to its whole size is left
// incomplete, and the save says so.
TEST_F(FolderWithoutRoomForNewFiles, WriteFailingPartWayIsReported) {
    EXPECT_EXIT(WriteWithFileSizeLimit(TestPicture(801, 600), ownFile_, true),
                testing::ExitedWithCode(0), "message=\\[Stream-Write-Fehler\\]");
    EXPECT_EQ(QFileInfo(ownFile_).size(), 64 * 1024);
}

// A request to end the program that comes while the file is being written
// in place waits for the whole file, then ends the program.
TEST_F(FolderWithoutRoomForNewFiles, EndRequestWaitsForTheWholeFile) {
    const RasterPicture large = TestPicture(4000, 4000);  // 48 MB of bytes
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        BecomeNobody();
        WritePictureFile(large, ownFile_);
        _exit(0);
    }
    // The write has begun once the file's size has left its old one.
    const QByteArray name = QFile::encodeName(ownFile_);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int status = 0;
    bool ended = false;
    struct stat now {};
    while (!ended && std::chrono::steady_clock::now() < deadline) {
        if (stat(name.constData(), &now) == 0 && now.st_size != before_.size()) break;
        ended = waitpid(child, &status, WNOHANG) == child;
    }
    if (!ended) {
        kill(child, SIGTERM);
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    }
    EXPECT_EQ(ReadBmp24(ReadAll(ownFile_)), large);
}

// Something other than a file under the name is refused at once, and stays
// as it was: replacing a pipe would take its name away, and opening one
// without a reader waits for good.
TEST_F(FolderWithoutRoomForNewFiles, PipeOrDeviceIsRefusedAtOnce) {
    const QString pipe = PathOf("pipe");
    const QString linkToPipe = PathOf("link to pipe");
    const QString linkToDevice = PathOf("link to device");
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
    GiveToNobody(pipe);
    ASSERT_TRUE(QFile::link(pipe, linkToPipe));
    ASSERT_TRUE(QFile::link("/dev/null", linkToDevice));
    const struct {
        QString path;
        bool asNobody;
    } cases[] = {
        {pipe, true},  // the pipe could only be written in place
        {linkToPipe, true},
        {linkToDevice, true},
        {pipe, false},  // root may make a file beside it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString() + (c.asNobody ? " as nobody" : " as root"));
        EXPECT_EXIT(WriteInChild(TestPicture(8, 8), c.path, c.asNobody), testing::ExitedWithCode(0),
                    NotCreatedMessage(c.path));
    }
    EXPECT_FALSE(QFileInfo(pipe).isFile());
    EXPECT_TRUE(QFileInfo::exists(pipe));
    EXPECT_EQ(QFileInfo(linkToPipe).symLinkTarget(), pipe);
    EXPECT_EQ(QFileInfo(linkToDevice).symLinkTarget(), "/dev/null");
    EXPECT_EQ(ReadAll(ownFile_), before_);
}

}  // namespace
