// Makes the window of a control as a child of its parent group's client window, subclassed and
// held by holder, with the control as owner and handler. GUI thread only.
#pragma once

#include "gui/native/win32_core.h"

namespace tarn {

inline HWND MakeControlWindow(Win32Gadget& holder, Win32WndProc* handler, GkGadget* owner,
                              const char* windowClass, DWORD style, DWORD exStyle) {
  HWND parent =
      owner->parent ? reinterpret_cast<HWND>(owner->parent->Query(2)) : GetDesktopWindow();
  HWND window = CreateWindowExA(exStyle, windowClass, "", style, 0, 0, 0, 0, parent, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
  holder.handler = handler;
  holder.Attach(window, owner);
  return window;
}

}  // namespace tarn
