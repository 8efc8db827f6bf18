#include <gtest/gtest.h>

#include <QGuiApplication>

// Text drawing needs a QGuiApplication. The tests never need a display: the
// offscreen platform is the default here as well as in the test environment,
// so listing the tests at build time works without one.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
