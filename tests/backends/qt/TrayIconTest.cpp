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
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QImage>
#include <QMutex>
#include <QMutexLocker>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <limits>
#include <optional>
#include <string>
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

// The watcher's one method that items call, whether a host has registered with it, and its
// signals when one comes or goes. It answers from a thread of its own, since an item may ask
// it while the test's thread waits.
class Watcher : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ hostRegistered)

public:
    std::vector<QString> items() const {
        QMutexLocker locked(&guard);
        return registered;
    }

    bool hostRegistered() const { return host; }
    // The bus relays the signals from the watcher's own thread only.
    void setHost(bool registeredHost) {
        host = registeredHost;
        QMetaObject::invokeMethod(this, [this, registeredHost] {
            if (registeredHost) {
                emit StatusNotifierHostRegistered();
            } else {
                emit StatusNotifierHostUnregistered();
            }
        });
    }

public slots:
    void RegisterStatusNotifierItem(const QString& service) {
        QMutexLocker locked(&guard);
        registered.push_back(service);
    }

signals:
    void StatusNotifierHostRegistered();
    void StatusNotifierHostUnregistered();

private:
    mutable QMutex guard;
    std::vector<QString> registered;
    std::atomic<bool> host{true};
};

struct Press {
    MouseButton button;
    std::optional<QPoint> menuPlace; // as the tray tells it while the press is handled
};

class Recorder final : public BackendEvents {
public:
    const TrayIcon* tray = nullptr;
    std::vector<Press> presses;
    std::vector<int> menuChoices;
    // Runs inside each press, as the clock's menu loop does.
    std::function<void()> duringPress;

    void trayPressed(MouseButton button) override {
        presses.push_back({button, tray->pressPlace()});
        if (duringPress) {
            duringPress();
        }
    }
    void trayMenuChosen(int entry) override { menuChoices.push_back(entry); }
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
                            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals |
                                QDBusConnection::ExportAllProperties);
        watcherThread.start();
        watcher.moveToThread(&watcherThread);
    }

    ~TrayOnBus() override {
        tray.remove();
        host.unregisterService(watcherName);
        host.unregisterObject(QStringLiteral("/StatusNotifierWatcher"));
        QThread* testThread = QThread::currentThread();
        QMetaObject::invokeMethod(
            &watcher, [&] { watcher.moveToThread(testThread); }, Qt::BlockingQueuedConnection);
        watcherThread.quit();
        watcherThread.wait();
    }

    void startWatcher() { ASSERT_TRUE(host.registerService(watcherName)); }
    void stopWatcher() { ASSERT_TRUE(host.unregisterService(watcherName)); }

    bool onBus(const QString& service) {
        return host.interface()->isServiceRegistered(service).value();
    }

    // The name of the item that registered last, once it is on the bus.
    QString item() {
        EXPECT_TRUE(eventually([&] { return !watcher.items().empty(); }));
        return watcher.items().empty() ? QString() : watcher.items().back();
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
    QThread watcherThread;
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
        std::optional<QPoint> kept; // where the menu opens, when not at the host's place
    };
    // The offscreen platform's one screen, where the pointer is too.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const int most = std::numeric_limits<int>::max();
    const int least = std::numeric_limits<int>::min();
    const Row rows[] = {
        {"Activate", {10, 20}, MouseButton::left, std::nullopt},
        {"ContextMenu", {712, 10}, MouseButton::right, std::nullopt},
        // A place off every screen is kept on the pointer's screen, at its nearest point.
        {"ContextMenu", {most, least}, MouseButton::right, QPoint(screen.right(), screen.top())},
        {"ContextMenu", {least, most}, MouseButton::right, QPoint(screen.left(), screen.bottom())},
        {"Activate", {most, 300}, MouseButton::left, QPoint(screen.right(), 300)},
        {"SecondaryActivate", {30, 40}, std::nullopt, std::nullopt},
        {"Scroll", {120, QStringLiteral("vertical")}, std::nullopt, std::nullopt},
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
        EXPECT_EQ(events.presses[0].menuPlace, std::optional<QPoint>(row.kept.value_or(given)));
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
    EXPECT_TRUE(eventually([&] { return watcher.items().size() == 2; }));
    EXPECT_EQ(watcher.items().back(), name);

    tray.remove();
    EXPECT_TRUE(eventually([&] { return !onBus(name); }));
    tray.add("Morlo");
    EXPECT_TRUE(eventually([&] { return watcher.items().size() == 3 && onBus(name); }));
}

// A watcher whose host has gone (a panel that crashed, a desktop's service left behind) shows
// no item: the icon is in the X11 tray then, and goes back to the bus when a host comes.
TEST_F(TrayOnBus, TheIconIsAnItemWhileAWatcherHasAHostAndInTheX11TrayOtherwise) {
    watcher.setHost(false);
    startWatcher();
    tray.add("Morlo");
    EXPECT_TRUE(tray.inX11Tray()) << "a watcher without a host";
    EXPECT_TRUE(watcher.items().empty());

    watcher.setHost(true);
    QString name = item();
    EXPECT_TRUE(eventually([&] { return onBus(name) && !tray.inX11Tray(); })) << "a host registers";

    watcher.setHost(false);
    EXPECT_TRUE(eventually([&] { return !onBus(name) && tray.inX11Tray(); })) << "the host leaves";

    watcher.setHost(true);
    EXPECT_TRUE(eventually([&] { return onBus(name) && !tray.inX11Tray(); }))
        << "a host comes back";

    stopWatcher();
    EXPECT_TRUE(eventually([&] { return !onBus(name) && tray.inX11Tray(); }))
        << "the watcher leaves";

    tray.remove();
    EXPECT_FALSE(tray.inX11Tray());
    startWatcher();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    EXPECT_FALSE(onBus(name)) << "a removed icon stays removed";
}

// A host that draws the menu itself reads it over com.canonical.dbusmenu at the item's Menu
// path: the entries with their check marks, separators and submenu, and a click there is the
// user's choice of that entry.
TEST_F(TrayOnBus, HostsReadTheMenuAndTheirClickChoosesItsEntry) {
    MenuEntry quick{4, "Quick Timer", false, false, true, {{5, "10 sec", false, false, true, {}}}};
    tray.setMenu({{0, "Resize_mode", false, true, true, {}},
                  {1, "No Frame Mode", false, false, false, {}},
                  {2, "-", true, false, false, {}},
                  {3, "exit", false, false, true, {}},
                  quick});
    startWatcher();
    tray.add("Morlo");
    const QString menuPath = read("Menu").value<QDBusObjectPath>().path();
    ASSERT_FALSE(menuPath.isEmpty());

    QDBusMessage get = QDBusMessage::createMethodCall(
        item(), menuPath, QStringLiteral("com.canonical.dbusmenu"), QStringLiteral("GetLayout"));
    get << 0 << -1 << QStringList();
    QDBusPendingCall pending = host.asyncCall(get);
    ASSERT_TRUE(eventually([&] { return pending.isFinished(); }));
    QDBusMessage reply = pending.reply();
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    ASSERT_EQ(reply.signature(), QStringLiteral("u(ia{sv}av)"));

    // Each item as "id label|type [checked] [submenu] [disabled]", children after their parent.
    std::vector<std::string> seen;
    std::function<void(const QDBusArgument&)> walk = [&](const QDBusArgument& in) {
        int id = 0;
        QVariantMap properties;
        in.beginStructure();
        in >> id >> properties;
        std::string text = std::to_string(id) + " ";
        text += properties.value(QStringLiteral("type")).toString() == QLatin1String("separator")
                    ? "separator"
                    : properties.value(QStringLiteral("label")).toString().toStdString();
        if (properties.value(QStringLiteral("toggle-state")).toInt() == 1) {
            text += " checked";
        }
        if (properties.contains(QStringLiteral("children-display"))) {
            text += " submenu";
        }
        if (properties.contains(QStringLiteral("enabled")) &&
            !properties.value(QStringLiteral("enabled")).toBool()) {
            text += " disabled";
        }
        seen.push_back(text);
        in.beginArray();
        while (!in.atEnd()) {
            QDBusVariant child;
            in >> child;
            walk(child.variant().value<QDBusArgument>());
        }
        in.endArray();
        in.endStructure();
    };
    walk(reply.arguments().at(1).value<QDBusArgument>());
    EXPECT_EQ(seen, (std::vector<std::string>{"0  submenu", "3 Resize__mode checked",
                                              "4 No Frame Mode disabled", "6 separator", "8 exit",
                                              "10 Quick Timer submenu", "12 10 sec"}));

    for (int id : {12, 4, 10, 6, 8}) {
        QDBusMessage event = QDBusMessage::createMethodCall(
            item(), menuPath, QStringLiteral("com.canonical.dbusmenu"), QStringLiteral("Event"));
        event << id << QStringLiteral("clicked") << QVariant::fromValue(QDBusVariant(0)) << 0u;
        QDBusPendingCall sent = host.asyncCall(event);
        ASSERT_TRUE(eventually([&] { return sent.isFinished(); }));
        EXPECT_FALSE(sent.isError()) << sent.error().message().toStdString();
    }
    // Item 2n + 2 is entry n, 2n + 3 while checked; the disabled entry, the submenu's opener and
    // the separator choose nothing.
    EXPECT_TRUE(eventually([&] { return events.menuChoices.size() == 2; }));
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(events.menuChoices, (std::vector<int>{5, 3}));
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
