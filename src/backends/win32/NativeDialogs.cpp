#include "backends/win32/NativeDialogs.h"

#include "backends/win32/Dpi.h"
#include "backends/win32/Foreground.h"
#include "backends/win32/LineFonts.h"
#include "backends/win32/MonitorMap.h"
#include "backends/win32/NeverMinimised.h"
#include "backends/win32/TextDrawing.h"
#include "settings/win32/WideText.h"

#include <utility>

namespace dorvinex::win32 {
namespace {

// Control ids start above IDOK and IDCANCEL, which IsDialogMessageW sends for Enter and Esc.
constexpr int firstControlId = 100;

// No WS_CLIPCHILDREN: a group box paints only its edge and caption, the dialog its inside.
constexpr DWORD dialogStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
constexpr DWORD dialogExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;

struct NativeKind {
    const wchar_t* className;
    DWORD style;
    DWORD exStyle;
};

NativeKind nativeKind(const ControlLayout& control) {
    switch (control.kind) {
    case ControlKind::frame:
        return {L"BUTTON", BS_GROUPBOX, 0};
    case ControlKind::label:
        return {L"STATIC", SS_LEFT | SS_NOPREFIX, 0};
    case ControlKind::textBox:
        if (control.has(ControlOption::multiLine)) {
            return {L"EDIT",
                    WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | WS_VSCROLL,
                    WS_EX_CLIENTEDGE};
        }
        return {L"EDIT", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE};
    case ControlKind::checkBox:
        // Three states so that a box written grey shows grey; the clicks are handled in
        // command().
        return {L"BUTTON", WS_TABSTOP | BS_3STATE, 0};
    case ControlKind::listBox:
        // Never LBS_SORT: the list keeps the order the entries were inserted in.
        return {L"LISTBOX", WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL,
                WS_EX_CLIENTEDGE};
    case ControlKind::button:
        return {L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, 0};
    }
    return {L"STATIC", 0, 0};
}

OwnedFont messageFont(UINT dpi) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi) ==
        FALSE) {
        LineFont fallback{"MS Shell Dlg 2", 8, false, false};
        return createLineFont(fallback, dpi);
    }
    return OwnedFont(CreateFontIndirectW(&metrics.lfMessageFont));
}

OwnedFont captionFont(const CaptionFont& font, UINT dpi) {
    LOGFONTW description{};
    description.lfHeight = fontHeight(font.points, dpi);
    description.lfWeight = FW_NORMAL;
    description.lfItalic = font.italic ? TRUE : FALSE;
    description.lfCharSet = font.japaneseCharset ? SHIFTJIS_CHARSET : DEFAULT_CHARSET;
    std::wstring name = faceFor(font.name);
    name.copy(description.lfFaceName, LF_FACESIZE - 1);
    return OwnedFont(CreateFontIndirectW(&description));
}

// An auto-sizing label takes the size of its caption in its font, and a blank's width more:
// the text as drawn may reach a pixel past its measured extent (Wine places glyphs by their
// unrounded advances), and the label would clip it.
void fitToCaption(HWND label, HFONT font, std::string_view caption) {
    WindowDc dc(label);
    SelectGuard select(dc.get(), font);
    SIZE extent = captionExtent(dc.get(), caption);
    SIZE blank{};
    GetTextExtentPoint32W(dc.get(), L" ", 1, &blank);
    SetWindowPos(label, nullptr, 0, 0, extent.cx + blank.cx, extent.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace

NativeDialog::NativeDialog(DialogId id, DialogLayout design, HWND owner, BackendEvents* sink)
    : dialogId(id), layout(std::move(design)), ownerWindow(owner), events(sink) {
    build();
}

void NativeDialog::build() {
    std::wstring title = utf8ToWide(layout.caption);
    if (!create(L"dorvinex.dialog", 0, GetSysColorBrush(COLOR_BTNFACE), dialogExStyle,
                title.c_str(), dialogStyle, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                CW_USEDEFAULT, ownerWindow)) {
        return;
    }
    // Made in reading order, which is the order Tab walks them. Each control that takes the
    // keyboard is a group of its own, so that the arrow keys act inside a list or a box and
    // never move the focus between buttons and check boxes.
    controls.resize(layout.controls.size(), nullptr);
    for (int i : readingOrder(layout)) {
        const ControlLayout& control = layout.controls[static_cast<size_t>(i)];
        NativeKind kind = nativeKind(control);
        DWORD group = control.takesKeyboard() ? WS_GROUP : 0;
        std::wstring caption = captionForDrawing(control.caption);
        controls[static_cast<size_t>(i)] =
            CreateWindowExW(kind.exStyle, kind.className, caption.c_str(),
                            WS_CHILD | WS_VISIBLE | group | kind.style, 0, 0, 0, 0, handle(),
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(firstControlId + i)),
                            programInstance(), nullptr);
    }
    // Laid out once the window exists, at the resolution of the monitor it was born on.
    layOut(dpiOf(handle()));
}

void NativeDialog::layOut(UINT dpi) {
    RECT window{0, 0, toDevice(twipsToPixels(layout.clientWidth), dpi),
                toDevice(twipsToPixels(layout.clientHeight), dpi)};
    AdjustWindowRectExForDpi(&window, dialogStyle, FALSE, dialogExStyle, dpi);
    SetWindowPos(handle(), nullptr, 0, 0, window.right - window.left, window.bottom - window.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    dialogFont = messageFont(dpi);
    captionFonts.clear();
    for (size_t i = 0; i < controls.size(); ++i) {
        const ControlLayout& control = layout.controls[i];
        // A control inside a frame is placed from the frame's corner.
        int left = control.left;
        int top = control.top;
        for (int outer = control.container; outer >= 0;
             outer = layout.controls[static_cast<size_t>(outer)].container) {
            left += layout.controls[static_cast<size_t>(outer)].left;
            top += layout.controls[static_cast<size_t>(outer)].top;
        }
        HWND child = controls[i];
        SetWindowPos(child, nullptr, toDevice(twipsToPixels(left), dpi),
                     toDevice(twipsToPixels(top), dpi), toDevice(twipsToPixels(control.width), dpi),
                     toDevice(twipsToPixels(control.height), dpi), SWP_NOZORDER | SWP_NOACTIVATE);
        captionFonts.emplace_back();
        HFONT font = dialogFont.get();
        if (control.captionFont) {
            captionFonts.back() = captionFont(*control.captionFont, dpi);
            font = captionFonts.back().get();
        }
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        if (control.kind == ControlKind::label && control.has(ControlOption::autoSize)) {
            fitToCaption(child, font, control.caption);
        }
    }
}

LRESULT NativeDialog::dpiChanged(UINT newDpi, const RECT& suggested) {
    // The system's rectangle for the new monitor is taken, then the client area, the fonts and
    // every control are made again for its resolution.
    SetWindowPos(handle(), nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    layOut(newDpi);
    InvalidateRect(handle(), nullptr, TRUE);
    return 0;
}

HWND NativeDialog::controlWindow(int control) const {
    if (control < 0 || static_cast<size_t>(control) >= controls.size()) {
        return nullptr;
    }
    return controls[static_cast<size_t>(control)];
}

void NativeDialog::show() {
    if (IsWindowVisible(handle()) == FALSE) {
        HWND keyboard = keyboardWindow();
        keyboardBefore = keyboard != handle() ? keyboard : nullptr;
    }
    ShowWindow(handle(), SW_SHOW);
    SetForegroundWindow(handle());
}

void NativeDialog::hide() {
    if (IsWindowVisible(handle()) == FALSE) {
        return;
    }
    // Handed back before the hide, or the system would give the activation to the dialog's
    // owner, the clock, which never takes the keyboard.
    HWND back = std::exchange(keyboardBefore, nullptr);
    if (GetForegroundWindow() == handle() && back != nullptr && IsWindow(back) != FALSE) {
        handForegroundBackTo(back);
    }
    ShowWindow(handle(), SW_HIDE);
}

Geometry NativeDialog::frame() {
    RECT outer{};
    GetWindowRect(handle(), &outer);
    Point place = MonitorMap::ofDesktop().toLogical({outer.left, outer.top});
    UINT dpi = dpiOf(handle());
    return {place.x, place.y, toLogical(outer.right - outer.left, dpi),
            toLogical(outer.bottom - outer.top, dpi)};
}

void NativeDialog::place(int32_t left, int32_t top) {
    POINT device = MonitorMap::ofDesktop().toDevice({left, top});
    SetWindowPos(handle(), nullptr, device.x, device.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void NativeDialog::setText(int control, std::string_view text) {
    if (HWND window = controlWindow(control); window != nullptr) {
        SetWindowTextW(window, captionForDrawing(text).c_str());
    }
}

void NativeDialog::setCheck(int control, int16_t value) {
    if (HWND window = controlWindow(control); window != nullptr) {
        SendMessageW(window, BM_SETCHECK, static_cast<WPARAM>(value), 0);
    }
}

void NativeDialog::insertItem(int control, int position, std::string_view item) {
    if (HWND window = controlWindow(control); window != nullptr) {
        std::wstring text = utf8ToWide(item);
        SendMessageW(window, LB_INSERTSTRING, static_cast<WPARAM>(position),
                     reinterpret_cast<LPARAM>(text.c_str()));
    }
}

void NativeDialog::clearSelection(int control) {
    if (HWND window = controlWindow(control); window != nullptr) {
        SendMessageW(window, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    }
}

bool NativeDialog::translate(MSG& message) {
    if (!made()) {
        return false;
    }
    if (message.hwnd != handle() && GetAncestor(message.hwnd, GA_ROOT) != handle()) {
        return false;
    }
    // Esc belongs to the dialog even in a multi-line box, which would otherwise take it.
    if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE) {
        if (events != nullptr) {
            events->escapePressed(dialogId);
        }
        return true;
    }
    // Tab, with Ctrl or not, moves the focus from every control. IsDialogMessageW hands it to
    // a multi-line box, which asks its parent for the next control with WM_NEXTDLGCTL, a
    // message only the system's dialog class answers, or types it into its text.
    if (message.message == WM_KEYDOWN && message.wParam == VK_TAB) {
        moveFocus(GetKeyState(VK_SHIFT) < 0);
        return true;
    }
    return IsDialogMessageW(handle(), &message) != FALSE;
}

void NativeDialog::moveFocus(bool backwards) {
    HWND focus = GetFocus();
    HWND next = GetNextDlgTabItem(handle(), IsChild(handle(), focus) != FALSE ? focus : nullptr,
                                  backwards ? TRUE : FALSE);
    if (next == nullptr) {
        return;
    }
    // A text box reached by Tab has its whole text selected, as in any dialog.
    if ((SendMessageW(next, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) != 0) {
        SendMessageW(next, EM_SETSEL, 0, -1);
    }
    SetFocus(next);
}

void NativeDialog::activated(bool active) {
    // The focus stays with the control that had it when the dialog lost the activation, and a
    // dialog that comes up puts it on its first control, as the system's dialogs do.
    if (!active) {
        HWND focus = GetFocus();
        focusWithin = IsChild(handle(), focus) != FALSE ? focus : nullptr;
        return;
    }
    HWND target =
        focusWithin != nullptr ? focusWithin : GetNextDlgTabItem(handle(), nullptr, FALSE);
    if (target != nullptr) {
        SetFocus(target);
    }
}

void NativeDialog::command(int control, int notification) {
    HWND window = controlWindow(control);
    if (window == nullptr || events == nullptr) {
        return;
    }
    switch (layout.controls[static_cast<size_t>(control)].kind) {
    case ControlKind::textBox:
        if (notification == EN_CHANGE) {
            int length = GetWindowTextLengthW(window);
            std::wstring text(static_cast<size_t>(length) + 1, L'\0');
            GetWindowTextW(window, text.data(), length + 1);
            text.resize(static_cast<size_t>(length));
            events->textEdited(dialogId, control, wideToUtf8(text));
        }
        break;
    case ControlKind::checkBox:
        if (notification == BN_CLICKED) {
            // A click clears a ticked box and ticks any other, so that a grey one leaves the
            // grey state and no click brings it back, as an automatic check box behaves.
            bool ticked = SendMessageW(window, BM_GETCHECK, 0, 0) == BST_CHECKED;
            SendMessageW(window, BM_SETCHECK, ticked ? BST_UNCHECKED : BST_CHECKED, 0);
            events->checkClicked(dialogId, control, ticked ? 0 : 1);
        }
        break;
    case ControlKind::listBox:
        if (notification == LBN_SELCHANGE) {
            auto item = static_cast<int>(SendMessageW(window, LB_GETCURSEL, 0, 0));
            if (item != LB_ERR) {
                events->listPicked(dialogId, control, item);
            }
        }
        break;
    case ControlKind::button:
        if (notification == BN_CLICKED) {
            events->buttonPressed(dialogId, control);
        }
        break;
    case ControlKind::frame:
    case ControlKind::label:
        break;
    }
}

LRESULT NativeDialog::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND: {
        int id = LOWORD(wParam);
        // Enter outside a multi-line box comes as IDOK: the dialogs have no default button.
        if (id >= firstControlId) {
            command(id - firstControlId, HIWORD(wParam));
        }
        return 0;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
        // Labels, check boxes and frames on the dialog's face colour, as in a system dialog.
        auto dc = reinterpret_cast<HDC>(wParam);
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    case WM_ACTIVATE:
        activated(LOWORD(wParam) != WA_INACTIVE);
        return 0;
    case WM_PARENTNOTIFY:
        // A press on one of its controls, before the control takes the focus itself.
        // WORKAROUND: Wine 8.0: a dialog that came up as another program's activation was
        // still on its way may be without the X server's focus; the press into it, which moves
        // no focus when it lands on the control that has it, would leave it so.
        if (LOWORD(wParam) == WM_LBUTTONDOWN) {
            askForKeyboardAgain(handle());
        }
        return 0;
    case WM_CLOSE:
        if (events != nullptr) {
            events->closePressed(dialogId);
        }
        return 0;
    case WM_WINDOWPOSCHANGED:
        undoMinimise(handle());
        return byDefault(message, wParam, lParam);
    case restoreMessage:
        restoreFromMinimise(handle());
        return 0;
    case WM_DPICHANGED:
        return dpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
    default:
        return byDefault(message, wParam, lParam);
    }
}

} // namespace dorvinex::win32
