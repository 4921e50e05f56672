#include "clock/Clock.h"
#include "face/DateTimeFormat.h"
#include "face/TextLayout.h"

namespace dorvinex {

void Clock::placeLines(int topRows) {
    // The surface's width number is twips; converted to pixels it is sx.
    LabelSize upper = L1(0).size();
    LabelSize lower = L1(1).size();
    LinePlaces places =
        dorvinex::placeLines(topRows, values.sy, surfaceWidth / f1.twipsPerPixel, upper, lower);
    L1(0).setTop(places.top0);
    L1(1).setTop(places.top1);
    L1(0).setLeft(places.left0);
    L1(1).setLeft(places.left1);
}

void Clock::Pnt() {
    // Placed with the sizes of the present captions, before they change.
    placeLines(textBandTopRow);
    for (int i = 0; i < 2; ++i) {
        std::string pattern = f2.Text1(i).text();
        L1(i).setCaption(pattern.empty() ? std::string()
                                         : formatDateTime(backend.localTime(), pattern,
                                                          backend.dateTimeSeparators()));
    }
}

void Clock::bodc() {
    renderer.render(values.sx, values.sy, values.body, values.back, image, backend.deviceScale());
    placeLines(textBandTopRow);
    Pnt();
    f1.showBody(image);
}

// The Click of ts, "Time Stamp": both lines, formatted now, on the clipboard.
void Clock::timeStamp() {
    std::string text;
    if (std::string upper = f2.Text1(0).text(); !upper.empty()) {
        text = formatDateTime(backend.localTime(), upper, backend.dateTimeSeparators());
    }
    if (std::string lower = f2.Text1(1).text(); !lower.empty()) {
        text += " " + formatDateTime(backend.localTime(), lower, backend.dateTimeSeparators());
    }
    forms.setClipboardText(text);
}

} // namespace dorvinex
