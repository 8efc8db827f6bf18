/*
 * Runs CheckIncludeLayering on the real source tree and on small trees built to order, since a
 * real tree without violations would not show that the checker can find one. ScratchTree makes the
 * library folders under the temporary directory, Write adds files, and Violations runs the check
 * and returns its findings as text. One scratch test expects an exact message for each forbidden
 * include, the other expects none from a tree of permitted ones.
 */
#include "tests/layering/include_layering.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

TEST(IncludeLayering, TheSourceTreeKeepsItsLayers) {
    // KUBELN_SOURCE_DIR is a macro the build has to define as the path of the folder that holds
    // platform/, sim/ and the rest.
    const LayeringReport report = CheckIncludeLayering(KUBELN_SOURCE_DIR);
    // The walk must have seen the libraries, or an empty result means nothing.
    EXPECT_GT(report.filesChecked, 50);
    EXPECT_GT(report.includesChecked, 200);
    for (const IncludeViolation& violation : report.violations) {
        ADD_FAILURE() << Describe(violation);
    }
}

// A scratch tree with the library folders, one file at a time.
class ScratchTree : public testing::Test {
  protected:
    void SetUp() override {
        // The test's name in the folder keeps tests run at the same time in separate processes
        // from deleting each other's tree.
        root_ = fs::temp_directory_path() /
                ("kubeln-layering-" +
                 std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root_);
        for (const char* folder : {"platform", "sim", "eval", "plot", "session", "output", "app"}) {
            fs::create_directories(root_ / folder);
        }
        // Must exist on disk: the case that includes "raster_canvas.h" from platform/canvas.h is
        // recognised by looking beside the including file. Without it the name has no library
        // folder, and the reason would read "a folder outside the libraries".
        Write("platform/raster_canvas.h", "#pragma once\n#include \"platform/canvas.h\"\n");
    }
    void TearDown() override { fs::remove_all(root_); }

    void Write(const std::string& relative, const std::string& text) {
        fs::create_directories((root_ / relative).parent_path());
        // The temporary stream closes at the end of the statement, so the text is written out
        // before the check reads it; an existing file is replaced.
        std::ofstream(root_ / relative) << text;
    }

    std::vector<std::string> Violations() {
        std::vector<std::string> described;
        for (const IncludeViolation& violation : CheckIncludeLayering(root_).violations) {
            described.push_back(Describe(violation));
        }
        return described;
    }

    fs::path root_;
};

TEST_F(ScratchTree, ForbiddenIncludesAreNamedWithTheirFileAndLine) {
    // Apart from platform/raster_canvas.h the included headers are never created, as the name
    // alone decides.
    const struct {
        const char* file;
        const char* include;
        const char* reason;
    } cases[] = {
        {"sim/run.cpp", "<QString>", "sim/ must not depend on Qt"},
        {"sim/simd/fast.cpp", "<QtCore/qglobal.h>", "sim/ must not depend on Qt"},
        {"sim/run.cpp", "\"eval/chi5.h\"", "sim/ must not depend on eval/"},
        {"sim/run.h", "\"plot/plot_frame.h\"", "sim/ must not depend on plot/"},
        {"eval/chi5.cpp", "\"plot/plot_frame.h\"", "eval/ must not depend on plot/"},
        {"eval/chi5.cpp", "\"output/picture_file.h\"", "eval/ must not depend on output/"},
        {"plot/plot_frame.cpp", "\"app/form1.h\"", "plot/ must not depend on app/"},
        {"plot/plot_frame.cpp", "\"output/print_job.h\"", "plot/ must not depend on output/"},
        {"plot/plot_frame.cpp", "\"platform/raster_canvas.h\"",
         "plot/ must not depend on the raster canvas (platform/raster_*)"},
        {"plot/plot_frame.cpp", "<QPainter>", "plot/ must not depend on Qt"},
        {"platform/number_text.cpp", "<QString>", "Qt-free platform/ must not depend on Qt"},
        {"platform/error.h", "\"sim/urliste.h\"", "Qt-free platform/ must not depend on sim/"},
        {"platform/canvas.h", "\"raster_canvas.h\"",
         "Qt-free platform/ must not depend on the raster canvas (platform/raster_*)"},
        {"platform/raster_canvas.cpp", "\"plot/plot_frame.h\"",
         "the raster canvas (platform/raster_*) must not depend on plot/"},
        {"platform/raster_canvas.cpp", "<QImage>",
         "the raster canvas (platform/raster_*) must not depend on Qt"},
        {"plot/plot_stage.h", "\"session/view_mode.h\"", "plot/ must not depend on session/"},
        {"session/session.cpp", "<QString>", "session/ must not depend on Qt"},
        {"session/session.cpp", "\"app/form1.h\"", "session/ must not depend on app/"},
        {"session/session.cpp", "\"output/picture_file.h\"", "session/ must not depend on output/"},
        {"output/picture_file.cpp", "\"app/form1.h\"", "output/ must not depend on app/"},
        {"output/picture_file.cpp", "\"sim/urliste.h\"", "output/ must not depend on sim/"},
        {"output/picture_file.cpp", "\"eval/chi5.h\"", "output/ must not depend on eval/"},
        {"output/picture_file.cpp", "\"plot/plot_frame.h\"", "output/ must not depend on plot/"},
        {"sim/run.cpp", "\"tests/support/value_list.h\"",
         "sim/ must not depend on a folder outside the libraries"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " with " + c.include);
        // Without a fresh tree the forbidden include of the case before could be reported too.
        // Both calls can be repeated because remove_all accepts a missing folder.
        TearDown();
        SetUp();
        Write(c.file, "#include <vector>\n\n  #  include " + std::string(c.include) +
                          "  // why not\nint x;\n");
        EXPECT_EQ(Violations(), std::vector<std::string>{std::string(c.file) + ":3: #include " +
                                                         c.include + ": " + c.reason});
    }
}

TEST_F(ScratchTree, AllowedIncludesPass) {
    Write("platform/number_text.cpp",
          "#include \"platform/error.h\"\n#include <charconv>\n#include <unistd.h>\n");
    Write("platform/raster_canvas.cpp",
          "#include \"platform/raster_canvas.h\"\n#include \"platform/canvas.h\"\n"
          "#include <stb_truetype.h>\n");
    Write("sim/run.cpp", "#include \"sim/urliste.h\"\n#include \"platform/error.h\"\n");
    Write("eval/chi5.cpp", "#include \"sim/urliste.h\"\n#include \"eval/chi5.h\"\n");
    Write("plot/plot_frame.cpp",
          "#include \"eval/chi5.h\"\n#include \"sim/urliste.h\"\n#include \"platform/canvas.h\"\n");
    Write("session/session.cpp",
          "#include \"plot/plot_stage.h\"\n#include \"sim/run.h\"\n#include \"session/page.h\"\n");
    // Of the parts with a row in the table, output/ alone may use Qt.
    Write("output/print_job.cpp",
          "#include <QPrinter>\n#include \"platform/error.h\"\n#include \"output/print_job.h\"\n"
          "#include \"platform/raster_picture.h\"\n");
    // app/ has no row there, so even a header from tests/ passes.
    Write(
        "app/form1.cpp",
        "#include <QMainWindow>\n#include \"output/print_job.h\"\n#include \"plot/plot_frame.h\"\n"
        "#include \"session/session.h\"\n"
        "#include \"platform/raster_canvas.h\"\n#include \"tests/anything.h\"\n");
    // Commented-out includes and other files are not read as includes.
    Write("sim/notes.cpp", "// #include <QString>\n/* see \"app/form1.h\" */\n");
    // Its include would be forbidden in sim/, but .md is not among the source extensions.
    Write("sim/README.md", "#include <QString>\n");
    // bench/ is not among the folders walked.
    Write("bench/sim_bench.cpp", "#include \"app/form1.h\"\n");
    EXPECT_EQ(Violations(), std::vector<std::string>{});
}

}  // namespace
