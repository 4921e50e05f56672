// The contract suite on the Qt backend, with real windows on the X display that DISPLAY names;
// qt_contract.sh runs it on a virtual display, bare and under a window manager.

#include "ContractHost.h"
#include "XDesktop.h"
#include "backends/qt/QtBackend.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QCursor>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace dorvinex::qt {
namespace {

// Runs the contract cases on QtBackend with real windows, acting as the user partly through QTest
// events sent to a widget and partly through XDesktop, whose input passes through the X server.
// Windows are found by title and controls by an object name built from the layout's name and
// index. Waiting runs Qt's event loop, and the pending hand moves and modal watches are timers, so
// they go on working while the backend sits in a modal loop of its own. A watch on a modal
// therefore has to be set before the action that opens it. The main function creates the
// QApplication before any host and then runs the cases.
QString qtText(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string utf8Text(const QString& text) {
    return text.toUtf8().toStdString();
}

// The window manager the script started, or empty for a bare display.
std::string windowManager() {
    // An unset variable gives a null pointer, from which a std::string must not be built; unset
    // and empty both mean a bare display.
    const char* name = std::getenv("CONTRACT_WINDOW_MANAGER");
    return name != nullptr ? name : "";
}

// The modal window of the backend open now, if any.
QWidget* openModal() {
    // A popup is taken first, as a menu lies over any box and has to close before it.
    if (QWidget* popup = QApplication::activePopupWidget()) {
        return popup;
    }
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && (qobject_cast<QMessageBox*>(w) != nullptr ||
                               qobject_cast<QColorDialog*>(w) != nullptr)) {
            return w;
        }
    }
    return nullptr;
}

void cancel(QWidget* modal) {
    if (auto* colours = qobject_cast<QColorDialog*>(modal)) {
        colours->reject();
    } else {
        // Serves menus and message boxes alike. A QMessageBox accepts a close only when it has a
        // button that Qt can take for its escape button.
        modal->close();
    }
}

class QtHost final : public ContractHost {
public:
    ~QtHost() override {
        // Boxes and menus left over by a failed case go with it.
        while (QWidget* modal = openModal()) {
            cancel(modal);
            QCoreApplication::processEvents();
        }
    }

    Backend& backend() override { return qt; }

    std::optional<std::string> cannotShow(Seam seam) override {
        switch (seam) {
        case Seam::windowManager:
            // This seam and programMoveLoop exclude each other: with a window manager the cases of
            // the one run, without it those of the other, so both kinds of run are needed to cover
            // the suite.
            if (windowManager().empty()) {
                return "a bare X display has no window manager";
            }
            return std::nullopt;
        case Seam::programMoveLoop:
            if (!windowManager().empty()) {
                return "the window manager moves the clock with its own loop";
            }
            return std::nullopt;
        case Seam::movedByHand:
            return std::nullopt;
        case Seam::minimising:
            if (windowManager().empty()) {
                return "a bare X display has no window manager to minimise windows";
            }
            return std::nullopt;
        }
        // Reached only by a value outside the enumerators; the switch has no default, which lets a
        // compiler warn when a new Seam is left out.
        return std::nullopt;
    }

    bool runUntil(const std::function<bool()>& done, int limitMs) override {
        QElapsedTimer waited;
        waited.start();
        while (!done()) {
            if (waited.elapsed() >= limitMs) {
                return false;
            }
            // Runs events while it waits, so timers fire and windows get painted. A modal loop
            // entered from one of those events holds this call until it ends, and the limit is not
            // looked at meanwhile.
            QTest::qWait(5);
        }
        return true;
    }

    void closeNextModalWhen(std::function<bool()> done) override {
        // Only sets up the watch and returns; the timer fires later inside the modal call's own
        // event loop, where the case itself cannot run.
        auto* poll = new QTimer(qApp);
        auto* since = new QElapsedTimer;
        since->start();
        // The watch is on the first modal window that comes: once that has closed, by the
        // user's keys too, it ends and never reaches the next one.
        QObject::connect(poll, &QTimer::timeout, poll,
                         [poll, since, done = std::move(done), watched = QPointer<QWidget>(),
                          seen = false]() mutable {
                             QWidget* modal = openModal();
                             // Counted from the setting of the watch, not from the modal's
                             // opening: a box that opens after 2 s has 3 s left.
                             bool timeUp = since->elapsed() > 5000;
                             // The QPointer turns null when the window is deleted, and the second
                             // test covers one that is merely hidden or replaced by another modal.
                             // Without seen, the time before the first modal would count as
                             // closed, since watched starts out null.
                             bool closedByItself = seen && (watched == nullptr || modal != watched);
                             if (!closedByItself && modal != nullptr) {
                                 if (!timeUp && !done()) {
                                     watched = modal;
                                     seen = true;
                                     return;
                                 }
                                 cancel(modal);
                             } else if (!closedByItself && since->elapsed() < 10000) {
                                 // No modal has come yet; the watch goes on waiting until 10 s
                                 // after it was set and then gives up.
                                 return;
                             }
                             delete since;
                             // Deleted later because this lambda is running from the timer's own
                             // signal.
                             poll->deleteLater();
                         });
        poll->start(10);
    }

    bool runProgramLoop(int limitMs) override {
        bool stopped = false;
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, &guard, [&] {
            stopped = true;
            QCoreApplication::exit(1);
        });
        // The guard has to be started before run, which blocks; its timeout then fires inside the
        // loop that it ends. As a local it dies with this call, so a loop that returned early is
        // not followed by a stray exit. The flag tells the two endings apart.
        guard.start(limitMs);
        qt.run();
        return !stopped;
    }

    int64_t nowMs() override { return clockTime.elapsed(); }

    void pressClock(MouseButton button) override {
        QWidget* clock = clockWindow();
        // A failed ASSERT returns from this method only; the case goes on with the failure
        // recorded.
        ASSERT_NE(clock, nullptr) << "the clock on the screen";
        if (blocked(clock)) {
            return;
        }
        Qt::MouseButton which = button == MouseButton::left    ? Qt::LeftButton
                                : button == MouseButton::right ? Qt::RightButton
                                                               : Qt::MiddleButton;
        // QTest delivers to the widget it is given and does not look for a child under the point,
        // so the child is found here and the point mapped into it: for a child at (15,10), (20,20)
        // becomes (5,10).
        QWidget* body = clock->childAt(20, 20) != nullptr ? clock->childAt(20, 20) : clock;
        QTest::mouseClick(body, which, {}, body->mapFrom(clock, QPoint(20, 20)));
    }

    // The hand is the XTest pointer: the backend's own loops read the pointer from the display.
    void dragOnClock(Point grab, const std::vector<Point>& steps, int stepMs) override {
        // An escapeAt past the last index matches no step, so no Esc is struck.
        drag(grab, steps, steps.size() + 1, stepMs);
    }

    void dragOnClockPressingEscape(Point grab, const std::vector<Point>& before,
                                   const std::vector<Point>& after, int stepMs) override {
        std::vector<Point> all = before;
        all.insert(all.end(), after.begin(), after.end());
        // Esc is scheduled ahead of the move at this index, so after needs at least one move for
        // it to be struck.
        drag(grab, all, before.size(), stepMs);
    }

    // Before the move at escapeAt, Esc goes down at one step and up at the next.
    void drag(Point grab, const std::vector<Point>& steps, size_t escapeAt, int stepMs) {
        // The moves are laid out as timers before the wait begins, because the press may put the
        // backend into a move loop from which this method gets no turn until the drag ends.
        QWidget* clock = clockWindow();
        ASSERT_NE(clock, nullptr) << "the clock on the screen";
        ASSERT_TRUE(desktop.ready()) << "the XTest extension on the display";
        // A press reaches only a window that is on the screen.
        runUntil([&] { return clock->windowHandle()->isExposed(); }, 5000);
        // QWidget::geometry leaves out a window manager's frame, so grab counts from the window's
        // own upper left pixel; place is in desktop pixels.
        QPoint place = clock->geometry().topLeft() + QPoint(grab.x, grab.y);
        desktop.movePointer(place.x(), place.y());
        // The press lands wherever the pointer is, so Qt has to see it in place first; after 2 s
        // the drag goes on regardless.
        runUntil([&] { return QCursor::pos() == place; }, 2000);
        // Set before the press, as the watch of clickNextBoxWhen may run during the drag and must
        // not use the pointer meanwhile.
        handBusy = true;
        desktop.leftButton(true);
        int tick = 0;
        for (size_t i = 0; i < steps.size(); ++i) {
            if (i == escapeAt) {
                for (bool down : {true, false}) {
                    // Each delay counts from now, so tick grows with every action, Esc included.
                    // With stepMs 20 and one move on either side of Esc, the move comes at 20, Esc
                    // goes down at 40 and up at 60, and the last move with the release comes at
                    // 80.
                    QTimer::singleShot(stepMs * ++tick, Qt::PreciseTimer, &hand,
                                       [this, down] { desktop.escapeKey(down); });
                }
            }
            place += QPoint(steps[i].x, steps[i].y);
            bool last = i + 1 == steps.size();
            // The place is captured by value, since the loop goes on adding to it. With hand as
            // the context, a timer still pending when the host goes does not fire; the precise
            // type avoids the slack Qt allows itself in ordinary timers.
            QTimer::singleShot(stepMs * ++tick, Qt::PreciseTimer, &hand, [this, place, last] {
                if (last) {
                    // Move and release go in one call, so that the button is up before the backend
                    // can see the last place with it down.
                    desktop.moveAndRelease(place.x(), place.y());
                    handBusy = false;
                } else {
                    desktop.movePointer(place.x(), place.y());
                }
            });
        }
        // Without steps no timer would release the button, and it would stay down for later cases
        // on the display.
        if (steps.empty()) {
            desktop.leftButton(false);
            handBusy = false;
        }
        // Allows the planned time and 10 s more, as a loaded machine or a window manager may lag.
        EXPECT_TRUE(runUntil([&] { return !handBusy; }, stepMs * tick + 10000));
    }

    void hoverOverClock(Point place) override {
        QWidget* clock = clockWindow();
        ASSERT_NE(clock, nullptr) << "the clock on the screen";
        ASSERT_TRUE(desktop.ready()) << "the XTest extension on the display";
        QPoint at = clock->geometry().topLeft() + QPoint(place.x, place.y);
        desktop.movePointer(at.x(), at.y());
        runUntil([&] { return QCursor::pos() == at; }, 2000);
    }

    void clickNextBoxWhen(std::function<bool()> done) override {
        tookTheClick = false;
        // The timer belongs to hand, so the watch ends with the host whose members it uses.
        auto* poll = new QTimer(&hand);
        auto since = std::make_shared<QElapsedTimer>();
        // Left unstarted: isValid stays false until the click, which makes this timer also the
        // mark of whether the click has been given.
        auto clicked = std::make_shared<QElapsedTimer>();
        auto placed = std::make_shared<QRect>();
        since->start();
        QObject::connect(poll, &QTimer::timeout, poll, [=, this] {
            QWidget* box = openModal();
            // A menu or a colour dialog on top counts as no box, so only a message box is clicked.
            box = qobject_cast<QMessageBox*>(box) != nullptr ? box : nullptr;
            if (clicked->isValid()) {
                // After the click the box either goes, which counts as taking it, or is cancelled
                // after 2 s with the flag still false.
                if (box == nullptr) {
                    tookTheClick = true;
                    poll->deleteLater();
                } else if (clicked->elapsed() > 2000) {
                    cancel(box);
                    poll->deleteLater();
                }
                return;
            }
            // The box is clicked once it is on the screen and has stayed where it is.
            bool still = box != nullptr && box->windowHandle() != nullptr &&
                         box->windowHandle()->isExposed() && box->geometry() == *placed;
            // Stored after the comparison above, so a box is clicked at its second sighting in one
            // place at the earliest. A window manager may still move it after it first appears,
            // and the click would then miss.
            if (box != nullptr) {
                *placed = box->geometry();
            }
            if (still && !handBusy && done()) {
                auto* button = static_cast<QMessageBox*>(box)->buttons().value(0);
                QPoint at = button->mapToGlobal(button->rect().center());
                // The click goes through the X server, so a pointer grab that some loop still
                // holds decides who gets it. A QTest event would reach the button regardless and
                // prove nothing.
                desktop.movePointer(at.x(), at.y());
                desktop.leftButton(true);
                desktop.leftButton(false);
                clicked->start();
            } else if (since->elapsed() > 10000) {
                // Ten seconds after the watch was set it gives up, whether no box came, done did
                // not hold or the hand stayed busy; an open box is cancelled so that its modal
                // call can return.
                if (box != nullptr) {
                    cancel(box);
                }
                poll->deleteLater();
            }
        });
        poll->start(20);
    }
    bool boxTookTheClick() override { return tookTheClick; }

    void clickInNextMenu(std::string caption, MouseButton button) override {
        auto* poll = new QTimer(qApp);
        auto* since = new QElapsedTimer;
        since->start();
        QObject::connect(
            poll, &QTimer::timeout, poll,
            [poll, since, caption = qtText(caption), button, clicked = false]() mutable {
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                if (menu != nullptr && !clicked) {
                    for (QAction* action : menu->actions()) {
                        // The whole text is compared, any ampersand marking a mnemonic included.
                        if (action->text() == caption) {
                            QTest::mouseClick(menu,
                                              button == MouseButton::right ? Qt::RightButton
                                                                           : Qt::LeftButton,
                                              {}, menu->actionGeometry(action).center());
                            clicked = true;
                            // From here the time counts from the click, for the 200 ms that the
                            // menu is given to close.
                            since->restart();
                            return;
                        }
                    }
                }
                // Once clicked, an open menu is closed after 200 ms and a vanished one ends the
                // watch at the next tick. Before the click, the watch lasts up to 5 s from its
                // setting.
                if (menu != nullptr && clicked && since->elapsed() > 200) {
                    menu->close();
                } else if (since->elapsed() < 5000 && (menu != nullptr || !clicked)) {
                    return;
                }
                delete since;
                poll->deleteLater();
            });
        poll->start(10);
    }

    // A window of a display connection apart stands for the other program: to the X server,
    // and to the backend, it is another client's.
    void focusAnotherProgram() override {
        desktop.showOtherProgram();
        runUntil([&] { return desktop.otherProgramOnScreen(); }, 5000);
        // A window manager still taking the window on may drop the first requests; the X
        // server's own focus call is the last resort.
        for (int tries = 0; tries < 10 && !anotherProgramFocused(); ++tries) {
            // Under a window manager tries 0 to 5 pass true and 6 to 9 false; on a bare display
            // all ten pass false. At 500 ms each they take at most about 5 s.
            desktop.focusOtherProgram(!windowManager().empty() && tries < 6);
            runUntil([&] { return anotherProgramFocused(); }, 500);
        }
        EXPECT_TRUE(anotherProgramFocused()) << "the focus is on " << desktop.focusedWindow();
    }
    bool anotherProgramFocused() override { return desktop.otherProgramFocused(); }

    void minimiseClock() override {
        QWidget* clock = clockWindow();
        ASSERT_NE(clock, nullptr) << "the clock on the screen";
        desktop.minimise(clock->winId());
    }
    void minimiseDialog(DialogId dialog) override {
        QWidget* window = windowOf(dialog);
        ASSERT_NE(window, nullptr) << "the dialog on the screen";
        desktop.minimise(window->winId());
    }

    void pressKey(DialogId dialog, int control, Key key) override {
        // A missing control has already been reported by controlWidget, and toEnd hands the null
        // on, so no key is sent. Unlike strike, QTest gives the key to this widget wherever the X
        // focus is.
        if (QWidget* widget = toEnd(controlWidget(dialog, control))) {
            QTest::keyClick(widget, key == Key::enter ? Qt::Key_Return : Qt::Key_Escape);
        }
    }
    void typeText(DialogId dialog, int control, std::string_view text) override {
        if (QWidget* widget = toEnd(controlWidget(dialog, control))) {
            QTest::keyClicks(widget, qtText(text));
        }
    }
    // A user's click reaches only a window that no modal window blocks: QTest's events would
    // reach a blocked one too.
    void click(DialogId dialog, int control) override {
        if (QWidget* widget = controlWidget(dialog, control);
            widget != nullptr && !blocked(widget)) {
            QTest::mouseClick(widget, Qt::LeftButton);
        }
    }
    void pick(DialogId dialog, int control, int item) override {
        auto* list = qobject_cast<QListWidget*>(controlWidget(dialog, control));
        ASSERT_NE(list, nullptr);
        // An item view gets its mouse events on the viewport, and visualItemRect is in the
        // viewport's coordinates; the list's own would be off by its frame.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(item)).center());
    }
    void focusControl(DialogId dialog, int control) override {
        if (QWidget* widget = controlWidget(dialog, control)) {
            widget->activateWindow();
            // The window has to be active first: in an inactive one setFocus only notes which
            // widget is to get the focus later, and hasFocus would stay false.
            EXPECT_TRUE(QTest::qWaitForWindowActive(widget->window()));
            widget->setFocus(Qt::TabFocusReason);
            runUntil([widget] { return widget->hasFocus(); }, 2000);
        }
    }
    void pressCloseBox(DialogId dialog) override {
        if (QWidget* window = windowOf(dialog); window != nullptr && !blocked(window)) {
            window->close();
        }
    }

    // The keys go through the X server: a dialog takes them where it has the X focus, a menu
    // once it is on the screen and holds its grab of the keyboard.
    void strike(Keystroke key) override {
        ASSERT_TRUE(desktop.ready()) << "the XTest extension on the display";
        if (QWidget* popup = QApplication::activePopupWidget()) {
            runUntil([popup] { return popup->windowHandle()->isExposed(); }, 2000);
        }
        using Held = XDesktop::Held;
        // The strings are X keysym names, which is why Enter is struck as Return.
        switch (key) {
        case Keystroke::tab:
            return desktop.strike("Tab", Held::none);
        case Keystroke::shiftTab:
            return desktop.strike("Tab", Held::shift);
        case Keystroke::ctrlTab:
            return desktop.strike("Tab", Held::ctrl);
        case Keystroke::space:
            return desktop.strike("space", Held::none);
        case Keystroke::up:
            return desktop.strike("Up", Held::none);
        case Keystroke::down:
            return desktop.strike("Down", Held::none);
        case Keystroke::enter:
            return desktop.strike("Return", Held::none);
        case Keystroke::escape:
            return desktop.strike("Escape", Held::none);
        }
    }
    int keyboardControl(DialogId dialog) override {
        QWidget* window = windowOf(dialog);
        QWidget* focus = QApplication::focusWidget();
        // Qt remembers a focus widget for each window, so the dialog must also be the active one
        // before its focus counts as the keyboard's.
        if (window == nullptr || focus == nullptr || !window->isActiveWindow()) {
            return -1;
        }
        // A list's focus may rest on its viewport, inside the control.
        for (QWidget* w = focus; w != nullptr && w != window; w = w->parentWidget()) {
            const std::vector<ControlLayout>& controls = layoutOf(dialog).controls;
            for (size_t i = 0; i < controls.size(); ++i) {
                // The walk goes outwards from the focus widget, so the innermost widget with a
                // control's name wins. Focus in another window ends the walk without a match and
                // gives -1.
                if (w->objectName() == qtText(controls[i].name) + QLatin1Char('(') +
                                           QString::number(controls[i].index) + QLatin1Char(')')) {
                    return static_cast<int>(i);
                }
            }
        }
        return -1;
    }

    bool dialogShown(DialogId dialog) override {
        QWidget* window = windowOf(dialog);
        return window != nullptr && window->isVisible();
    }
    // As the X server has the window: Qt counts a minimised window as visible.
    bool clockOnScreen() override {
        QWidget* clock = clockWindow();
        // The title search still finds a minimised clock, since isVisible stays true for it, so
        // the X server's answer decides.
        return clock != nullptr && desktop.viewable(clock->winId());
    }
    bool dialogOnScreen(DialogId dialog) override {
        QWidget* window = windowOf(dialog);
        return window != nullptr && desktop.viewable(window->winId());
    }
    std::string controlText(DialogId dialog, int control) override {
        QWidget* widget = controlWidget(dialog, control);
        // The two kinds of text box share no base class with a text getter, so each is tried in
        // turn; any other control gives an empty string.
        if (auto* box = qobject_cast<QPlainTextEdit*>(widget)) {
            return utf8Text(box->toPlainText());
        }
        if (auto* line = qobject_cast<QLineEdit*>(widget)) {
            return utf8Text(line->text());
        }
        return {};
    }
    std::vector<std::string> listEntries(DialogId dialog, int control) override {
        std::vector<std::string> entries;
        if (auto* list = qobject_cast<QListWidget*>(controlWidget(dialog, control))) {
            for (int i = 0; i < list->count(); ++i) {
                entries.push_back(utf8Text(list->item(i)->text()));
            }
        }
        return entries;
    }
    int listSelection(DialogId dialog, int control) override {
        auto* list = qobject_cast<QListWidget*>(controlWidget(dialog, control));
        if (list == nullptr || list->selectedItems().isEmpty()) {
            return -1;
        }
        return list->row(list->selectedItems().front());
    }

    int16_t checkShown(DialogId dialog, int control) override {
        auto* box = qobject_cast<QCheckBox*>(controlWidget(dialog, control));
        if (box == nullptr) {
            // Not a state a check box can show, so a comparison with 0, 1 or 2 fails for a control
            // of another kind.
            return -1;
        }
        return box->checkState() == Qt::PartiallyChecked ? 2
               : box->checkState() == Qt::Checked        ? 1
                                                         : 0;
    }
    std::string clipboardText() override {
        return utf8Text(QGuiApplication::clipboard()->text(QClipboard::Clipboard));
    }
    Rect clockShape() override {
        QWidget* clock = clockWindow();
        if (clock == nullptr) {
            return {};
        }
        QRect bounds = clock->mask().boundingRect();
        // The right and lower bounds are one past the last pixel, which QRect::right does not
        // give: left 4 and width 200 make 204 here, where right() is 203. A window without a mask
        // gives an empty rectangle at the origin.
        return {bounds.left(), bounds.top(), bounds.left() + bounds.width(),
                bounds.top() + bounds.height()};
    }

private:
    static QWidget* clockWindow() {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            // Only a visible window counts, so a hidden clock gives null here, and callers have to
            // allow for that.
            if (w->windowTitle() == QStringLiteral("dorvinex") && w->isVisible()) {
                return w;
            }
        }
        return nullptr;
    }
    // Whether a shown modal window keeps input from the widget's window: an application-modal
    // one from every other window, a window-modal one from its parent's.
    static bool blocked(QWidget* widget) {
        QWidget* window = widget->window();
        for (QWidget* w : QApplication::topLevelWidgets()) {
            // The widget's own window is passed over, or a modal dialog would block its own
            // controls.
            if (w == window || !w->isVisible()) {
                continue;
            }
            if (w->windowModality() == Qt::ApplicationModal ||
                (w->windowModality() == Qt::WindowModal && w->parentWidget() != nullptr &&
                 w->parentWidget()->window() == window)) {
                return true;
            }
        }
        return false;
    }
    // The dialog's window as the user finds it: by its title.
    QWidget* windowOf(DialogId dialog) {
        QString title = qtText(layoutOf(dialog).caption);
        for (QWidget* w : QApplication::topLevelWidgets()) {
            // The first visible match wins, so dialogs open at the same time need different
            // captions.
            if (w->windowTitle() == title && w->isVisible()) {
                return w;
            }
        }
        return nullptr;
    }
    QWidget* controlWidget(DialogId dialog, int control) {
        const ControlLayout& c = layoutOf(dialog).controls.at(static_cast<size_t>(control));
        QWidget* window = windowOf(dialog);
        EXPECT_NE(window, nullptr) << "the dialog on the screen";
        if (window == nullptr) {
            return nullptr;
        }
        // This spelling has to match the object names the backend gives its controls: name box
        // with index 2 is looked up as box(2). The same form is built in keyboardControl.
        QString name =
            qtText(c.name) + QLatin1Char('(') + QString::number(c.index) + QLatin1Char(')');
        QWidget* widget = window->findChild<QWidget*>(name);
        EXPECT_NE(widget, nullptr) << "control " << utf8Text(name);
        return widget;
    }
    // The user clicks into a text box after its last character.
    static QWidget* toEnd(QWidget* widget) {
        if (auto* box = qobject_cast<QPlainTextEdit*>(widget)) {
            // Moving the cursor without keeping the anchor also drops any selection, which typed
            // keys would otherwise replace instead of adding to the text; end(false) does the same
            // for a line edit.
            box->moveCursor(QTextCursor::End);
        } else if (auto* line = qobject_cast<QLineEdit*>(widget)) {
            line->end(false);
        }
        if (widget != nullptr) {
            widget->setFocus();
        }
        return widget;
    }

    QtBackend qt;
    XDesktop desktop;
    // The hand's pending steps and clicks, which go with the host.
    QObject hand;
    bool handBusy = false;
    bool tookTheClick = false;
    // Started as the host is made, so nowMs counts from there. The lambda is needed because
    // start() returns nothing to initialise the member with.
    QElapsedTimer clockTime = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
};

} // namespace
} // namespace dorvinex::qt

int main(int argc, char** argv) {
    // Has to exist before any widget and outlive every host; as a local of main it is destroyed
    // only after RUN_ALL_TESTS has returned. It also takes Qt's own options out of the arguments
    // before GoogleTest reads them.
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    dorvinex::registerContractCases([] { return std::make_unique<dorvinex::qt::QtHost>(); });
    return RUN_ALL_TESTS();
}
