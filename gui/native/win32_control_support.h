// A tool-tip window that shows one tip per rectangle of a control, for the list-like controls.
// GUI thread only.
#pragma once

#include "gui/native/win32_core.h"

#include <vector>

namespace tarn {

// A tool-tip window (tips up to 300 pixels wide) owned by a control. The control hands it its
// mouse messages (Relay) and the rectangles with their tips (SetTips); a rectangle with an
// empty tip shows none. The window goes with the object.
class Win32TipWindow {
 public:
  struct Tip {
    RECT rect;
    String text;
  };

  Win32TipWindow() = default;
  Win32TipWindow(const Win32TipWindow&) = delete;
  Win32TipWindow& operator=(const Win32TipWindow&) = delete;
  ~Win32TipWindow();

  void Create(HWND control);
  void Destroy();
  void SetTips(const std::vector<Tip>& tips);
  void Relay(HWND window, UINT message, WPARAM w, LPARAM l);
  HWND window = nullptr;

 private:
  HWND control_ = nullptr;
  std::vector<std::string> tools_;  // the texts the tool-tip window points at
};

}  // namespace tarn
