#include "backends/qt/NativeDialogs.h"

#include "backends/qt/QtText.h"
#include "backends/qt/x11/X11Display.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>
#include <QWidget>

#include <string>
#include <utility>
#include <vector>

namespace dorvinex::qt {

namespace {

// How long a window manager may take to move the focus when a dialog goes.
constexpr int focusSettleMs = 300;

// The point size the layouts' places and sizes were made for.
constexpr int layoutFontPoints = 8;

QRect placeOf(const ControlLayout& control) {
    return {twipsToPixels(control.left), twipsToPixels(control.top), twipsToPixels(control.width),
            twipsToPixels(control.height)};
}

} // namespace

class NativeDialog final : public QWidget {
public:
    NativeDialog(EventSink& events, DialogId dialog, const DialogLayout& layout, QWidget* owner);

    void setText(int control, std::string_view text);
    void setCheck(int control, int16_t value);
    void insertItem(int control, int position, std::string_view item);
    void clearSelection(int control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* makeControl(int index, const ControlLayout& control, QWidget* container);
    template <class Call>
    void report(Call&& call) {
        sink.send([this, &call](BackendEvents& events) { call(events, id); });
    }

    EventSink& sink;
    DialogId id;
    std::vector<QWidget*> controls; // by layout index
};

NativeDialog::NativeDialog(EventSink& events, DialogId dialog, const DialogLayout& layout,
                           QWidget* owner)
    : QWidget(owner), sink(events), id(dialog) {
    Qt::WindowFlags kind = layout.keepOutOfTaskbar ? Qt::Tool : Qt::Dialog;
    setWindowFlags(kind | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(qtText(layout.caption));
    QFont designFont = font();
    designFont.setPointSize(layoutFontPoints);
    setFont(designFont);
    setFixedSize(twipsToPixels(layout.clientWidth), twipsToPixels(layout.clientHeight));

    controls.resize(layout.controls.size(), nullptr);
    // In reading order, which makes each frame before the controls inside it, and chains the
    // keyboard's controls in that order for Tab.
    QWidget* previous = nullptr;
    for (int i : readingOrder(layout)) {
        const ControlLayout& control = layout.controls[static_cast<size_t>(i)];
        QWidget* container =
            control.container >= 0 ? controls[static_cast<size_t>(control.container)] : this;
        QWidget* widget = makeControl(i, control, container);
        controls[static_cast<size_t>(i)] = widget;
        if (control.takesKeyboard()) {
            widget->installEventFilter(this);
            if (previous != nullptr) {
                setTabOrder(previous, widget);
            }
            previous = widget;
        }
    }
}

bool NativeDialog::eventFilter(QObject* watched, QEvent* event) {
    // Ctrl+Tab and Ctrl+Shift+Tab move the focus as Tab and Shift+Tab do, out of a multi-line
    // box too: Qt moves it only for a Tab without Ctrl.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        if (tab && (key->modifiers() & Qt::ControlModifier) != 0) {
            focusNextPrevChild(key->key() == Qt::Key_Tab &&
                               (key->modifiers() & Qt::ShiftModifier) == 0);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QWidget* NativeDialog::makeControl(int index, const ControlLayout& control, QWidget* container) {
    QWidget* widget = nullptr;
    QString caption = qtText(control.caption);
    switch (control.kind) {
    case ControlKind::frame:
        widget = new QGroupBox(caption, container);
        break;
    case ControlKind::label: {
        auto* label = new QLabel(caption, container);
        widget = label;
        break;
    }
    case ControlKind::textBox:
        if (control.has(ControlOption::multiLine)) {
            // Enter inserts a line break here and presses no button.
            auto* box = new QPlainTextEdit(caption, container);
            box->setTabChangesFocus(true);
            connect(box, &QPlainTextEdit::textChanged, this, [this, index, box] {
                std::string text = utf8Text(box->toPlainText());
                report([&](BackendEvents& e, DialogId d) { e.textEdited(d, index, text); });
            });
            widget = box;
        } else {
            auto* box = new QLineEdit(caption, container);
            connect(box, &QLineEdit::textEdited, this, [this, index](const QString& text) {
                std::string utf8 = utf8Text(text);
                report([&](BackendEvents& e, DialogId d) { e.textEdited(d, index, utf8); });
            });
            widget = box;
        }
        break;
    case ControlKind::checkBox: {
        auto* box = new QCheckBox(caption, container);
        connect(box, &QCheckBox::clicked, this, [this, index, box] {
            // A box written grey leaves the grey state at the user's first click and then
            // only ticks and clears, as an automatic check box does.
            box->setTristate(false);
            auto value = static_cast<int16_t>(box->checkState() == Qt::Checked ? 1 : 0);
            report([&](BackendEvents& e, DialogId d) { e.checkClicked(d, index, value); });
        });
        widget = box;
        break;
    }
    case ControlKind::listBox: {
        // Never sorted: the entries stay in the order they are inserted.
        auto* list = new QListWidget(container);
        // A pick is a selection: the current row also moves when the focus arrives, which
        // selects nothing.
        connect(list, &QListWidget::itemSelectionChanged, this, [this, index, list] {
            QList<QListWidgetItem*> selected = list->selectedItems();
            if (!selected.isEmpty()) {
                int row = list->row(selected.first());
                report([&](BackendEvents& e, DialogId d) { e.listPicked(d, index, row); });
            }
        });
        widget = list;
        break;
    }
    case ControlKind::button: {
        auto* button = new QPushButton(caption, container);
        // No default button: Enter presses nothing, and Esc is the dialog's own.
        button->setAutoDefault(false);
        button->setDefault(false);
        connect(button, &QPushButton::clicked, this, [this, index] {
            report([&](BackendEvents& e, DialogId d) { e.buttonPressed(d, index); });
        });
        widget = button;
        break;
    }
    }
    if (control.captionFont) {
        QFont own(qtText(control.captionFont->name), control.captionFont->points);
        own.setItalic(control.captionFont->italic);
        widget->setFont(own);
    }
    // Named as the control array names it, "Text1(0)", for accessibility tools and tests.
    widget->setObjectName(qtText(control.name) + QLatin1Char('(') + QString::number(control.index) +
                          QLatin1Char(')'));
    widget->setGeometry(placeOf(control));
    if (control.kind == ControlKind::label && control.has(ControlOption::autoSize)) {
        widget->adjustSize();
    }
    return widget;
}

void NativeDialog::setText(int control, std::string_view text) {
    QWidget* widget = controls.at(static_cast<size_t>(control));
    QSignalBlocker quiet(widget);
    if (auto* line = qobject_cast<QLineEdit*>(widget)) {
        line->setText(qtText(text));
    } else if (auto* box = qobject_cast<QPlainTextEdit*>(widget)) {
        box->setPlainText(qtText(text));
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setText(qtText(text));
    }
}

void NativeDialog::setCheck(int control, int16_t value) {
    auto* box = qobject_cast<QCheckBox*>(controls.at(static_cast<size_t>(control)));
    if (box == nullptr) {
        return;
    }
    QSignalBlocker quiet(box);
    box->setTristate(value == 2);
    box->setCheckState(value == 2   ? Qt::PartiallyChecked
                       : value != 0 ? Qt::Checked
                                    : Qt::Unchecked);
}

void NativeDialog::insertItem(int control, int position, std::string_view item) {
    auto* list = qobject_cast<QListWidget*>(controls.at(static_cast<size_t>(control)));
    if (list == nullptr) {
        return;
    }
    QSignalBlocker quiet(list);
    list->insertItem(position, qtText(item));
}

void NativeDialog::clearSelection(int control) {
    auto* list = qobject_cast<QListWidget*>(controls.at(static_cast<size_t>(control)));
    if (list == nullptr) {
        return;
    }
    QSignalBlocker quiet(list);
    list->setCurrentRow(-1);
    list->clearSelection();
}

void NativeDialog::keyPressEvent(QKeyEvent* event) {
    // Esc reaches the dialog from any control, a multi-line box included, as none takes it.
    if (event->key() == Qt::Key_Escape) {
        report([](BackendEvents& e, DialogId d) { e.escapePressed(d); });
        return;
    }
    QWidget::keyPressEvent(event);
}

// A dialog is not minimised: it asks for no minimise button, but a window manager may draw one
// all the same, and iconify the clock with it.
void NativeDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowStateChange && isMinimized()) {
        setWindowState(windowState() & ~Qt::WindowMinimized);
    }
    QWidget::changeEvent(event);
}

void NativeDialog::closeEvent(QCloseEvent* event) {
    // The forms layer destroys the dialog in answer; until then the window stays.
    event->ignore();
    report([](BackendEvents& e, DialogId d) { e.closePressed(d); });
}

NativeDialogs::~NativeDialogs() {
    for (auto& [id, window] : dialogs) {
        delete window;
    }
}

NativeDialog* NativeDialogs::find(DialogId dialog) const {
    auto found = dialogs.find(dialog);
    return found != dialogs.end() ? found->second : nullptr;
}

DialogId NativeDialogs::create(const DialogLayout& layout) {
    DialogId id = ++lastId;
    dialogs[id] = new NativeDialog(sink, id, layout, owner);
    return id;
}

void NativeDialogs::destroy(DialogId dialog) {
    auto found = dialogs.find(dialog);
    if (found == dialogs.end()) {
        return;
    }
    NativeDialog* window = found->second;
    dialogs.erase(found);
    window->hide();
    // Its close event may still be on the stack.
    window->deleteLater();
    returnFocus();
}

void NativeDialogs::show(DialogId dialog) {
    if (NativeDialog* window = find(dialog)) {
        if (unsigned long other = otherProgramsFocus()) {
            focusBefore = other;
        }
        window->show();
        window->raise();
        window->activateWindow();
    }
}

void NativeDialogs::hide(DialogId dialog) {
    if (NativeDialog* window = find(dialog)) {
        window->hide();
        returnFocus();
    }
}

Geometry NativeDialogs::frame(DialogId dialog) {
    NativeDialog* window = find(dialog);
    if (window == nullptr) {
        return {};
    }
    QRect outer = window->frameGeometry();
    if (!window->testAttribute(Qt::WA_WState_Created)) {
        // Not framed yet: a title bar and a thin border, as the style draws them.
        int border = window->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
        int title = window->style()->pixelMetric(QStyle::PM_TitleBarHeight);
        outer.adjust(-border, -border - title, border, border);
    }
    return {outer.x(), outer.y(), outer.width(), outer.height()};
}

void NativeDialogs::place(DialogId dialog, int32_t left, int32_t top) {
    if (NativeDialog* window = find(dialog)) {
        // A top-level widget's place is its frame's.
        window->move(left, top);
    }
}

void NativeDialogs::returnFocus() {
    for (const auto& [id, window] : dialogs) {
        if (window->isVisible()) {
            return;
        }
    }
    unsigned long window = std::exchange(focusBefore, 0);
    if (window == 0) {
        return;
    }
    // A window manager gives the focus to a window of its choice itself, a moment after the
    // dialog has gone; the hand-back waits for that and is needed only where it chose none.
    QTimer::singleShot(windowManagerRuns() ? focusSettleMs : 0, owner,
                       [window] { giveFocusBack(window); });
}

void NativeDialogs::setText(DialogId dialog, int control, std::string_view text) {
    if (NativeDialog* window = find(dialog)) {
        window->setText(control, text);
    }
}

void NativeDialogs::setCheck(DialogId dialog, int control, int16_t value) {
    if (NativeDialog* window = find(dialog)) {
        window->setCheck(control, value);
    }
}

void NativeDialogs::insertItem(DialogId dialog, int control, int position, std::string_view item) {
    if (NativeDialog* window = find(dialog)) {
        window->insertItem(control, position, item);
    }
}

void NativeDialogs::clearSelection(DialogId dialog, int control) {
    if (NativeDialog* window = find(dialog)) {
        window->clearSelection(control);
    }
}

QWidget* NativeDialogs::window(DialogId dialog) {
    return find(dialog);
}

} // namespace dorvinex::qt
