// The Qt backend in-process, on Qt's offscreen platform: timers inside modal loops, menus,
// message boxes, the colour dialog and dialogs made from layouts.

#include "backends/qt/QtBackend.h"

#include "Recorder.h"
#include "SampleDialog.h"
#include "backends/qt/PopupMenu.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace dorvinex::qt {
namespace {

struct QtBackendTest : ::testing::Test {
    QtBackend backend;
    Recorder events;

    QtBackendTest() { backend.connect(events); }
    ~QtBackendTest() override {
        // Boxes, menus and dialogs left over by a failed test go with it.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (qobject_cast<QMessageBox*>(w) != nullptr || qobject_cast<QMenu*>(w) != nullptr) {
                w->close();
            }
        }
    }

    // Runs the call once the event loop runs, as a user's action while a modal call waits.
    static void soon(std::function<void()> call, int ms = 0) {
        QTimer::singleShot(ms, qApp, std::move(call));
    }
};

template <class T>
T* shownWidget() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* found = qobject_cast<T*>(w); found != nullptr && found->isVisible()) {
            return found;
        }
    }
    return nullptr;
}

QWidget* windowTitled(const QString& title) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->windowTitle() == title) {
            return w;
        }
    }
    return nullptr;
}

// A message box opened by a tick's own handler: the tick keeps running while it is open.
TEST_F(QtBackendTest, TimerKeepsFiringInsideABoxItsOwnHandlerOpened) {
    int fires = 0;
    int firesInsideBox = 0;
    bool boxOpen = false;
    events.onTimer = [&](TimerId) {
        ++fires;
        if (boxOpen) {
            if (++firesInsideBox == 5) {
                shownWidget<QMessageBox>()->close();
            }
            return;
        }
        if (fires == 1) {
            boxOpen = true;
            // Closes the box at a time limit should the tick stop inside it.
            soon(
                [] {
                    if (auto* box = shownWidget<QMessageBox>()) {
                        box->close();
                    }
                },
                3000);
            backend.messageBox("text", "title", {});
            boxOpen = false;
        }
    };
    backend.startTimer(1, 20, TimerPrecision::coarse);
    QTRY_VERIFY_WITH_TIMEOUT(fires > 1 && !boxOpen, 5000);
    backend.stopTimer(1);
    EXPECT_EQ(firesInsideBox, 5);
}

TEST_F(QtBackendTest, MessageBoxIsModalToNothingAndKeepsItsTexts) {
    QString title;
    QString text;
    bool modalWidget = true;
    soon([&] {
        QMessageBox* box = shownWidget<QMessageBox>();
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        text = box->text();
        modalWidget = QApplication::activeModalWidget() != nullptr;
        EXPECT_TRUE((box->windowFlags() & Qt::WindowStaysOnTopHint) != 0);
        box->button(QMessageBox::Ok)->click();
    });
    backend.messageBox("Get on 7:05 by Timer 1", "velmo torrik Timer", {true, true});
    EXPECT_EQ(title, QString("velmo torrik Timer"));
    EXPECT_EQ(text, QString("Get on 7:05 by Timer 1"));
    EXPECT_FALSE(modalWidget);
}

// The window manager draws a box's title beside its own icon and buttons and cuts short what
// does not fit: a box with a short text is still wide enough for its title and four buttons.
TEST_F(QtBackendTest, MessageBoxIsWideEnoughForItsTitle) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    QFontMetrics metrics(font);
    for (const char* title : {"warning", "velmo torrik Timer"}) {
        int width = 0;
        soon([&] {
            QMessageBox* box = shownWidget<QMessageBox>();
            ASSERT_NE(box, nullptr);
            width = box->frameGeometry().width();
            box->button(QMessageBox::Ok)->click();
        });
        backend.messageBox("OK", title, {});
        EXPECT_GE(width, metrics.horizontalAdvance(title) + 4 * metrics.height()) << title;
    }
}

// The clock shown at 100,100 in its design size.
struct ClockTest : QtBackendTest {
    QWidget* clock = nullptr;

    ClockTest() {
        backend.setClockPlace(100, 100);
        backend.setClockSize(135, 61);
        backend.setClockVisible(true);
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->windowTitle() == QString("dorvinex")) {
                clock = w;
            }
        }
    }
    ~ClockTest() override { backend.setClockVisible(false); }
};

// A window manager confirms the program's own sizes late, an earlier one after a later: a size
// that comes and goes again is no move of the system's; one that stays is reported once.
TEST_F(ClockTest, OnlyASizeThatStaysIsTheSystems) {
    auto systemMoves = [this] {
        return std::count(events.log.begin(), events.log.end(), "system move");
    };
    QTest::qWait(300);
    events.log.clear();
    clock->resize(225, 61);
    clock->resize(135, 61);
    QTest::qWait(300);
    EXPECT_EQ(systemMoves(), 0);
    clock->resize(140, 61);
    QTRY_COMPARE(systemMoves(), 1);
    QTest::qWait(300);
    EXPECT_EQ(systemMoves(), 1);
}

std::vector<MenuEntry> sampleMenu() {
    MenuEntry checked{1, "Resize mode", false, true, true, {}};
    MenuEntry disabled{2, "greyed", false, false, false, {}};
    MenuEntry separator{0, "-", true, false, true, {}};
    MenuEntry sub{0, "Quick Timer", false, false, true, {{10, "10 sec", false, false, true, {}}}};
    MenuEntry last{3, "exit", false, false, true, {}};
    return {checked, disabled, separator, separator, sub, last};
}

QAction* actionNamed(QMenu& menu, const QString& text) {
    for (QAction* a : menu.actions()) {
        if (a->text() == text) {
            return a;
        }
    }
    return nullptr;
}

TEST_F(QtBackendTest, MenuShowsChecksDisabledItemsSeparatorsAndASubmenu) {
    soon([] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        EXPECT_FALSE(menu->separatorsCollapsible());
        QList<QAction*> actions = menu->actions();
        ASSERT_EQ(actions.size(), 6);
        EXPECT_TRUE(actions[0]->isChecked());
        EXPECT_FALSE(actions[1]->isEnabled());
        EXPECT_TRUE(actions[2]->isSeparator() && actions[3]->isSeparator());
        ASSERT_NE(actions[4]->menu(), nullptr);
        EXPECT_EQ(actions[4]->menu()->actions().at(0)->text(), QString("10 sec"));
        menu->close();
    });
    EXPECT_EQ(backend.popupMenu(sampleMenu(), true), std::nullopt);
}

// The tray's menu takes the left button only; the clock's takes the right one too.
TEST_F(QtBackendTest, MenuChoosesWithTheRightButtonOnlyWhenAsked) {
    for (bool rightToo : {false, true}) {
        bool stillOpenAfterRight = false;
        soon([&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            QPoint exit = menu->actionGeometry(actionNamed(*menu, "exit")).center();
            QTest::mouseClick(menu, Qt::RightButton, {}, exit);
            stillOpenAfterRight = menu->isVisible();
            if (stillOpenAfterRight) {
                QTest::mouseClick(menu, Qt::LeftButton, {}, exit);
            }
        });
        EXPECT_EQ(backend.popupMenu(sampleMenu(), rightToo), 3);
        EXPECT_EQ(stillOpenAfterRight, !rightToo);
    }
}

// A menu opened from a press, as the tray's is, lies clear of the press wherever the tray puts
// the icon: a click that does not move after the press lands on no entry.
TEST_F(QtBackendTest, AMenuFromAPressOpensClearOfItAndOnTheScreen) {
    QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QPoint presses[] = {area.topLeft(),
                              area.topRight(),
                              area.bottomLeft(),
                              area.bottomRight(),
                              area.bottomRight() - QPoint(10, 11),
                              {area.center().x(), area.bottom()},
                              {area.right(), area.center().y()}};
    for (QPoint press : presses) {
        QRect shown;
        soon([&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            shown = menu->geometry();
            menu->close();
        });
        EXPECT_EQ(runPopupMenu(sampleMenu(), false, press), std::nullopt);
        EXPECT_FALSE(shown.contains(press)) << press.x() << "," << press.y();
        EXPECT_TRUE(area.contains(shown)) << press.x() << "," << press.y();
    }
}

TEST_F(QtBackendTest, DialogIsBuiltFromItsLayoutInPixels) {
    DialogId id = backend.createDialog(sample::dialog());
    backend.showDialog(id);
    QWidget* dialog = windowTitled("Font Setting");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->size(), QSize(200, 160));
    auto* pattern = dialog->findChild<QPlainTextEdit*>();
    ASSERT_NE(pattern, nullptr);
    // Inside the frame, at its own place within it: 150 twips are 10 pixels.
    EXPECT_EQ(pattern->geometry(), QRect(10, 20, 100, 40));
    EXPECT_EQ(pattern->parentWidget()->geometry(), QRect(10, 10, 180, 120));
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        EXPECT_FALSE(button->autoDefault());
    }
    backend.destroyDialog(id);
}

TEST_F(QtBackendTest, DialogKeysListsAndTheCloseBox) {
    DialogId id = backend.createDialog(sample::dialog());
    backend.showDialog(id);
    QWidget* dialog = windowTitled("Font Setting");
    ASSERT_NE(dialog, nullptr);
    auto* pattern = dialog->findChild<QPlainTextEdit*>();
    auto* size = dialog->findChild<QLineEdit*>();
    auto* italic = dialog->findChild<QCheckBox*>();
    auto* list = dialog->findChild<QListWidget*>();

    // Writes from the forms layer come back as no event; a user's edits do.
    backend.setControlText(id, 1, "yy\nmm");
    backend.setControlCheck(id, 3, 1);
    EXPECT_EQ(pattern->toPlainText(), QString("yy\nmm"));
    EXPECT_TRUE(italic->isChecked());
    EXPECT_TRUE(events.log.empty());

    // Enter in the pattern box is a line break; Esc there is the dialog's.
    pattern->setFocus();
    pattern->moveCursor(QTextCursor::End);
    QTest::keyClick(pattern, Qt::Key_Return);
    QTest::keyClick(pattern, Qt::Key_Escape);
    QTest::keyClick(size, Qt::Key_Escape);
    QTest::keyClicks(size, "1");
    QTest::mouseClick(italic, Qt::LeftButton);
    std::vector<std::string> expected{"text 1 yy\nmm\n", "escape", "escape", "text 2 91",
                                      "check 3 0"};
    EXPECT_EQ(events.log, expected);

    // Entries stay where they are inserted, sorted option or not.
    backend.insertListItem(id, 4, 0, "b");
    backend.insertListItem(id, 4, 1, "c");
    backend.insertListItem(id, 4, 0, "a");
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(0)->text() + list->item(1)->text() + list->item(2)->text(),
              QString("abc"));
    // A pick the forms layer takes back leaves no entry selected.
    events.log.clear();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(1)).center());
    EXPECT_EQ(events.log, std::vector<std::string>{"pick 4 1"});
    backend.clearListSelection(id, 4);
    EXPECT_TRUE(list->selectedItems().isEmpty());
    EXPECT_EQ(list->currentRow(), -1);

    // The close box only asks; the dialog goes when the forms layer destroys it.
    events.log.clear();
    dialog->close();
    EXPECT_EQ(events.log, std::vector<std::string>{"close"});
    EXPECT_TRUE(dialog->isVisible());
    QPointer<QWidget> watched = dialog;
    backend.destroyDialog(id);
    QTRY_VERIFY(watched.isNull());
}

// The keyboard focus arriving at a list moves its current row but picks nothing; a click or an
// arrow key that selects an entry is a pick.
TEST_F(QtBackendTest, ListReportsOnlyTheEntriesTheUserSelects) {
    DialogId id = backend.createDialog(sample::dialog());
    for (const char* item : {"a", "b", "c"}) {
        backend.insertListItem(id, 4, 0, item);
    }
    backend.showDialog(id);
    QWidget* dialog = windowTitled("Font Setting");
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    auto* list = dialog->findChild<QListWidget*>();
    list->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(list->hasFocus());
    EXPECT_TRUE(events.log.empty());
    QTest::keyClick(list, Qt::Key_Down);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(0)).center());
    EXPECT_EQ(events.log, (std::vector<std::string>{"pick 4 1", "pick 4 0"}));
    backend.destroyDialog(id);
}

// A box written grey shows and reports the same values as it is clicked: ticked at the first
// click, then clear and ticked, never grey again until code writes grey.
TEST_F(QtBackendTest, GreyCheckBoxReportsWhatItShows) {
    DialogId id = backend.createDialog(sample::dialog());
    backend.showDialog(id);
    auto* box = windowTitled("Font Setting")->findChild<QCheckBox*>();
    backend.setControlCheck(id, 3, 2);
    EXPECT_EQ(box->checkState(), Qt::PartiallyChecked);
    std::vector<Qt::CheckState> shown;
    for (int click = 0; click < 3; ++click) {
        QTest::mouseClick(box, Qt::LeftButton);
        shown.push_back(box->checkState());
    }
    EXPECT_EQ(events.log, (std::vector<std::string>{"check 3 1", "check 3 0", "check 3 1"}));
    EXPECT_EQ(shown, (std::vector<Qt::CheckState>{Qt::Checked, Qt::Unchecked, Qt::Checked}));
    backend.destroyDialog(id);
}

// The forms layer fills a dialog long before the user opens it; all of it shows when it opens.
TEST_F(QtBackendTest, WritesBeforeTheFirstShowAreThereWhenItOpens) {
    DialogId id = backend.createDialog(sample::dialog());
    backend.setControlText(id, 1, "yy\nmm");
    backend.setControlText(id, 2, "12");
    backend.setControlCheck(id, 3, 1);
    backend.insertListItem(id, 4, 0, "c");
    backend.insertListItem(id, 4, 0, "a");
    backend.insertListItem(id, 4, 1, "b");
    backend.setControlText(id, 2, "16");
    backend.hideDialog(id);
    backend.showDialog(id);
    QWidget* dialog = windowTitled("Font Setting");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->findChild<QPlainTextEdit*>()->toPlainText(), QString("yy\nmm"));
    EXPECT_EQ(dialog->findChild<QLineEdit*>()->text(), QString("16"));
    EXPECT_TRUE(dialog->findChild<QCheckBox*>()->isChecked());
    auto* list = dialog->findChild<QListWidget*>();
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(0)->text() + list->item(1)->text() + list->item(2)->text(),
              QString("abc"));
    EXPECT_TRUE(events.log.empty());
    backend.destroyDialog(id);
}

TEST_F(QtBackendTest, ColourDialogIsModalToItsOwnerAndKeepsTheUserColours) {
    DialogId owner = backend.createDialog(sample::dialog());
    backend.showDialog(owner);
    CustomColours custom;
    custom.fill(Colour::rgb(255, 255, 255));
    soon([] {
        auto* dialog = shownWidget<QColorDialog>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
        EXPECT_EQ(dialog->parentWidget()->windowTitle(), QString("Font Setting"));
        EXPECT_EQ(dialog->currentColor(), QColor(247, 160, 2));
        EXPECT_EQ(QColorDialog::customColor(15), QColor(255, 255, 255));
        QColorDialog::setCustomColor(3, QColor(1, 2, 3));
        dialog->setCurrentColor(QColor(10, 20, 30));
        dialog->accept();
    });
    std::optional<Colour> picked = backend.chooseColour(owner, Colour::rgb(247, 160, 2), custom);
    EXPECT_EQ(picked, Colour::rgb(10, 20, 30));
    EXPECT_EQ(custom[3], Colour::rgb(1, 2, 3));

    soon([] { shownWidget<QColorDialog>()->reject(); });
    EXPECT_EQ(backend.chooseColour(owner, Colour::rgb(0, 0, 0), custom), std::nullopt);
    backend.destroyDialog(owner);
}

} // namespace
} // namespace dorvinex::qt

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
