/*
 * Keeps a control's tool tips in a topmost tool-tip popup owned by the control. SetTips rebuilds
 * every tool, one per non-empty tip with identifier index plus one, and Relay forwards the
 * control's mouse messages so the popup can show them. The tool-tip window points into the strings
 * of tools_, so they are cleared only after their tools are deleted or the window is destroyed.
 */
#include "gui/native/win32_control_support.h"

#include <commctrl.h>

namespace tarn {

Win32TipWindow::~Win32TipWindow() { Destroy(); }

void Win32TipWindow::Destroy() {
  if (window) DestroyWindow(window);
  window = nullptr;
  tools_.clear();
}

void Win32TipWindow::Create(HWND control) {
  control_ = control;
  window = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                           CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, control,
                           nullptr, GetModuleHandleA(nullptr), nullptr);
  if (window) SendMessageA(window, TTM_SETMAXTIPWIDTH, 0, 300);
}

// Every tool is made anew: rectangles move whenever items come, go or change.
void Win32TipWindow::SetTips(const std::vector<Tip>& tips) {
  if (!window) return;
  TOOLINFOA tool{};
  tool.cbSize = sizeof tool;
  tool.hwnd = control_;
  for (size_t i = 0; i < tools_.size(); ++i) {
    tool.uId = i + 1;
    SendMessageA(window, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
  }
  tools_.clear();
  // All texts are stored before any pointer is taken, so growth of tools_ cannot move a text
  // already handed over.
  for (const Tip& tip : tips) tools_.push_back(WindowTextBytes(tip.text, 1023));
  for (size_t i = 0; i < tips.size(); ++i) {
    if (tools_[i].empty()) continue;
    tool.uFlags = 0;
    tool.uId = i + 1;
    tool.rect = tips[i].rect;
    tool.lpszText = tools_[i].data();
    SendMessageA(window, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
  }
}

void Win32TipWindow::Relay(HWND from, UINT message, WPARAM w, LPARAM l) {
  if (!window || message < WM_MOUSEFIRST || message > WM_MOUSELAST) return;
  MSG relayed{from, message, w, l, 0, {}};
  SendMessageA(window, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
}

}  // namespace tarn
