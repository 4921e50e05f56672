// The Qt backend on two screens side by side with different scales, on Qt's offscreen platform:
// a place the display reports in device pixels goes through the screen that holds it.

#include "backends/qt/PointerQuery.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace dorvinex::qt {
namespace {

TEST(Screens, DevicePlacesMapThroughTheScreenThatHoldsThem) {
    ASSERT_EQ(QGuiApplication::screens().size(), 2);
    // The right screen at twice the scale: its corner stays at 1024, 0 and it counts half.
    EXPECT_EQ(QGuiApplication::screens()[1]->geometry(), QRect(1024, 0, 512, 384));
    struct Row {
        int x, y;
        Point logical;
    };
    const Row rows[] = {
        {100, 50, {100, 50}},     {1023, 767, {1023, 767}}, {1024, 0, {1024, 0}},
        {1500, 301, {1262, 150}}, {2047, 767, {1535, 383}},
    };
    for (const Row& row : rows) {
        Point logical = logicalPoint(row.x, row.y);
        EXPECT_EQ(logical.x, row.logical.x) << row.x << "," << row.y;
        EXPECT_EQ(logical.y, row.logical.y) << row.x << "," << row.y;
    }
}

// The way back: an area in logical pixels goes to device pixels through the screen given, and
// its corner comes back where it was; with no screen it stays as it is.
TEST(Screens, AnAreaGoesToDevicePixelsThroughItsScreen) {
    QScreen* right = QGuiApplication::screens()[1];
    struct Row {
        Rect logical;
        const QScreen* screen;
        Rect device;
    };
    const Row rows[] = {
        {{100, 50, 229, 105}, QGuiApplication::screens()[0], {100, 50, 229, 105}},
        {{1100, 40, 1229, 95}, right, {1176, 80, 1434, 190}},
        {{1100, 40, 1229, 95}, nullptr, {1100, 40, 1229, 95}},
    };
    for (const Row& row : rows) {
        Rect device = deviceRect(row.logical, row.screen);
        EXPECT_EQ(device, row.device) << row.logical.left << "," << row.logical.top;
        if (row.screen != nullptr) {
            EXPECT_EQ(logicalPoint(device.left, device.top),
                      (Point{row.logical.left, row.logical.top}));
        }
    }
}

} // namespace
} // namespace dorvinex::qt

int main(int argc, char** argv) {
    QTemporaryDir folder;
    QString config = QDir(folder.path()).filePath("screens.json");
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)) {
        return 1;
    }
    file.write(R"({"screens": [
        {"name": "left", "x": 0, "y": 0, "width": 1024, "height": 768},
        {"name": "right", "x": 1024, "y": 0, "width": 1024, "height": 768}]})");
    file.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toUtf8());
    qputenv("QT_SCREEN_SCALE_FACTORS", "left=1;right=2");
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
