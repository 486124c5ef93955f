// Combo box, list box, tool bar and tab control.
#include "gui/native/win32_list_controls.h"

#include <commctrl.h>

#include "events/event.h"
#include "gui/native/win32_library.h"

namespace tarn {

namespace {

// The selection bit is always read back from the control and is never stored in a Win32Row.
constexpr int32_t kSelected = 16;
// Only the tool bar maps this bit onto its control; the other controls simply keep it in their
// rows.
constexpr int32_t kDisabled = 4;
// Extra window height given to the combo box for its dropped-down list.
constexpr int32_t kDropDownHeight = 128;

// Item texts as the controls take them: 8-bit, NUL-terminated, kept alive by the caller.
std::string ItemBytes(const String& text) { return WindowTextBytes(text, 1023); }

// GetWindowRect reports screen coordinates; mapping both corners (two POINTs) into the parent's
// client space gives the rectangle that the parent's layout uses.
RECT WindowRectInParent(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

}  // namespace

// The index must lie in 0..size; each caller checks this first, so the rows stay in step with the
// control's items.
void Win32Rows::InsertRow(int32_t index, const String& tip) {
  Win32Row row;
  row.tip = tip;
  rows_.insert(rows_.begin() + index, row);
}

// Combo box

Win32ComboBox::Win32ComboBox(GkGroup* parent, int32_t style)
    : Win32Control<GkComboBox>(parent, style) {
  // Style bit 1 makes the field editable; without it the user can only pick from the list.
  DWORD windowStyle = WS_CHILD | WS_CLIPSIBLINGS | WS_TABSTOP | CBS_AUTOHSCROLL |
                      ((style & 1) ? CBS_DROPDOWN : CBS_DROPDOWNLIST);
  HWND window = Make(WC_COMBOBOXEXA, "", windowStyle, 0);
  if (!window) return;
  // The inner combo and edit windows get WS_TABSTOP so tabbing reaches them; a drop-down list has
  // no edit window, and its null handle is skipped.
  for (UINT part : {CBEM_GETCOMBOCONTROL, CBEM_GETEDITCONTROL}) {
    if (auto inside = reinterpret_cast<HWND>(SendMessageA(window, part, 0, 0))) {
      SetWindowLongA(inside, GWL_STYLE, GetWindowLongA(inside, GWL_STYLE) | WS_TABSTOP);
    }
  }
}

// The window also holds the dropped-down list below the field.
void Win32ComboBox::SetShape(int32_t x, int32_t y, int32_t width, int32_t height) {
  GkGadget::SetShape(x, y, width, height);
  // The gadget's fields keep the requested height while the window grows by kDropDownHeight, e.g.
  // a height of 24 makes the window 152 high.
  holder.SetShape(x, y, width, height + kDropDownHeight);
}

void Win32ComboBox::SetIconStrip(GkIconStrip* strip) {
  GkGadget::SetIconStrip(strip);
  if (holder.window) {
    // A strip that is not a native one, or no strip at all, sends a null image list, which leaves
    // the items without icons.
    SendMessageA(holder.window, CBEM_SETIMAGELIST, 0,
                 reinterpret_cast<LPARAM>(IconStripImageList(iconStrip.Get())));
  }
}

String Win32ComboBox::CurrentText() {
  if (!holder.window) return String();
  auto edit = reinterpret_cast<HWND>(SendMessageA(holder.window, CBEM_GETEDITCONTROL, 0, 0));
  // An editable combo box reads the typed text; a drop-down list has no edit window, so the inner
  // combo's text (the chosen item) is read instead.
  if (edit) return WindowTextOf(edit);
  return WindowTextOf(
      reinterpret_cast<HWND>(SendMessageA(holder.window, CBEM_GETCOMBOCONTROL, 0, 0)));
}

void Win32ComboBox::ClearItems() {
  rows_.clear();
  if (holder.window) SendMessageA(holder.window, CB_RESETCONTENT, 0, 0);
}

namespace {
// pszText points into the caller's string, so that string must outlive the message; a negative
// icon shows no image.
COMBOBOXEXITEMA ComboItem(int32_t index, std::string& text, int32_t icon) {
  COMBOBOXEXITEMA item{};
  item.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE;
  item.iItem = index;
  item.pszText = text.data();
  item.iImage = item.iSelectedImage = icon >= 0 ? icon : I_IMAGENONE;
  return item;
}
}  // namespace

void Win32ComboBox::InsertItem(int32_t index, const String& text, const String& tip, int32_t icon) {
  // An index equal to Count appends; anything outside 0..Count is ignored, so rows and items never
  // drift apart.
  if (index < 0 || index > Count()) return;
  // The row is kept even when the control has no window, so indices stay consistent for later
  // calls.
  InsertRow(index, tip);
  std::string bytes = ItemBytes(text);
  COMBOBOXEXITEMA item = ComboItem(index, bytes, icon);
  if (holder.window)
    SendMessageA(holder.window, CBEM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
}

void Win32ComboBox::SetItem(int32_t index, const String& text, const String& tip, int32_t icon) {
  if (!Has(index)) return;
  rows_[index].tip = tip;
  std::string bytes = ItemBytes(text);
  COMBOBOXEXITEMA item = ComboItem(index, bytes, icon);
  if (holder.window) SendMessageA(holder.window, CBEM_SETITEMA, 0, reinterpret_cast<LPARAM>(&item));
}

void Win32ComboBox::RemoveItem(int32_t index) {
  if (!Has(index)) return;
  rows_.erase(rows_.begin() + index);
  if (holder.window) SendMessageA(holder.window, CBEM_DELETEITEM, index, 0);
}

void Win32ComboBox::SetItemState(int32_t index, int32_t state) {
  if (!Has(index) || !holder.window) return;
  // The kept state drops the selection bit because the control's current selection is the one
  // source for it.
  rows_[index].state = state & ~kSelected;
  LRESULT current = SendMessageA(holder.window, CB_GETCURSEL, 0, 0);
  if (state & kSelected) {
    // Selecting by program sends no CBN_SELCHANGE, so the program's own choice raises no event.
    SendMessageA(holder.window, CB_SETCURSEL, index, 0);
  } else if (current == index) {
    SendMessageA(holder.window, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  }
}

int32_t Win32ComboBox::ItemState(int32_t index) {
  if (!Has(index) || !holder.window) return 0;
  // CB_GETCURSEL gives -1 when nothing is chosen, which never equals a valid index.
  bool selected = SendMessageA(holder.window, CB_GETCURSEL, 0, 0) == index;
  return rows_[index].state | (selected ? kSelected : 0);
}

LRESULT Win32ComboBox::HandleMessage(HWND window, UINT message, WPARAM w, LPARAM l,
                                     WNDPROC prevProc) {
  // The sender's handle in l picks out this combo box's own notifications from any others.
  if (message == WM_COMMAND && reinterpret_cast<HWND>(l) == holder.window) {
    if (HIWORD(w) == CBN_SELCHANGE) {
      auto index = static_cast<int32_t>(SendMessageA(holder.window, CB_GETCURSEL, 0, 0));
      EmitGadgetEvent(this, EVENT_GADGETACTION, index, 0, 0, 0, nullptr);
    } else if (HIWORD(w) == CBN_EDITCHANGE) {
      EmitGadgetEvent(this, EVENT_GADGETACTION, -1, 0, 0, 0, nullptr);
    }
  }
  // Every message still reaches the previous procedure, including the ones that raised an event.
  return CallWindowProcA(prevProc, window, message, w, l);
}

// List box

Win32ListBox::Win32ListBox(GkGroup* parent, int32_t style)
    : Win32Control<GkListBox>(parent, style) {
  // A report view with one header-less column and single selection behaves as a list box; shared
  // image lists leave the image list to the icon strip that owns it.
  DWORD windowStyle = WS_CHILD | WS_CLIPSIBLINGS | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL |
                      LVS_SHOWSELALWAYS | LVS_NOCOLUMNHEADER | LVS_SHAREIMAGELISTS;
  HWND window = Make(WC_LISTVIEWA, "", windowStyle, WS_EX_CLIENTEDGE);
  if (!window) return;
  // LVS_EX_INFOTIP makes the control ask for item tips through LVN_GETINFOTIP, which Notify
  // answers from the rows.
  SendMessageA(window, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP);
  LVCOLUMNA column{};
  column.mask = LVCF_WIDTH;
  // The column starts 0 wide; the WM_SIZE handling stretches it to the client width.
  column.cx = 0;
  SendMessageA(window, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&column));
  if (auto tipWindow = reinterpret_cast<HWND>(SendMessageA(window, LVM_GETTOOLTIPS, 0, 0))) {
    // Tips longer than 300 pixels wrap onto further lines.
    SendMessageA(tipWindow, TTM_SETMAXTIPWIDTH, 0, 300);
  }
}

// The control's tool-tip window is a pop-up owned by the top-level window, which the list
// view leaves behind when it goes: it is destroyed here.
Win32ListBox::~Win32ListBox() {
  if (!holder.window) return;
  if (auto tipWindow = reinterpret_cast<HWND>(SendMessageA(holder.window, LVM_GETTOOLTIPS, 0, 0))) {
    DestroyWindow(tipWindow);
  }
}

void Win32ListBox::SetIconStrip(GkIconStrip* strip) {
  GkGadget::SetIconStrip(strip);
  if (holder.window) {
    SendMessageA(holder.window, LVM_SETIMAGELIST, LVSIL_SMALL,
                 reinterpret_cast<LPARAM>(IconStripImageList(iconStrip.Get())));
  }
}

// quiet_ is raised around the deletion so the item-changed notifications it sends raise no events,
// and reported_ is reset because nothing is selected any more.
void Win32ListBox::ClearItems() {
  rows_.clear();
  reported_ = -1;
  // quiet_ is a counter, not a flag, so nested program changes stay quiet until the outermost one
  // ends.
  quiet_++;
  if (holder.window) SendMessageA(holder.window, LVM_DELETEALLITEMS, 0, 0);
  quiet_--;
}

namespace {
LVITEMA ListItem(int32_t index, std::string& text, int32_t icon) {
  LVITEMA item{};
  item.mask = LVIF_TEXT | LVIF_IMAGE;
  item.iItem = index;
  item.pszText = text.data();
  item.iImage = icon >= 0 ? icon : I_IMAGENONE;
  return item;
}
}  // namespace

void Win32ListBox::InsertItem(int32_t index, const String& text, const String& tip, int32_t icon) {
  if (index < 0 || index > Count()) return;
  InsertRow(index, tip);
  std::string bytes = ItemBytes(text);
  LVITEMA item = ListItem(index, bytes, icon);
  quiet_++;
  if (holder.window)
    SendMessageA(holder.window, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
  quiet_--;
  // Inserting moves the selected item: with item 2 selected, inserting at 0 makes it 3, and
  // reported_ follows; otherwise a later user click on the new item 2 would be taken as already
  // reported and dropped.
  reported_ = Selected();
}

void Win32ListBox::SetItem(int32_t index, const String& text, const String& tip, int32_t icon) {
  if (!Has(index)) return;
  rows_[index].tip = tip;
  std::string bytes = ItemBytes(text);
  LVITEMA item = ListItem(index, bytes, icon);
  quiet_++;
  if (holder.window) SendMessageA(holder.window, LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&item));
  quiet_--;
}

void Win32ListBox::RemoveItem(int32_t index) {
  if (!Has(index)) return;
  rows_.erase(rows_.begin() + index);
  quiet_++;
  if (holder.window) SendMessageA(holder.window, LVM_DELETEITEM, index, 0);
  quiet_--;
  // Removal moves or drops the selection, so reported_ is read back from the control.
  reported_ = Selected();
}

void Win32ListBox::SetItemState(int32_t index, int32_t state) {
  if (!Has(index) || !holder.window) return;
  rows_[index].state = state & ~kSelected;
  LVITEMA item{};
  item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  // Selecting also focuses the item; clearing removes both, and single selection makes the control
  // deselect any other item itself.
  item.state = (state & kSelected) ? LVIS_SELECTED | LVIS_FOCUSED : 0;
  quiet_++;
  SendMessageA(holder.window, LVM_SETITEMSTATE, index, reinterpret_cast<LPARAM>(&item));
  quiet_--;
  reported_ = Selected();
}

int32_t Win32ListBox::ItemState(int32_t index) {
  if (!Has(index) || !holder.window) return 0;
  bool selected =
      SendMessageA(holder.window, LVM_GETITEMSTATE, index, LVIS_SELECTED) & LVIS_SELECTED;
  return rows_[index].state | (selected ? kSelected : 0);
}

int32_t Win32ListBox::Selected() const {
  if (!holder.window) return -1;
  // Searching from -1 finds the first selected item; -1 means none.
  return static_cast<int32_t>(
      SendMessageA(holder.window, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

LRESULT Win32ListBox::Notify(const NMHDR* header) {
  switch (header->code) {
    case LVN_ITEMCHANGED: {
      const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
      // Only a change from unselected to selected counts; moving from item 1 to item 4 sends two
      // notifications (1 loses, 4 gains) but raises one event, with 4.
      bool nowSelected = (change->uChanged & LVIF_STATE) && (change->uNewState & LVIS_SELECTED) &&
                         !(change->uOldState & LVIS_SELECTED);
      // An item that is already the reported one raises nothing, so a quiet program selection is
      // never reported again when the control repeats it.
      if (!quiet_ && nowSelected && change->iItem != reported_) {
        reported_ = change->iItem;
        EmitGadgetEvent(this, EVENT_GADGETSELECT, reported_, 0, 0, 0, nullptr);
      }
      break;
    }
    case NM_CLICK: {
      // A click beside the items: the hit test of the click's own position.
      LVHITTESTINFO hit{};
      hit.pt = MessagePointIn(holder.window);
      SendMessageA(holder.window, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
      // -1 is raised only when something was reported before; a second click on empty space stays
      // silent.
      if (hit.iItem < 0 && reported_ != -1) {
        reported_ = -1;
        EmitGadgetEvent(this, EVENT_GADGETSELECT, -1, 0, 0, 0, nullptr);
      }
      break;
    }
    // The double-click event carries the selection at that moment, -1 when nothing is selected.
    case NM_DBLCLK: EmitGadgetEvent(this, EVENT_GADGETACTION, Selected(), 0, 0, 0, nullptr); break;
    case NM_RCLICK: {
      POINT point{};
      GetCursorPos(&point);
      // The cursor position is turned into the control's client coordinates and sent as the
      // event's x and y.
      ScreenToClient(holder.window, &point);
      EmitGadgetEvent(this, EVENT_GADGETMENU, Selected(), 0, point.x, point.y, nullptr);
      break;
    }
    case LVN_GETINFOTIPA: {
      auto* request =
          const_cast<NMLVGETINFOTIPA*>(reinterpret_cast<const NMLVGETINFOTIPA*>(header));
      if (Has(request->iItem) && request->pszText && request->cchTextMax > 0) {
        // The tip is cut to one byte less than the buffer so that lstrcpynA has room for the
        // terminator, e.g. a buffer of 80 holds at most 79 bytes.
        std::string tip = WindowTextBytes(rows_[request->iItem].tip, request->cchTextMax - 1);
        lstrcpynA(request->pszText, tip.c_str(), request->cchTextMax);
      }
      break;
    }
    case LVN_GETINFOTIPW: {
      auto* request =
          const_cast<NMLVGETINFOTIPW*>(reinterpret_cast<const NMLVGETINFOTIPW*>(header));
      if (Has(request->iItem) && request->pszText && request->cchTextMax > 0) {
        // The wide request is answered in UTF-16 units, cut the same way to leave room for the
        // terminator.
        std::u16string tip = rows_[request->iItem].tip.Units();
        tip.resize(std::min<size_t>(tip.size(), request->cchTextMax - 1));
        lstrcpynW(request->pszText, reinterpret_cast<LPCWSTR>(tip.c_str()), request->cchTextMax);
      }
      break;
    }
    default: break;
  }
  // The return value is unused; HandleMessage still passes the notification on to the previous
  // procedure.
  return 0;
}

LRESULT Win32ListBox::HandleMessage(HWND window, UINT message, WPARAM w, LPARAM l,
                                    WNDPROC prevProc) {
  if (window == holder.window && message == WM_SIZE) {
    // The control handles the resize first, so the client rectangle read next is already the new
    // one.
    LRESULT result = CallWindowProcA(prevProc, window, message, w, l);
    RECT client{};
    GetClientRect(window, &client);
    // The single column is stretched to the client width, e.g. 200 pixels, so full-row selection
    // covers the whole row.
    SendMessageA(window, LVM_SETCOLUMNWIDTH, 0, client.right);
    return result;
  }
  // Only notifications whose sender is this list view go to Notify, and they then reach the
  // previous procedure as well.
  if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(l)->hwndFrom == holder.window) {
    Notify(reinterpret_cast<const NMHDR*>(l));
  }
  return CallWindowProcA(prevProc, window, message, w, l);
}

// Tool bar

Win32ToolBar::Win32ToolBar(GkGroup* parent, int32_t style)
    : Win32Control<GkToolBar>(parent, style) {
  HWND window =
      Make(TOOLBARCLASSNAMEA, "", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | TBSTYLE_FLAT, 0);
  if (!window) return;
  // The control must be told the TBBUTTON size before any buttons are added.
  SendMessageA(window, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  tips.Create(window);
  Fit();
}

void Win32ToolBar::SetShape(int32_t x, int32_t y, int32_t width, int32_t height) {
  // The requested rectangle goes to the window first; Fit then replaces the gadget's fields with
  // the size the control actually takes, e.g. a requested height of 100 becomes the height of one
  // row of buttons.
  holder.SetShape(x, y, width, height);
  Fit();
}

// The control places and sizes itself along its parent's top edge; the fields take that.
void Win32ToolBar::Fit() {
  if (!holder.window) return;
  SendMessageA(holder.window, TB_AUTOSIZE, 0, 0);
  RECT rect = WindowRectInParent(holder.window);
  GkGadget::SetShape(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

void Win32ToolBar::Refresh() {
  if (!holder.window) return;
  std::vector<Win32TipWindow::Tip> shown;
  for (int32_t i = 0; i < Count(); ++i) {
    // Command ids are renumbered after every change: removing index 0 of three buttons turns the
    // remaining ids 2 and 3 into 1 and 2, so LOWORD(w) - 1 in WM_COMMAND and index + 1 in
    // TB_SETSTATE stay right.
    SendMessageA(holder.window, TB_SETCMDID, i, i + 1);
    RECT rect{};
    // Item rectangles are in the tool bar's client coordinates, the area each tip covers.
    SendMessageA(holder.window, TB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&rect));
    shown.push_back({rect, rows_[i].tip});
  }
  tips.SetTips(shown);
  // Adding, removing or resizing buttons changes the bar's height, so the rectangle is refitted.
  Fit();
}

void Win32ToolBar::SetIconStrip(GkIconStrip* strip) {
  GkGadget::SetIconStrip(strip);
  if (!holder.window) return;
  HIMAGELIST list = IconStripImageList(iconStrip.Get());
  if (list) {
    int size = 0, ignored = 0;
    // The icons are square, so the width alone sets both sides of the button bitmaps.
    ImageList_GetIconSize(list, &size, &ignored);
    SendMessageA(holder.window, TB_SETBITMAPSIZE, 0, MAKELPARAM(size, size));
  }
  // With no native strip a null list is sent, which removes the icons.
  SendMessageA(holder.window, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(list));
  Refresh();
}

void Win32ToolBar::ClearItems() {
  rows_.clear();
  if (!holder.window) return;
  // Button 0 is deleted until none are left, since the control can only delete one button at a
  // time.
  while (SendMessageA(holder.window, TB_BUTTONCOUNT, 0, 0) > 0) {
    SendMessageA(holder.window, TB_DELETEBUTTON, 0, 0);
  }
  Refresh();
}

void Win32ToolBar::InsertItem(int32_t index, const String& text, const String& tip, int32_t icon) {
  if (index < 0 || index > Count()) return;
  InsertRow(index, tip);
  if (!holder.window) return;
  std::string bytes = ItemBytes(text);
  TBBUTTON button{};
  button.iBitmap = icon >= 0 ? icon : I_IMAGENONE;
  // A provisional id; Refresh renumbers every button after the insert.
  button.idCommand = index + 1;
  button.fsState = TBSTATE_ENABLED;
  // An item with a negative icon and empty text becomes a separator, e.g. icon -1 with text "".
  button.fsStyle = icon < 0 && bytes.empty() ? BTNS_SEP : BTNS_BUTTON;
  // -1 means no text; otherwise the pointer must stay valid only while the message is sent, which
  // bytes does.
  button.iString = bytes.empty() ? -1 : reinterpret_cast<INT_PTR>(bytes.c_str());
  SendMessageA(holder.window, TB_INSERTBUTTONA, index, reinterpret_cast<LPARAM>(&button));
  Refresh();
}

void Win32ToolBar::SetItem(int32_t index, const String& text, const String& tip, int32_t icon) {
  if (!Has(index)) return;
  rows_[index].tip = tip;
  if (!holder.window) return;
  std::string bytes = ItemBytes(text);
  TBBUTTONINFOA info{};
  info.cbSize = sizeof info;
  // TBIF_BYINDEX makes the position, not the command id, pick the button.
  info.dwMask = TBIF_BYINDEX | TBIF_IMAGE | TBIF_TEXT;
  info.iImage = icon >= 0 ? icon : I_IMAGENONE;
  info.pszText = bytes.data();
  SendMessageA(holder.window, TB_SETBUTTONINFOA, index, reinterpret_cast<LPARAM>(&info));
  Refresh();
}

void Win32ToolBar::RemoveItem(int32_t index) {
  if (!Has(index)) return;
  rows_.erase(rows_.begin() + index);
  if (holder.window) SendMessageA(holder.window, TB_DELETEBUTTON, index, 0);
  Refresh();
}

void Win32ToolBar::SetItemState(int32_t index, int32_t state) {
  if (!Has(index) || !holder.window) return;
  // The control holds both the checked and the enabled state, so the row keeps only the remaining
  // bits.
  rows_[index].state = state & ~(kSelected | kDisabled);
  WORD buttonState =
      ((state & kSelected) ? TBSTATE_CHECKED : 0) | ((state & kDisabled) ? 0 : TBSTATE_ENABLED);
  // TB_SETSTATE addresses the button by its command id, index + 1, which holds because Refresh
  // keeps the ids in step with the positions.
  SendMessageA(holder.window, TB_SETSTATE, index + 1, MAKELPARAM(buttonState, 0));
}

int32_t Win32ToolBar::ItemState(int32_t index) {
  if (!Has(index) || !holder.window) return 0;
  LRESULT buttonState = SendMessageA(holder.window, TB_GETSTATE, index + 1, 0);
  // -1 means the control found no button with that id, so only the kept bits are returned.
  if (buttonState < 0) return rows_[index].state;
  return rows_[index].state | ((buttonState & TBSTATE_CHECKED) ? kSelected : 0) |
         ((buttonState & TBSTATE_ENABLED) ? 0 : kDisabled);
}

LRESULT Win32ToolBar::HandleMessage(HWND window, UINT message, WPARAM w, LPARAM l,
                                    WNDPROC prevProc) {
  if (window == holder.window) {
    // Messages for the tool bar itself are shown to the tip window first and then handled as
    // usual.
    tips.Relay(window, message, w, l);
  } else if (message == WM_COMMAND && reinterpret_cast<HWND>(l) == holder.window) {
    int32_t index = LOWORD(w) - 1;
    // Ids that do not map to an item, such as 0, raise nothing, and the command is consumed
    // without the previous procedure.
    if (Has(index)) EmitGadgetEvent(this, EVENT_GADGETACTION, index, 0, 0, 0, nullptr);
    return 0;
  }
  return CallWindowProcA(prevProc, window, message, w, l);
}

// Tab control

Win32Tabber::Win32Tabber(GkGroup* parent, int32_t style) : GkTabber(parent, style) {
  // WS_EX_CONTROLPARENT lets tab navigation move into the children.
  HWND window = MakeControlWindow(
      WC_TABCONTROLA, "",
      WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_TABSTOP | TCS_FOCUSNEVER | TCS_HOTTRACK,
      WS_EX_CONTROLPARENT, parent);
  // Both windows send their messages to this one HandleMessage, which tells them apart by handle.
  holder.handler = this;
  holder.Attach(window, this);
  if (!window) return;
  // The inner window starts with no size; Refresh moves it over the display area.
  HWND innerWindow = CreateWindowExA(WS_EX_CONTROLPARENT, RegisteredClassName(), "",
                                     WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0,
                                     0, 0, 0, window, nullptr, GetModuleHandleA(nullptr), nullptr);
  inner.handler = this;
  inner.Attach(innerWindow, this);
  tips.Create(window);
}

// The holders let go before the tab control (and the inner window with it) is destroyed.
Win32Tabber::~Win32Tabber() {
  tips.Destroy();
  HWND window = holder.window;
  inner.Attach(nullptr, nullptr);
  holder.Attach(nullptr, nullptr);
  if (window) DestroyWindow(window);
}

intptr_t Win32Tabber::Query(int32_t code) {
  // Code 2 is answered by the inner window, where the children live; every other code by the tab
  // control.
  return code == 2 ? inner.Query(code) : holder.Query(code);
}

void Win32Tabber::ClientRect(int32_t& x, int32_t& y, int32_t& width, int32_t& height) {
  // Children are laid out in the inner window, so its client rectangle is the one reported.
  inner.ClientRect(x, y, width, height);
}

void Win32Tabber::SetShape(int32_t x, int32_t y, int32_t width, int32_t height) {
  holder.SetShape(x, y, width, height);
  // The fields are updated after the window moves, and Refresh comes last because it reads the new
  // size.
  GkGadget::SetShape(x, y, width, height);
  Refresh();
}

void Win32Tabber::Refresh() {
  if (!holder.window) return;
  RECT display{};
  GetClientRect(holder.window, &display);
  // With FALSE, TCM_ADJUSTRECT shrinks the rectangle from the whole control to the area below the
  // tabs.
  SendMessageA(holder.window, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
  if (inner.window) {
    // A control smaller than its tabs gives an inverted area, e.g. a height of 10 under 20-pixel
    // tabs, which is clamped to 0.
    MoveWindow(inner.window, display.left, display.top, std::max(0L, display.right - display.left),
               std::max(0L, display.bottom - display.top), TRUE);
  }
  std::vector<Win32TipWindow::Tip> shown;
  for (int32_t i = 0; i < Count(); ++i) {
    RECT rect{};
    SendMessageA(holder.window, TCM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&rect));
    shown.push_back({rect, rows_[i].tip});
  }
  tips.SetTips(shown);
  // The gadget's own stored rectangle is passed unchanged; only the inner size may have changed.
  GkGroup::SetShape(x, y, width, height);  // lays the kids out when the inner size changed
}

void Win32Tabber::SetText(const String& text) {
  GkGadget::SetText(text);
  holder.SetText(text);
}

void Win32Tabber::SetFont(GkFont* font) {
  GkGadget::SetFont(font);
  holder.SetFont(font);
  // A new font changes the tab height, so the inner window and the tips are refitted.
  Refresh();
}

void Win32Tabber::SetShow(int32_t flag) {
  visible = flag ? 1 : 0;
  holder.SetShow(flag);
}

void Win32Tabber::SetEnabled(int32_t flag) {
  enabled = flag ? 1 : 0;
  holder.SetEnabled(flag);
}

void Win32Tabber::SetIconStrip(GkIconStrip* strip) {
  GkGadget::SetIconStrip(strip);
  if (holder.window) {
    SendMessageA(holder.window, TCM_SETIMAGELIST, 0,
                 reinterpret_cast<LPARAM>(IconStripImageList(iconStrip.Get())));
  }
  // Icons change the tab size, so the display area is measured again.
  Refresh();
}

void Win32Tabber::ClearItems() {
  rows_.clear();
  if (holder.window) SendMessageA(holder.window, TCM_DELETEALLITEMS, 0, 0);
  Refresh();
}

namespace {
TCITEMA TabItem(std::string& text, int32_t icon) {
  TCITEMA item{};
  item.mask = TCIF_TEXT | TCIF_IMAGE;
  item.pszText = text.data();
  // A negative icon becomes -1, so the tab shows no image.
  item.iImage = icon >= 0 ? icon : -1;
  return item;
}
}  // namespace

void Win32Tabber::InsertItem(int32_t index, const String& text, const String& tip, int32_t icon) {
  if (index < 0 || index > Count()) return;
  InsertRow(index, tip);
  std::string bytes = ItemBytes(text);
  TCITEMA item = TabItem(bytes, icon);
  if (holder.window) {
    SendMessageA(holder.window, TCM_INSERTITEMA, index, reinterpret_cast<LPARAM>(&item));
  }
  Refresh();
}

void Win32Tabber::SetItem(int32_t index, const String& text, const String& tip, int32_t icon) {
  if (!Has(index)) return;
  rows_[index].tip = tip;
  std::string bytes = ItemBytes(text);
  TCITEMA item = TabItem(bytes, icon);
  if (holder.window)
    SendMessageA(holder.window, TCM_SETITEMA, index, reinterpret_cast<LPARAM>(&item));
  Refresh();
}

void Win32Tabber::RemoveItem(int32_t index) {
  if (!Has(index)) return;
  rows_.erase(rows_.begin() + index);
  if (holder.window) SendMessageA(holder.window, TCM_DELETEITEM, index, 0);
  Refresh();
}

void Win32Tabber::SetItemState(int32_t index, int32_t state) {
  if (!Has(index) || !holder.window) return;
  rows_[index].state = state & ~kSelected;
  // Only selecting acts; clearing the bit leaves the current tab. TCM_SETCURSEL sends no
  // TCN_SELCHANGE, so the program's own choice raises no event.
  if (state & kSelected) SendMessageA(holder.window, TCM_SETCURSEL, index, 0);
}

int32_t Win32Tabber::ItemState(int32_t index) {
  if (!Has(index) || !holder.window) return 0;
  bool selected = SendMessageA(holder.window, TCM_GETCURSEL, 0, 0) == index;
  return rows_[index].state | (selected ? kSelected : 0);
}

LRESULT Win32Tabber::HandleMessage(HWND window, UINT message, WPARAM w, LPARAM l,
                                   WNDPROC prevProc) {
  if (window == holder.window) {
    // Messages for the tab control itself are shown to the tip window, then handled as usual.
    tips.Relay(window, message, w, l);
  } else if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(l)->hwndFrom == holder.window &&
             reinterpret_cast<const NMHDR*>(l)->code == static_cast<UINT>(TCN_SELCHANGE)) {
    int32_t index = -1;
    // With no tabs left, the event carries -1 instead of asking for a selection.
    if (SendMessageA(holder.window, TCM_GETITEMCOUNT, 0, 0) > 0) {
      index = static_cast<int32_t>(SendMessageA(holder.window, TCM_GETCURSEL, 0, 0));
    }
    EmitGadgetEvent(this, EVENT_GADGETACTION, index, 0, 0, 0, nullptr);
  }
  return CallWindowProcA(prevProc, window, message, w, l);
}

}  // namespace tarn
