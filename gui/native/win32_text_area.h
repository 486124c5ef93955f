// The text area: a rich edit control for multi-line text with colours, fonts and styled
// ranges. Changes the user makes raise EVENT_GADGETACTION, the program's own changes none;
// selection changes raise EVENT_GADGETSELECT, the right button's release EVENT_GADGETMENU at
// the pointer, losing the focus EVENT_GADGETLOSTFOCUS; keys pass the binding's filters first.
// Line breaks read back as "\n" and count as one character. GUI thread only.
#pragma once

#include "gui/native/win32_controls.h"

namespace tarn {

class Win32TextArea : public Win32Control<GkTextArea> {
 public:
  Win32TextArea(GkGroup* parent, int32_t style);

  void SetText(const String& text) override;
  void SetFont(GkFont* font) override;
  void SetColor(int32_t r, int32_t g, int32_t b) override;
  void SetTextColor(int32_t r, int32_t g, int32_t b) override;

  String CurrentText() override;
  void ReplaceText(int32_t pos, int32_t length, const String& text, int32_t units) override;
  void AddText(const String& text) override;
  String AreaText(int32_t pos, int32_t length, int32_t units) override;
  int32_t AreaLength(int32_t units) override;
  void LockText() override;
  void UnlockText() override;
  void SetTabs(int32_t tabs) override;
  int32_t SelectionLength(int32_t units) override;
  int32_t CursorPos(int32_t units) override;
  void SetStyle(int32_t r, int32_t g, int32_t b, int32_t flags, int32_t pos, int32_t length,
                int32_t units) override;
  void SetSelection(int32_t pos, int32_t length, int32_t units) override;
  int32_t CharAt(int32_t line) override;
  int32_t LineAt(int32_t index) override;

  LRESULT HandleMessage(HWND window, UINT message, WPARAM w, LPARAM l, WNDPROC prevProc) override;

 private:
  struct Span {
    LONG start, end;
  };
  // pos and length in units as a character span inside the text.
  Span SpanOf(int32_t pos, int32_t length, int32_t units);
  Span Selection();
  void Select(Span span);
  // Puts text in place of the selection (or of everything); the program's change, no event.
  void Put(const String& text, bool selectionOnly);
  void ApplyTextColour();

  int32_t quiet_ = 0;      // the program is changing the text: no events
  int32_t lockDepth_ = 0;  // LockText calls not yet unlocked
  bool hasTextColour_ = false;
  COLORREF textColour_ = 0;
};

// The rich edit window class this platform takes ("RichEdit20W" or "RichEdit20A"), after
// loading its library.
const char* RichEditClassName();

}  // namespace tarn
