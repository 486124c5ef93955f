// The list-like controls: combo box ("ComboBoxEx32"), list box ("SysListView32" with one
// full-width column), tool bar ("ToolbarWindow32") and tab control ("SysTabControl32" with an
// inner window that holds its children). Each shows its rows with icons from its icon strip
// and keeps what the platform control cannot hold (tips, the disabled bit). The program's own
// selections raise no events; the user's raise them as each class describes. GUI thread only.
#pragma once

#include "gui/native/win32_api.h"

#include <commctrl.h>

#include <vector>

#include "gui/native/win32_control_support.h"
#include "gui/native/win32_controls.h"

namespace tarn {

// What a row keeps beside the platform control.
struct Win32Row {
  String tip;
  int32_t state = 0;  // the bits the control does not hold itself
};

// Rows shared by the four controls: a valid index, and the kept rows moved with the items.
class Win32Rows {
 protected:
  bool Has(int32_t index) const { return index >= 0 && index < Count(); }
  int32_t Count() const { return static_cast<int32_t>(rows_.size()); }
  void InsertRow(int32_t index, const String& tip);
  std::vector<Win32Row> rows_;
};

// Selection changes raise EVENT_GADGETACTION: data = the index, -1 for edited text (editable
// with style bit 1, else a drop-down list).
class Win32ComboBox : public Win32Control<GkComboBox>, private Win32Rows {
 public:
  Win32ComboBox(GkGroup* parent, int32_t style);
  void SetShape(int32_t x, int32_t y, int32_t width, int32_t height) override;
  void SetIconStrip(GkIconStrip* strip) override;
  String CurrentText() override;
  void ClearItems() override;
  void InsertItem(int32_t index, const String& text, const String& tip, int32_t icon) override;
  void SetItem(int32_t index, const String& text, const String& tip, int32_t icon) override;
  void RemoveItem(int32_t index) override;
  void SetItemState(int32_t index, int32_t state) override;
  int32_t ItemState(int32_t index) override;
  LRESULT HandleMessage(HWND window, UINT message, WPARAM w, LPARAM l, WNDPROC prevProc) override;
};

// A changed selection raises EVENT_GADGETSELECT once (data = the index), a click on no item
// -1; a double click EVENT_GADGETACTION and a right click EVENT_GADGETMENU with the selected
// index. Items show their tips.
class Win32ListBox : public Win32Control<GkListBox>, private Win32Rows {
 public:
  Win32ListBox(GkGroup* parent, int32_t style);
  void SetIconStrip(GkIconStrip* strip) override;
  void ClearItems() override;
  void InsertItem(int32_t index, const String& text, const String& tip, int32_t icon) override;
  void SetItem(int32_t index, const String& text, const String& tip, int32_t icon) override;
  void RemoveItem(int32_t index) override;
  void SetItemState(int32_t index, int32_t state) override;
  int32_t ItemState(int32_t index) override;
  LRESULT HandleMessage(HWND window, UINT message, WPARAM w, LPARAM l, WNDPROC prevProc) override;

 protected:
  ~Win32ListBox() override;

 private:
  int32_t Selected() const;
  LRESULT Notify(const NMHDR* header);
  int32_t reported_ = -1;  // the selection last reported
  int32_t quiet_ = 0;      // the program is changing the selection
};

// A pressed button raises EVENT_GADGETACTION with its index. Buttons are plain: a toggle
// item's check state is set from outside (the binding flips it). An item with no icon and no
// text is a separator. The rectangle follows the size the control chooses for its buttons.
class Win32ToolBar : public Win32Control<GkToolBar>, private Win32Rows {
 public:
  Win32ToolBar(GkGroup* parent, int32_t style);
  void SetShape(int32_t x, int32_t y, int32_t width, int32_t height) override;
  void SetIconStrip(GkIconStrip* strip) override;
  void ClearItems() override;
  void InsertItem(int32_t index, const String& text, const String& tip, int32_t icon) override;
  void SetItem(int32_t index, const String& text, const String& tip, int32_t icon) override;
  void RemoveItem(int32_t index) override;
  void SetItemState(int32_t index, int32_t state) override;
  int32_t ItemState(int32_t index) override;
  LRESULT HandleMessage(HWND window, UINT message, WPARAM w, LPARAM l, WNDPROC prevProc) override;

  Win32TipWindow tips;

 private:
  // Button numbers follow the indices (index + 1); the tips and the rectangle follow.
  void Refresh();
  void Fit();
};

// A changed tab raises EVENT_GADGETACTION with its index (-1 while there are no tabs). The
// children live in the inner window, which covers the tabs' display area.
class Win32Tabber : public GkTabber, public Win32WndProc, private Win32Rows {
 public:
  Win32Tabber(GkGroup* parent, int32_t style);
  intptr_t Query(int32_t code) override;
  void ClientRect(int32_t& x, int32_t& y, int32_t& width, int32_t& height) override;
  void SetShape(int32_t x, int32_t y, int32_t width, int32_t height) override;
  void SetText(const String& text) override;
  void SetFont(GkFont* font) override;
  void SetShow(int32_t flag) override;
  void SetEnabled(int32_t flag) override;
  void Activate(int32_t command) override { holder.Activate(command); }
  void PopupMenu(GkMenu* menu) override { holder.PopupMenu(menu); }
  void SetIconStrip(GkIconStrip* strip) override;
  void ClearItems() override;
  void InsertItem(int32_t index, const String& text, const String& tip, int32_t icon) override;
  void SetItem(int32_t index, const String& text, const String& tip, int32_t icon) override;
  void RemoveItem(int32_t index) override;
  void SetItemState(int32_t index, int32_t state) override;
  int32_t ItemState(int32_t index) override;
  LRESULT HandleMessage(HWND window, UINT message, WPARAM w, LPARAM l, WNDPROC prevProc) override;

  Win32Gadget holder;  // the tab control
  Win32Gadget inner;   // holds the children
  Win32TipWindow tips;

 protected:
  ~Win32Tabber() override;

 private:
  // The inner window over the display area, the kids laid out when it changed size, the tips
  // over the tabs.
  void Refresh();
};

}  // namespace tarn
