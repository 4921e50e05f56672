#include "dialogs/FontSetting.h"

#include "dialogs/ColourChooser.h"
#include "dialogs/Layouts.h"
#include "face/TextLayout.h"
#include "numbers/Rounding.h"
#include "settings/SettingsKeys.h"

namespace dorvinex {

FontSetting::FontSetting(Forms& owner, const Settings& store, ClockFace& face)
    : settings(store), clock(face), forms(owner), form(owner, fontSettingLayout()) {
    form.onLoad = [this] { load(); };
    form.onUnload = [this] { close(); };
    for (int i = 0; i < 2; ++i) {
        List1(i).onClick = [this, i] { fontPick(i); };
        Text2(i).onChange = [this, i] { sizeChange(i); };
        Ch1(i).onClick = [this, i] { italicChange(i); };
        Text1(i).onChange = [this, i] { patternChange(i); };
    }
    for (int i = 0; i < 3; ++i) {
        form.button("C1", i).onClick = [this, i] { colourPick(i); };
    }
    form.button(fontOkButton).onClick = [this] { ok(); };
    form.button(fontCancelButton).onClick = [this] { cancel(); };
}

TextBox& FontSetting::Text1(int line) {
    return form.textBox("Text1", line);
}

TextBox& FontSetting::Text2(int line) {
    return form.textBox("Text2", line);
}

CheckBox& FontSetting::Ch1(int line) {
    return form.checkBox("Ch1", line);
}

ListBox& FontSetting::List1(int line) {
    return form.listBox("List1", line);
}

void FontSetting::open() {
    SharedValues& v = clock.shared();
    fontSnap.body = v.body;
    fontSnap.moji = v.moji;
    fontSnap.back = v.back;
    store(settings, keys::fontName[0], v.fontUp);
    store(settings, keys::fontName[1], v.fontDown);
    fontSnap.fontUp = v.fontUp;
    fontSnap.fontDown = v.fontDown;
    fontSnap.textUp = v.textUp;
    fontSnap.textDown = v.textDown;
    // The first touch of the dialog here brings it back if its close box destroyed it.
    fontSnap.sizeUp = sizeSnapshotOf(Text2(0).text());
    fontSnap.sizeDown = sizeSnapshotOf(Text2(1).text());
    fontSnap.lineSizeUp = clock.L1(0).font().size;
    fontSnap.lineSizeDown = clock.L1(1).font().size;
    fontSnap.itaUp = Ch1(0).value();
    fontSnap.itaDown = Ch1(1).value();
    form.show();
}

void FontSetting::load() {
    SharedValues& v = clock.shared();
    Text2(0).setText(std::to_string(readInDialog(settings, keys::fontSize[0])));
    Text2(1).setText(std::to_string(readInDialog(settings, keys::fontSize[1])));
    applySize(0);
    applySize(1);
    v.fontUp = readInDialog(settings, keys::fontName[0]);
    v.fontDown = readInDialog(settings, keys::fontName[1]);
    clock.L1(0).setFontName(v.fontUp);
    clock.L1(1).setFontName(v.fontDown);
    v.textUp = readInDialog(settings, keys::pattern[0]);
    v.textDown = readInDialog(settings, keys::pattern[1]);
    Text1(0).setText(v.textUp);
    Text1(1).setText(v.textDown);
    Ch1(0).setValue(clampedTo16(readInDialog(settings, keys::fontItalic[0])));
    Ch1(1).setValue(clampedTo16(readInDialog(settings, keys::fontItalic[1])));
    // A value equal to the new box's 0 raises no click, so a line that the close box left
    // italic would stay italic; it follows its box as a click would make it.
    for (int i = 0; i < 2; ++i) {
        if (clock.L1(i).font().italic != (Ch1(i).value() != 0)) {
            italicChange(i);
        }
    }
    for (const std::string& name : forms.backend().screenFontNames()) {
        List1(0).addItem(name);
        List1(1).addItem(name);
    }
}

void FontSetting::fontPick(int line) {
    Label& label = clock.L1(line);
    label.setFontName(List1(line).text());
    label.setBold(false);
    reapplySizes();
    clock.placeLines(textBandTopRow);
    clock.Pnt();
}

void FontSetting::sizeChange(int line) {
    applySize(line);
    clock.placeLines(raisedTextBandTopRow);
    clock.Pnt();
}

void FontSetting::italicChange(int line) {
    clock.L1(line).setItalic(Ch1(line).value() != 0);
    clock.placeLines(raisedTextBandTopRow);
}

void FontSetting::patternChange(int) {
    clock.Pnt();
    clock.placeLines(raisedTextBandTopRow);
}

void FontSetting::colourPick(int index) {
    SharedValues& v = clock.shared();
    Rgb& triple = index == 0 ? v.body : index == 1 ? v.moji : v.back;
    std::optional<int32_t> picked = pickc(forms, form, packColour(triple));
    if (forms.ended()) {
        return; // "exit" from the tray while the colour dialog was open
    }
    if (picked) {
        triple = splitColour(*picked);
    }
    // Also after a cancel; the lower line is re-coloured first here.
    clock.bodc();
    recolourLines(1);
    clock.Pnt();
}

void FontSetting::ok() {
    form.hide();
    SharedValues& v = clock.shared();
    const std::pair<const ColourKeys&, Rgb&> colours[] = {
        {keys::bodyColour, v.body}, {keys::mojiColour, v.moji}, {keys::backColour, v.back}};
    for (const auto& [colour, c] : colours) {
        store(settings, colour.red, std::to_string(c.r));
        store(settings, colour.green, std::to_string(c.g));
        store(settings, colour.blue, std::to_string(c.b));
    }
    if (std::string picked = List1(0).text(); !picked.empty()) {
        v.fontUp = picked;
    }
    if (std::string picked = List1(1).text(); !picked.empty()) {
        v.fontDown = picked;
    }
    store(settings, keys::fontName[0], v.fontUp);
    store(settings, keys::fontName[1], v.fontDown);
    for (int i = 0; i < 2; ++i) {
        store(settings, keys::fontSize[i], leadingNumberText(Text2(i).text()));
    }
    for (int i = 0; i < 2; ++i) {
        store(settings, keys::fontItalic[i], std::to_string(Ch1(i).value()));
    }
    v.textUp = Text1(0).text();
    v.textDown = Text1(1).text();
    store(settings, keys::pattern[0], v.textUp);
    store(settings, keys::pattern[1], v.textDown);
}

void FontSetting::cancel() {
    form.hide();
    restoreValues();
    // OK takes a selected entry as the font, so a pick left standing would come back at the
    // next OK. The close box needs no such step: the lists are filled anew, without a selection.
    List1(0).clearSelection();
    List1(1).clearSelection();
    Text1(0).setText(fontSnap.textUp);
    Text1(1).setText(fontSnap.textDown);
    Text2(0).setText(fontSnap.sizeUp.restored());
    Text2(1).setText(fontSnap.sizeDown.restored());
    Ch1(0).setValue(fontSnap.itaUp);
    Ch1(1).setValue(fontSnap.itaDown);
    restoreSizes();
    clock.bodc();
    recolourLines(0);
    clock.L1(0).setFontName(clock.shared().fontUp);
    clock.L1(1).setFontName(clock.shared().fontDown);
    clock.Pnt();
}

void FontSetting::close() {
    // The same restore as cancel, in an order of its own; the dialog is destroyed afterwards.
    restoreValues();
    Text2(0).setText(fontSnap.sizeUp.restored());
    Text2(1).setText(fontSnap.sizeDown.restored());
    Text1(0).setText(fontSnap.textUp);
    Text1(1).setText(fontSnap.textDown);
    Ch1(0).setValue(fontSnap.itaUp);
    Ch1(1).setValue(fontSnap.itaDown);
    clock.L1(0).setFontName(clock.shared().fontUp);
    clock.L1(1).setFontName(clock.shared().fontDown);
    restoreSizes();
    clock.bodc();
    recolourLines(0);
    clock.Pnt();
}

bool FontSetting::applySize(int line) {
    std::optional<float> size = fontSizeIn(Text2(line).text());
    if (size) {
        clock.L1(line).setFontSize(*size);
    }
    return size.has_value();
}

void FontSetting::reapplySizes() {
    applySize(0);
    applySize(1);
}

void FontSetting::restoreSizes() {
    if (!applySize(0)) {
        clock.L1(0).setFontSize(fontSnap.lineSizeUp);
    }
    if (!applySize(1)) {
        clock.L1(1).setFontSize(fontSnap.lineSizeDown);
    }
}

void FontSetting::restoreValues() {
    SharedValues& v = clock.shared();
    v.body = fontSnap.body;
    v.moji = fontSnap.moji;
    v.back = fontSnap.back;
    v.fontUp = fontSnap.fontUp;
    v.fontDown = fontSnap.fontDown;
    v.textUp = fontSnap.textUp;
    v.textDown = fontSnap.textDown;
}

void FontSetting::recolourLines(int first) {
    int32_t packed = packColour(clock.shared().moji);
    clock.L1(first).setColour(packed);
    clock.L1(1 - first).setColour(packed);
}

} // namespace dorvinex
