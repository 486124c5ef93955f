// Slider and progress bar.
#include "gui/native/win32_range_controls.h"

#include <commctrl.h>

#include <algorithm>
#include <cmath>

#include "events/event.h"

namespace tarn {

// Slider

bool Win32Slider::IsKnownKind(int32_t style) { return style / 4 >= 0 && style / 4 <= 2; }

Win32Slider::Win32Slider(GkGroup* parent, int32_t style)
    : Win32Control<GkSlider>(parent, style), kind(static_cast<Kind>(style / 4)) {
  // Bit 0 of style picks horizontal; for example style 5 gives 5 / 4 = 1, a horizontal trackbar,
  // and style 8 gives 8 / 4 = 2, a vertical up-down control.
  bool horizontal = style & 1;
  DWORD windowStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
  // The scroll bar class is the default, and the trackbar and up-down cases replace it.
  const char* windowClass = "SCROLLBAR";
  switch (kind) {
    case kScrollBar: windowStyle |= horizontal ? SBS_HORZ : SBS_VERT; break;
    case kTrackBar:
      windowClass = TRACKBAR_CLASSA;
      // Only the trackbar gets WS_TABSTOP, so it alone is reached by Tab; TBS_AUTOTICKS draws a
      // tick for each value in its range.
      windowStyle |= WS_TABSTOP | TBS_AUTOTICKS | (horizontal ? TBS_HORZ : TBS_VERT);
      break;
    case kUpDown:
      windowClass = UPDOWN_CLASSA;
      if (horizontal) windowStyle |= UDS_HORZ;
      break;
  }
  Make(windowClass, "", windowStyle, 0);
}

// SetRange, SetProp and GetProp do nothing, or return 0, until the window exists.
void Win32Slider::SetRange(int32_t min, int32_t max) {
  HWND window = holder.window;
  if (!window) return;
  switch (kind) {
    case kScrollBar: SetScrollRange(window, SB_CTL, min, max, TRUE); break;
    case kTrackBar:
      // The minimum is set without redrawing and the maximum with it, so the control repaints once
      // after both.
      SendMessageA(window, TBM_SETRANGEMIN, FALSE, min);
      SendMessageA(window, TBM_SETRANGEMAX, TRUE, max);
      break;
    case kUpDown: SendMessageA(window, UDM_SETRANGE32, min, max); break;
  }
}

void Win32Slider::SetProp(int32_t value) {
  HWND window = holder.window;
  if (!window) return;
  switch (kind) {
    case kScrollBar: SetScrollPos(window, SB_CTL, value, TRUE); break;
    case kTrackBar: SendMessageA(window, TBM_SETPOS, TRUE, value); break;
    case kUpDown: SendMessageA(window, UDM_SETPOS32, 0, value); break;
  }
}

int32_t Win32Slider::GetProp() {
  HWND window = holder.window;
  if (!window) return 0;
  switch (kind) {
    // The position is read back from the control each time, so it is whatever the control kept
    // after its own clamping.
    case kScrollBar: return GetScrollPos(window, SB_CTL);
    case kTrackBar: return static_cast<int32_t>(SendMessageA(window, TBM_GETPOS, 0, 0));
    case kUpDown: return static_cast<int32_t>(SendMessageA(window, UDM_GETPOS32, 0, 0));
  }
  return 0;
}

// Reads the full scroll info so that the page, the range and the 32-bit track position all come
// from one call.
bool Win32Slider::ScrollBarTarget(int code, int32_t& position) {
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_ALL;
  GetScrollInfo(holder.window, SB_CTL, &info);
  // A page step moves at least 1, even when no page size was set (nPage 0).
  int64_t page = std::max<int64_t>(info.nPage, 1);
  int64_t target = info.nPos;  // wide, so that a step beyond a range at the 32-bit ends is safe
  switch (code) {
    case SB_LINEUP: target -= 1; break;
    case SB_LINEDOWN: target += 1; break;
    case SB_PAGEUP: target -= page; break;
    case SB_PAGEDOWN: target += page; break;
    case SB_THUMBTRACK:
    // The track position comes from SCROLLINFO rather than the 16-bit high word of the message, so
    // it covers the whole 32-bit range.
    case SB_THUMBPOSITION: target = info.nTrackPos; break;
    // Codes such as SB_TOP, SB_BOTTOM and SB_ENDSCROLL land here, and the handler then returns
    // without an event.
    default: return false;
  }
  // The range may be given in either order; with range 0..100, page 10 and position 95,
  // SB_PAGEDOWN gives 105, which is clamped to 100.
  position = static_cast<int32_t>(
      std::clamp<int64_t>(target, std::min(info.nMin, info.nMax), std::max(info.nMin, info.nMax)));
  return true;
}

// The scroll messages come from the control to its parent and reach this handler through the
// parent's routing; the control's own messages pass on unchanged.
LRESULT Win32Slider::HandleMessage(HWND window, UINT message, WPARAM w, LPARAM l,
                                   WNDPROC prevProc) {
  bool scroll = message == WM_HSCROLL || message == WM_VSCROLL;
  // Non-scroll messages, and scroll messages from other controls, go on to the previous procedure.
  if (!scroll || reinterpret_cast<HWND>(l) != holder.window) {
    return CallWindowProcA(prevProc, window, message, w, l);
  }
  int code = LOWORD(w);
  if (kind == kScrollBar) {
    int32_t position = 0;
    if (!ScrollBarTarget(code, position)) return 0;
    // A scroll bar does not move its own thumb, so the position is set before the event, and
    // GetProp then reports it.
    SetScrollPos(holder.window, SB_CTL, position, TRUE);
  } else if (code == TB_ENDTRACK || code == SB_ENDSCROLL) {
    return 0;  // the end of a move that was reported already
  }
  // The event carries the position after the move, read back through GetProp.
  EmitGadgetEvent(this, EVENT_GADGETACTION, GetProp(), 0, 0, 0, nullptr);
  return 0;
}

// Progress bar

Win32ProgBar::Win32ProgBar(GkGroup* parent, int32_t style)
    : Win32Control<GkProgBar>(parent, style) {
  // Unlike the slider, the bar is made without WS_VISIBLE; PBS_SMOOTH draws a continuous bar.
  HWND window = Make(PROGRESS_CLASSA, "", WS_CHILD | WS_CLIPSIBLINGS | PBS_SMOOTH, 0);
  // The range 0..kSteps makes a fraction map straight to a position.
  if (window) SendMessageA(window, PBM_SETRANGE32, 0, kSteps);
}

void Win32ProgBar::SetValue(double fraction) {
  if (!(fraction > 0)) fraction = 0;  // NaN too
  fraction = std::min(fraction, 1.0);
  if (holder.window) {
    // lround rounds halves away from zero; 0.12345 gives 1234.5 steps, sent as 1235.
    SendMessageA(holder.window, PBM_SETPOS, static_cast<WPARAM>(std::lround(fraction * kSteps)), 0);
  }
}

LRESULT Win32ProgBar::HandleMessage(HWND window, UINT message, WPARAM w, LPARAM l,
                                    WNDPROC prevProc) {
  // The bar handles no messages of its own.
  return CallWindowProcA(prevProc, window, message, w, l);
}

}  // namespace tarn
