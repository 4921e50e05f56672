#include "backends/fake/FakeBackend.h"

#include "base/Check.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

namespace dorvinex {

namespace {

int64_t msOf(const Moment& m) {
    using namespace std::chrono;
    sys_days day = year_month_day{year{m.year}, month{static_cast<unsigned>(m.month)},
                                  std::chrono::day{static_cast<unsigned>(m.day)}};
    auto since = day.time_since_epoch() + hours{m.hour} + minutes{m.minute} + seconds{m.second} +
                 milliseconds{m.millisecond};
    return duration_cast<milliseconds>(since).count();
}

Moment momentAt(int64_t ms) {
    using namespace std::chrono;
    milliseconds since{ms};
    sys_days day = floor<days>(sys_time<milliseconds>{since});
    year_month_day ymd{day};
    auto inDay = duration_cast<seconds>(since - day.time_since_epoch()).count();
    auto inSecond = duration_cast<milliseconds>(since - day.time_since_epoch()).count() % 1000;
    Moment m;
    m.year = static_cast<int>(ymd.year());
    m.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    m.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    m.weekday = static_cast<int>(weekday{day}.c_encoding());
    m.hour = static_cast<int>(inDay / 3600);
    m.minute = static_cast<int>(inDay / 60 % 60);
    m.second = static_cast<int>(inDay % 60);
    m.millisecond = static_cast<int>(inSecond);
    return m;
}

size_t codePoints(std::string_view text) {
    size_t n = 0;
    for (char c : text) {
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }
    return n;
}

const MenuEntry* entryAt(const std::vector<MenuEntry>& entries,
                         const std::vector<std::string>& path, size_t depth = 0) {
    for (const MenuEntry& e : entries) {
        if (e.caption != path[depth]) {
            continue;
        }
        if (depth + 1 == path.size()) {
            return &e;
        }
        return entryAt(e.submenu, path, depth + 1);
    }
    return nullptr;
}

} // namespace

int FakeDialog::control(std::string_view name, int index) const {
    int at = layout.find(name, index);
    STOP_IF(at < 0); // a test reads a control the dialog does not hold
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
    setLocalTime(Moment{2001, 3, 30, 5, 15, 7, 0});
}

void FakeBackend::setLocalTime(const Moment& moment) {
    localBaseMs = msOf(moment) - clockMs;
}

void FakeBackend::called(std::string_view what) {
    if (ended) {
        violations.push_back(std::string(what) + " after the end of the program");
    }
}

void FakeBackend::holdNextModal(std::function<bool()> done) {
    modalHolds.push_back(std::move(done));
}

void FakeBackend::modal(const std::function<void()>& inside) {
    repaintsInHandler = 0;
    if (!modalHolds.empty()) {
        std::function<bool()> done = std::move(modalHolds.front());
        modalHolds.pop_front();
        constexpr int64_t step = 10;
        constexpr int64_t limit = 5000;
        // A menu the user closed from the keyboard ends its loop.
        auto closedByKey = [&] { return openMenu && openMenu->closedByKey; };
        for (int64_t held = 0; held < limit && !ended && !closedByKey() && !done(); held += step) {
            advance(step);
        }
    }
    inside();
    repaintsInHandler = 0;
}

bool FakeBackend::multiLine(const FakeDialog& d, int control) const {
    return d.layout.controls[static_cast<size_t>(control)].has(ControlOption::multiLine);
}

Geometry FakeBackend::clockGeometry() {
    called("clockGeometry");
    return geometry;
}

bool FakeBackend::clockVisible() {
    called("clockVisible");
    return visible;
}

double FakeBackend::deviceScale() {
    called("deviceScale");
    return scale;
}

PointerReading FakeBackend::readPointer(Rect watched) {
    called("readPointer");
    pointerWatched = watched;
    if (pointerSight == PointerReading::Sight::seen) {
        return PointerReading::at(pointer);
    }
    return {pointerSight, {}};
}

bool FakeBackend::ctrlDown() {
    called("ctrlDown");
    return ctrl;
}

DateTimeSeparators FakeBackend::dateTimeSeparators() {
    called("dateTimeSeparators");
    return separators;
}

std::vector<std::string> FakeBackend::screenFontNames() {
    called("screenFontNames");
    return fonts;
}

std::vector<Rect> FakeBackend::workAreas() {
    called("workAreas");
    return screens;
}

Moment FakeBackend::localTime() {
    called("localTime");
    return momentAt(localBaseMs + clockMs);
}

void FakeBackend::drive(const std::function<void()>& event) {
    if (ended && driveDepth == 0) {
        violations.push_back("an event of the outside world after the end of the program");
        return;
    }
    // Each event is a handler of its own; one nested in a modal call counts apart.
    int savedRepaints = repaintsInHandler;
    repaintsInHandler = 0;
    ++driveDepth;
    event();
    repaintsInHandler = savedRepaints;
    --driveDepth;
}

void FakeBackend::advance(int64_t ms) {
    if (ended && driveDepth == 0) {
        // The process is gone; a timer it left running is an exit that forgot to stop it.
        for (const auto& [id, timer] : timers) {
            if (timer.dueMs <= clockMs + ms) {
                violations.push_back("timer " + std::to_string(id) + " runs after the end");
            }
        }
        clockMs += ms;
        return;
    }
    drive([&] {
        int64_t target = clockMs + ms;
        for (;;) {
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
            clockMs = std::max(clockMs, next->second.dueMs);
            next->second.dueMs += next->second.periodMs;
            TimerId due = next->first;
            ++timerFires;
            drive([&] { sink->timerFired(due); });
        }
        clockMs = std::max(clockMs, target);
    });
}

void FakeBackend::chooseNext(std::vector<std::string> path, MouseButton with, int64_t holdMs) {
    menuAnswers.push_back({std::move(path), with, holdMs});
}

void FakeBackend::dismissNextMenu(int64_t holdMs) {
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

void FakeBackend::chooseInTrayMenu(const std::vector<std::string>& path) {
    const MenuEntry* e = path.empty() ? nullptr : entryAt(trayMenu, path);
    if (e == nullptr) {
        violations.push_back("a choice in the tray's menu of an entry it does not hold");
        return;
    }
    // As the host draws it: separators, disabled entries and submenu openers are no choice.
    if (e->separator || !e->enabled || !e->submenu.empty()) {
        return;
    }
    drive([&] { sink->trayMenuChosen(e->id); });
}

void FakeBackend::startAgain() {
    drive([&] { sink->anotherStartAsked(); });
}

void FakeBackend::movePointer(Point to) {
    pointer = to;
    if (!motionWatched || (lastMotionReport && clockMs - *lastMotionReport <= 100)) {
        return;
    }
    lastMotionReport = clockMs;
    drive([&] { sink->pointerMoved(); });
}

void FakeBackend::setSystemTime(const Moment& moment) {
    setLocalTime(moment);
    drive([&] { sink->systemTimeChanged(); });
}

bool FakeBackend::pointerMotionWatched() {
    called("pointerMotionWatched");
    return motionWatched;
}

void FakeBackend::moveBySystem(Geometry to) {
    drive([&] {
        geometry = to;
        sink->clockMovedBySystem();
    });
}

void FakeBackend::resizeClock(int32_t width, int32_t height) {
    drive([&] {
        geometry.width = width;
        geometry.height = height;
        sink->clockResizedByUser();
    });
}

void FakeBackend::dragFrame(const std::vector<std::pair<int32_t, int32_t>>& sizes, int64_t stepMs,
                            std::optional<size_t> escapeAfter) {
    std::vector<Geometry> frames;
    frames.reserve(sizes.size());
    for (auto [width, height] : sizes) {
        frames.push_back({geometry.left, geometry.top, width, height});
    }
    dragFrame(frames, stepMs, escapeAfter);
}

void FakeBackend::dragFrame(const std::vector<Geometry>& frames, int64_t stepMs,
                            std::optional<size_t> escapeAfter) {
    drive([&] {
        sizing = true;
        Geometry atPress = geometry;
        for (size_t taken = 0; taken < frames.size(); ++taken) {
            geometry = frames[taken];
            sink->clockResizedByUser();
            if (!sizing) {
                break;
            }
            modal([&] { advance(stepMs); });
            if (escapeAfter == taken + 1 && sizing) {
                geometry = atPress;
                sink->clockResizedByUser();
                break;
            }
        }
        sizing = false;
    });
}

void FakeBackend::closeClock() {
    drive([&] { sink->clockCloseRequested(); });
}

FakeDialog* FakeBackend::inBeing(std::string_view caption, std::string_view what) {
    FakeDialog* d = find(caption);
    if (d == nullptr) {
        violations.push_back(std::string(what) + " in " + std::string(caption) +
                             ", which is not in being");
    }
    return d;
}

FakeDialog* FakeBackend::reach(std::string_view caption, std::string_view what) {
    FakeDialog* d = inBeing(caption, what);
    if (d == nullptr) {
        return nullptr;
    }
    if (!d->visible) {
        violations.push_back(std::string(what) + " in " + std::string(caption) +
                             ", which is not on the screen");
        return nullptr;
    }
    if (d->id == colourOwner) {
        violations.push_back(std::string(what) + " in " + std::string(caption) +
                             " while its colour dialog is open");
        return nullptr;
    }
    return d;
}

int FakeBackend::controlOf(const FakeDialog* d, std::string_view name, int index,
                           std::string_view what) {
    if (d == nullptr) {
        return -1;
    }
    int at = d->layout.find(name, index);
    if (at < 0) {
        violations.push_back(std::string(what) + " in " + std::string(name) + " " +
                             std::to_string(index) + " of " + std::string(d->layout.caption) +
                             ", which it does not hold");
    }
    return at;
}

FakeDialog* FakeBackend::live(DialogId dialog, std::string_view call) {
    auto found = dialogs.find(dialog);
    if (found != dialogs.end()) {
        return &found->second;
    }
    bool made = dialog > 0 && dialog < nextDialog;
    violations.push_back(std::string(call) + " of dialog " + std::to_string(dialog) +
                         (made ? ", which is destroyed" : ", which was never made"));
    return nullptr;
}

FakeDialog* FakeBackend::live(DialogId dialog, int control, std::string_view call) {
    FakeDialog* d = live(dialog, call);
    if (d != nullptr && (control < 0 || static_cast<size_t>(control) >= d->texts.size())) {
        violations.push_back(std::string(call) + " of control " + std::to_string(control) + " of " +
                             std::string(d->layout.caption) + ", which has " +
                             std::to_string(d->texts.size()));
        return nullptr;
    }
    return d;
}

bool FakeBackend::reachable(std::string_view caption) const {
    const FakeDialog* d = dialog(caption);
    return d != nullptr && d->visible && d->id != colourOwner;
}

FakeDialog* FakeBackend::find(std::string_view caption) {
    for (auto& [id, d] : dialogs) {
        if (d.layout.caption == caption) {
            return &d;
        }
    }
    return nullptr;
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
        FakeDialog* d = reach(dialog, "typing");
        int at = controlOf(d, control, index, "typing");
        if (at < 0) {
            return;
        }
        d->texts[static_cast<size_t>(at)] = text;
        sink->textEdited(d->id, at, std::move(text));
    });
}

void FakeBackend::typeKeys(std::string_view dialog, std::string_view control, int index,
                           std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        size_t n = 1;
        while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) {
            ++n;
        }
        const FakeDialog* d = inBeing(dialog, "typing");
        int at = controlOf(d, control, index, "typing");
        if (at < 0) {
            return;
        }
        std::string now = d->texts[static_cast<size_t>(at)] + std::string(text.substr(i, n));
        type(dialog, control, index, std::move(now));
        i += n;
    }
}

void FakeBackend::pressEnter(std::string_view dialog, std::string_view control, int index) {
    const FakeDialog* d = inBeing(dialog, "Enter");
    int at = controlOf(d, control, index, "Enter");
    if (at >= 0 && multiLine(*d, at)) {
        type(dialog, control, index, d->texts[static_cast<size_t>(at)] + "\r\n");
    }
}

void FakeBackend::click(std::string_view dialog, std::string_view control, int index) {
    drive([&] {
        FakeDialog* d = reach(dialog, "a click");
        int at = controlOf(d, control, index, "a click");
        if (at < 0) {
            return;
        }
        DialogId id = d->id;
        if (d->layout.controls[static_cast<size_t>(at)].kind == ControlKind::checkBox) {
            // A click clears a ticked box and ticks any other, a grey one included.
            int16_t& value = d->checks[static_cast<size_t>(at)];
            value = value == 1 ? 0 : 1;
            sink->checkClicked(id, at, value);
        } else {
            sink->buttonPressed(id, at);
        }
    });
}

void FakeBackend::pick(std::string_view dialog, std::string_view control, int index,
                       std::string_view item) {
    drive([&] {
        FakeDialog* d = reach(dialog, "a pick");
        int at = controlOf(d, control, index, "a pick");
        if (at < 0) {
            return;
        }
        const auto& entries = d->lists[static_cast<size_t>(at)];
        auto it = std::find(entries.begin(), entries.end(), item);
        if (it == entries.end()) {
            violations.push_back("a pick of " + std::string(item) + ", which " +
                                 std::string(control) + " of " + std::string(dialog) +
                                 " does not hold");
            return;
        }
        int position = static_cast<int>(it - entries.begin());
        d->selections[static_cast<size_t>(at)] = position;
        sink->listPicked(d->id, at, position);
    });
}

void FakeBackend::moveDialog(std::string_view dialog, Point topLeft) {
    FakeDialog* d = reach(dialog, "a move");
    if (d == nullptr) {
        return;
    }
    d->frame.left = topLeft.x;
    d->frame.top = topLeft.y;
}

void FakeBackend::pressEscape(std::string_view dialog) {
    drive([&] {
        if (FakeDialog* d = reach(dialog, "Esc")) {
            sink->escapePressed(d->id);
        }
    });
}

void FakeBackend::pressClose(std::string_view dialog) {
    drive([&] {
        if (FakeDialog* d = reach(dialog, "a press of the close box")) {
            sink->closePressed(d->id);
        }
    });
}

void FakeBackend::setClockPlace(int32_t left, int32_t top) {
    called("setClockPlace");
    geometry.left = left;
    geometry.top = top;
    if (echo) {
        sink->clockMovedBySystem();
    }
}

void FakeBackend::setClockSize(int32_t width, int32_t height) {
    called("setClockSize");
    geometry.width = width;
    geometry.height = height;
    if (echo) {
        sink->clockResizedByUser();
    }
}

void FakeBackend::setClockVisible(bool on) {
    called("setClockVisible");
    // As on a real host, the clock stays while the user drags its sizing frame.
    if (!on && sizing) {
        return;
    }
    if (on != visible) {
        log.push_back(on ? "visible on" : "visible off");
    }
    visible = on;
}

void FakeBackend::raiseClockTopmost() {
    called("raiseClockTopmost");
    visible = true;
    ++topmostCalls;
    log.push_back("topmost");
}

void FakeBackend::setClockRegion(Rect region) {
    called("setClockRegion");
    regions.push_back(region);
    log.push_back("region");
}

void FakeBackend::setSurfaceVisible(bool on) {
    called("setSurfaceVisible");
    surfaceVisible = on;
    log.push_back(on ? "surface on" : "surface off");
}

void FakeBackend::showBody(const BodyImage& image) {
    called("showBody");
    if (image.width != deviceExtent(geometry.width - 2 * clockFrame, scale) ||
        image.height != deviceExtent(geometry.height - 2 * clockFrame, scale) ||
        image.scale != scale) {
        violations.push_back(
            "a body image of " + std::to_string(image.width) + " x " +
            std::to_string(image.height) + " in a window of " + std::to_string(geometry.width) +
            " x " + std::to_string(geometry.height) + " at scale " + std::to_string(scale));
    }
    body = image;
    ++bodyShows;
    log.push_back("body");
}

LabelSize FakeBackend::measureLine(const LineFont& font, std::string_view caption) {
    called("measureLine");
    double advance = std::round(font.size * 2.0 / 3.0);
    double lineHeight = std::round(font.size * 4.0 / 3.0);
    size_t widest = 0;
    size_t lineCount = 1;
    size_t start = 0;
    for (;;) {
        size_t end = caption.find('\n', start);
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

void FakeBackend::showLines(const std::array<LineView, 2>& shown) {
    called("showLines");
    if (++repaintsInHandler > 1) {
        violations.push_back("the lines repainted more than once in one handler");
    }
    for (size_t i = 0; i < shown.size(); ++i) {
        if (shown[i].colour != lines[i].colour) {
            log.push_back("colour " + std::to_string(i));
        }
    }
    lines = shown;
    ++lineShows;
}

void FakeBackend::moveClockWithPointer() {
    called("moveClockWithPointer");
    ++drags;
    DragAnswer answer{{geometry.left, geometry.top}, 0};
    if (!dragAnswers.empty()) {
        answer = dragAnswers.front();
        dragAnswers.pop_front();
    }
    modal([&] { advance(answer.holdMs); });
    geometry.left = answer.topLeft.x;
    geometry.top = answer.topLeft.y;
}

std::optional<int> FakeBackend::popupMenu(const std::vector<MenuEntry>& entries,
                                          bool rightButtonToo) {
    called("popupMenu");
    menus.push_back({entries, rightButtonToo});
    MenuAnswer answer{{}, MouseButton::left, 0};
    if (!menuAnswers.empty()) {
        answer = menuAnswers.front();
        menuAnswers.pop_front();
    }
    openMenu = OpenMenu{&entries, -1, false, std::nullopt};
    modal([&] { advance(answer.holdMs); });
    OpenMenu closed = *std::exchange(openMenu, std::nullopt);
    if (closed.closedByKey) {
        return closed.chosen;
    }
    if (answer.path.empty()) {
        return std::nullopt;
    }
    const MenuEntry* e = entryAt(entries, answer.path);
    if (e == nullptr) {
        std::string path;
        for (const std::string& caption : answer.path) {
            path += (path.empty() ? "" : " > ") + caption;
        }
        violations.push_back("a choice of " + path + ", which the menu shown does not hold");
        return std::nullopt;
    }
    // As on the screen: separators, disabled entries and submenu openers do not choose, and
    // without the flag the right button chooses nothing.
    bool buttonCounts = answer.with == MouseButton::left || rightButtonToo;
    if (e->separator || !e->enabled || !e->submenu.empty() || !buttonCounts) {
        return std::nullopt;
    }
    return e->id;
}

void FakeBackend::startTimer(TimerId timer, int32_t periodMs, TimerPrecision precision) {
    called("startTimer");
    int32_t kept = precision == TimerPrecision::coarse
                       ? periodMs + periodMs * coarseTimerLatePercent / 100
                       : periodMs;
    timers[timer] = {kept, clockMs + kept};
}

void FakeBackend::stopTimer(TimerId timer) {
    called("stopTimer");
    timers.erase(timer);
}

void FakeBackend::messageBox(std::string_view text, std::string_view title,
                             MessageBoxOptions options) {
    called("messageBox");
    if (sizing) {
        sizing = false;
        log.push_back("sizing ended");
    }
    messages.push_back({std::string(text), std::string(title), options, clockMs});
    log.push_back("message " + std::string(text));
    // A copy: the responder may show more boxes, which grows the record.
    MessageRecord shown = messages.back();
    modal([&] {
        if (onMessageBox) {
            onMessageBox(shown);
        }
    });
}

std::optional<Colour> FakeBackend::chooseColour(DialogId owner, Colour initial,
                                                CustomColours& custom) {
    called("chooseColour");
    if (live(owner, "chooseColour") == nullptr) {
        return std::nullopt;
    }
    colourRequests.push_back({owner, initial, custom});
    std::function<std::optional<int32_t>(CustomColours&)> answer = [](CustomColours&) {
        return std::optional<int32_t>();
    };
    if (!colourAnswers.empty()) {
        answer = std::move(colourAnswers.front());
        colourAnswers.pop_front();
    }
    std::optional<int32_t> packed;
    DialogId outer = colourOwner;
    colourOwner = owner;
    modal([&] { packed = answer(custom); });
    colourOwner = outer;
    if (!packed) {
        return std::nullopt;
    }
    return Colour::fromPacked(*packed);
}

void FakeBackend::setClipboardText(std::string_view text) {
    called("setClipboardText");
    clipboard = text;
    ++clipboardWrites;
}

void FakeBackend::addTrayIcon(std::string_view tip) {
    called("addTrayIcon");
    trayIcon = true;
    trayTip = tip;
    ++trayAdds;
    log.push_back("tray add");
}

void FakeBackend::setTrayMenu(const std::vector<MenuEntry>& entries) {
    called("setTrayMenu");
    trayMenu = entries;
}

void FakeBackend::deleteTrayIcon() {
    called("deleteTrayIcon");
    trayIcon = false;
    ++trayDeletes;
    log.push_back("tray delete");
}

DialogId FakeBackend::createDialog(const DialogLayout& layout) {
    called("createDialog");
    FakeDialog d;
    d.id = nextDialog++;
    d.layout = layout;
    size_t n = layout.controls.size();
    d.texts.resize(n);
    d.checks.resize(n);
    d.lists.resize(n);
    d.selections.assign(n, -1);
    d.frame = {newWindowPlace.x, newWindowPlace.y,
               twipsToPixels(layout.clientWidth) + 2 * dialogBorder,
               twipsToPixels(layout.clientHeight) + 2 * dialogBorder + dialogTitleBar};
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
    called("destroyDialog");
    const FakeDialog* d = live(dialog, "destroyDialog");
    if (d == nullptr) {
        return;
    }
    giveFocusBack(dialog);
    log.push_back("destroy " + std::string(d->layout.caption));
    dialogs.erase(dialog);
}

void FakeBackend::showDialog(DialogId dialog) {
    called("showDialog");
    FakeDialog* d = live(dialog, "showDialog");
    if (d == nullptr) {
        return;
    }
    d->visible = true;
    ++d->shownCount;
    if (focusedDialog != dialog) {
        d->focusBefore = focusedDialog;
        focusedDialog = dialog;
        if (d->focusedControl < 0) {
            d->focusedControl = nextFocus(*d, -1);
        }
    }
}

void FakeBackend::hideDialog(DialogId dialog) {
    called("hideDialog");
    FakeDialog* d = live(dialog, "hideDialog");
    if (d == nullptr) {
        return;
    }
    d->visible = false;
    giveFocusBack(dialog);
}

void FakeBackend::giveFocusBack(DialogId dialog) {
    if (focusedDialog != dialog) {
        return;
    }
    DialogId before = dialogs.at(dialog).focusBefore;
    auto found = dialogs.find(before);
    focusedDialog = found != dialogs.end() && found->second.visible ? before : 0;
}

int FakeBackend::nextFocus(const FakeDialog& d, int from, bool backwards) const {
    std::vector<int> order;
    for (int control : readingOrder(d.layout)) {
        if (d.layout.controls[static_cast<size_t>(control)].takesKeyboard()) {
            order.push_back(control);
        }
    }
    if (order.empty()) {
        return -1;
    }
    auto n = static_cast<int>(order.size());
    auto at = static_cast<int>(std::find(order.begin(), order.end(), from) - order.begin());
    if (at == n) {
        return order.front();
    }
    return order[static_cast<size_t>((at + (backwards ? n - 1 : 1)) % n)];
}

void FakeBackend::focusOtherProgram() {
    focusedDialog = 0;
}

void FakeBackend::strike(FakeKey key) {
    drive([&] {
        if (openMenu) {
            strikeInMenu(key);
            return;
        }
        auto found = dialogs.find(focusedDialog);
        if (found == dialogs.end() || !found->second.visible || focusedDialog == colourOwner) {
            return;
        }
        strikeInDialog(found->second, key);
    });
}

void FakeBackend::strikeInMenu(FakeKey key) {
    OpenMenu& menu = *openMenu;
    if (menu.closedByKey) {
        return;
    }
    const std::vector<MenuEntry>& entries = *menu.entries;
    auto n = static_cast<int>(entries.size());
    switch (key) {
    case FakeKey::up:
    case FakeKey::down:
        for (int step = 1; step <= n; ++step) {
            int from = menu.highlighted < 0 ? (key == FakeKey::down ? -1 : n) : menu.highlighted;
            int at = ((key == FakeKey::down ? from + step : from - step) % n + n) % n;
            const MenuEntry& entry = entries[static_cast<size_t>(at)];
            if (!entry.separator && entry.enabled) {
                menu.highlighted = at;
                break;
            }
        }
        break;
    case FakeKey::enter:
        if (menu.highlighted >= 0 &&
            entries[static_cast<size_t>(menu.highlighted)].submenu.empty()) {
            menu.chosen = entries[static_cast<size_t>(menu.highlighted)].id;
            menu.closedByKey = true;
        }
        break;
    case FakeKey::escape:
        menu.closedByKey = true;
        break;
    case FakeKey::tab:
    case FakeKey::shiftTab:
    case FakeKey::ctrlTab:
    case FakeKey::space:
        break;
    }
}

void FakeBackend::strikeInDialog(FakeDialog& d, FakeKey key) {
    int at = d.focusedControl;
    if (at < 0) {
        return;
    }
    const ControlLayout& control = d.layout.controls[static_cast<size_t>(at)];
    auto& selection = d.selections[static_cast<size_t>(at)];
    switch (key) {
    case FakeKey::tab:
    case FakeKey::ctrlTab:
    case FakeKey::shiftTab:
        d.focusedControl = nextFocus(d, at, key == FakeKey::shiftTab);
        break;
    case FakeKey::space:
        if (control.kind == ControlKind::textBox) {
            type(d.layout.caption, control.name, control.index,
                 d.texts[static_cast<size_t>(at)] + " ");
        } else if (control.kind == ControlKind::checkBox || control.kind == ControlKind::button) {
            click(d.layout.caption, control.name, control.index);
        }
        break;
    case FakeKey::up:
    case FakeKey::down:
        if (control.kind == ControlKind::listBox) {
            auto count = static_cast<int>(d.lists[static_cast<size_t>(at)].size());
            int to = selection < 0 ? 0 : selection + (key == FakeKey::down ? 1 : -1);
            if (to >= 0 && to < count && to != selection) {
                selection = to;
                sink->listPicked(d.id, at, to);
            }
        }
        break;
    case FakeKey::enter:
        pressEnter(d.layout.caption, control.name, control.index);
        break;
    case FakeKey::escape:
        sink->escapePressed(d.id);
        break;
    }
}

Geometry FakeBackend::dialogFrame(DialogId dialog) {
    called("dialogFrame");
    const FakeDialog* d = live(dialog, "dialogFrame");
    return d != nullptr ? d->frame : Geometry{};
}

void FakeBackend::placeDialog(DialogId dialog, int32_t left, int32_t top) {
    called("placeDialog");
    FakeDialog* d = live(dialog, "placeDialog");
    if (d == nullptr) {
        return;
    }
    d->frame.left = left;
    d->frame.top = top;
}

void FakeBackend::setControlText(DialogId dialog, int control, std::string_view text) {
    called("setControlText");
    FakeDialog* d = live(dialog, control, "setControlText");
    if (d == nullptr) {
        return;
    }
    std::string& shown = d->texts[static_cast<size_t>(control)];
    shown.clear();
    // A multi-line box holds its lines with CRLF, and reports them so.
    for (char ch : text) {
        if (ch == '\n' && multiLine(*d, control)) {
            shown += '\r';
        }
        shown += ch;
    }
    if (echo) {
        sink->textEdited(dialog, control, shown);
    }
}

void FakeBackend::setControlCheck(DialogId dialog, int control, int16_t value) {
    called("setControlCheck");
    FakeDialog* d = live(dialog, control, "setControlCheck");
    if (d == nullptr) {
        return;
    }
    d->checks[static_cast<size_t>(control)] = value;
    if (echo) {
        sink->checkClicked(dialog, control, value);
    }
}

void FakeBackend::insertListItem(DialogId dialog, int control, int position,
                                 std::string_view item) {
    called("insertListItem");
    FakeDialog* d = live(dialog, control, "insertListItem");
    if (d == nullptr) {
        return;
    }
    auto& entries = d->lists[static_cast<size_t>(control)];
    if (position < 0 || static_cast<size_t>(position) > entries.size()) {
        violations.push_back("insertListItem at " + std::to_string(position) + " of a list of " +
                             std::to_string(entries.size()));
        return;
    }
    entries.insert(entries.begin() + position, std::string(item));
    // The selection stays on its entry, which moves down; a real list reports that as a pick.
    int& selection = d->selections[static_cast<size_t>(control)];
    if (selection >= position) {
        ++selection;
        if (echo) {
            sink->listPicked(dialog, control, selection);
        }
    }
}

void FakeBackend::clearListSelection(DialogId dialog, int control) {
    called("clearListSelection");
    FakeDialog* d = live(dialog, control, "clearListSelection");
    if (d == nullptr) {
        return;
    }
    d->selections[static_cast<size_t>(control)] = -1;
    if (echo) {
        sink->listPicked(dialog, control, -1);
    }
}

void FakeBackend::endProgram() {
    called("endProgram");
    ended = true;
    log.push_back("end");
}

} // namespace dorvinex
