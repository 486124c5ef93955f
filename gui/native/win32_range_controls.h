// The slider (a scroll bar, a trackbar or an up-down control) and the progress bar.
//
// A slider reports every move the user makes as EVENT_GADGETACTION with the new position as
// its data. The scroll bar moves itself: a line by 1, a page by its page size (at least 1),
// thumb tracking and the thumb's release to the track position; other scroll codes raise
// nothing. The progress bar shows a fraction in 10000 steps. GUI thread only.
#pragma once

#include "gui/native/win32_controls.h"

namespace tarn {

class Win32Slider : public Win32Control<GkSlider> {
 public:
  enum Kind { kScrollBar = 0, kTrackBar = 1, kUpDown = 2 };

  // style / 4 chooses the kind; IsKnownKind tells whether a style names one.
  static bool IsKnownKind(int32_t style);
  Win32Slider(GkGroup* parent, int32_t style);

  void SetRange(int32_t min, int32_t max) override;
  void SetProp(int32_t value) override;
  int32_t GetProp() override;
  LRESULT HandleMessage(HWND window, UINT message, WPARAM w, LPARAM l, WNDPROC prevProc) override;

  const Kind kind;

 private:
  // The scroll bar's position after the scroll code, or false for a code it ignores.
  bool ScrollBarTarget(int code, int32_t& position);
};

class Win32ProgBar : public Win32Control<GkProgBar> {
 public:
  static constexpr int32_t kSteps = 10000;

  Win32ProgBar(GkGroup* parent, int32_t style);
  void SetValue(double fraction) override;
  LRESULT HandleMessage(HWND window, UINT message, WPARAM w, LPARAM l, WNDPROC prevProc) override;
};

}  // namespace tarn
