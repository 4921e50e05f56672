#include "backends/qt/MessageBoxes.h"

#include "backends/qt/QtText.h"
#include "backends/qt/x11/X11Display.h"

#include <QColorDialog>
#include <QEventLoop>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPointer>
#include <QSpacerItem>

namespace dorvinex::qt {

namespace {

// The window manager draws the title across the box's top, between its own icon and buttons,
// and cuts short a title wider than the box. The box gets a row as wide as the title in the
// system's title font, bold as most window managers draw it, and room for four buttons of a
// title bar's height, about one and a half lines each.
void makeRoomForTitle(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid == nullptr) {
        return;
    }
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    QFontMetrics metrics(font);
    int width = metrics.horizontalAdvance(box.windowTitle()) + 6 * metrics.height();
    grid->addItem(new QSpacerItem(width, 0), grid->rowCount(), 0, 1, grid->columnCount());
}

} // namespace

void runMessageBox(std::string_view text, std::string_view title, MessageBoxOptions options) {
    // On the heap and watched: the program may end, or the box be closed by the system, while
    // the loop below runs.
    QPointer<QMessageBox> box =
        new QMessageBox(QMessageBox::NoIcon, qtText(title), qtText(text), QMessageBox::Ok);
    box->setWindowModality(Qt::NonModal);
    makeRoomForTitle(*box);
    if (options.onTop) {
        box->setWindowFlag(Qt::WindowStaysOnTopHint);
    }
    if (!options.toForeground) {
        box->setAttribute(Qt::WA_ShowWithoutActivating);
    }
    unsigned long focusBefore = otherProgramsFocus();
    QEventLoop loop;
    QObject::connect(box, &QDialog::finished, &loop, &QEventLoop::quit);
    QObject::connect(box, &QObject::destroyed, &loop, &QEventLoop::quit);
    box->show();
    if (options.toForeground) {
        box->raise();
        box->activateWindow();
    }
    loop.exec();
    delete box;
    // With no window manager the focus that a click gave the box is on no window once the box
    // has gone: it goes back to the program that had it. A window manager hands it on itself.
    if (!windowManagerRuns()) {
        giveFocusBack(focusBefore);
    }
}

std::optional<Colour> runColourDialog(QWidget* owner, Colour initial, CustomColours& custom) {
    for (size_t i = 0; i < custom.size(); ++i) {
        QColorDialog::setCustomColor(static_cast<int>(i), qtColour(custom[i]));
    }
    QPointer<QColorDialog> dialog = new QColorDialog(qtColour(initial), owner);
    dialog->setWindowModality(Qt::WindowModal);
    QEventLoop loop;
    QObject::connect(dialog, &QDialog::finished, &loop, &QEventLoop::quit);
    QObject::connect(dialog, &QObject::destroyed, &loop, &QEventLoop::quit);
    dialog->open();
    loop.exec();
    for (size_t i = 0; i < custom.size(); ++i) {
        custom[i] = colourOf(QColorDialog::customColor(static_cast<int>(i)));
    }
    if (dialog == nullptr) {
        return std::nullopt;
    }
    std::optional<Colour> picked;
    if (dialog->result() == QDialog::Accepted) {
        picked = colourOf(dialog->selectedColor());
    }
    delete dialog;
    return picked;
}

} // namespace dorvinex::qt
