// What a gadget may leave behind, counted for leak checks: the thread's windows (children
// included), live native resources, registered window holders and registered gadgets.
#pragma once

#include "gui/native/gk_resource.h"
#include "gui/native/win32_core.h"
#include "gui/win32/tests/gui_test_support.h"

namespace tarn::testing {

struct NativeCounts {
  int windows, resources, holders, gadgets;

  static NativeCounts Take() {
    PumpMessages();
    int count = 0;
    EnumThreadWindows(GetCurrentThreadId(), CountTopWindow, reinterpret_cast<LPARAM>(&count));
    return {count, GkResource::LiveCount(), RegisteredWindowCount(), RegisteredGadgetCount()};
  }
  bool operator==(const NativeCounts&) const = default;

 private:
  // A top-level window and all its descendants (EnumChildWindows reaches every level).
  static BOOL CALLBACK CountTopWindow(HWND window, LPARAM count) {
    ++*reinterpret_cast<int*>(count);
    EnumChildWindows(window, CountWindow, count);
    return TRUE;
  }
  static BOOL CALLBACK CountWindow(HWND, LPARAM count) {
    ++*reinterpret_cast<int*>(count);
    return TRUE;
  }
};

inline std::ostream& operator<<(std::ostream& out, const NativeCounts& c) {
  return out << "windows " << c.windows << ", resources " << c.resources << ", holders "
             << c.holders << ", gadgets " << c.gadgets;
}

}  // namespace tarn::testing
