// A screenshot of an area of a KWin session as the compositor shows it, through KWin's
// ScreenShot2 D-Bus interface, written to standard output as a binary PPM (P6).
//
// usage: kwin_shot X Y WIDTH HEIGHT

#include <QCoreApplication>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDBusUnixFileDescriptor>
#include <QImage>
#include <QVariantMap>

#include <cstdio>
#include <cstdlib>
#include <future>
#include <unistd.h>

namespace {

// Everything written to the pipe's read end until the writer closes it.
QByteArray readAll(int fd) {
    QByteArray data;
    char chunk[65536];
    ssize_t n = 0;
    while ((n = read(fd, chunk, sizeof chunk)) > 0) {
        data.append(chunk, n);
    }
    close(fd);
    return data;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 5) {
        std::fputs("usage: kwin_shot X Y WIDTH HEIGHT\n", stderr);
        return 2;
    }
    int x = std::atoi(argv[1]);
    int y = std::atoi(argv[2]);
    uint width = static_cast<uint>(std::atoi(argv[3]));
    uint height = static_cast<uint>(std::atoi(argv[4]));
    int ends[2];
    if (pipe(ends) != 0) {
        return 1;
    }
    // The image comes down the pipe before the call's reply: read it meanwhile, or a full pipe
    // would stop KWin before it answers.
    std::future<QByteArray> image = std::async(std::launch::async, readAll, ends[0]);
    QDBusInterface screenshot("org.kde.KWin.ScreenShot2", "/org/kde/KWin/ScreenShot2",
                              "org.kde.KWin.ScreenShot2");
    QDBusReply<QVariantMap> reply;
    {
        QDBusUnixFileDescriptor writeEnd(ends[1]);
        close(ends[1]);
        reply = screenshot.call("CaptureArea", x, y, width, height, QVariantMap{},
                                QVariant::fromValue(writeEnd));
    }
    QByteArray data = image.get();
    if (!reply.isValid()) {
        std::fprintf(stderr, "kwin_shot: %s\n", qPrintable(reply.error().message()));
        return 1;
    }
    const QVariantMap shot = reply.value();
    int w = shot.value("width").toInt();
    int h = shot.value("height").toInt();
    int stride = shot.value("stride").toInt();
    auto format = static_cast<QImage::Format>(shot.value("format").toInt());
    if (shot.value("type").toString() != "raw" || data.size() < qsizetype(stride) * h) {
        std::fputs("kwin_shot: no raw image came\n", stderr);
        return 1;
    }
    QImage picture = QImage(reinterpret_cast<const uchar*>(data.constData()), w, h, stride, format)
                         .convertToFormat(QImage::Format_RGB888);
    std::printf("P6\n%d %d\n255\n", w, h);
    for (int row = 0; row < h; ++row) {
        std::fwrite(picture.constScanLine(row), 3, static_cast<size_t>(w), stdout);
    }
    return 0;
}
