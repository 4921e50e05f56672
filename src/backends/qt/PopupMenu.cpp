#include "backends/qt/PopupMenu.h"

#include "backends/qt/QtText.h"
#include "forms/MenuPlace.h"

#include <QAction>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QObject>
#include <QScreen>

namespace dorvinex::qt {

namespace {

// Swallows releases of the right button, with which QMenu would otherwise choose.
class LeftButtonOnly final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

void fill(QMenu& menu, const std::vector<MenuEntry>& entries, QObject* filter) {
    menu.setSeparatorsCollapsible(false);
    if (filter != nullptr) {
        menu.installEventFilter(filter);
    }
    for (const MenuEntry& entry : entries) {
        if (entry.separator) {
            menu.addSeparator();
            continue;
        }
        QAction* action = nullptr;
        if (!entry.submenu.empty()) {
            // Owned by the parent menu, so it goes when the menu goes.
            auto* submenu = new QMenu(qtText(entry.caption), &menu);
            fill(*submenu, entry.submenu, filter);
            action = menu.addMenu(submenu);
        } else {
            action = menu.addAction(qtText(entry.caption));
            action->setData(entry.id);
            action->setCheckable(entry.checked);
            action->setChecked(entry.checked);
        }
        action->setEnabled(entry.enabled);
    }
}

// Where the menu opens beside the press, on the screen's area less its panels.
QPoint placeBeside(QMenu& menu, QPoint press) {
    QScreen* screen = QGuiApplication::screenAt(press);
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    QRect area = screen->availableGeometry();
    menu.ensurePolished();
    QSize size = menu.sizeHint();
    Point at = menuPlace(
        {press.x(), press.y()}, size.width(), size.height(),
        {area.left(), area.top(), area.left() + area.width(), area.top() + area.height()});
    return {at.x, at.y};
}

} // namespace

std::optional<int> runPopupMenu(const std::vector<MenuEntry>& entries, bool rightButtonToo,
                                std::optional<QPoint> pressedAt) {
    LeftButtonOnly filter;
    QMenu menu;
    fill(menu, entries, rightButtonToo ? nullptr : &filter);
    QAction* chosen = menu.exec(pressedAt ? placeBeside(menu, *pressedAt) : QCursor::pos());
    if (chosen == nullptr || chosen->menu() != nullptr || !chosen->data().isValid()) {
        return std::nullopt;
    }
    return chosen->data().toInt();
}

} // namespace dorvinex::qt
