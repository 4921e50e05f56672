// The tray icon as an item on a session bus of the test's own, where the test plays the tray's
// watcher and host: what a host reads, the presses it reports with their place, and a watcher
// that starts after the icon or starts again.

#include "backends/qt/TrayIcon.h"

#include "backends/qt/EventSink.h"

#include <QApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QImage>
#include <QPixmap>
#include <QProcess>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace dorvinex::qt {
namespace {

const QString watcherName = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString itemInterface = QStringLiteral("org.kde.StatusNotifierItem");

bool eventually(const std::function<bool()>& condition) {
    QDeadlineTimer deadline(5000);
    while (!condition()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// The watcher's one method that items call.
class Watcher : public QObject {
    Q_OBJECT

public:
    std::vector<QString> registered;

public slots:
    void RegisterStatusNotifierItem(const QString& service) { registered.push_back(service); }
};

struct Press {
    MouseButton button;
    std::optional<QPoint> menuPlace; // as the tray tells it while the press is handled
};

class Recorder final : public BackendEvents {
public:
    const TrayIcon* tray = nullptr;
    std::vector<Press> presses;
    // Runs inside each press, as the clock's menu loop does.
    std::function<void()> duringPress;

    void trayPressed(MouseButton button) override {
        presses.push_back({button, tray->pressPlace()});
        if (duringPress) {
            duringPress();
        }
    }
    void timerFired(TimerId) override {}
    void clockPressed(MouseButton) override {}
    void clockResizedByUser() override {}
    void clockMovedBySystem() override {}
    void clockCloseRequested() override {}
    void textEdited(DialogId, int, std::string) override {}
    void checkClicked(DialogId, int, int16_t) override {}
    void listPicked(DialogId, int, int) override {}
    void buttonPressed(DialogId, int) override {}
    void escapePressed(DialogId) override {}
    void closePressed(DialogId) override {}
};

// Two pixels that tell the byte order and premultiplication apart: half-transparent red and
// opaque green.
QIcon twoPixelIcon() {
    QImage image(2, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, 0x80ff0000);
    image.setPixel(1, 0, 0xff00ff00);
    return QIcon(QPixmap::fromImage(image));
}

class TrayOnBus : public ::testing::Test {
protected:
    TrayOnBus() {
        events.tray = &tray;
        sink.connect(events);
        host.registerObject(QStringLiteral("/StatusNotifierWatcher"), watcherName, &watcher,
                            QDBusConnection::ExportAllSlots);
    }

    ~TrayOnBus() override {
        tray.remove();
        host.unregisterService(watcherName);
        host.unregisterObject(QStringLiteral("/StatusNotifierWatcher"));
    }

    void startWatcher() { ASSERT_TRUE(host.registerService(watcherName)); }
    void stopWatcher() { ASSERT_TRUE(host.unregisterService(watcherName)); }

    bool onBus(const QString& service) {
        return host.interface()->isServiceRegistered(service).value();
    }

    // The name of the item that registered last, once it is on the bus.
    QString item() {
        EXPECT_TRUE(eventually([&] { return !watcher.registered.empty(); }));
        return watcher.registered.empty() ? QString() : watcher.registered.back();
    }

    QDBusPendingCall call(const QString& method, const QVariantList& arguments) {
        QDBusMessage message = QDBusMessage::createMethodCall(
            item(), QStringLiteral("/StatusNotifierItem"), itemInterface, method);
        message.setArguments(arguments);
        return host.asyncCall(message);
    }

    QVariant read(const char* name) {
        QDBusMessage message = QDBusMessage::createMethodCall(
            item(), QStringLiteral("/StatusNotifierItem"),
            QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        message << itemInterface << QString::fromLatin1(name);
        QDBusPendingCall pending = host.asyncCall(message);
        EXPECT_TRUE(eventually([&] { return pending.isFinished(); })) << name;
        QDBusMessage reply = pending.reply();
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        return reply.arguments().isEmpty()
                   ? QVariant()
                   : reply.arguments().front().value<QDBusVariant>().variant();
    }

    QDBusConnection host = QDBusConnection::connectToBus(
        QString::fromLocal8Bit(qgetenv("DBUS_SESSION_BUS_ADDRESS")), QStringLiteral("host"));
    Watcher watcher;
    EventSink sink;
    Recorder events;
    TrayIcon tray{sink, twoPixelIcon()};
};

TEST_F(TrayOnBus, HostsReadTheIconTheTipAndThatTheItemOpensItsOwnMenu) {
    startWatcher();
    tray.add("Morlo");

    const QDBusArgument pixmaps = read("IconPixmap").value<QDBusArgument>();
    int width = 0, height = 0, count = 0;
    QByteArray bytes;
    pixmaps.beginArray();
    while (!pixmaps.atEnd()) {
        pixmaps.beginStructure();
        pixmaps >> width >> height >> bytes;
        pixmaps.endStructure();
        ++count;
    }
    pixmaps.endArray();
    EXPECT_EQ(count, 1);
    EXPECT_EQ(width, 2);
    EXPECT_EQ(height, 1);
    // ARGB, each pixel in network byte order, not premultiplied.
    EXPECT_EQ(bytes, QByteArray::fromHex("80ff0000ff00ff00"));

    const QDBusArgument tip = read("ToolTip").value<QDBusArgument>();
    QString iconName, title, text;
    tip.beginStructure();
    tip >> iconName;
    tip.beginArray();
    while (!tip.atEnd()) {
        tip.beginStructure();
        tip >> width >> height >> bytes;
        tip.endStructure();
    }
    tip.endArray();
    tip >> title >> text;
    tip.endStructure();
    EXPECT_EQ(title, QStringLiteral("Morlo"));

    EXPECT_EQ(read("ItemIsMenu"), QVariant(false));
    EXPECT_EQ(read("Status"), QVariant(QStringLiteral("Active")));
    EXPECT_EQ(read("Category"), QVariant(QStringLiteral("ApplicationStatus")));
}

TEST_F(TrayOnBus, PressesComeAfterTheReplyWithTheHostsPlaceForTheMenu) {
    startWatcher();
    tray.add("Morlo");
    struct Row {
        const char* method;
        QVariantList arguments;
        std::optional<MouseButton> button;
    };
    const Row rows[] = {
        {"Activate", {10, 20}, MouseButton::left},
        {"ContextMenu", {1012, 10}, MouseButton::right},
        {"SecondaryActivate", {30, 40}, std::nullopt},
        {"Scroll", {120, QStringLiteral("vertical")}, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.method);
        events.presses.clear();
        QDBusPendingCall pending = call(QString::fromLatin1(row.method), row.arguments);
        // The host has its answer while the press is still being handled: the menu's loop
        // does not keep it waiting.
        bool answered = false;
        events.duringPress = [&] { answered = eventually([&] { return pending.isFinished(); }); };
        ASSERT_TRUE(eventually([&] { return pending.isFinished(); }));
        EXPECT_FALSE(pending.isError()) << pending.error().message().toStdString();
        QCoreApplication::sendPostedEvents();
        if (!row.button) {
            EXPECT_TRUE(events.presses.empty());
            continue;
        }
        ASSERT_EQ(events.presses.size(), 1u);
        EXPECT_TRUE(answered);
        EXPECT_EQ(events.presses[0].button, *row.button);
        QPoint given(row.arguments[0].toInt(), row.arguments[1].toInt());
        EXPECT_EQ(events.presses[0].menuPlace, std::optional<QPoint>(given));
        EXPECT_EQ(tray.pressPlace(), std::nullopt);
    }
}

TEST_F(TrayOnBus, AWatcherThatStartsLaterOrAgainGetsTheIconAndRemovalTakesItOff) {
    tray.add("Morlo");
    startWatcher();
    QString name = item();
    EXPECT_TRUE(onBus(name));

    stopWatcher();
    startWatcher();
    EXPECT_TRUE(eventually([&] { return watcher.registered.size() == 2; }));
    EXPECT_EQ(watcher.registered.back(), name);

    tray.remove();
    EXPECT_TRUE(eventually([&] { return !onBus(name); }));
    tray.add("Morlo");
    EXPECT_TRUE(eventually([&] { return watcher.registered.size() == 3 && onBus(name); }));
}

} // namespace
} // namespace dorvinex::qt

// A session bus of the test's own, so that no desktop's tray sees the test's icons.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QProcess bus;
    bus.start(QStringLiteral("dbus-daemon"),
              {QStringLiteral("--session"), QStringLiteral("--nofork"),
               QStringLiteral("--print-address=1")});
    if (!bus.waitForReadyRead(10000)) {
        std::fputs("the test's session bus (dbus-daemon) did not start\n", stderr);
        return 1;
    }
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.readLine().trimmed());
    int status = 0;
    {
        QApplication application(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        status = RUN_ALL_TESTS();
    }
    bus.terminate();
    bus.waitForFinished();
    return status;
}

#include "TrayIconTest.moc"
