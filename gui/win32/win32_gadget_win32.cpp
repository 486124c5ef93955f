// TWin32Gadget: the portable gadget whose driver operations call its native gadget.
#include "gui/native/win32_api.h"

#include "gui/model/gui_constants.h"
#include "gui/native/win32_core.h"
#include "gui/native/win32_library.h"
#include "gui/win32/win32_gui.h"
#include "gui/win32/win32_gui_private.h"
#include "system/system_driver.h"

namespace tarn {

namespace {

// Returns null both for a null native and for one that is not a GkGadget, so each caller below
// treats such gadgets as having nothing to act on instead of failing.
GkGadget* AsGadget(GkResource* native) { return dynamic_cast<GkGadget*>(native); }

// Lets the methods below choose their behaviour from the native's dynamic type rather than from
// gadgetClass; like AsGadget, it yields null for a null native.
template <class T>
T* As(GkResource* native) {
  return dynamic_cast<T*>(native);
}

}  // namespace

// The steps run in a fixed order. The portable gadget gets its class and native first, because
// SetRange, SetProp and SetLayout reach the native through nativeGadget. It then joins its group
// and copies the native's rectangle. Registration comes last, and only after it can
// GadgetFromNative map the native back to this gadget.
Ref<TWin32Gadget> TWin32Gadget::Create(int32_t gadgetClass, GkResource* native,
                                       const Ref<TGadget>& group) {
  // Checked before the gadget joins its group, so a refused gadget leaves nothing behind.
  if (IsRegistered(native)) RaiseRuntimeError("Gadget handle already in map!");
  Ref<TWin32Gadget> gadget = New<TWin32Gadget>();
  gadget->gadgetClass = gadgetClass;
  gadget->nativeGadget = native;
  if (group) gadget->SetParent(group, -1);
  // Menu items and nodes return from SyncShape at once, so only gadgets with a rectangle copy one
  // here.
  gadget->SyncShape();
  RegisterGadget(native, gadget);
  // New sliders start with a range of 1 to 10 and a prop of 0. Both calls do nothing unless the
  // native is a GkSlider.
  if (gadgetClass == GADGET_SLIDER) {
    gadget->SetRange(1, 10);
    gadget->SetProp(0);
  }
  if (gadgetClass == GADGET_TOOLBAR) gadget->SetLayout(1, 1, 1, 0);
  return gadget;
}

// The parent menu is chosen from the group. A window gives its own menu, or null if it has none.
// The desktop gives null. Any other group gives its native when that is a GkMenu, and null
// otherwise.
Ref<TGadget> CreateMenuItem(const String& text, int32_t tag, const Ref<TWin32Gadget>& group) {
  GkMenu* parentMenu = nullptr;
  if (group->gadgetClass == GADGET_WINDOW) {
    if (auto* window = As<GkWindow>(group->nativeGadget)) parentMenu = window->menu.Get();
  } else if (group != desktopGadget) {
    parentMenu = As<GkMenu>(group->nativeGadget);
  }
  // Post-increment: the item gets the counter's current value and the next item gets the one
  // after. Each command is written as a decimal string and used as the key of both maps below.
  int32_t command = menuCounter++;
  auto* item = new GkMenu(text, command, parentMenu);
  Ref<TWin32Gadget> gadget = TWin32Gadget::Create(GADGET_MENUITEM, item, group);
  gadget->text = text;
  // The caller's tag is stored under the command's string. SetHotKey reads a tag back from this
  // map to fill the data of the EVENT_MENUACTION it builds.
  MenuTagMap()[IntToString(command)] = IntToString(tag);
  MenuGadgetMap()[IntToString(command)] = gadget;
  return gadget;
}

// The desktop's native is never released here, which matches Free refusing to free the desktop.
TWin32Gadget::~TWin32Gadget() {
  // Only a gadget that never got registered can still hold its native gadget here.
  if (nativeGadget && gadgetClass != GADGET_DESKTOP) nativeGadget->Release();
}

// Walks from the gadget itself up through its parents and returns the native handle of the first
// window it meets. It returns 0 when no window is on the chain, for example for the desktop or a
// detached gadget.
intptr_t TWin32Gadget::WindowHandleOf(const Ref<TGadget>& gadget) {
  for (Ref<TWin32Gadget> g = Cast<TWin32Gadget>(gadget); g; g = Cast<TWin32Gadget>(g->parent)) {
    if (g->gadgetClass == GADGET_WINDOW) return g->Query(QueryNativeHandle);
  }
  return 0;
}

// Copies the native rectangle into the portable one, then does the same for every kid in turn.
// Because the early return comes before the loop, the kids of a menu item or node are never
// visited either.
void TWin32Gadget::SyncShape() {
  if (gadgetClass == GADGET_MENUITEM || gadgetClass == GADGET_NODE) return;
  if (GkGadget* native = AsGadget(nativeGadget)) {
    SetRect(native->x, native->y, native->width, native->height);
  }
  // Looping over a copy keeps the iteration valid even if the kids list changes while a kid syncs.
  std::vector<Ref<TGadget>> copy = kids;
  for (const Ref<TGadget>& kid : copy) {
    if (Ref<TWin32Gadget> child = Cast<TWin32Gadget>(kid)) child->SyncShape();
  }
}

// Only the position is refreshed; width and height keep their portable values.
void TWin32Gadget::SyncPosition() {
  if (GkGadget* native = AsGadget(nativeGadget)) {
    x = native->x;
    y = native->y;
  }
}

// The desktop and non-gadget natives ignore the call. The closing SyncShape reads back what the
// native stored, so the portable rectangle follows the native rather than the arguments.
void TWin32Gadget::SetShape(int32_t x, int32_t y, int32_t w, int32_t h) {
  GkGadget* native = AsGadget(nativeGadget);
  if (!native || gadgetClass == GADGET_DESKTOP) return;
  native->SetShape(x, y, w, h);
  native->LockLayout();
  SyncShape();
}

// The edges are stored even when there is no native gadget to pass them to.
void TWin32Gadget::SetLayout(int32_t left, int32_t right, int32_t top, int32_t bottom) {
  edgeLeft = left;
  edgeRight = right;
  edgeTop = top;
  edgeBottom = bottom;
  if (GkGadget* native = AsGadget(nativeGadget)) native->SetLayout(left, right, top, bottom);
}

// Native ownership moves only when both gadgets still have natives. The portable parent changes in
// every case.
void TWin32Gadget::Reparent(const Ref<TGadget>& group, int32_t index) {
  Ref<TWin32Gadget> target = Cast<TWin32Gadget>(group);
  if (target && target->nativeGadget && nativeGadget) {
    target->nativeGadget->AddOwned(nativeGadget);
  }
  SetParent(group, index);
}

// Reads 0 once the native is gone, so a freed gadget reports no window handle.
intptr_t TWin32Gadget::Query(int32_t code) { return nativeGadget ? nativeGadget->Query(code) : 0; }

// Children go first, then the native gadget; a second Free finds nothing left to do. The
// shared desktop is never freed.
void TWin32Gadget::Free() {
  if (gadgetClass == GADGET_DESKTOP) return;
  Ref<TWin32Gadget> self(this);  // the parent's list may hold the last reference
  // Leaving the parent first means this gadget is no longer in any list when its kids and native
  // go.
  if (parent) SetParent(nullptr, -1);
  // Each kid's Free takes the kid out of this gadget's kids list through its own
  // SetParent(nullptr), so the loop runs over a copy.
  std::vector<Ref<TGadget>> copy = kids;
  for (const Ref<TGadget>& kid : copy) kid->Free();
  if (gadgetClass == GADGET_CANVAS) canvasGraphics = nullptr;
  if (hotKey) {  // a freed gadget's key would otherwise keep firing its events
    RemoveHotKey(hotKey);
    hotKey = nullptr;
  }
  // A gadget freed before, or one that never had a native, stops here after its kids are handled.
  if (!nativeGadget) return;
  // Clearing the field before Release keeps the destructor from releasing the same native again.
  GkResource* native = std::exchange(nativeGadget, nullptr);
  // Unregistered first: messages sent while the native gadget goes carry no source.
  UnregisterGadget(native);
  // A menu item leaves its parent menu and a tree node frees its native node before the final
  // Release. For a node, the tests show this removes its control item.
  if (auto* item = As<GkMenu>(native)) item->Detach();
  if (auto* node = As<GkTreeViewNode>(native)) node->Free();
  native->Release();
}

// Only groups have a client area; every other gadget reads 0, and ClientHeight below works the
// same way.
int32_t TWin32Gadget::ClientWidth() {
  auto* group = As<GkGroup>(nativeGadget);
  return group ? group->clientWidth : 0;
}

int32_t TWin32Gadget::ClientHeight() {
  auto* group = As<GkGroup>(nativeGadget);
  return group ? group->clientHeight : 0;
}

// A tree node takes only select, expand and collapse, and returns without forwarding any other
// command. A window handles focus, minimise, maximise and restore itself. Its other commands, and
// all commands of other gadgets, go to the native's Activate.
void TWin32Gadget::Activate(int32_t command) {
  if (auto* node = As<GkTreeViewNode>(nativeGadget)) {
    if (command == ACTIVATE_SELECT) node->Select();
    if (command == ACTIVATE_EXPAND) node->Expand();
    if (command == ACTIVATE_COLLAPSE) node->Collapse();
    return;
  }
  if (gadgetClass == GADGET_WINDOW) {
    auto* window = As<GkWindow>(nativeGadget);
    if (!window) return;
    switch (command) {
      case ACTIVATE_FOCUS: window->ActivateWindow(); return;
      case ACTIVATE_MINIMIZE: window->Minimise(); return;
      case ACTIVATE_MAXIMIZE: window->Maximise(); return;
      case ACTIVATE_RESTORE: window->Restore(); return;
      default: break;
    }
  }
  if (GkGadget* native = AsGadget(nativeGadget)) native->Activate(command);
}

// With no native, only the disabled flag is reported. Otherwise the flags are ORed together:
// window size states, a checked menu item or button as selected, and any status bits of an HTML
// view. A gadget with no native window, such as a node or a menu item, always adds STATE_HIDDEN.
int32_t TWin32Gadget::State() {
  int32_t state = 0;
  if (!nativeGadget) return disabledFlag ? STATE_DISABLED : 0;
  if (auto* window = As<GkWindow>(nativeGadget)) {
    if (window->minimised) state |= STATE_MINIMIZED;
    if (window->maximised) state |= STATE_MAXIMIZED;
  }
  if (auto* item = As<GkMenu>(nativeGadget); item && item->checked) state |= STATE_SELECTED;
  if (auto* button = As<GkButton>(nativeGadget); button && button->Checked()) {
    state |= STATE_SELECTED;
  }
  if (auto* view = As<GkHtmlView>(nativeGadget)) state |= view->Status();
  auto window = reinterpret_cast<HWND>(Query(QueryNativeHandle));
  if (!window || !IsWindowVisible(window)) state |= STATE_HIDDEN;
  if (disabledFlag) state |= STATE_DISABLED;
  return state;
}

// A node keeps its text in both the native node and the portable field, so that GetText and the
// control agree.
void TWin32Gadget::SetText(const String& newText) {
  if (auto* item = As<GkMenu>(nativeGadget)) {
    item->text = newText;
  } else if (auto* node = As<GkTreeViewNode>(nativeGadget)) {
    node->SetText(newText);
    text = newText;  // GetText of a node reads this field
  } else if (GkGadget* native = AsGadget(nativeGadget)) {
    native->SetText(newText);
  }
}

// The order of the checks matters. Nodes answer from the portable field before any native cast is
// tried. A combo box gives the text of its selected item when one is selected (index 0 or more),
// and the text typed into it otherwise.
String TWin32Gadget::GetText() {
  if (gadgetClass == GADGET_NODE) return text;
  if (auto* field = As<GkTextField>(nativeGadget)) return field->CurrentText();
  if (auto* area = As<GkTextArea>(nativeGadget)) return area->CurrentText();
  if (auto* combo = As<GkComboBox>(nativeGadget)) {
    int32_t selected = SelectedItem();
    return selected >= 0 ? ItemText(selected) : combo->CurrentText();
  }
  if (auto* item = As<GkMenu>(nativeGadget)) return item->text;
  if (GkGadget* native = AsGadget(nativeGadget)) return native->text;
  return String();
}

void TWin32Gadget::SetFont(const Ref<TGuiFont>& font) {
  Ref<TWin32Font> own = Cast<TWin32Font>(font);
  GkGadget* native = AsGadget(nativeGadget);
  if (own && native) native->SetFont(own->native.Get());
}

void TWin32Gadget::SetColor(int32_t r, int32_t g, int32_t b) {
  if (GkGadget* native = AsGadget(nativeGadget)) native->SetColor(r, g, b);
}

void TWin32Gadget::SetTextColor(int32_t r, int32_t g, int32_t b) {
  if (GkGadget* native = AsGadget(nativeGadget)) native->SetTextColor(r, g, b);
}

// A null strip, or one that is not a TWin32IconStrip, passes null to the native.
void TWin32Gadget::SetIconStrip(const Ref<TIconStrip>& strip) {
  GkGadget* native = AsGadget(nativeGadget);
  if (!native) return;
  Ref<TWin32IconStrip> own = Cast<TWin32IconStrip>(strip);
  native->SetIconStrip(own ? dynamic_cast<GkIconStrip*>(own->nativeStrip) : nullptr);
  if (gadgetClass == GADGET_TOOLBAR) SyncShape();  // its height follows the icons
}

void TWin32Gadget::SetAlpha(double alpha) {
  if (auto* panel = As<GkPanel>(nativeGadget)) panel->SetAlpha(static_cast<float>(alpha));
}

// The desktop is never shown or hidden through this call.
void TWin32Gadget::SetShow(int32_t flag) {
  if (GkGadget* native = AsGadget(nativeGadget); native && gadgetClass != GADGET_DESKTOP) {
    native->SetShow(flag);
  }
}

// disabledFlag is updated even when there is no native, because State reads it. A menu item's
// enabled value is set on the item directly.
void TWin32Gadget::SetEnabled(int32_t flag) {
  if (gadgetClass == GADGET_DESKTOP) return;
  disabledFlag = flag ? 0 : 1;
  if (auto* item = As<GkMenu>(nativeGadget)) {
    item->enabled = flag ? 1 : 0;
  } else if (GkGadget* native = AsGadget(nativeGadget)) {
    native->SetEnabled(flag);
  }
}

// The two checks are independent; whichever cast matches the native takes the flag.
void TWin32Gadget::SetSelected(int32_t flag) {
  if (auto* button = As<GkButton>(nativeGadget)) button->SetSelected(flag);
  if (auto* item = As<GkMenu>(nativeGadget)) item->checked = flag ? 1 : 0;
}

// Any earlier hot key is removed first, so one gadget holds at most one. A menu item's event
// carries the stored tag found under the item's tag string, or 0 when none is found. Every other
// gadget gets an EVENT_GADGETACTION with data 0. The key is bound to the handle of the gadget's
// window, which is 0 if it has none.
void TWin32Gadget::SetHotKey(int32_t key, int32_t modifiers) {
  if (hotKey) RemoveHotKey(hotKey);
  Ref<TEvent> event;
  if (auto* item = As<GkMenu>(nativeGadget)) {
    item->hotKey = key;
    item->modifiers = modifiers;
    auto tag = MenuTagMap().find(IntToString(item->tag));
    int32_t data = tag == MenuTagMap().end() ? 0 : StringToInt(tag->second);
    event = MakeEvent(EVENT_MENUACTION, Ref<TGadget>(this), data, 0, 0, 0, nullptr);
  } else {
    event = MakeEvent(EVENT_GADGETACTION, Ref<TGadget>(this), 0, 0, 0, 0, nullptr);
  }
  hotKey = SetHotKeyEvent(key, modifiers, event, WindowHandleOf(Ref<TGadget>(this)));
}

void TWin32Gadget::SetStatusText(const String& status) {
  if (auto* window = As<GkWindow>(nativeGadget)) window->SetStatusText(status);
}

namespace {
// Being [[noreturn]] lets ItemsOf hand back a reference on every path that returns.
[[noreturn]] void RaiseNoItems() { RaiseRuntimeError("Invalid Gadget type"); }
}  // namespace

namespace {
// Unlike the other operations here, the list item calls raise an error for a gadget without an
// item list, a null native included, instead of ignoring it.
GkItemList& ItemsOf(GkResource* native) {
  auto* list = dynamic_cast<GkItemList*>(native);
  if (!list) RaiseNoItems();
  return *list;
}
}  // namespace

void TWin32Gadget::ClearListItems() { ItemsOf(nativeGadget).ClearItems(); }
void TWin32Gadget::InsertListItem(int32_t index, const String& text, const String& tip,
                                  int32_t icon, const Ref<Object>&) {
  ItemsOf(nativeGadget).InsertItem(index, text, tip, icon);
}
void TWin32Gadget::SetListItem(int32_t index, const String& text, const String& tip, int32_t icon,
                               const Ref<Object>&) {
  ItemsOf(nativeGadget).SetItem(index, text, tip, icon);
}
void TWin32Gadget::RemoveListItem(int32_t index) { ItemsOf(nativeGadget).RemoveItem(index); }
void TWin32Gadget::SetListItemState(int32_t index, int32_t state) {
  ItemsOf(nativeGadget).SetItemState(index, state);
}
int32_t TWin32Gadget::ListItemState(int32_t index) {
  return ItemsOf(nativeGadget).ItemState(index);
}

// Text areas

void TWin32Gadget::ReplaceText(int32_t pos, int32_t length, const String& newText, int32_t units) {
  // Text area calls pass their units argument through unchanged. Gadgets that are not text areas
  // ignore the setters, and the getters read 0 or an empty string.
  if (auto* area = As<GkTextArea>(nativeGadget)) area->ReplaceText(pos, length, newText, units);
}
void TWin32Gadget::AddText(const String& newText) {
  if (auto* area = As<GkTextArea>(nativeGadget)) area->AddText(newText);
}
String TWin32Gadget::AreaText(int32_t pos, int32_t length, int32_t units) {
  auto* area = As<GkTextArea>(nativeGadget);
  return area ? area->AreaText(pos, length, units) : String();
}
int32_t TWin32Gadget::AreaLength(int32_t units) {
  auto* area = As<GkTextArea>(nativeGadget);
  return area ? area->AreaLength(units) : 0;
}
void TWin32Gadget::LockText() {
  if (auto* area = As<GkTextArea>(nativeGadget)) area->LockText();
}
void TWin32Gadget::UnlockText() {
  if (auto* area = As<GkTextArea>(nativeGadget)) area->UnlockText();
}
void TWin32Gadget::SetTabs(int32_t tabs) {
  if (auto* area = As<GkTextArea>(nativeGadget)) area->SetTabs(tabs);
}
int32_t TWin32Gadget::SelectionLength(int32_t units) {
  auto* area = As<GkTextArea>(nativeGadget);
  return area ? area->SelectionLength(units) : 0;
}
int32_t TWin32Gadget::CursorPos(int32_t units) {
  auto* area = As<GkTextArea>(nativeGadget);
  return area ? area->CursorPos(units) : 0;
}
void TWin32Gadget::SetStyle(int32_t r, int32_t g, int32_t b, int32_t flags, int32_t pos,
                            int32_t length, int32_t units) {
  if (auto* area = As<GkTextArea>(nativeGadget)) area->SetStyle(r, g, b, flags, pos, length, units);
}
void TWin32Gadget::SetSelection(int32_t pos, int32_t length, int32_t units) {
  if (auto* area = As<GkTextArea>(nativeGadget)) area->SetSelection(pos, length, units);
}
int32_t TWin32Gadget::CharAt(int32_t line) {
  auto* area = As<GkTextArea>(nativeGadget);
  return area ? area->CharAt(line) : 0;
}
int32_t TWin32Gadget::LineAt(int32_t index) {
  auto* area = As<GkTextArea>(nativeGadget);
  return area ? area->LineAt(index) : 0;
}

// Both return the gadget itself; a tree view therefore serves as its own root node, as the tests
// expect.
Ref<TGadget> TWin32Gadget::GetMenu() { return Ref<TGadget>(this); }
Ref<TGadget> TWin32Gadget::RootNode() { return Ref<TGadget>(this); }

void TWin32Gadget::PopupMenu(const Ref<TGadget>& menu, const Ref<Object>& extra) {
  Ref<TWin32Gadget> menuGadget = Cast<TWin32Gadget>(menu);
  GkGadget* native = AsGadget(nativeGadget);
  auto* root = menuGadget ? As<GkMenu>(menuGadget->nativeGadget) : nullptr;
  if (!native || !root) return;
  // popupExtra stays set while the menu is up, so the command the user picks becomes an event
  // carrying this extra.
  popupExtra = extra;
  native->PopupMenu(root);
  // Clearing popupExtra on the error path too keeps a later menu event from carrying a stale
  // extra.
  try {
    PumpMessages();  // the chosen command becomes its event while popupExtra is still set
  } catch (...) {
    popupExtra = nullptr;
    throw;
  }
  popupExtra = nullptr;
}

void TWin32Gadget::UpdateMenu() {
  if (auto* window = As<GkWindow>(nativeGadget)) window->UpdateMenu();
}

void TWin32Gadget::SetMinimumSize(int32_t w, int32_t h) {
  if (auto* window = As<GkWindow>(nativeGadget)) window->SetMinimumSize(w, h);
}

void TWin32Gadget::SetPixmap(const Ref<Object>& pixmap, int32_t flags) {
  auto* panel = As<GkPanel>(nativeGadget);
  if (!panel) return;
  // A null pixmap drops the held picture and hands the panel empty pixels.
  if (!pixmap) {
    panelPixmap = nullptr;
    panel->SetPixmap(GkPixels{}, flags);
    return;
  }
  Ref<TPixmap> picture = Cast<TPixmap>(pixmap);
  // An object that is not a TPixmap is ignored, and the panel keeps whatever it showed before.
  if (!picture) return;
  Ref<TPixmap> argb = picture->ToArgb();
  // The ARGB copy is held in panelPixmap until the next call replaces it or a null pixmap clears
  // it.
  panelPixmap = argb;
  panel->SetPixmap(GkPixels{argb->width, argb->height, argb->Words()}, flags);
}

// The graphics subsystem is not part of this build: a canvas has no graphics context.
void TWin32Gadget::AttachGraphics(int32_t) { canvasGraphics = nullptr; }
Ref<Object> TWin32Gadget::CanvasGraphics() { return canvasGraphics; }

}  // namespace tarn
