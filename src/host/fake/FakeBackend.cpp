/*
 * Plays the screen, the user and the clock in memory, so that tests can run the program without
 * windows. A test queues answers for menus, drags and colour choices, then raises an event; the
 * event passes through drive() to the sink, and the program's calls come back into this object,
 * which records them. Simulated time moves in advance(), which fires the timers that fall due.
 * Menus and drags held open call advance() too, so timers run inside them. endProgram() throws
 * through all of this to the outermost drive(), and later events are ignored.
 */
#include "host/fake/FakeBackend.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cmath>

namespace dorvinex {

namespace {

// Thrown by endProgram and caught by the outermost event of the test: the program's handlers
// stop at once, as an ended process does.
struct ProgramEnded {};

// Counts milliseconds from the start of 1970, taking the fields as they stand with no time zone.
// The weekday is not read; momentAt() works it out from the date.
int64_t msOf(const Moment& m) {
    using namespace std::chrono;
    sys_days day = year_month_day{year{m.year}, month{static_cast<unsigned>(m.month)},
                                  std::chrono::day{static_cast<unsigned>(m.day)}};
    auto since = day.time_since_epoch() + hours{m.hour} + minutes{m.minute} + seconds{m.second};
    return duration_cast<milliseconds>(since).count();
}

Moment momentAt(int64_t ms) {
    using namespace std::chrono;
    milliseconds since{ms};
    // Rounding down, not towards zero, keeps times before 1970 on the right day: -1 ms falls on 31
    // December 1969, at 23:59:59.
    sys_days day = floor<days>(sys_time<milliseconds>{since});
    year_month_day ymd{day};
    auto inDay = duration_cast<seconds>(since - day.time_since_epoch()).count();
    Moment m;
    m.year = static_cast<int>(ymd.year());
    m.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    m.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    m.weekday = static_cast<int>(weekday{day}.c_encoding());
    // For example, 54420 seconds into the day give hour 15, minute 907 % 60 = 7 and second 0.
    m.hour = static_cast<int>(inDay / 3600);
    m.minute = static_cast<int>(inDay / 60 % 60);
    m.second = static_cast<int>(inDay % 60);
    return m;
}

size_t codePoints(std::string_view text) {
    size_t n = 0;
    for (char c : text) {
        // Counts every byte except UTF-8 continuation bytes, which have the form 10xxxxxx: a
        // two-byte letter such as C3 A9 adds 1.
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }
    return n;
}

// Follows the captions down one level per step. The path must not be empty, since its first
// caption is read without a check.
const MenuEntry* entryAt(const std::vector<MenuEntry>& entries,
                         const std::vector<std::string>& path, size_t depth = 0) {
    for (const MenuEntry& e : entries) {
        if (e.caption != path[depth]) {
            continue;
        }
        if (depth + 1 == path.size()) {
            return &e;
        }
        // The first entry with the caption decides: a later one of the same name is not tried when
        // this submenu lacks the rest of the path.
        return entryAt(e.submenu, path, depth + 1);
    }
    return nullptr;
}

} // namespace

int FakeDialog::control(std::string_view name, int index) const {
    // The number found here indexes texts, checks, lists and selections alike, which hold one slot
    // for each control of the layout.
    int at = layout.find(name, index);
    assert(at >= 0 && "a control of this dialog");
    return at;
}

const std::string& FakeDialog::text(std::string_view name, int index) const {
    return texts[static_cast<size_t>(control(name, index))];
}

int16_t FakeDialog::check(std::string_view name, int index) const {
    return checks[static_cast<size_t>(control(name, index))];
}

const std::vector<std::string>& FakeDialog::list(std::string_view name, int index) const {
    return lists[static_cast<size_t>(control(name, index))];
}

FakeBackend::FakeBackend() {
    // A fixed starting time makes test runs repeatable, whatever the machine's own clock says.
    setLocalTime(Moment{2001, 3, 30, 5, 15, 7, 0});
}

void FakeBackend::setLocalTime(const Moment& moment) {
    // Only the offset is stored. Setting the time therefore leaves clockMs and the due times of
    // running timers alone, and local time goes on from the new moment as clockMs grows.
    localBaseMs = msOf(moment) - clockMs;
}

Moment FakeBackend::localTime() {
    return momentAt(localBaseMs + clockMs);
}

void FakeBackend::drive(const std::function<void()>& event) {
    if (ended) {
        return;
    }
    ++driveDepth;
    try {
        event();
    } catch (const ProgramEnded&) {
        // A nested drive(), such as an advance() inside an open menu, passes the exception on so
        // that the outer handlers stop too. With depth 2 the inner call counts down to 1 and
        // rethrows; the outer one reaches 0 and swallows it.
        if (--driveDepth > 0) {
            throw;
        }
        return;
    }
    --driveDepth;
}

void FakeBackend::advance(int64_t ms) {
    drive([&] {
        // The target is fixed at the start. With a 400 ms timer started at 0, advance(1000) from 0
        // fires it at 400 and 800, leaves it due at 1200 and ends with the clock at 1000.
        int64_t target = clockMs + ms;
        for (;;) {
            // The search starts over after each firing, because a handler may start, stop or
            // restart timers. Of several due at the same time, the first one met wins.
            auto next = timers.end();
            for (auto it = timers.begin(); it != timers.end(); ++it) {
                if (it->second.dueMs <= target &&
                    (next == timers.end() || it->second.dueMs < next->second.dueMs)) {
                    next = it;
                }
            }
            if (next == timers.end()) {
                break;
            }
            // A handler that held a menu or a drag open may have moved the clock past this due
            // time already; the clock must not run backwards.
            clockMs = std::max(clockMs, next->second.dueMs);
            // The next due time is set before the handler runs: the handler may stop this timer,
            // which erases the entry, or restart it, which sets a new due time that must stand.
            // The period must be above 0, or this loop would not end.
            next->second.dueMs += next->second.periodMs;
            sink->timerFired(next->first);
        }
        clockMs = std::max(clockMs, target);
    });
}

void FakeBackend::chooseNext(std::vector<std::string> path, MouseButton with, int64_t holdMs) {
    menuAnswers.push_back({std::move(path), with, holdMs});
}

void FakeBackend::dismissNextMenu(int64_t holdMs) {
    // An empty path stands for closing the menu without a choice.
    menuAnswers.push_back({{}, MouseButton::left, holdMs});
}

void FakeBackend::dragNextTo(Point topLeft, int64_t holdMs) {
    dragAnswers.push_back({topLeft, holdMs});
}

void FakeBackend::answerColourNext(std::function<std::optional<int32_t>(CustomColours&)> answer) {
    colourAnswers.push_back(std::move(answer));
}

void FakeBackend::answerColourNext(std::optional<int32_t> colour) {
    answerColourNext([colour](CustomColours&) { return colour; });
}

void FakeBackend::pressClock(MouseButton button) {
    drive([&] { sink->clockPressed(button); });
}

void FakeBackend::pressTray(MouseButton button) {
    drive([&] { sink->trayPressed(button); });
}

void FakeBackend::resizeClock(int32_t width, int32_t height) {
    drive([&] {
        // The new size is in place before the event, so a handler that asks for the geometry sees
        // it. setClockSize() changes the same fields without raising an event.
        geometry.width = width;
        geometry.height = height;
        sink->clockResizedByUser();
    });
}

void FakeBackend::closeClock() {
    drive([&] { sink->clockCloseRequested(); });
}

std::pair<DialogId, FakeDialog*> FakeBackend::find(std::string_view caption) {
    for (auto& [id, d] : dialogs) {
        if (d.layout.caption == caption) {
            return {id, &d};
        }
    }
    // The null pointer, not the id, tells callers that no dialog has this caption.
    return {0, nullptr};
}

const FakeDialog* FakeBackend::dialog(std::string_view caption) const {
    for (const auto& [id, d] : dialogs) {
        if (d.layout.caption == caption) {
            return &d;
        }
    }
    return nullptr;
}

void FakeBackend::type(std::string_view dialog, std::string_view control, int index,
                       std::string text) {
    drive([&] {
        auto [id, d] = find(dialog);
        assert(d && d->visible && "typing into a dialog on the screen");
        int at = d->control(control, index);
        // The box holds the new text before the program hears of it. This copy must also come
        // before the next line, which moves the text away.
        d->texts[static_cast<size_t>(at)] = text;
        sink->textEdited(id, at, std::move(text));
    });
}

void FakeBackend::click(std::string_view dialog, std::string_view control, int index) {
    drive([&] {
        auto [id, d] = find(dialog);
        assert(d && d->visible && "clicking in a dialog on the screen");
        int at = d->control(control, index);
        if (d->layout.controls[static_cast<size_t>(at)].kind == ControlKind::checkBox) {
            // A click clears a ticked box and ticks any other, a grey one included.
            int16_t& value = d->checks[static_cast<size_t>(at)];
            value = value == 1 ? 0 : 1;
            sink->checkClicked(id, at, value);
        } else {
            // Any other kind of control is reported as a button press; Forms drops it when the
            // control is not a button.
            sink->buttonPressed(id, at);
        }
    });
}

void FakeBackend::pick(std::string_view dialog, std::string_view control, int index,
                       std::string_view item) {
    drive([&] {
        auto [id, d] = find(dialog);
        assert(d && d->visible && "picking in a dialog on the screen");
        int at = d->control(control, index);
        const auto& entries = d->lists[static_cast<size_t>(at)];
        auto it = std::find(entries.begin(), entries.end(), item);
        assert(it != entries.end() && "an entry of the list");
        int position = static_cast<int>(it - entries.begin());
        d->selections[static_cast<size_t>(at)] = position;
        sink->listPicked(id, at, position);
    });
}

void FakeBackend::pressEscape(std::string_view dialog) {
    drive([&] {
        auto [id, d] = find(dialog);
        assert(d && d->visible);
        sink->escapePressed(id);
    });
}

void FakeBackend::pressClose(std::string_view dialog) {
    drive([&] {
        auto [id, d] = find(dialog);
        assert(d && d->visible);
        sink->closePressed(id);
    });
}

void FakeBackend::setClockPlace(int32_t left, int32_t top) {
    geometry.left = left;
    geometry.top = top;
}

void FakeBackend::setClockSize(int32_t width, int32_t height) {
    geometry.width = width;
    geometry.height = height;
}

void FakeBackend::setClockVisible(bool on) {
    // Only a change is logged, while raiseClockTopmost() shows the clock under its own log entry.
    // Switching it on after that call adds nothing to the log.
    if (on != visible) {
        log.push_back(on ? "visible on" : "visible off");
    }
    visible = on;
}

void FakeBackend::raiseClockTopmost() {
    visible = true;
    ++topmostCalls;
    log.push_back("topmost");
}

void FakeBackend::setClockRegion(Rect region) {
    regions.push_back(region);
    log.push_back("region");
}

void FakeBackend::setSurfaceVisible(bool on) {
    surfaceVisible = on;
    log.push_back(on ? "surface on" : "surface off");
}

void FakeBackend::showBody(const BodyImage& image) {
    body = image;
    ++bodyShows;
    log.push_back("body");
}

LabelSize FakeBackend::measureLine(const LineFont& font, std::string_view caption) {
    double advance = std::round(font.size * 2.0 / 3.0);
    double lineHeight = std::round(font.size * 4.0 / 3.0);
    size_t widest = 0;
    size_t lineCount = 1;
    size_t start = 0;
    for (;;) {
        size_t end = caption.find('\n', start);
        // On the last line end is npos; the count is then far too large, and substr cuts it to
        // what is left.
        std::string_view one = caption.substr(start, end - start);
        if (!one.empty() && one.back() == '\r') {
            one.remove_suffix(1);
        }
        widest = std::max(widest, codePoints(one));
        if (end == std::string_view::npos) {
            break;
        }
        ++lineCount;
        start = end + 1;
    }
    return {static_cast<double>(widest) * advance, static_cast<double>(lineCount) * lineHeight};
}

void FakeBackend::setLine(int index, const LineView& line) {
    LineView& shown = lines[static_cast<size_t>(index)];
    // Only a change of colour is logged; other changes to the line are just stored.
    if (line.colour != shown.colour) {
        log.push_back("colour " + std::to_string(index));
    }
    shown = line;
}

void FakeBackend::moveClockWithPointer() {
    ++drags;
    if (dragAnswers.empty()) {
        return;
    }
    // The answer leaves the queue before time advances, since a timer handler may start another
    // drag and must get the next answer. The place is written after the hold, so it overrides any
    // move made meanwhile.
    DragAnswer answer = dragAnswers.front();
    dragAnswers.pop_front();
    advance(answer.holdMs);
    geometry.left = answer.topLeft.x;
    geometry.top = answer.topLeft.y;
}

std::optional<int> FakeBackend::popupMenu(const std::vector<MenuEntry>& entries,
                                          bool rightButtonToo) {
    // Recorded before any answer is looked up, so a test can inspect a menu it did not answer;
    // such a menu counts as dismissed.
    menus.push_back({entries, rightButtonToo});
    if (menuAnswers.empty()) {
        return std::nullopt;
    }
    MenuAnswer answer = menuAnswers.front();
    menuAnswers.pop_front();
    // Timers fire here while the menu is open. The answer was taken off the queue first, so a menu
    // opened by one of their handlers uses the next one.
    advance(answer.holdMs);
    if (answer.path.empty()) {
        return std::nullopt;
    }
    const MenuEntry* e = entryAt(entries, answer.path);
    assert(e && "a caption path of the menu shown");
    // As on the screen: separators, disabled entries and submenu openers do not choose, and
    // without the flag the right button chooses nothing.
    bool buttonCounts = answer.with == MouseButton::left || rightButtonToo;
    if (e->separator || !e->enabled || !e->submenu.empty() || !buttonCounts) {
        return std::nullopt;
    }
    return e->id;
}

void FakeBackend::startTimer(TimerId timer, int32_t periodMs) {
    // Starting a running timer replaces its entry, so the full period counts again from now.
    timers[timer] = {periodMs, clockMs + periodMs};
}

void FakeBackend::stopTimer(TimerId timer) {
    timers.erase(timer);
}

void FakeBackend::messageBox(std::string_view text, std::string_view title, uint32_t flags) {
    messages.push_back({std::string(text), std::string(title), flags, clockMs});
    log.push_back("message " + std::string(text));
    // The responder runs before this call returns, as the program waits for a modal box.
    if (onMessageBox) {
        // A copy: the responder may show more boxes, which grows the record.
        MessageRecord shown = messages.back();
        onMessageBox(shown);
    }
}

std::optional<int32_t> FakeBackend::chooseColour(DialogId owner, int32_t initial,
                                                 CustomColours& custom) {
    colourRequests.push_back({owner, initial, custom});
    if (colourAnswers.empty()) {
        return std::nullopt;
    }
    // Taken out of the queue before it is called, so the answer can queue further ones without
    // disturbing itself.
    auto answer = std::move(colourAnswers.front());
    colourAnswers.pop_front();
    return answer(custom);
}

void FakeBackend::setClipboardText(std::string_view text) {
    clipboard = text;
    ++clipboardWrites;
}

void FakeBackend::addTrayIcon(std::string_view tip) {
    trayIcon = true;
    trayTip = tip;
    ++trayAdds;
    log.push_back("tray add");
}

void FakeBackend::deleteTrayIcon() {
    trayIcon = false;
    ++trayDeletes;
    log.push_back("tray delete");
}

DialogId FakeBackend::createDialog(const DialogLayout& layout) {
    FakeDialog d;
    // Ids only count up, so a late event for a destroyed dialog cannot reach a newer one.
    d.id = nextDialog++;
    d.layout = layout;
    size_t n = layout.controls.size();
    d.texts.resize(n);
    d.checks.resize(n);
    d.lists.resize(n);
    // -1 means that no entry is selected.
    d.selections.assign(n, -1);
    for (size_t i = 0; i < n; ++i) {
        if (layout.controls[i].kind == ControlKind::textBox) {
            d.texts[i] = layout.controls[i].caption;
        }
    }
    DialogId id = d.id;
    dialogs.emplace(id, std::move(d));
    log.push_back("create " + std::string(layout.caption));
    return id;
}

void FakeBackend::destroyDialog(DialogId dialog) {
    // The caption is logged first because the erase takes it away. An unknown id makes at() throw,
    // so a wrong call shows up in the test.
    log.push_back("destroy " + std::string(dialogs.at(dialog).layout.caption));
    dialogs.erase(dialog);
}

void FakeBackend::showDialog(DialogId dialog) {
    FakeDialog& d = dialogs.at(dialog);
    d.visible = true;
    ++d.shownCount;
}

void FakeBackend::hideDialog(DialogId dialog) {
    dialogs.at(dialog).visible = false;
}

void FakeBackend::setControlText(DialogId dialog, int control, std::string_view text) {
    dialogs.at(dialog).texts.at(static_cast<size_t>(control)) = text;
}

void FakeBackend::setControlCheck(DialogId dialog, int control, int16_t value) {
    dialogs.at(dialog).checks.at(static_cast<size_t>(control)) = value;
}

void FakeBackend::insertListItem(DialogId dialog, int control, int position,
                                 std::string_view item) {
    FakeDialog& d = dialogs.at(dialog);
    auto& entries = d.lists.at(static_cast<size_t>(control));
    // The position must lie between 0 and the number of entries; the latter appends.
    entries.insert(entries.begin() + position, std::string(item));
    int& selection = d.selections[static_cast<size_t>(control)];
    // Keeps the selection on the same entry: with entry 2 selected, an insertion at 1 or 2 moves
    // it to 3, and one at 3 leaves it. A selection of -1 stays as it is.
    if (selection >= position) {
        ++selection;
    }
}

void FakeBackend::endProgram() {
    // Set before the throw, so that drive() refuses every event that follows.
    ended = true;
    log.push_back("end");
    throw ProgramEnded{};
}

} // namespace dorvinex
