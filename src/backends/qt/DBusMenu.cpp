#include "backends/qt/DBusMenu.h"

#include "backends/qt/QtText.h"

#include <QDBusAbstractAdaptor>
#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QList>
#include <QStringList>
#include <QVariantMap>

#include <map>
#include <utility>

namespace dorvinex::qt {

namespace {

// One item with its properties and, as variants, its children: (ia{sv}av).
struct LayoutItem {
    int id = 0;
    QVariantMap properties;
    QList<LayoutItem> children;
};

// One item's properties: (ia{sv}).
struct ItemProperties {
    int id = 0;
    QVariantMap properties;
};
using ItemPropertiesList = QList<ItemProperties>;

// The names of properties an item no longer has: (ias).
struct ItemPropertyNames {
    int id = 0;
    QStringList names;
};
using ItemPropertyNamesList = QList<ItemPropertyNames>;

// One event of a group: (isvu).
struct MenuEvent {
    int id = 0;
    QString eventId;
    QDBusVariant data;
    uint timestamp = 0;
};
using MenuEventList = QList<MenuEvent>;

} // namespace

} // namespace dorvinex::qt

Q_DECLARE_METATYPE(dorvinex::qt::LayoutItem)
Q_DECLARE_METATYPE(dorvinex::qt::ItemProperties)
Q_DECLARE_METATYPE(dorvinex::qt::ItemPropertyNames)
Q_DECLARE_METATYPE(dorvinex::qt::MenuEvent)

namespace dorvinex::qt {

namespace {

QDBusArgument& operator<<(QDBusArgument& out, const LayoutItem& item) {
    out.beginStructure();
    out << item.id << item.properties;
    out.beginArray(qMetaTypeId<QDBusVariant>());
    for (const LayoutItem& child : item.children) {
        out << QDBusVariant(QVariant::fromValue(child));
    }
    out.endArray();
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, LayoutItem& item) {
    in.beginStructure();
    in >> item.id >> item.properties;
    in.beginArray();
    item.children.clear();
    while (!in.atEnd()) {
        QDBusVariant child;
        in >> child;
        item.children.append(qdbus_cast<LayoutItem>(child.variant()));
    }
    in.endArray();
    in.endStructure();
    return in;
}

QDBusArgument& operator<<(QDBusArgument& out, const ItemProperties& item) {
    out.beginStructure();
    out << item.id << item.properties;
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, ItemProperties& item) {
    in.beginStructure();
    in >> item.id >> item.properties;
    in.endStructure();
    return in;
}

QDBusArgument& operator<<(QDBusArgument& out, const ItemPropertyNames& item) {
    out.beginStructure();
    out << item.id << item.names;
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, ItemPropertyNames& item) {
    in.beginStructure();
    in >> item.id >> item.names;
    in.endStructure();
    return in;
}

QDBusArgument& operator<<(QDBusArgument& out, const MenuEvent& event) {
    out.beginStructure();
    out << event.id << event.eventId << event.data << event.timestamp;
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, MenuEvent& event) {
    in.beginStructure();
    in >> event.id >> event.eventId >> event.data >> event.timestamp;
    in.endStructure();
    return in;
}

// An entry's properties as dbusmenu names them; an underscore in a label marks the access key
// there, so a caption's own is doubled.
QVariantMap propertiesOf(const MenuEntry& entry) {
    QVariantMap properties;
    if (entry.separator) {
        properties.insert(QStringLiteral("type"), QStringLiteral("separator"));
        return properties;
    }
    QString label = qtText(entry.caption);
    label.replace(QLatin1Char('_'), QStringLiteral("__"));
    properties.insert(QStringLiteral("label"), label);
    properties.insert(QStringLiteral("enabled"), entry.enabled);
    if (entry.checked) {
        properties.insert(QStringLiteral("toggle-type"), QStringLiteral("checkmark"));
        properties.insert(QStringLiteral("toggle-state"), 1);
    }
    if (!entry.submenu.empty()) {
        properties.insert(QStringLiteral("children-display"), QStringLiteral("submenu"));
    }
    return properties;
}

// Only the properties asked for; none asked for means all.
QVariantMap only(const QVariantMap& properties, const QStringList& names) {
    if (names.isEmpty()) {
        return properties;
    }
    QVariantMap kept;
    for (const QString& name : names) {
        if (auto found = properties.constFind(name); found != properties.constEnd()) {
            kept.insert(name, found.value());
        }
    }
    return kept;
}

// The item of an entry: 2n + 2 for entry n, 2n + 3 while it is checked. A host makes an item's
// check mark only when it first sees the item (libdbusmenuqt of KDE Plasma 5.27 takes no new
// toggle-type for an item it knows), so an entry that gains or loses its mark is a new item.
int itemId(const MenuEntry& entry) {
    return 2 * (entry.id + 1) + (entry.checked ? 1 : 0);
}

const MenuEntry* findEntry(const std::vector<MenuEntry>& entries, int id) {
    for (const MenuEntry& entry : entries) {
        if (itemId(entry) == id) {
            return &entry;
        }
        if (const MenuEntry* inside = findEntry(entry.submenu, id)) {
            return inside;
        }
    }
    return nullptr;
}

// Every entry's item id with its properties, submenus' entries included.
void collectProperties(const std::vector<MenuEntry>& entries, std::map<int, QVariantMap>& items) {
    for (const MenuEntry& entry : entries) {
        items.emplace(entry.id + 1, propertiesOf(entry));
        collectProperties(entry.submenu, items);
    }
}

// The properties that changed, or that went, on items both menus hold. A host reads an item's
// properties once, when it first sees the item, and afterwards only hears of changes.
void propertyChanges(const std::vector<MenuEntry>& before, const std::vector<MenuEntry>& after,
                     ItemPropertiesList& updated, ItemPropertyNamesList& removed) {
    std::map<int, QVariantMap> old;
    std::map<int, QVariantMap> now;
    collectProperties(before, old);
    collectProperties(after, now);
    for (const auto& [id, properties] : now) {
        auto was = old.find(id);
        if (was == old.end()) {
            continue;
        }
        QVariantMap changed;
        for (auto p = properties.constBegin(); p != properties.constEnd(); ++p) {
            if (was->second.value(p.key()) != p.value()) {
                changed.insert(p.key(), p.value());
            }
        }
        QStringList gone;
        for (auto p = was->second.constBegin(); p != was->second.constEnd(); ++p) {
            if (!properties.contains(p.key())) {
                gone.append(p.key());
            }
        }
        if (!changed.isEmpty()) {
            updated.append({id, changed});
        }
        if (!gone.isEmpty()) {
            removed.append({id, gone});
        }
    }
}

// The item and its children to depth levels (less than 0: all of them).
LayoutItem layoutOf(int id, const QVariantMap& properties, const std::vector<MenuEntry>& children,
                    int depth, const QStringList& names) {
    LayoutItem item{id, only(properties, names), {}};
    if (depth == 0) {
        return item;
    }
    for (const MenuEntry& child : children) {
        item.children.append(
            layoutOf(itemId(child), propertiesOf(child), child.submenu, depth - 1, names));
    }
    return item;
}

} // namespace

class DBusMenu::Adaptor final : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.canonical.dbusmenu")
    Q_PROPERTY(uint Version READ version)
    Q_PROPERTY(QString TextDirection READ textDirection)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(QStringList IconThemePath READ iconThemePath)

public:
    Adaptor(QObject* object, std::function<void(int)> chosen)
        : QDBusAbstractAdaptor(object), onChosen(std::move(chosen)) {}

    void setEntries(const std::vector<MenuEntry>& menu) {
        ItemPropertiesList updated;
        ItemPropertyNamesList removed;
        propertyChanges(entries, menu, updated, removed);
        entries = menu;
        ++revision;
        emit LayoutUpdated(revision, 0);
        if (!updated.isEmpty() || !removed.isEmpty()) {
            emit ItemsPropertiesUpdated(updated, removed);
        }
    }

    uint version() const { return 3; }
    QString textDirection() const { return QStringLiteral("ltr"); }
    QString status() const { return QStringLiteral("normal"); }
    QStringList iconThemePath() const { return {}; }

public slots:
    uint GetLayout(int parentId, int recursionDepth, const QStringList& propertyNames,
                   dorvinex::qt::LayoutItem& layout) {
        if (parentId == 0) {
            layout = layoutOf(0, {{QStringLiteral("children-display"), QStringLiteral("submenu")}},
                              entries, recursionDepth, propertyNames);
        } else if (const MenuEntry* entry = findEntry(entries, parentId)) {
            layout = layoutOf(parentId, propertiesOf(*entry), entry->submenu, recursionDepth,
                              propertyNames);
        } else {
            layout = {parentId, {}, {}};
        }
        return revision;
    }

    // The types by their full names: the bus finds them by the names the slots give.
    dorvinex::qt::ItemPropertiesList GetGroupProperties(const QList<int>& ids,
                                                        const QStringList& propertyNames) {
        ItemPropertiesList found;
        for (int id : ids) {
            if (const MenuEntry* entry = findEntry(entries, id)) {
                found.append({id, only(propertiesOf(*entry), propertyNames)});
            }
        }
        return found;
    }

    QDBusVariant GetProperty(int id, const QString& name) {
        const MenuEntry* entry = findEntry(entries, id);
        return QDBusVariant(entry ? propertiesOf(*entry).value(name) : QVariant());
    }

    void Event(int id, const QString& eventId, const QDBusVariant&, uint) {
        if (eventId != QLatin1String("clicked")) {
            return;
        }
        const MenuEntry* entry = findEntry(entries, id);
        if (entry == nullptr || entry->separator || !entry->enabled || !entry->submenu.empty()) {
            return;
        }
        // Answered first: the command may open a dialog or a box with a loop of its own.
        int chosen = entry->id;
        QMetaObject::invokeMethod(
            this, [this, chosen] { onChosen(chosen); }, Qt::QueuedConnection);
    }

    QList<int> EventGroup(const dorvinex::qt::MenuEventList& events) {
        QList<int> unknown;
        for (const MenuEvent& event : events) {
            if (findEntry(entries, event.id) == nullptr) {
                unknown.append(event.id);
            } else {
                Event(event.id, event.eventId, event.data, event.timestamp);
            }
        }
        return unknown;
    }

    // The menu is always up to date: nothing to do before it shows.
    bool AboutToShow(int) { return false; }
    QList<int> AboutToShowGroup(const QList<int>&, QList<int>& idErrors) {
        idErrors.clear();
        return {};
    }

signals:
    void LayoutUpdated(uint revision, int parent);
    void ItemsPropertiesUpdated(const dorvinex::qt::ItemPropertiesList& updated,
                                const dorvinex::qt::ItemPropertyNamesList& removed);
    void ItemActivationRequested(int id, uint timestamp);

private:
    std::vector<MenuEntry> entries;
    uint revision = 0;
    std::function<void(int)> onChosen;
};

DBusMenu::DBusMenu(std::function<void(int)> chosen) {
    qDBusRegisterMetaType<LayoutItem>();
    qDBusRegisterMetaType<ItemProperties>();
    qDBusRegisterMetaType<ItemPropertiesList>();
    qDBusRegisterMetaType<ItemPropertyNames>();
    qDBusRegisterMetaType<ItemPropertyNamesList>();
    qDBusRegisterMetaType<MenuEvent>();
    qDBusRegisterMetaType<MenuEventList>();
    // The adaptor finds a slot's or signal's types by the names it is declared with: the lists'
    // own names are aliases of the registered list types.
    qRegisterMetaType<ItemPropertiesList>("dorvinex::qt::ItemPropertiesList");
    qRegisterMetaType<ItemPropertyNamesList>("dorvinex::qt::ItemPropertyNamesList");
    qRegisterMetaType<MenuEventList>("dorvinex::qt::MenuEventList");
    adaptor = new Adaptor(this, std::move(chosen));
}

DBusMenu::~DBusMenu() = default;

void DBusMenu::setEntries(const std::vector<MenuEntry>& entries) {
    adaptor->setEntries(entries);
}

} // namespace dorvinex::qt

#include "DBusMenu.moc"
