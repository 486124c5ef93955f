// Window-handle holders, the routing window procedure, the registered class and its hooks.
#include "gui/native/win32_core.h"

#include <map>

#include "events/event.h"
#include "gui/model/hot_keys.h"
#include "gui/native/win32_font.h"
#include "runtime/boundary.h"
#include "system/startup.h"

namespace tarn {

GkNativeSink nativeSink;

namespace {

// Never destroyed: windows may still be let go of while the process exits.
std::map<HWND, Win32Hwnd*>& Registry() {
  // Maps each subclassed window to the one holder that owns it. Attach adds and removes entries,
  // Forget removes them, and FindHolder, GadgetWindowProc and the wheel hook read them.
  static auto* registry = new std::map<HWND, Win32Hwnd*>();
  return *registry;
}

// While this is null, WM_SETCURSOR falls through to normal handling, so the class cursor (the
// arrow) shows.
HCURSOR pointerCursor = nullptr;  // set by SetPointerShape
// Both hooks are installed once, for the GUI thread, by RegisteredClassName and removed by
// RemoveHooks at exit. Each hook chains to the next with its own handle.
HHOOK messageHook = nullptr;
HHOOK keyboardHook = nullptr;

// A holder with no previous procedure falls back to the default procedure, so an unrouted message
// still gets standard handling.
LRESULT PassOn(WNDPROC proc, HWND window, UINT message, WPARAM w, LPARAM l) {
  return proc ? CallWindowProcA(proc, window, message, w, l)
              : DefWindowProcA(window, message, w, l);
}

// Keeps a gadget alive while one of its messages is handled, so a handler may free it. A
// gadget already being deleted (no references left) is not taken up again.
class KeepAlive {
 public:
  // A null owner, or one whose count has already reached zero, leaves gadget_ empty, and the guard
  // then holds nothing.
  explicit KeepAlive(GkGadget* gadget)
      : gadget_(gadget && gadget->RefCount() > 0 ? gadget : nullptr) {}

 private:
  GkRef<GkGadget> gadget_;
};

// The target's gadget is kept alive as well, because for WM_NOTIFY, WM_COMMAND and scroll messages
// the target is a child's holder, not the holder of the window that received the message.
LRESULT Deliver(Win32Hwnd* target, HWND window, UINT message, WPARAM w, LPARAM l,
                WNDPROC prevProc) {
  KeepAlive keep(target->owner);
  // prevProc belongs to the receiving window, not to the target, so a child's notification without
  // a handler still gets the parent's default handling.
  if (!target->handler) return PassOn(prevProc, window, message, w, l);
  return target->handler->HandleMessage(window, message, w, l, prevProc);
}

// Picks the holder that handles a message. Usually this is the receiving window's own holder, but
// for a control's notification it is the control's holder, so the control's gadget sees messages
// Windows sends to its parent.
LRESULT Route(Win32Hwnd* holder, HWND window, UINT message, WPARAM w, LPARAM l) {
  KeepAlive keep(holder->owner);
  // Copied first because Forget and Attach, reachable from handlers and from WM_NCDESTROY,
  // overwrite holder->prevProc.
  WNDPROC prevProc = holder->prevProc;
  Win32Hwnd* target = holder;
  switch (message) {
    case WM_ACTIVATEAPP:
      // A nonzero WPARAM means the application is being activated. The event carries no gadget,
      // and the message still goes on to the holder after the break.
      EmitGadgetEvent(nullptr, w ? EVENT_APPRESUME : EVENT_APPSUSPEND, 0, 0, 0, 0, nullptr);
      break;
    case WM_SETCURSOR:
      // This applies only over the client area, so borders keep their sizing cursors. Returning 1
      // stops the default handling from setting the class cursor again.
      if (pointerCursor && LOWORD(l) == HTCLIENT) {
        SetCursor(pointerCursor);
        return 1;
      }
      break;
    case WM_NOTIFY: {
      // The sending control is named in the NMHDR. A control with no registered holder leaves the
      // message to the parent's previous procedure.
      const NMHDR* header = reinterpret_cast<const NMHDR*>(l);
      target = header ? FindHolder(header->hwndFrom) : nullptr;
      if (!target) return PassOn(prevProc, window, message, w, l);
      break;
    }
    case WM_COMMAND:
      // A zero LPARAM means no control sent the command. BuildMenu gives items the id tag + 100,
      // so tag 5 becomes id 105 and emits EVENT_MENUACTION with data 5. Ids of 100 or less, such
      // as the id 100 of an item with tag 0, are answered with 0 and emit nothing.
      if (!l) {  // menus and accelerators
        if (LOWORD(w) > 100) {
          EmitGadgetEvent(nullptr, EVENT_MENUACTION, LOWORD(w) - 100, 0, 0, 0, nullptr);
        }
        return 0;
      }
      // A control's WM_COMMAND names the control in LPARAM, as scroll-bar controls do, so both
      // share the lookup below.
      [[fallthrough]];
    case WM_HSCROLL:
    case WM_VSCROLL:
      // Scroll messages from a window's own scroll bars have a zero LPARAM and stay with the
      // receiving holder.
      if (l) {
        target = FindHolder(reinterpret_cast<HWND>(l));
        if (!target) return PassOn(prevProc, window, message, w, l);
      }
      break;
    case WM_NCDESTROY: {
      // Windows destroys child windows with their parent: forget this one before it goes.
      LRESULT result = PassOn(prevProc, window, message, w, l);
      // The handler never sees WM_NCDESTROY. After Forget, the holder keeps its owner but holds no
      // window.
      holder->Forget();
      return result;
    }
    default:
      // Raw input is forwarded only for holders marked mouse- or key-sensitive, and only when the
      // binding set forwardInput. The message then still reaches the handler.
      if ((holder->sensitivity & (kSensitiveMouse | kSensitiveKeys)) && nativeSink.forwardInput) {
        nativeSink.forwardInput(window, message, w, l, holder->owner);
        // If forwardInput let go of this window or re-attached the holder to another one, the
        // handler no longer belongs to this window, so the message takes the previous procedure.
        if (holder->window != window) return PassOn(prevProc, window, message, w, l);
      }
      break;
  }
  return Deliver(target, window, message, w, l, prevProc);
}

LRESULT CALLBACK GetMessageHook(int code, WPARAM w, LPARAM l) {
  // Only messages actually taken off the queue are handled. A peek that leaves the message queued
  // would otherwise forward the same wheel turn twice.
  if (code == HC_ACTION && w == PM_REMOVE) {
    GuardCallback([&] {
      MSG* message = reinterpret_cast<MSG*>(l);
      // Windows delivers the wheel to the focus window. This hook sends it instead to the holder
      // under the pointer.
      if (message->message != WM_MOUSEWHEEL) return;
      POINT point = message->pt;
      HWND under = WindowFromPoint(point);
      Win32Hwnd* holder = FindHolder(under);
      // Only holders marked key-sensitive take the wheel this way. All others leave the message to
      // its normal delivery to the focus.
      if (!holder || !(holder->sensitivity & kSensitiveKeys) || !nativeSink.forwardInput) return;
      // The message carries screen coordinates. They are converted to the client coordinates of
      // the window under the pointer before forwarding.
      ScreenToClient(under, &point);
      KeepAlive keep(holder->owner);
      nativeSink.forwardInput(under, WM_MOUSEWHEEL, message->wParam, MAKELPARAM(point.x, point.y),
                              holder->owner);
      // Turning the message into WM_NULL keeps the focus window from also handling the turn it was
      // sent.
      message->message = WM_NULL;
    });
  }
  return CallNextHookEx(messageHook, code, w, l);
}

bool IsEditWindow(HWND window) {
  char name[8] = {};
  // The 8-byte buffer holds at most 7 characters of the class name, and only the first 4 are
  // compared, ignoring case. Any class whose name starts with edit counts; a name shorter than 4
  // characters never does.
  if (!window || GetClassNameA(window, name, sizeof name) < 4) return false;
  return CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, name, 4, "edit", 4) == CSTR_EQUAL;
}

// Hot keys of the foreground window, and Enter in an edit control moving the focus to the
// control's parent.
LRESULT CALLBACK KeyboardHook(int code, WPARAM w, LPARAM l) {
  bool swallow = false;
  if (code == HC_ACTION) {
    GuardCallback([&] {
      // For WH_KEYBOARD, WPARAM is the virtual-key code and bit 31 of LPARAM is set on key up.
      int32_t key = static_cast<int32_t>(w);
      // Hot keys are looked up by key, by the current modifier mask and by the foreground window's
      // handle as an integer.
      Ref<TEvent> event = FindHotKeyEvent(key, CurrentModifiers(),
                                          reinterpret_cast<intptr_t>(GetForegroundWindow()));
      bool keyDown = (l & 0x80000000) == 0;
      // On key down only: the key up of an Enter that closed a window arrives at whatever
      // holds the focus next, and moving that focus would leave Escape with no cancel button.
      HWND focus = GetFocus();
      if (keyDown && key == VK_RETURN && IsEditWindow(focus)) SetFocus(GetParent(focus));
      if (!event) return;
      // A matched hot key is swallowed on key up as well, so the window never sees a stray half of
      // the keystroke. Only the key down sends the event.
      swallow = true;
      if (keyDown) SendEvent(event);
    });
  }
  // A nonzero return from a keyboard hook discards the key message; otherwise the next hook in the
  // chain sees it.
  return swallow ? 1 : CallNextHookEx(keyboardHook, code, w, l);
}

// Clearing both handles afterwards makes a second call do nothing.
void RemoveHooks() {
  if (messageHook) UnhookWindowsHookEx(messageHook);
  if (keyboardHook) UnhookWindowsHookEx(keyboardHook);
  messageHook = keyboardHook = nullptr;
}

// These are virtual-key codes with fixed display names. Any other code gives an empty string, so a
// menu item's text then ends with its modifier prefix alone.
const char* KeyName(int32_t key) {
  switch (key) {
    case 8: return "Backspace";
    case 9: return "Tab";
    case 13: return "Enter";
    case 27: return "Esc";
    case 32: return "Space";
    case 33: return "PageUp";
    case 34: return "PageDown";
    case 35: return "End";
    case 36: return "Home";
    case 37: return "Left";
    case 38: return "Up";
    case 39: return "Right";
    case 40: return "Down";
    case 45: return "Insert";
    case 46: return "Delete";
    case 106: return "Num *";
    case 107: return "Num +";
    case 109: return "Num -";
    case 110: return "Num .";
    case 111: return "Num /";
    case 186: return ";";
    case 187: return "=";
    case 188: return ",";
    case 189: return "-";
    case 190: return ".";
    case 191: return "/";
    case 192: return "~";
    case 219: return "[";
    case 221: return "]";
    case 222: return "'";
    case 226: return "\\";
    default: return "";
  }
}

String KeyText(int32_t key) {
  // Digit and letter keys share their codes with their characters, so 'S' (83) shows as S.
  if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) {
    return String(std::u16string(1, static_cast<char16_t>(key)));
  }
  // F1 has code 112, so 112 gives F1 and 123 gives F12. Number-pad digits 96 to 105 give Num 0 to
  // Num 9.
  if (key >= 112 && key <= 123) return "F" + IntToString(key - 111);
  if (key >= 96 && key <= 105) return "Num " + IntToString(key - 96);
  return KeyName(key);
}

}  // namespace

// A holder still holding a window destroys it. A window Windows already destroyed has been
// forgotten and is left alone.
Win32Hwnd::~Win32Hwnd() {
  if (window) Destroy();
}

void Win32Hwnd::Attach(HWND newWindow, GkGadget* newOwner) {
  if (window) {
    Registry().erase(window);
    // DefWindowProcA here marks a window whose own procedure is GadgetWindowProc, so nothing is
    // put back for it.
    if (prevProc && prevProc != DefWindowProcA) {
      SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(prevProc));
    }
  }
  window = newWindow;
  prevProc = nullptr;
  if (window) {
    auto current = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window, GWLP_WNDPROC));
    // Windows of the registered class already run GadgetWindowProc. Subclassing them would make
    // the procedure pass messages on to itself, so DefWindowProcA becomes the procedure to pass on
    // to.
    if (current == GadgetWindowProc) {
      prevProc = DefWindowProcA;
    } else {
      // SetWindowLongPtrA returns the procedure it replaced. Route passes messages to that
      // procedure whenever the handler is missing or declines.
      prevProc = reinterpret_cast<WNDPROC>(
          SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(GadgetWindowProc)));
    }
    // If a window is attached by two holders, the later one overwrites the entry and receives its
    // messages.
    Registry()[window] = this;
  }
  // The owner is set even when no window is held.
  owner = newOwner;
}

void Win32Hwnd::Destroy() {
  HWND held = window;
  // Letting go first means the destruction messages find no holder and take the default procedure;
  // the owner is kept.
  Attach(nullptr, owner);
  if (held) DestroyWindow(held);
}

void Win32Hwnd::Forget() {
  // Nothing is restored, because the window is being destroyed anyway.
  if (!window) return;
  Registry().erase(window);
  window = nullptr;
  prevProc = nullptr;
}

intptr_t Win32Hwnd::Query(int32_t code) const {
  // Codes 1 and 2 both give the handle as an integer; every other code gives 0.
  return code == 1 || code == 2 ? reinterpret_cast<intptr_t>(window) : 0;
}

void Win32Hwnd::SetFont(GkFont* font) {
  // Fonts of another kind, or a holder with no window, are ignored. TRUE asks the control to
  // redraw in the new font.
  if (auto* native = dynamic_cast<Win32Font*>(font); native && window) {
    SendMessageA(window, WM_SETFONT, reinterpret_cast<WPARAM>(native->handle), TRUE);
  }
}

void Win32Hwnd::SetText(const String& text) {
  // WindowTextBytes cuts the text at 4095 bytes or at its first NUL, whichever comes first.
  if (window) SetWindowTextA(window, WindowTextBytes(text).c_str());
}

void Win32Hwnd::SetShape(int32_t x, int32_t y, int32_t width, int32_t height) {
  if (window) MoveWindow(window, x, y, width, height, TRUE);
}

void Win32Hwnd::SetShow(int32_t flag) {
  if (window) ShowWindow(window, flag ? SW_SHOWNORMAL : SW_HIDE);
}

void Win32Hwnd::SetEnabled(int32_t flag) {
  if (window) EnableWindow(window, flag ? TRUE : FALSE);
}

// The focus of a tab-stop child goes through its parent's dialog handling; a parent that is not
// a dialog ignores that request, so the focus is then set directly.
void Win32Hwnd::Activate(int32_t command) {
  if (!window) return;
  switch (command) {
    case 0: {
      LONG windowStyle = GetWindowLongA(window, GWL_STYLE);
      // Both bits are required. With LPARAM TRUE, WM_NEXTDLGCTL takes WPARAM as the window to
      // focus, and the parent's dialog handling then updates its default button.
      if ((windowStyle & (WS_CHILD | WS_TABSTOP)) == (WS_CHILD | WS_TABSTOP)) {
        SendMessageA(GetParent(window), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(window), TRUE);
      }
      if (GetFocus() != window) SetFocus(window);
      break;
    }
    case 10:
    // With LPARAM FALSE, a WPARAM of 1 moves to the previous tab stop and 0 to the next.
    case 11: SendMessageA(window, WM_NEXTDLGCTL, command == 10 ? 1 : 0, FALSE); break;
    // The whole client area is marked for repainting without erasing its background.
    case 13: InvalidateRect(window, nullptr, FALSE); break;
    default: break;
  }
}

void Win32Hwnd::ClientRect(int32_t& x, int32_t& y, int32_t& width, int32_t& height) const {
  RECT rect{};
  if (window) GetClientRect(window, &rect);
  // A client rectangle always starts at the origin. With no window, the result is 0 by 0.
  x = y = 0;
  width = rect.right;
  height = rect.bottom;
}

void Win32Hwnd::PopupMenu(GkMenu* menu) {
  if (!window || !menu) return;
  // The menu is built for this one call. TrackPopupMenu returns once the menu closes, and the
  // chosen item reaches window as WM_COMMAND, which Route turns into EVENT_MENUACTION.
  HMENU popup = BuildMenu(menu, false);
  POINT point{};
  GetCursorPos(&point);
  TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_TOPALIGN, point.x, point.y, 0, window, nullptr);
  // DestroyMenu also frees the submenus BuildMenu attached.
  DestroyMenu(popup);
}

void EmitGadgetEvent(GkResource* gadget, int32_t id, int32_t data, int32_t modifiers, int32_t x,
                     int32_t y, const Ref<Object>& extra) {
  // With no sink installed, every event is dropped.
  if (nativeSink.emit) nativeSink.emit(id, gadget, data, modifiers, x, y, extra);
}

bool KeyFilteredOut(GkResource* gadget, UINT message, WPARAM key) {
  auto filter = message == WM_KEYDOWN ? nativeSink.filterKeyDown
                : message == WM_CHAR  ? nativeSink.filterKeyChar
                                      : nullptr;
  // Only a filter answer of 0 swallows the key; any other value passes it.
  return filter && filter(gadget, static_cast<int32_t>(key), CurrentModifiers()) == 0;
}

Win32Hwnd* FindHolder(HWND window) {
  // A null handle is never registered, so the lookup is skipped.
  if (!window) return nullptr;
  auto found = Registry().find(window);
  return found == Registry().end() ? nullptr : found->second;
}

int32_t RegisteredWindowCount() { return static_cast<int32_t>(Registry().size()); }

LRESULT CALLBACK GadgetWindowProc(HWND window, UINT message, WPARAM w, LPARAM l) {
  // A window of the registered class gets messages during CreateWindow, before any holder is
  // attached, and those take the default procedure.
  Win32Hwnd* holder = FindHolder(window);
  if (!holder) return DefWindowProcA(window, message, w, l);
  LRESULT result = 0;
  // result stays 0 unless Route returns.
  GuardCallback([&] { result = Route(holder, window, message, w, l); });
  return result;
}

const char* RegisteredClassName() {
  // The lambda runs on the first call only. The class is registered and the hooks are installed
  // for the thread that asks first; later calls just return the name.
  static const char* name = [] {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    // CS_DBLCLKS makes windows of the class receive double-click messages.
    windowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    windowClass.lpfnWndProc = GadgetWindowProc;
    windowClass.cbWndExtra = 30;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(101));
    if (!windowClass.hIcon) windowClass.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    // A system colour index plus one is accepted by Windows in place of a brush.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = "TARNWICK_WINDOW_CLASS";
    RegisterClassExA(&windowClass);
    DWORD thread = GetCurrentThreadId();
    // With a thread id and no module, each hook sees only this thread's messages.
    messageHook = SetWindowsHookExA(WH_GETMESSAGE, GetMessageHook, nullptr, thread);
    keyboardHook = SetWindowsHookExA(WH_KEYBOARD, KeyboardHook, nullptr, thread);
    AddExitHandler(RemoveHooks);
    return "TARNWICK_WINDOW_CLASS";
  }();
  return name;
}

POINT MessagePointIn(HWND window) {
  DWORD position = GetMessagePos();
  // Each coordinate goes through short so that points left of or above the primary monitor come
  // out negative. For example, 0xFFF6 becomes -10.
  POINT point{static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position))};
  ScreenToClient(window, &point);
  return point;
}

int32_t CurrentModifiers() {
  int32_t mask = 0;
  // A negative value means the key was down when the current message was generated. Shift with
  // Ctrl held gives 1 | 2 = 3.
  if (GetKeyState(VK_SHIFT) < 0) mask |= 1;
  if (GetKeyState(VK_CONTROL) < 0) mask |= 2;
  if (GetKeyState(VK_MENU) < 0) mask |= 4;
  if (GetKeyState(VK_LWIN) < 0 || GetKeyState(VK_RWIN) < 0) mask |= 8;
  return mask;
}

std::string WindowTextBytes(const String& text, size_t limit) {
  std::string bytes = text.ToBytes();
  // Cutting comes first, so only a NUL within the first limit bytes shortens the text further.
  if (bytes.size() > limit) bytes.resize(limit);
  // A NUL inside the text would end it early on the Windows side; keep what precedes it.
  bytes.resize(bytes.find('\0') == std::string::npos ? bytes.size() : bytes.find('\0'));
  return bytes;
}

String WindowTextOf(HWND window) {
  if (!window) return String();
  int length = GetWindowTextLengthA(window);
  if (length <= 0) return String();
  // The extra byte leaves room for the NUL GetWindowTextA writes. The text is then cut to the
  // count actually copied, which is smaller if the text shrank in between.
  std::string bytes(static_cast<size_t>(length) + 1, '\0');
  int copied = GetWindowTextA(window, bytes.data(), length + 1);
  bytes.resize(copied > 0 ? static_cast<size_t>(copied) : 0);
  return String::FromBytes(bytes);
}

void SetPointerShape(int32_t shape) {
  static const LPCSTR kCursors[] = {IDC_ARROW,  IDC_ARROW,       IDC_IBEAM,    IDC_WAIT,
                                    IDC_CROSS,  IDC_UPARROW,     IDC_SIZENWSE, IDC_SIZENESW,
                                    IDC_SIZEWE, IDC_SIZENS,      IDC_SIZEALL,  IDC_NO,
                                    IDC_HAND,   IDC_APPSTARTING, IDC_HELP};
  // Shapes 0 to 14 index the table; every other value gets the arrow.
  LPCSTR cursor = shape >= 0 && shape <= 14 ? kCursors[shape] : IDC_ARROW;
  // The cursor is kept for WM_SETCURSOR, so it persists over client areas once Windows would
  // otherwise reset it.
  pointerCursor = LoadCursorA(nullptr, cursor);
  SetCursor(pointerCursor);
}

String MenuItemText(const GkMenu* item) {
  String text = item->text;
  if (!item->hotKey) return text;
  // Windows menus align whatever follows a tab in a column of its own. An item "Save" with
  // modifiers 2 and hot key 'S' reads "Save\tCtrl+S".
  text += "\t";
  if (item->modifiers & 1) text += "Shift+";
  if (item->modifiers & 2) text += "Ctrl+";
  if (item->modifiers & 4) text += "Alt+";
  return text + KeyText(item->hotKey);
}

HMENU BuildMenu(GkMenu* menu, bool bar) {
  // The caller owns the result and destroys it.
  HMENU built = bar ? CreateMenu() : CreatePopupMenu();
  for (GkMenu* item = menu ? menu->firstChild : nullptr; item; item = item->nextSibling) {
    UINT flags = (item->enabled ? 0 : MF_GRAYED) | (item->checked ? MF_CHECKED : 0);
    // An item with children becomes a submenu built by recursion. It gets no command id, and its
    // hot key is not shown.
    if (item->firstChild) {
      HMENU sub = BuildMenu(item, false);
      AppendMenuA(built, MF_POPUP | flags, reinterpret_cast<UINT_PTR>(sub),
                  WindowTextBytes(item->text).c_str());
    } else if (item->text.IsEmpty()) {
      AppendMenuA(built, MF_SEPARATOR, 0, nullptr);
    } else {
      // The 100 offset keeps command ids above the range Route ignores. Route subtracts it again
      // to give the tag as the event's data.
      AppendMenuA(built, MF_STRING | flags, static_cast<UINT_PTR>(item->tag + 100),
                  WindowTextBytes(MenuItemText(item)).c_str());
    }
  }
  return built;
}

}  // namespace tarn
