#include "platform/raster_font.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/error.h"

namespace {

namespace fs = std::filesystem;

const char* const kSystemFont = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";

std::vector<unsigned char> ReadBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::string ErrorOfFile(const std::string& path) {
    try {
        RasterFont::FromFile(path);
    } catch (const KubelnError& error) {
        return error.Message();
    }
    return "";
}

class RasterFontFile : public testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("kubeln_font_" + std::to_string(testing::UnitTest::GetInstance()->random_seed()) +
                "_" + testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Write(const std::string& name, const std::vector<unsigned char>& bytes) {
        const std::string path = (dir_ / name).string();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    fs::path dir_;
};

// A font file that is missing, empty, no font or cut short gives the message
// that names it, never a crash or a read past the end of the bytes.
TEST_F(RasterFontFile, UnusableFileGivesAMessageNamingIt) {
    if (!fs::exists(kSystemFont)) GTEST_SKIP() << "needs fonts-liberation";
    const std::vector<unsigned char> font = ReadBytes(kSystemFont);
    std::vector<unsigned char> header(font.begin(), font.begin() + 1000);
    std::vector<unsigned char> tooManyTables = font;
    tooManyTables[4] = 0x7F;  // a table directory far longer than the file
    const std::string text = "Liberation Sans\n";
    const std::string paths[] = {
        (dir_ / "missing.ttf").string(),
        Write("empty.ttf", {}),
        Write("text.ttf", std::vector<unsigned char>(text.begin(), text.end())),
        Write("cut.ttf", header),
        Write("directory.ttf", tooManyTables),
        dir_.string(),  // a folder
    };
    for (const std::string& path : paths) {
        EXPECT_EQ(ErrorOfFile(path), "Die Schriftdatei " + path + " kann nicht gelesen werden");
    }
}

// The system's file, as the Debian package reads it, gives the glyphs and
// metrics of the copy built into the program.
TEST_F(RasterFontFile, SystemFileDrawsAsTheBuiltInCopy) {
    if (!fs::exists(kSystemFont)) GTEST_SKIP() << "needs fonts-liberation";
    const auto system = RasterFont::FromFile(kSystemFont);
    const RasterFont& plot = RasterFont::Plot();
    EXPECT_EQ(system->UnitsPerEm(), 2048);
    EXPECT_EQ(plot.UnitsPerEm(), 2048);
    for (const int size : {4, 25}) {
        EXPECT_EQ(system->Height(size), plot.Height(size));
        for (const char32_t c : U"new center?0,1Äß") {
            EXPECT_EQ(system->AdvanceUnits(c), plot.AdvanceUnits(c));
            EXPECT_EQ(system->GlyphOf(c, size).ink, plot.GlyphOf(c, size).ink);
        }
    }
}

// Liberation Sans's metrics at the plot's two sizes: the tick labels (3
// points, 4 pixels) and the zoom prompt (19 points, 25 pixels).
TEST(RasterFont, MetricsOfLiberationSans) {
    const RasterFont& font = RasterFont::Plot();
    EXPECT_EQ(font.Ascent(4), 4);
    EXPECT_EQ(font.Height(4), 5);
    EXPECT_EQ(font.Ascent(25), 23);
    EXPECT_EQ(font.Height(25), 29);
    EXPECT_EQ(font.AdvanceUnits(U'0'), 1139);
    EXPECT_EQ(font.AdvanceUnits(U','), 569);
    EXPECT_EQ(font.UnitsToPixels(1139, 4), 2);   // 2.22
    EXPECT_EQ(font.UnitsToPixels(1536, 4), 3);   // 3.0
    EXPECT_EQ(font.UnitsToPixels(1280, 4), 3);   // 2.5, halves up
    // Every glyph of the plot's texts leaves some ink, also at 4 pixels.
    for (const char32_t c : U"0123456789,.-ETreppnk.theor.VtSumHisgamDchlyw?") {
        const RasterFont::Glyph& glyph = font.GlyphOf(c, 4);
        int ink = 0;
        for (const uint8_t pixel : glyph.ink) ink += pixel;
        EXPECT_GT(ink, 0) << static_cast<char>(c);
    }
}

TEST(RasterFont, Utf8Decoding) {
    struct Case {
        std::string text;
        std::u32string characters;
    };
    const Case cases[] = {
        {"0,1", U"0,1"},
        {"Summenhäufigkeit", U"Summenhäufigkeit"},
        {"\xE2\x82\xAC", U"\u20AC"},
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
        {"a\xFFz", U"a\uFFFDz"},            // a byte that starts nothing
        {"\xC3", U"\uFFFD"},                // cut short
        {"\xC0\xAF", U"\uFFFD\uFFFD"},      // overlong
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a surrogate
    };
    for (const Case& c : cases) EXPECT_EQ(DecodeUtf8(c.text), c.characters) << c.text;
}

}  // namespace
