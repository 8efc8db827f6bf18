#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "eval/class_frequencies.h"
#include "plot/plot_stage.h"
#include "plot_test_support.h"
#include "tests/plot/png_file.h"
#include "sim/run.h"
#include "tests/support/fake_clock.h"
#include "tests/support/plot_picture.h"

// The pictures of the plot views after the first run of a fresh program (N =
// 100, n = 300, ideal die), drawn at 800 x 560 with the default settings and
// compared pixel for pixel with the PNG files in tests/plot/reference.
//
// After an intended change of the drawing, regenerate them with
//   KUBELN_UPDATE_REFERENCES=1 ctest -R ReferencePicture
// and look at every new picture before committing it. A failing comparison
// writes the picture it got next to the test binary (<name>.actual.png).

namespace {

class ReferencePicture : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        urliste_ = new Urliste;
        RandomSource random;
        RunTimes times;
        FakeClock clock;
        RunExperiments({"100", "300", true}, random, *urliste_, times, clock);
    }
    static void TearDownTestSuite() {
        delete urliste_;
        urliste_ = nullptr;
    }

    static RasterPicture Draw(PlotRequest request) {
        request.urliste = urliste_->Values();
        ClassFrequencies classes;
        if (request.view == PlotView::histogram) {
            classes = BuildClassFrequencies(urliste_->Values(), 1, 300);
            request.classes = &classes;
        }
        return DrawPlotPicture(request);
    }

    static void Compare(const RasterPicture& actual, const std::string& name) {
        const std::string reference = std::string(KUBELN_PLOT_REFERENCE_DIR "/") + name + ".png";
        const char* update = std::getenv("KUBELN_UPDATE_REFERENCES");
        if (update != nullptr && std::string(update) == "1") {
            ASSERT_TRUE(SavePng(actual, reference)) << reference;
            return;
        }
        const std::optional<RasterPicture> expected = LoadPng(reference);
        ASSERT_TRUE(expected) << "missing " << reference;
        ASSERT_EQ(expected->Width(), actual.Width());
        ASSERT_EQ(expected->Height(), actual.Height());
        int differences = 0;
        for (int32_t y = 0; y < actual.Height(); ++y) {
            for (int32_t x = 0; x < actual.Width(); ++x) {
                differences += actual.Pixel(x, y) != expected->Pixel(x, y) ? 1 : 0;
            }
        }
        if (differences > 0) SavePng(actual, name + ".actual.png");
        EXPECT_EQ(differences, 0) << name << ": pixels differ from the reference";
    }

    static Urliste* urliste_;
};

Urliste* ReferencePicture::urliste_ = nullptr;

TEST_F(ReferencePicture, Cumulative) {
    Compare(Draw(DefaultRequest(PlotView::cumulative)), "cumulative");
}

TEST_F(ReferencePicture, CumulativeWithTheDottedSumPolygon) {
    PlotRequest request = DefaultRequest(PlotView::cumulative);
    request.switches.sumPolygon = true;
    Compare(Draw(request), "cumulative_sum_polygon");
}

TEST_F(ReferencePicture, Histogram) {
    Compare(Draw(DefaultRequest(PlotView::histogram)), "histogram");
}

TEST_F(ReferencePicture, F1F2) { Compare(Draw(DefaultRequest(PlotView::f1f2)), "f1f2"); }

}  // namespace
