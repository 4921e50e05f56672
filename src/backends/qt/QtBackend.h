#pragma once

#include "forms/Backend.h"

#include <memory>

namespace dorvinex::qt {

// The Qt 6 Widgets backend. Needs a QApplication made before it; the clock window exists,
// hidden, from construction. Best on X11 (the xcb platform), where one request per tick tells
// the pointer and the Ctrl key.
class QtBackend final : public Backend {
public:
    QtBackend();
    ~QtBackend() override;
    QtBackend(const QtBackend&) = delete;
    QtBackend& operator=(const QtBackend&) = delete;

    // Makes this the one clock of the X display; false when another clock runs there, which
    // has been asked into view instead.
    bool claimDisplay();

    // Runs the event loop until the program ends; the exit code.
    int run();

    void connect(BackendEvents& events) override;

    Geometry clockGeometry() override;
    void setClockPlace(int32_t left, int32_t top) override;
    void setClockSize(int32_t width, int32_t height) override;
    bool clockVisible() override;
    void setClockVisible(bool visible) override;
    void raiseClockTopmost() override;
    void setClockRegion(Rect region) override;
    double deviceScale() override;
    void setSurfaceVisible(bool visible) override;
    void showBody(const BodyImage& image) override;
    LabelSize measureLine(const LineFont& font, std::string_view caption) override;
    void showLines(const std::array<LineView, 2>& lines) override;
    void moveClockWithPointer() override;
    std::optional<int> popupMenu(const std::vector<MenuEntry>& entries,
                                 bool rightButtonToo) override;

    void startTimer(TimerId timer, int32_t periodMs, TimerPrecision precision) override;
    void stopTimer(TimerId timer) override;

    PointerReading readPointer(Rect watched) override;
    bool ctrlDown() override;
    bool pointerMotionWatched() override;
    Moment localTime() override;
    DateTimeSeparators dateTimeSeparators() override;
    std::vector<std::string> screenFontNames() override;
    std::vector<Rect> workAreas() override;

    void messageBox(std::string_view text, std::string_view title,
                    MessageBoxOptions options) override;
    std::optional<Colour> chooseColour(DialogId owner, Colour initial,
                                       CustomColours& custom) override;

    void setClipboardText(std::string_view text) override;
    void addTrayIcon(std::string_view tip) override;
    void deleteTrayIcon() override;
    void setTrayMenu(const std::vector<MenuEntry>& entries) override;

    DialogId createDialog(const DialogLayout& layout) override;
    void destroyDialog(DialogId dialog) override;
    void showDialog(DialogId dialog) override;
    void hideDialog(DialogId dialog) override;
    Geometry dialogFrame(DialogId dialog) override;
    void placeDialog(DialogId dialog, int32_t left, int32_t top) override;
    void setControlText(DialogId dialog, int control, std::string_view text) override;
    void setControlCheck(DialogId dialog, int control, int16_t value) override;
    void insertListItem(DialogId dialog, int control, int position, std::string_view item) override;
    void clearListSelection(DialogId dialog, int control) override;

    void endProgram() override;

private:
    struct Parts;
    std::unique_ptr<Parts> parts;
};

} // namespace dorvinex::qt
