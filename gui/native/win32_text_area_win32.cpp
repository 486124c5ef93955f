// The rich edit text area.
#include "gui/native/win32_text_area.h"

#include <richedit.h>
#include <windowsx.h>

#include <algorithm>

#include "events/event.h"

namespace tarn {

namespace {

// At most 4,194,304 characters, passed to EM_EXLIMITTEXT.
constexpr LONG kTextLimit = 0x400000;
constexpr int32_t kLines = 2;  // units: 1 characters, 2 lines

// Line breaks go in as the control's paragraph mark "\r" and come back as "\n".
std::u16string ToControl(const String& text) {
  // "a\r\nb\nc" becomes "a\rb\rc", so each break is one character, as the length counts expect; a
  // lone "\r" stays as it is.
  std::u16string out;
  const std::u16string& units = text.Units();
  out.reserve(units.size());
  for (size_t i = 0; i < units.size(); ++i) {
    char16_t c = units[i];
    // The "\r" of a "\r\n" pair is dropped, and its "\n" then becomes "\r" on the next pass.
    if (c == u'\r' && i + 1 < units.size() && units[i + 1] == u'\n') continue;
    out.push_back(c == u'\n' ? u'\r' : c);
  }
  return out;
}

// Takes a 64-bit value, so start + length cannot overflow before it is clamped.
int32_t Clamp(int64_t value, int32_t low, int32_t high) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, low, high));
}

}  // namespace

const char* RichEditClassName() {
  // The function-local static is worked out once, on the first call.
  static const char* name = [] {
    // Loading the library registers the RichEdit20 window classes before Make uses the name.
    LoadLibraryA("RICHED20.DLL");
    OSVERSIONINFOA version{};
    version.dwOSVersionInfoSize = sizeof version;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    bool known = GetVersionExA(&version) != 0;
#pragma GCC diagnostic pop
    // The wide class is chosen on the NT platform or a major version above 4; if GetVersionExA
    // fails, the ANSI class is used.
    bool wide =
        known && (version.dwPlatformId == VER_PLATFORM_WIN32_NT || version.dwMajorVersion > 4);
    return wide ? "RichEdit20W" : "RichEdit20A";
  }();
  return name;
}

Win32TextArea::Win32TextArea(GkGroup* parent, int32_t style)
    : Win32Control<GkTextArea>(parent, style) {
  DWORD windowStyle =
      WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_VSCROLL | ES_MULTILINE | ES_NOHIDESEL;
  // Style bit 0 turns wrapping on and horizontal scrolling off; bit 1 makes the area read-only.
  if (!(style & 1)) windowStyle |= WS_HSCROLL | ES_AUTOHSCROLL;
  if (style & 2) windowStyle |= ES_READONLY;
  HWND window = Make(RichEditClassName(), "", windowStyle, WS_EX_CLIENTEDGE);
  if (!window) return;
  // The value 1 turns wrapping off, to match the horizontal scroll bar.
  SendMessageA(window, EM_SETTARGETDEVICE, 0, (style & 1) ? 0 : 1);  // 0 wraps at the edge
  SendMessageA(window, EM_EXLIMITTEXT, 0, kTextLimit);
  // An undo limit of 0 turns undo off.
  SendMessageA(window, EM_SETUNDOLIMIT, 0, 0);
  // Without this mask the control sends no EN_CHANGE, EN_SELCHANGE, key or mouse notifications,
  // and HandleMessage would raise no events.
  SendMessageA(window, EM_SETEVENTMASK, 0,
               ENM_CHANGE | ENM_SELCHANGE | ENM_KEYEVENTS | ENM_MOUSEEVENTS);
  CHARFORMAT2A format{};
  format.cbSize = sizeof format;
  format.dwMask = CFM_COLOR | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT;
  format.dwEffects = CFE_AUTOCOLOR;
  SendMessageA(window, EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&format));
}

void Win32TextArea::SetText(const String& text) {
  // The base class keeps the text; Put then replaces the control's whole contents without an
  // event.
  GkGadget::SetText(text);
  Put(text, false);
}

void Win32TextArea::SetFont(GkFont* font) {
  Win32Control<GkTextArea>::SetFont(font);
  ApplyTextColour();  // a new font brings the default colour back
}

void Win32TextArea::SetColor(int32_t r, int32_t g, int32_t b) {
  if (holder.window) SendMessageA(holder.window, EM_SETBKGNDCOLOR, 0, RGB(r, g, b));
}

void Win32TextArea::SetTextColor(int32_t r, int32_t g, int32_t b) {
  // The colour is kept so that ApplyTextColour can lay it on again after SetText or SetFont.
  hasTextColour_ = true;
  textColour_ = RGB(r, g, b);
  ApplyTextColour();
}

void Win32TextArea::ApplyTextColour() {
  // Does nothing until SetTextColor has been called once.
  if (!holder.window || !hasTextColour_) return;
  CHARFORMAT2A format{};
  format.cbSize = sizeof format;
  format.dwMask = CFM_COLOR;
  format.crTextColor = textColour_;
  // SCF_ALL colours the existing text and SCF_DEFAULT colours text typed later; quiet_ keeps these
  // changes from raising events.
  quiet_++;
  SendMessageA(holder.window, EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&format));
  SendMessageA(holder.window, EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&format));
  quiet_--;
}

String Win32TextArea::CurrentText() {
  if (!holder.window) return String();
  int32_t length = AreaLength(1);
  // One extra unit leaves room for the terminator.
  std::u16string units(static_cast<size_t>(length) + 1, u'\0');
  GETTEXTEX request{};
  request.cb = static_cast<DWORD>(units.size() * sizeof(char16_t));
  request.flags = GT_DEFAULT;
  request.codepage = 1200;  // UTF-16: every code unit comes back as it is
  LRESULT copied = SendMessageA(holder.window, EM_GETTEXTEX, reinterpret_cast<WPARAM>(&request),
                                reinterpret_cast<LPARAM>(units.data()));
  // The count is clamped to 0..length, so the string keeps only what was copied.
  units.resize(static_cast<size_t>(std::clamp<LRESULT>(copied, 0, length)));
  // Every "\r" the control holds comes back as "\n".
  std::replace(units.begin(), units.end(), u'\r', u'\n');
  return String(std::move(units));
}

int32_t Win32TextArea::AreaLength(int32_t units) {
  if (!holder.window) return 0;
  if (units == kLines)
    return static_cast<int32_t>(SendMessageA(holder.window, EM_GETLINECOUNT, 0, 0));
  // Code page 1200 counts UTF-16 units; a break is one unit, because the control stores "\r".
  GETTEXTLENGTHEX request{GTL_NUMCHARS | GTL_PRECISE, 1200};
  LRESULT length =
      SendMessageA(holder.window, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&request), 0);
  return static_cast<int32_t>(std::max<LRESULT>(length, 0));
}

Win32TextArea::Span Win32TextArea::SpanOf(int32_t pos, int32_t length, int32_t units) {
  int32_t total = AreaLength(1);
  if (units != kLines) {
    int32_t start = Clamp(pos, 0, total);
    // With a total of 10, pos 4 and length 20 give {4, 10}; pos -3 and length 2 give {0, 2}; a
    // negative length runs to the end.
    int32_t end = length < 0 ? total : Clamp(int64_t{start} + length, start, total);
    return {start, end};
  }
  int32_t lines = AreaLength(kLines);
  // A line past the last one maps to the total, so a span ending at the last line reaches the end
  // of the text.
  auto lineStart = [&](int32_t line) {
    if (line >= lines) return total;
    LRESULT index = SendMessageA(holder.window, EM_LINEINDEX, line, 0);
    return index < 0 ? total : static_cast<int32_t>(index);
  };
  int32_t first = Clamp(pos, 0, lines);
  int32_t last = length < 0 ? lines : Clamp(int64_t{first} + length, first, lines);
  return {lineStart(first), lineStart(last)};
}

Win32TextArea::Span Win32TextArea::Selection() {
  // Starting at {0, 0} means that without a window the result is an empty span at 0.
  CHARRANGE range{0, 0};
  if (holder.window) SendMessageA(holder.window, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
  return {range.cpMin, range.cpMax};
}

void Win32TextArea::Select(Span span) {
  CHARRANGE range{span.start, span.end};
  if (holder.window) SendMessageA(holder.window, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
}

void Win32TextArea::Put(const String& text, bool selectionOnly) {
  if (!holder.window) return;
  std::u16string units = ToControl(text);
  // ST_SELECTION replaces only the selection and ST_DEFAULT replaces everything; code page 1200
  // passes the UTF-16 units as they are.
  SETTEXTEX request{static_cast<DWORD>(selectionOnly ? ST_SELECTION : ST_DEFAULT), 1200};
  quiet_++;
  SendMessageA(holder.window, EM_SETTEXTEX, reinterpret_cast<WPARAM>(&request),
               reinterpret_cast<LPARAM>(units.c_str()));
  quiet_--;
  // Replacing the whole text drops the colour, so it is laid on again; an insertion into the
  // selection does not need this.
  if (!selectionOnly) ApplyTextColour();
}

// The user's selection stays where it was.
void Win32TextArea::ReplaceText(int32_t pos, int32_t length, const String& text, int32_t units) {
  if (!holder.window) return;
  // quiet_ spans the temporary selection and its restoring, so neither raises EVENT_GADGETSELECT.
  quiet_++;
  Span saved = Selection();
  Select(SpanOf(pos, length, units));
  Put(text, true);
  // The selection is restored by its old character offsets.
  Select(saved);
  quiet_--;
}

// Appends and shows the end, as a log view does.
void Win32TextArea::AddText(const String& text) {
  if (!holder.window) return;
  quiet_++;
  int32_t end = AreaLength(1);
  Select({end, end});
  Put(text, true);
  end = AreaLength(1);
  // The caret goes to the new end, and EM_SCROLLCARET scrolls it into view.
  Select({end, end});
  SendMessageA(holder.window, EM_SCROLLCARET, 0, 0);
  quiet_--;
}

String Win32TextArea::AreaText(int32_t pos, int32_t length, int32_t units) {
  Span span = SpanOf(pos, length, units);
  String text = CurrentText();
  // The whole text is read on each call; the start is clamped to its length before Mid takes end -
  // start units.
  return text.Mid(std::min<int32_t>(span.start, text.Length()), span.end - span.start);
}

void Win32TextArea::LockText() {
  // Locks nest: after Lock, Lock, Unlock, Unlock, redrawing comes back only at the second Unlock.
  if (lockDepth_++ == 0 && holder.window) SendMessageA(holder.window, WM_SETREDRAW, FALSE, 0);
}

void Win32TextArea::UnlockText() {
  // An unlock with no lock open is ignored.
  if (lockDepth_ == 0 || --lockDepth_ > 0 || !holder.window) return;
  SendMessageA(holder.window, WM_SETREDRAW, TRUE, 0);
  // Changes made while locked were not drawn, so the whole area is repainted.
  InvalidateRect(holder.window, nullptr, TRUE);
}

// Tab stops every tabs pixels over the whole text.
void Win32TextArea::SetTabs(int32_t tabs) {
  if (!holder.window || tabs <= 0) return;
  HDC screen = GetDC(nullptr);
  int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  // Pixels become twips at 1440 per inch: tabs 32 at 96 dpi gives 480, with stops at 480, 960 and
  // so on; a dpi of 0 falls back to 96.
  LONG twips = MulDiv(tabs, 1440, dpi > 0 ? dpi : 96);
  PARAFORMAT format{};
  format.cbSize = sizeof format;
  format.dwMask = PFM_TABSTOPS;
  format.cTabCount = MAX_TAB_STOPS;
  for (int i = 0; i < MAX_TAB_STOPS; ++i) format.rgxTabs[i] = twips * (i + 1);
  quiet_++;
  Span saved = Selection();
  // EM_SETPARAFORMAT acts on the selected paragraphs, and the span {0, -1} selects all of them.
  Select({0, -1});
  SendMessageA(holder.window, EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&format));
  Select(saved);
  quiet_--;
}

// In lines: how many lines hold selected characters.
int32_t Win32TextArea::SelectionLength(int32_t units) {
  Span span = Selection();
  if (units != kLines) return span.end - span.start;
  if (span.end <= span.start) return 0;
  return LineAt(span.end - 1) - LineAt(span.start) + 1;
}

int32_t Win32TextArea::CursorPos(int32_t units) {
  Span span = Selection();
  // The cursor is the start of the selection, either as a character or as the line holding it.
  return units == kLines ? LineAt(span.start) : span.start;
}

void Win32TextArea::SetStyle(int32_t r, int32_t g, int32_t b, int32_t flags, int32_t pos,
                             int32_t length, int32_t units) {
  if (!holder.window) return;
  CHARFORMAT2A format{};
  format.cbSize = sizeof format;
  format.dwMask = CFM_COLOR | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT;
  format.crTextColor = RGB(r, g, b);
  // Bits 1, 2, 4 and 8 mean bold, italic, underline and strikeout; the mask covers all four, so
  // clear bits turn effects off; flags 5 gives bold and underline.
  format.dwEffects = ((flags & 1) ? CFE_BOLD : 0) | ((flags & 2) ? CFE_ITALIC : 0) |
                     ((flags & 4) ? CFE_UNDERLINE : 0) | ((flags & 8) ? CFE_STRIKEOUT : 0);
  quiet_++;
  Span saved = Selection();
  Select(SpanOf(pos, length, units));
  SendMessageA(holder.window, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
  Select(saved);
  quiet_--;
}

void Win32TextArea::SetSelection(int32_t pos, int32_t length, int32_t units) {
  if (!holder.window) return;
  Select(SpanOf(pos, length, units));
  // This runs without quiet_, so a selection change it causes is not held back.
  SendMessageA(holder.window, EM_SCROLLCARET, 0, 0);
}

// The first character of line; -1 for a line the text does not have.
int32_t Win32TextArea::CharAt(int32_t line) {
  // Negative lines and lines past the count give -1.
  if (!holder.window || line < 0 || line >= AreaLength(kLines)) return -1;
  return static_cast<int32_t>(SendMessageA(holder.window, EM_LINEINDEX, line, 0));
}

int32_t Win32TextArea::LineAt(int32_t index) {
  if (!holder.window) return 0;
  int32_t position = Clamp(index, 0, AreaLength(1));
  return static_cast<int32_t>(SendMessageA(holder.window, EM_EXLINEFROMCHAR, 0, position));
}

LRESULT Win32TextArea::HandleMessage(HWND window, UINT message, WPARAM w, LPARAM l,
                                     WNDPROC prevProc) {
  if (window == holder.window) {
    switch (message) {
      case WM_KILLFOCUS: EmitGadgetEvent(this, EVENT_GADGETLOSTFOCUS, 0, 0, 0, 0, nullptr); break;
      case WM_KEYDOWN:
      case WM_CHAR:
        // Returning 1 swallows the key, so the control never sees it.
        if (KeyFilteredOut(this, message, w)) return 1;
        break;
      case WM_RBUTTONUP:
        // The signed macros keep negative coordinates in the control's client area.
        EmitGadgetEvent(this, EVENT_GADGETMENU, 0, 0, GET_X_LPARAM(l), GET_Y_LPARAM(l), nullptr);
        break;
      default: break;
    }
  } else if (message == WM_COMMAND && reinterpret_cast<HWND>(l) == holder.window) {
    // A change made while quiet_ is above 0 is the program's own and raises no event.
    if (HIWORD(w) == EN_CHANGE && !quiet_) {
      EmitGadgetEvent(this, EVENT_GADGETACTION, 0, 0, 0, 0, nullptr);
    }
  } else if (message == WM_NOTIFY) {
    // WM_NOTIFY arrives from any child control, so the sender is checked.
    const auto* header = reinterpret_cast<const NMHDR*>(l);
    if (header->hwndFrom == holder.window && header->code == EN_SELCHANGE && !quiet_) {
      EmitGadgetEvent(this, EVENT_GADGETSELECT, 0, 0, 0, 0, nullptr);
    }
  }
  // Every message is passed on afterwards, including those that raised events.
  return CallWindowProcA(prevProc, window, message, w, l);
}

}  // namespace tarn
