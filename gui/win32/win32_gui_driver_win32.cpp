// The driver, the handle map, the menu maps and the functions the native library calls.
#include "gui/native/win32_api.h"

#include "gui/model/gui_constants.h"
#include "gui/native/win32_core.h"
#include "gui/native/win32_library.h"
#include "gui/win32/win32_gui.h"
#include "gui/win32/win32_gui_private.h"
#include "system/message_translation.h"
#include "system/system_driver.h"

namespace tarn {

// The gadget that CreateGadget hands out for class 0 and uses as the group when none is given; the
// driver's constructor creates it only if it is still empty.
Ref<TWin32Gadget> desktopGadget;
// Starts at 100 and is meant to give each menu command its number; EmitNativeEvent looks those
// numbers up, as decimal strings, in the two menu maps.
int32_t menuCounter = 100;
// Handed out as the extra of every menu action event in place of the native extra.
Ref<Object> popupExtra;

namespace {

// Orders the map's keys by the address they hold, not by the wrapper objects, so a wrapper made
// afresh for a lookup finds the entry registered under an equal address.
struct WrapperOrder {
  bool operator()(const Ref<TIntWrapper>& a, const Ref<TIntWrapper>& b) const {
    return a->Compare(*b) < 0;
  }
};
using HandleMap = std::map<Ref<TIntWrapper>, Ref<TWin32Gadget>, WrapperOrder>;

// The binding's maps live until the process ends and are never destroyed, so nothing is let
// go of while the process exits.
HandleMap& Handles() {
  static auto* map = new HandleMap();
  return *map;
}

intptr_t NativeKey(GkResource* native) { return reinterpret_cast<intptr_t>(native); }

// Given to the native library as its input sink: the message is translated with the registered
// portable gadget as source, which is null when native is not in the handle map.
void ForwardInput(HWND window, UINT message, WPARAM w, LPARAM l, GkResource* native) {
  TranslateSystemMessage(window, message, w, l, GadgetFromNativeResource(native));
}

}  // namespace

// Keyed by a menu command number as a decimal string; the value is the tag string that
// EmitNativeEvent turns back into an integer and reports as the event's data.
std::map<String, String>& MenuTagMap() {
  static auto* map = new std::map<String, String>();
  return *map;
}

std::map<String, Ref<TWin32Gadget>>& MenuGadgetMap() {
  static auto* map = new std::map<String, Ref<TWin32Gadget>>();
  return *map;
}

// A null native gives null without a lookup; each lookup builds a temporary key wrapper, and an
// unregistered gadget also gives null.
Ref<TWin32Gadget> GadgetFromNativeResource(GkResource* native) {
  if (!native) return nullptr;
  auto found = Handles().find(TIntWrapper::Create(NativeKey(native)));
  return found == Handles().end() ? nullptr : found->second;
}

// Returns false and leaves the first entry in place when native is already registered.
bool RegisterGadget(GkResource* native, const Ref<TWin32Gadget>& gadget) {
  return Handles().emplace(TIntWrapper::Create(NativeKey(native)), gadget).second;
}

bool IsRegistered(GkResource* native) { return !GadgetFromNativeResource(native).IsNull(); }

// Erasing an address that is not registered does nothing.
void UnregisterGadget(GkResource* native) {
  Handles().erase(TIntWrapper::Create(NativeKey(native)));
}

int32_t RegisteredGadgetCount() { return static_cast<int32_t>(Handles().size()); }

void InitWin32Gui() {
  // The flag makes every later call return at once, so the maps are cleared and a driver made only
  // on the first call.
  static bool started = false;
  if (started) return;
  started = true;
  InitRuntime();
  InitSystem();
  InitEvents();
  InitGuiModel();
  MenuTagMap().clear();
  MenuGadgetMap().clear();
  // The driver is installed last, after the model is up and the menu maps are empty; its
  // constructor starts the native library.
  guiDriver = New<TWin32GUIDriver>();
}

TWin32GUIDriver::TWin32GUIDriver() {
  StartNativeLibrary();
  // Hooks the native library's callbacks to this binding before any gadget, the desktop included,
  // is made.
  nativeSink.emit = EmitNativeEvent;
  nativeSink.filterKeyDown = FilterKeyDown;
  nativeSink.filterKeyChar = FilterKeyChar;
  nativeSink.forwardInput = ForwardInput;
  if (!desktopGadget) desktopGadget = TWin32Gadget::Create(0, NativeFactory()->Desktop(), nullptr);
}

Ref<TGuiFont> TWin32GUIDriver::LoadFont(const String& name, int32_t size, int32_t style) {
  // Only the low three bits of style reach the native font; a style of 9, for example, is passed
  // as 1.
  GkFont* native = FontDriver().CreateFont(name, size, style & 7);
  return native ? WrapNativeFont(native) : nullptr;
}

Ref<TGadget> TWin32GUIDriver::CreateGadget(int32_t gadgetClass, const String& text, int32_t x,
                                           int32_t y, int32_t width, int32_t height,
                                           const Ref<TGadget>& group, int32_t style) {
  // Class 0 always returns the shared desktop gadget; text, position, size, group and style are
  // ignored.
  if (gadgetClass == 0) return desktopGadget;
  if (gadgetClass == 16) Raise(String("chunks"));
  Ref<TWin32Gadget> groupGadget = group ? Cast<TWin32Gadget>(group) : desktopGadget;
  // A group of another driver, or one already freed, has no native side to hold a gadget.
  if (!groupGadget || !groupGadget->nativeGadget) return nullptr;
  // Menu items are made here, before the check that the group's native side is a GkGroup.
  if (gadgetClass == 15) return CreateMenuItem(text, style, groupGadget);
  // Only a native group can hold a new gadget; any other parent yields null.
  auto* parent = dynamic_cast<GkGroup*>(groupGadget->nativeGadget);
  if (!parent) return nullptr;
  GkGadget* native = CreateNativeGadget(gadgetClass, text, x, y, width, height, parent, style);
  if (!native) return nullptr;
  // For class 3 a non-empty text is set on the native gadget again after creation.
  if (gadgetClass == 3 && !text.IsEmpty()) native->SetText(text);
  Ref<TWin32Gadget> gadget = TWin32Gadget::Create(gadgetClass, native, groupGadget);
  gadget->text = text;
  return gadget;
}

Ref<TGadget> TWin32GUIDriver::FocusedGadget() {
  // Null when the focused window is not held by the library or its owner is not registered.
  Win32Hwnd* holder = FindHolder(GetFocus());
  return holder ? GadgetFromNative(holder->owner) : nullptr;
}

int32_t TWin32GUIDriver::PickColor(int32_t r, int32_t g, int32_t b) {
  COLORREF colour = RGB(r, g, b);
  // Returns 0 when RequestColor gives false; otherwise the chosen colour, not the one passed in,
  // is returned.
  if (!RequestColor(colour)) return 0;
  // Packs the colour as 0xAARRGGBB with alpha always 0xFF: r 255, g 128, b 0 gives 0xFFFF8000.
  return static_cast<int32_t>(0xFF000000u | (uint32_t{GetRValue(colour)} << 16) |
                              (uint32_t{GetGValue(colour)} << 8) | GetBValue(colour));
}

Ref<TGuiFont> TWin32GUIDriver::PickFont(const Ref<TGuiFont>& font) {
  // A font of another driver, or one with no Win32Font behind it, starts the request with null.
  Ref<TWin32Font> current = Cast<TWin32Font>(font);
  Win32Font* chosen =
      RequestFont(current ? dynamic_cast<Win32Font*>(current->native.Get()) : nullptr);
  return chosen ? WrapNativeFont(chosen) : nullptr;
}

void TWin32GUIDriver::SetMousePointer(int32_t shape) { SetPointerShape(shape); }

Ref<TIconStrip> TWin32GUIDriver::LoadIconStrip(const Ref<Object>& source) {
  // A strip is passed back as it is, with no native loading.
  if (Ref<TIconStrip> strip = Cast<TIconStrip>(source)) return strip;
  Ref<TPixmap> pixmap = Cast<TPixmap>(source);
  // Needs square icons side by side: a 64 by 16 pixmap holds 4 icons, while one narrower than it
  // is high, or with no height, gives null.
  if (!pixmap || pixmap->height <= 0 || pixmap->width < pixmap->height) return nullptr;
  Ref<TPixmap> copy = New<TPixmap>(pixmap->width, pixmap->height, pixmap->format);
  copy->pixels = pixmap->pixels;
  // The dithering and the ARGB conversion act on the new pixmap object; strip->pixmap keeps the
  // source object the caller gave.
  PrepareIconPixmap(copy);
  copy = copy->ToArgb();
  GkIconStrip* native = LoadNativeIconStrip(GkPixels{copy->width, copy->height, copy->Words()});
  if (!native) return nullptr;
  Ref<TWin32IconStrip> strip = New<TWin32IconStrip>();
  strip->pixmap = pixmap;
  strip->nativeStrip = native;
  strip->count = pixmap->width / pixmap->height;
  return strip;
}

Ref<TWin32Gadget> TWin32GUIDriver::GadgetFromNative(GkResource* native) {
  return GadgetFromNativeResource(native);
}

Ref<TGuiFont> TWin32GUIDriver::WrapNativeFont(GkFont* native) {
  Ref<TWin32Font> font = New<TWin32Font>();
  // Adopt takes over the caller's reference, so the font's native member is what keeps the native
  // font alive.
  font->native = GkRef<GkFont>::Adopt(native);
  font->name = native->FaceName();
  font->size = native->Size();
  font->style = native->Style();
  // The handle is the native font's address.
  font->handle = reinterpret_cast<intptr_t>(native);
  return font;
}

void TWin32GUIDriver::PrepareIconPixmap(const Ref<TPixmap>& pixmap) {
  if (pixmap) DitherAlphaToColourKey(*pixmap);
}

TWin32IconStrip::~TWin32IconStrip() {
  // Releases the reference LoadNativeIconStrip returned; a strip that never received one releases
  // nothing.
  if (nativeStrip) nativeStrip->Release();
}

void EmitNativeEvent(int32_t id, GkResource* native, int32_t data, int32_t modifiers, int32_t x,
                     int32_t y, const Ref<Object>& extra) {
  // Null for a native gadget that is not registered; such events are still posted with a null
  // source unless the menu case below picks one.
  Ref<TWin32Gadget> source = GadgetFromNativeResource(native);
  Ref<Object> reportedExtra = extra;
  // The rectangle is synchronised before posting so that handlers of the size or move event read
  // the new geometry.
  if (source && id == EVENT_WINDOWSIZE) source->SyncShape();
  if (source && id == EVENT_WINDOWMOVE) source->SyncPosition();
  if (id == EVENT_MENUACTION) {
    String key = IntToString(data);
    auto tag = MenuTagMap().find(key);
    // Menu actions carry the command number in data; it is swapped for the menu's tag, or 0 when
    // the number is unknown.
    data = tag == MenuTagMap().end() ? 0 : StringToInt(tag->second);
    auto item = MenuGadgetMap().find(key);
    source = item == MenuGadgetMap().end() ? nullptr : item->second;
    reportedExtra = popupExtra;
  }
  // For a tree view the extra becomes the node gadget for data, or null when the view or the node
  // is not found.
  if (source && source->gadgetClass == GADGET_TREEVIEW) {
    auto* view = dynamic_cast<GkTreeView*>(source->nativeGadget);
    reportedExtra = view ? GadgetFromNativeResource(view->NodeOfData(data)) : nullptr;
  }
  // For classes 6 to 9 an in-range item index swaps in that item's extra; an index out of range
  // leaves the extra as it was.
  if (source && source->gadgetClass >= 6 && source->gadgetClass <= 9 && data >= 0 &&
      data < source->ItemCount()) {
    reportedExtra = source->ItemExtra(data);
    // An item whose flags have bit 2 set is selected again with 2 as it is reported.
    if (source->ItemFlags(data) & 2) source->SelectItem(data, 2);
  }
  PostGuiEvent(id, source, data, modifiers, x, y, reportedExtra);
}

namespace {
int32_t Filter(int32_t id, GkResource* native, int32_t value, int32_t modifiers) {
  Ref<TWin32Gadget> gadget = GadgetFromNativeResource(native);
  // With no registered gadget or no filter the answer is 1 and no event is built.
  if (!gadget || !gadget->filter) return 1;
  // Key filter events carry no position and no extra; the filter's answer is returned unchanged to
  // the native library.
  Ref<TEvent> event = MakeEvent(id, gadget, value, modifiers, 0, 0, nullptr);
  return gadget->filter(event, gadget->filterContext);
}
}  // namespace

int32_t FilterKeyDown(GkResource* native, int32_t key, int32_t modifiers) {
  return Filter(EVENT_KEYDOWN, native, key, modifiers);
}

int32_t FilterKeyChar(GkResource* native, int32_t character, int32_t modifiers) {
  return Filter(EVENT_KEYCHAR, native, character, modifiers);
}

}  // namespace tarn
