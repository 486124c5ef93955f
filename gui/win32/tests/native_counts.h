// What a gadget may leave behind, counted for leak checks: the thread's windows (children
// included), live native resources, registered window holders and registered gadgets.
#pragma once

#include "gui/native/gk_resource.h"
#include "gui/native/win32_core.h"
#include "gui/win32/tests/gui_test_support.h"

namespace tarn::testing {

namespace native_counts_detail {
inline BOOL CALLBACK CountWindow(HWND, LPARAM count) {
  ++*reinterpret_cast<int*>(count);
  return TRUE;
}
// A top-level window and all its descendants (EnumChildWindows reaches every level).
inline BOOL CALLBACK CountTopWindow(HWND window, LPARAM count) {
  ++*reinterpret_cast<int*>(count);
  EnumChildWindows(window, CountWindow, count);
  return TRUE;
}
}  // namespace native_counts_detail

// Every window of this thread, children included.
inline int ThreadWindows() {
  int count = 0;
  EnumThreadWindows(GetCurrentThreadId(), native_counts_detail::CountTopWindow,
                    reinterpret_cast<LPARAM>(&count));
  return count;
}

struct NativeCounts {
  int windows, resources, holders, gadgets;

  static NativeCounts Take() {
    PumpMessages();
    return {ThreadWindows(), GkResource::LiveCount(), RegisteredWindowCount(),
            RegisteredGadgetCount()};
  }
  bool operator==(const NativeCounts&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const NativeCounts& c) {
  return out << "windows " << c.windows << ", resources " << c.resources << ", holders "
             << c.holders << ", gadgets " << c.gadgets;
}

}  // namespace tarn::testing
