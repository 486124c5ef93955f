/*
 * Sets up the native library once and hands out its pieces: the shared default font, the desktop
 * and the gadget factory are globals that StartNativeLibrary fills, and every factory method and
 * CreateNativeGadget reads them afterwards. The factory methods give each new gadget the default
 * font, and the ones for list-like and text-area controls first check that Windows really made the
 * window. CreateNativeGadget maps the front end's class codes onto the factory and then shapes,
 * labels, shows and locks the gadget. The rest wraps Windows pieces: image lists built from 32-bit
 * pixels, and the colour and font requesters.
 */
#include "gui/native/win32_library.h"

#include <commctrl.h>
#include <commdlg.h>
#include <ole2.h>

#include "gui/native/win32_controls.h"
#include "gui/native/win32_list_controls.h"
#include "gui/native/win32_text_area.h"
#include "gui/native/win32_html_view.h"
#include "gui/native/win32_range_controls.h"
#include "gui/native/win32_tree_view.h"
#include "gui/native/win32_window.h"
#include "system/startup.h"

namespace tarn {

namespace {

// These three stay null until StartNativeLibrary runs and are never replaced afterwards.
Win32Font* defaultGuiFont = nullptr;
Win32Desktop* desktop = nullptr;
Win32GuiDriver* factory = nullptr;

// Registered as an exit handler only when OleInitialize succeeded, so each uninitialize matches an
// initialize.
void EndOle() { OleUninitialize(); }

template <class Gadget>
GkGadget* WithDefaultFont(Gadget* gadget) {
  // Before StartNativeLibrary has run, this hands the gadget a null font.
  gadget->SetFont(defaultGuiFont);
  return gadget;
}

// A control whose window Windows did not make (its class missing, its parent gone) is none.
template <class Control>
GkGadget* MadeControl(Control* control) {
  // A missing window means creation failed; Release drops the gadget's only reference, so the
  // caller gets null and nothing leaks.
  if (control->holder.window) return WithDefaultFont(control);
  control->Release();
  return nullptr;
}

}  // namespace

Win32Desktop::Win32Desktop() : GkDesktop(nullptr, 0), window(GetDesktopWindow()) {
  // The virtual screen spans every monitor, so x and y can be negative when a monitor lies left of
  // or above the primary one.
  x = GetSystemMetrics(SM_XVIRTUALSCREEN);
  y = GetSystemMetrics(SM_YVIRTUALSCREEN);
  width = GetSystemMetrics(SM_CXVIRTUALSCREEN);
  height = GetSystemMetrics(SM_CYVIRTUALSCREEN);
  // A width of 0 means the metric gave nothing; the desktop window's own rectangle is used
  // instead.
  if (width == 0) {
    RECT rect{};
    GetWindowRect(window, &rect);
    x = rect.left;
    y = rect.top;
    width = rect.right - rect.left;
    height = rect.bottom - rect.top;
  }
  ClientRect(clientX, clientY, clientWidth, clientHeight);
}

intptr_t Win32Desktop::Query(int32_t code) {
  // Codes 1 and 2 both give the desktop window's handle; every other code gives 0.
  return code == 1 || code == 2 ? reinterpret_cast<intptr_t>(window) : 0;
}

void Win32Desktop::ClientRect(int32_t& x, int32_t& y, int32_t& width, int32_t& height) {
  RECT rect{};
  GetClientRect(window, &rect);
  // GetClientRect always reports from the window's own origin, so x and y are 0 and right and
  // bottom are the size.
  x = y = 0;
  width = rect.right;
  height = rect.bottom;
}

GkGadget* Win32GuiDriver::CreateLabel(GkGroup* parent, int32_t style) {
  // The simple gadgets here are returned without a window check, unlike the ones that go through
  // MadeControl.
  return WithDefaultFont(new Win32Label(parent, style));
}
GkGadget* Win32GuiDriver::CreateButton(GkGroup* parent, int32_t style) {
  return WithDefaultFont(new Win32Button(parent, style));
}
GkGadget* Win32GuiDriver::CreateTextField(GkGroup* parent, int32_t style) {
  return WithDefaultFont(new Win32TextField(parent, style));
}
GkGadget* Win32GuiDriver::CreateWindow(GkGroup* parent, int32_t style) {
  return WithDefaultFont(new Win32Window(parent, style));
}
GkGadget* Win32GuiDriver::CreatePanel(GkGroup* parent, int32_t style) {
  return WithDefaultFont(new Win32Panel(parent, style));
}
GkGadget* Win32GuiDriver::CreateTextArea(GkGroup* parent, int32_t style) {
  return MadeControl(new Win32TextArea(parent, style));
}
GkGadget* Win32GuiDriver::CreateComboBox(GkGroup* parent, int32_t style) {
  return MadeControl(new Win32ComboBox(parent, style));
}
GkGadget* Win32GuiDriver::CreateListBox(GkGroup* parent, int32_t style) {
  return MadeControl(new Win32ListBox(parent, style));
}
GkGadget* Win32GuiDriver::CreateToolBar(GkGroup* parent, int32_t style) {
  return MadeControl(new Win32ToolBar(parent, style));
}
GkGadget* Win32GuiDriver::CreateTabControl(GkGroup* parent, int32_t style) {
  return MadeControl(new Win32Tabber(parent, style));
}
GkGadget* Win32GuiDriver::CreateSlider(GkGroup* parent, int32_t style) {
  // Checking before construction means no gadget is made for an unknown kind.
  if (!Win32Slider::IsKnownKind(style)) return nullptr;
  return WithDefaultFont(new Win32Slider(parent, style));
}
GkGadget* Win32GuiDriver::CreateProgBar(GkGroup* parent, int32_t style) {
  return WithDefaultFont(new Win32ProgBar(parent, style));
}
GkGadget* Win32GuiDriver::CreateTreeView(GkGroup* parent, int32_t style) {
  return WithDefaultFont(new Win32TreeView(parent, style));
}
GkGadget* Win32GuiDriver::CreateHtmlView(GkGroup* parent, int32_t style) {
  Win32HtmlView* view = Win32HtmlView::Create(parent, style);
  // Create gives null on its own failure, so there is nothing to release.
  return view ? WithDefaultFont(view) : nullptr;
}
GkDesktop* Win32GuiDriver::Desktop() { return desktop; }

void StartNativeLibrary() {
  // factory is the last global set, so any later call returns at once.
  if (factory) return;
  StartFontDriver();
  if (SUCCEEDED(OleInitialize(nullptr))) AddExitHandler(EndOle);
  // InitCommonControlsEx registers the common control window classes named by the mask; it must
  // run before any of those controls is created.
  INITCOMMONCONTROLSEX controls{sizeof controls, 0xEFF};
  InitCommonControlsEx(&controls);
  LoadLibraryA("riched32.dll");
  // The stock font is system-owned and is wrapped here, not created.
  defaultGuiFont = new Win32Font(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)), 12, true);
  desktop = new Win32Desktop();
  factory = new Win32GuiDriver();
}

GkGuiDriver* NativeFactory() { return factory; }
Win32Font* DefaultGuiFont() { return defaultGuiFont; }

GkGadget* CreateNativeGadget(int32_t gadgetClass, const String& text, int32_t x, int32_t y,
                             int32_t width, int32_t height, GkGroup* parent, int32_t style) {
  GkGadget* gadget = nullptr;
  bool hasText = false;
  switch (gadgetClass) {
    case 1:
      gadget = factory->CreateWindow(parent, style);
      hasText = true;
      break;
    case 2:
      gadget = factory->CreateButton(parent, style);
      hasText = true;
      break;
    case 3: gadget = factory->CreatePanel(parent, style); break;
    case 4: gadget = factory->CreateTextField(parent, style); break;
    case 5: gadget = factory->CreateTextArea(parent, style); break;
    case 6: gadget = factory->CreateComboBox(parent, style); break;
    case 7: gadget = factory->CreateListBox(parent, style); break;
    case 8: gadget = factory->CreateToolBar(parent, style); break;
    case 9: gadget = factory->CreateTabControl(parent, style); break;
    case 10: gadget = factory->CreateTreeView(parent, style); break;
    case 11: gadget = factory->CreateHtmlView(parent, style); break;
    case 12:
      gadget = factory->CreateLabel(parent, style);
      hasText = true;
      break;
    case 13: gadget = factory->CreateSlider(parent, style); break;
    case 14: gadget = factory->CreateProgBar(parent, style); break;
    // Class 17 is a panel whose style has bit 4 added, e.g. style 1 becomes 5.
    case 17: gadget = factory->CreatePanel(parent, style | 4); break;
    default: break;
  }
  if (!gadget) return nullptr;
  gadget->SetShape(x, y, width, height);
  if (hasText) gadget->SetText(text);
  // A window of class 1 with style bit 64 stays hidden, e.g. style 65; every other gadget is
  // shown.
  if (!(gadgetClass == 1 && (style & 64))) gadget->SetShow(1);
  // Locking comes last, after the shape, text and visibility are all set.
  gadget->LockLayout();
  return gadget;
}

namespace {
class Win32IconStrip : public GkIconStrip {
 public:
  explicit Win32IconStrip(HIMAGELIST list) : list(list) {}
  HIMAGELIST list;

 protected:
  ~Win32IconStrip() override { ImageList_Destroy(list); }
};
}  // namespace

GkIconStrip* LoadNativeIconStrip(const GkPixels& pixels) {
  // A picture narrower than it is high cannot hold even one square icon.
  if (!pixels.pixels || pixels.height <= 0 || pixels.width < pixels.height) return nullptr;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = pixels.width;
  // A negative height makes the rows top-down, so the first row of pixels is the top of each icon.
  info.bmiHeader.biHeight = -pixels.height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  HDC screen = GetDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, pixels.width, pixels.height);
  if (bitmap) {
    SetDIBits(screen, bitmap, 0, pixels.height, pixels.pixels, &info, DIB_RGB_COLORS);
  }
  ReleaseDC(nullptr, screen);
  if (!bitmap) return nullptr;
  // Each icon is as wide as the picture is high: 96 by 16 pixels gives 6 icons of 16 by 16, and a
  // 100-wide picture still gives 6.
  int count = pixels.width / pixels.height;
  HIMAGELIST list =
      ImageList_Create(pixels.height, pixels.height, ILC_COLOR32 | ILC_MASK, count, 0);
  // Pure white pixels become the mask, so they draw as transparent.
  if (list) ImageList_AddMasked(list, bitmap, RGB(255, 255, 255));
  // The image list keeps its own copy of the pictures, so the bitmap can go.
  DeleteObject(bitmap);
  return list ? new Win32IconStrip(list) : nullptr;
}

HIMAGELIST IconStripImageList(GkIconStrip* strip) {
  // Strips from any other implementation give null rather than a wrong cast.
  auto* own = dynamic_cast<Win32IconStrip*>(strip);
  return own ? own->list : nullptr;
}

bool RequestColor(COLORREF& colour) {
  // The requester's custom colours are kept between calls for the whole process.
  static COLORREF custom[16] = {};
  CHOOSECOLORA request{};
  request.lStructSize = sizeof request;
  // The active window owns the requester, so the requester is modal to that window.
  request.hwndOwner = GetActiveWindow();
  request.rgbResult = colour;
  request.lpCustColors = custom;
  request.Flags = CC_RGBINIT | CC_FULLOPEN;
  // Cancelling or an error leaves colour unchanged.
  if (!ChooseColorA(&request)) return false;
  colour = request.rgbResult;
  return true;
}

Win32Font* RequestFont(Win32Font* font) {
  LOGFONTA logFont{};
  if (font) GetObjectA(font->handle, sizeof logFont, &logFont);
  CHOOSEFONTA request{};
  request.lStructSize = sizeof request;
  request.hwndOwner = GetActiveWindow();
  request.lpLogFont = &logFont;
  request.Flags = CF_SCREENFONTS | (font ? CF_INITTOLOGFONTSTRUCT : 0);
  if (!ChooseFontA(&request)) return nullptr;
  HFONT handle = CreateFontIndirectA(&logFont);
  if (!handle) return nullptr;
  // iPointSize is in tenths of a point, so 120 gives 12 and 105 truncates to 10.
  return new Win32Font(handle, request.iPointSize / 10, false);
}

}  // namespace tarn
