#include "backends/qt/StatusNotifierItem.h"

#include "backends/qt/DBusMenu.h"

#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QImage>
#include <QList>
#include <QObject>
#include <QtEndian>

#include <utility>

namespace dorvinex::qt {

namespace {

const QString watcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString itemPath = QStringLiteral("/StatusNotifierItem");
const QString menuPath = QStringLiteral("/MenuBar");

// One picture of the icon as the protocol carries it: ARGB32, not premultiplied, each pixel
// in network byte order.
struct PixmapData {
    int width = 0;
    int height = 0;
    QByteArray bytes;
};
using PixmapList = QList<PixmapData>;

// Icon name, pictures, title and text of the host's tool tip.
struct ToolTipData {
    QString iconName;
    PixmapList pixmaps;
    QString title;
    QString text;
};

QDBusArgument& operator<<(QDBusArgument& out, const PixmapData& pixmap) {
    out.beginStructure();
    out << pixmap.width << pixmap.height << pixmap.bytes;
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, PixmapData& pixmap) {
    in.beginStructure();
    in >> pixmap.width >> pixmap.height >> pixmap.bytes;
    in.endStructure();
    return in;
}

QDBusArgument& operator<<(QDBusArgument& out, const ToolTipData& tip) {
    out.beginStructure();
    out << tip.iconName << tip.pixmaps << tip.title << tip.text;
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, ToolTipData& tip) {
    in.beginStructure();
    in >> tip.iconName >> tip.pixmaps >> tip.title >> tip.text;
    in.endStructure();
    return in;
}

} // namespace

} // namespace dorvinex::qt

Q_DECLARE_METATYPE(dorvinex::qt::PixmapData)
Q_DECLARE_METATYPE(dorvinex::qt::ToolTipData)

namespace dorvinex::qt {

namespace {

PixmapList pixmapsOf(const QIcon& icon) {
    PixmapList list;
    for (QSize size : icon.availableSizes()) {
        QImage image = icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
        PixmapData pixmap{image.width(), image.height(), {}};
        pixmap.bytes.resize(static_cast<qsizetype>(image.width()) * image.height() * 4);
        auto* out = reinterpret_cast<quint32*>(pixmap.bytes.data());
        for (int y = 0; y < image.height(); ++y) {
            const auto* row = reinterpret_cast<const quint32*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                *out++ = qToBigEndian<quint32>(row[x]);
            }
        }
        list.append(pixmap);
    }
    return list;
}

// The exported object: what hosts read and call. Presses are answered at once and handled
// from the event loop, since the clock's menu runs a loop of its own that would keep the
// host waiting for the reply.
class ItemAdaptor final : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_PROPERTY(QString Category READ category)
    Q_PROPERTY(QString Id READ id)
    Q_PROPERTY(QString Title READ title)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(int WindowId READ windowId)
    Q_PROPERTY(QString IconName READ iconName)
    Q_PROPERTY(dorvinex::qt::PixmapList IconPixmap READ iconPixmap)
    Q_PROPERTY(dorvinex::qt::ToolTipData ToolTip READ toolTip)
    Q_PROPERTY(bool ItemIsMenu READ itemIsMenu)
    Q_PROPERTY(QDBusObjectPath Menu READ menu)

public:
    ItemAdaptor(QObject* object, PixmapList icon, StatusNotifierItem::PressHandler handler)
        : QDBusAbstractAdaptor(object), pictures(std::move(icon)), onPress(std::move(handler)) {}

    void setTip(const QString& text) {
        if (text != tip) {
            tip = text;
            emit NewToolTip();
        }
    }

    QString category() const { return QStringLiteral("ApplicationStatus"); }
    QString id() const { return QStringLiteral("dorvinex"); }
    QString title() const { return QStringLiteral("dorvinex"); }
    QString status() const { return QStringLiteral("Active"); }
    int windowId() const { return 0; }
    // No themed name: the pictures go with the item, so it shows the same whether or not
    // the program's icons are installed.
    QString iconName() const { return {}; }
    PixmapList iconPixmap() const { return pictures; }
    ToolTipData toolTip() const { return {{}, {}, tip, {}}; }
    // A host that draws the menu itself reads it there; one that calls ContextMenu has the
    // item open it.
    bool itemIsMenu() const { return false; }
    QDBusObjectPath menu() const { return QDBusObjectPath(menuPath); }

public slots:
    void Activate(int x, int y) { press(MouseButton::left, x, y); }
    // The middle button: nothing, as on every tray.
    void SecondaryActivate(int, int) {}
    void ContextMenu(int x, int y) { press(MouseButton::right, x, y); }
    // The wheel does nothing on the icon.
    void Scroll(int, const QString&) {}

signals:
    void NewToolTip();

private:
    void press(MouseButton button, int x, int y) {
        QMetaObject::invokeMethod(
            this, [this, button, x, y] { onPress(button, QPoint(x, y)); }, Qt::QueuedConnection);
    }

    PixmapList pictures;
    StatusNotifierItem::PressHandler onPress;
    QString tip;
};

// Receives the watcher's signals about hosts, which the bus delivers to a slot only.
class HostSignals final : public QObject {
    Q_OBJECT

public:
    std::function<void()> changed;

public slots:
    void hostsChanged() {
        if (changed) {
            changed();
        }
    }
};

} // namespace

struct StatusNotifierItem::Parts {
    QDBusConnection bus = QDBusConnection::sessionBus();
    QObject object;
    std::function<void(int)> chosen;
    DBusMenu menu{[this](int entry) {
        if (chosen) {
            chosen(entry);
        }
    }};
    ItemAdaptor* adaptor = nullptr; // owned by object
    QDBusServiceWatcher watcher{watcherService, bus, QDBusServiceWatcher::WatchForOwnerChange};
    HostSignals hosts;
    // The name the item holds on the bus while shown, and registers with the watcher.
    QString name;
    bool shown = false;

    void registerWithWatcher() const {
        QDBusMessage call = QDBusMessage::createMethodCall(
            watcherService, QStringLiteral("/StatusNotifierWatcher"), watcherService,
            QStringLiteral("RegisterStatusNotifierItem"));
        call << name;
        bus.send(call);
    }
};

StatusNotifierItem::StatusNotifierItem(const QIcon& icon, PressHandler onPress)
    : parts(std::make_unique<Parts>()) {
    qDBusRegisterMetaType<PixmapData>();
    qDBusRegisterMetaType<PixmapList>();
    qDBusRegisterMetaType<ToolTipData>();
    parts->adaptor = new ItemAdaptor(&parts->object, pixmapsOf(icon), std::move(onPress));
    // A watcher that comes (back) forgets the items of its earlier run: register again.
    QObject::connect(&parts->watcher, &QDBusServiceWatcher::serviceRegistered, &parts->object,
                     [this] {
                         if (parts->shown) {
                             parts->registerWithWatcher();
                         }
                         parts->hosts.hostsChanged();
                     });
    QObject::connect(&parts->watcher, &QDBusServiceWatcher::serviceUnregistered, &parts->hosts,
                     &HostSignals::hostsChanged);
    for (const char* name : {"StatusNotifierHostRegistered", "StatusNotifierHostUnregistered"}) {
        parts->bus.connect(watcherService, QStringLiteral("/StatusNotifierWatcher"), watcherService,
                           QString::fromLatin1(name), &parts->hosts, SLOT(hostsChanged()));
    }
}

StatusNotifierItem::~StatusNotifierItem() {
    hide();
}

bool StatusNotifierItem::hostRunning() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface()->isServiceRegistered(watcherService).value()) {
        return false;
    }
    QDBusMessage get = QDBusMessage::createMethodCall(
        watcherService, QStringLiteral("/StatusNotifierWatcher"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << watcherService << QStringLiteral("IsStatusNotifierHostRegistered");
    // A watcher that does not answer is taken at its word of being there, as before it told
    // about hosts.
    constexpr int answerWithinMilliseconds = 1000;
    QDBusMessage reply = bus.call(get, QDBus::Block, answerWithinMilliseconds);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        return true;
    }
    return reply.arguments().front().value<QDBusVariant>().variant().toBool();
}

void StatusNotifierItem::onHostsChanged(std::function<void()> changed) {
    parts->hosts.changed = std::move(changed);
}

void StatusNotifierItem::setMenu(const std::vector<MenuEntry>& entries) {
    parts->menu.setEntries(entries);
}

void StatusNotifierItem::onMenuChosen(std::function<void(int)> chosen) {
    parts->chosen = std::move(chosen);
}

void StatusNotifierItem::show(const QString& tip) {
    parts->adaptor->setTip(tip);
    if (parts->shown || !parts->bus.isConnected()) {
        return;
    }
    parts->bus.registerObject(itemPath, &parts->object, QDBusConnection::ExportAdaptors);
    parts->bus.registerObject(menuPath, &parts->menu, QDBusConnection::ExportAdaptors);
    // The name hosts expect; where it cannot be had, the connection's own name does.
    QString wanted =
        QStringLiteral("org.kde.StatusNotifierItem-%1-1").arg(QCoreApplication::applicationPid());
    parts->name = parts->bus.registerService(wanted) ? wanted : parts->bus.baseService();
    parts->shown = true;
    parts->registerWithWatcher();
}

void StatusNotifierItem::hide() {
    if (!parts->shown) {
        return;
    }
    // The watcher drops the item when its name leaves the bus.
    if (parts->name != parts->bus.baseService()) {
        parts->bus.unregisterService(parts->name);
    }
    parts->bus.unregisterObject(itemPath);
    parts->bus.unregisterObject(menuPath);
    parts->shown = false;
}

} // namespace dorvinex::qt

#include "StatusNotifierItem.moc"
