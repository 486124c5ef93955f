// HTML view: the host window, the embedded browser and the small OLE site it needs.
#include "gui/native/win32_html_view.h"

#include <exdisp.h>
#include <exdispid.h>
#include <mshtml.h>
#include <ole2.h>

#include <utility>

#include "events/event.h"
#include "runtime/boundary.h"

namespace tarn {

namespace {

// The length is passed explicitly, so embedded NULs are kept. Each caller here frees the result,
// either by VariantClear or by SysFreeString.
BSTR ToBstr(const String& text) {
  const std::u16string& units = text.Units();
  return SysAllocStringLen(reinterpret_cast<const OLECHAR*>(units.data()),
                           static_cast<UINT>(units.size()));
}

// SysStringLen, not a terminator, sets the length. A null BSTR, which COM treats as empty, gives
// an empty String.
String FromBstr(BSTR text) {
  if (!text) return String();
  return String(std::u16string(reinterpret_cast<const char16_t*>(text), SysStringLen(text)));
}

// Whether two interface pointers stand for the same object.
bool SameObject(IUnknown* a, IUnknown* b) {
  // A null pointer is never the same object as anything, not even another null.
  if (!a || !b) return false;
  IUnknown* identityA = nullptr;
  IUnknown* identityB = nullptr;
  // COM gives one IUnknown pointer per object, so comparing those pointers tells identity even
  // when a and b are different interfaces. The && chain stops at the first failure, and only the
  // pointers actually obtained are released.
  bool same = SUCCEEDED(a->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identityA))) &&
              SUCCEEDED(b->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identityB))) &&
              identityA == identityB;
  if (identityA) identityA->Release();
  if (identityB) identityB->Release();
  return same;
}

// The connection point of the browser's events (the caller releases it), or null.
IConnectionPoint* BrowserEvents(IOleObject* object) {
  IConnectionPointContainer* points = nullptr;
  IConnectionPoint* point = nullptr;
  if (SUCCEEDED(object->QueryInterface(IID_IConnectionPointContainer,
                                       reinterpret_cast<void**>(&points)))) {
    // On failure the out pointer is reset, so the caller only has to test for null.
    if (FAILED(points->FindConnectionPoint(DIID_DWebBrowserEvents2, &point))) point = nullptr;
    points->Release();
  }
  return point;
}

// The HTML engine's document class (MinGW-w64's uuid library lacks it).
constexpr GUID kHtmlDocumentClass = {
    0x25336920, 0x03f9, 0x11cf, {0x8f, 0xd0, 0x00, 0xaa, 0x00, 0x68, 0x6f, 0x13}};

}  // namespace

bool Win32HtmlView::HasHtmlEngine() {
  IUnknown* document = nullptr;
  // Creating a document object and releasing it at once serves as the test for the engine.
  if (FAILED(CoCreateInstance(kHtmlDocumentClass, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                              reinterpret_cast<void**>(&document)))) {
    return false;
  }
  document->Release();
  return true;
}

// The container side of the embedding: client site, in-place site and frame in one object,
// and the sink of the browser's events. It lives while the browser holds it; the view drops
// its pointer to the view when it goes.
class Win32BrowserSite : public IOleClientSite,
                         public IOleInPlaceSite,
                         public IOleInPlaceFrame,
                         public IDispatch {
 public:
  // The count starts at 1; the view owns that reference and gives it up in its destructor.
  Win32BrowserSite(Win32HtmlView* view, HWND host) : view(view), host(host) {}

  // IUnknown
  STDMETHODIMP QueryInterface(REFIID id, void** out) override {
    // Each interface maps to the base subobject that implements it. DWebBrowserEvents2 is answered
    // with the IDispatch base because the browser delivers its events through Invoke.
    if (id == IID_IUnknown || id == IID_IOleClientSite) {
      *out = static_cast<IOleClientSite*>(this);
    } else if (id == IID_IOleInPlaceSite || id == IID_IOleWindow) {
      *out = static_cast<IOleInPlaceSite*>(this);
    } else if (id == IID_IOleInPlaceFrame || id == IID_IOleInPlaceUIWindow) {
      *out = static_cast<IOleInPlaceFrame*>(this);
    } else if (id == IID_IDispatch || id == DIID_DWebBrowserEvents2) {
      *out = static_cast<IDispatch*>(this);
    } else {
      *out = nullptr;
      return E_NOINTERFACE;
    }
    // Every successful QueryInterface adds a reference, which the caller releases.
    AddRef();
    return S_OK;
  }
  // The count is a plain integer, used on the GUI thread alone.
  STDMETHODIMP_(ULONG) AddRef() override { return ++refs_; }
  STDMETHODIMP_(ULONG) Release() override {
    ULONG left = --refs_;
    // The last Release, whether from the view or from the browser, deletes the site.
    if (left == 0) delete this;
    return left;
  }

  // IOleClientSite
  STDMETHODIMP SaveObject() override { return E_NOTIMPL; }
  STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker** out) override {
    *out = nullptr;
    return E_NOTIMPL;
  }
  STDMETHODIMP GetContainer(IOleContainer** out) override {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP ShowObject() override { return S_OK; }
  STDMETHODIMP OnShowWindow(BOOL) override { return S_OK; }
  STDMETHODIMP RequestNewObjectLayout() override { return E_NOTIMPL; }

  // IOleWindow, for the in-place site and the frame alike
  STDMETHODIMP GetWindow(HWND* out) override {
    *out = host;
    // The in-place site and the frame both report the host, so the browser places its own window
    // inside it.
    return S_OK;
  }
  STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

  // IOleInPlaceSite
  STDMETHODIMP CanInPlaceActivate() override { return S_OK; }
  STDMETHODIMP OnInPlaceActivate() override { return S_OK; }
  STDMETHODIMP OnUIActivate() override { return S_OK; }
  STDMETHODIMP GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document,
                                LPRECT position, LPRECT clip, LPOLEINPLACEFRAMEINFO info) override {
    *frame = static_cast<IOleInPlaceFrame*>(this);
    // The frame handed out is this same object, so it takes a reference for the browser to
    // release.
    AddRef();
    *document = nullptr;
    // Position and clip are both the whole client area, and FitBrowser keeps them in step on
    // WM_SIZE.
    GetClientRect(host, position);
    GetClientRect(host, clip);
    info->fMDIApp = FALSE;
    info->hwndFrame = host;
    info->haccel = nullptr;
    info->cAccelEntries = 0;
    return S_OK;
  }
  STDMETHODIMP Scroll(SIZE) override { return E_NOTIMPL; }
  STDMETHODIMP OnUIDeactivate(BOOL) override { return S_OK; }
  STDMETHODIMP OnInPlaceDeactivate() override { return S_OK; }
  STDMETHODIMP DiscardUndoState() override { return E_NOTIMPL; }
  STDMETHODIMP DeactivateAndUndo() override { return E_NOTIMPL; }
  STDMETHODIMP OnPosRectChange(LPCRECT) override { return S_OK; }

  // IOleInPlaceUIWindow and IOleInPlaceFrame: the host has no tools, menus or status line.
  STDMETHODIMP GetBorder(LPRECT) override { return INPLACE_E_NOTOOLSPACE; }
  STDMETHODIMP RequestBorderSpace(LPCBORDERWIDTHS) override { return INPLACE_E_NOTOOLSPACE; }
  STDMETHODIMP SetBorderSpace(LPCBORDERWIDTHS) override { return S_OK; }
  STDMETHODIMP SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) override { return S_OK; }
  STDMETHODIMP InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) override { return E_NOTIMPL; }
  STDMETHODIMP SetMenu(HMENU, HOLEMENU, HWND) override { return S_OK; }
  STDMETHODIMP RemoveMenus(HMENU) override { return E_NOTIMPL; }
  STDMETHODIMP SetStatusText(LPCOLESTR) override { return S_OK; }
  STDMETHODIMP EnableModeless(BOOL) override { return S_OK; }
  // S_FALSE tells the browser the frame did not translate the key.
  STDMETHODIMP TranslateAccelerator(LPMSG, WORD) override { return S_FALSE; }

  // IDispatch: the browser's events.
  STDMETHODIMP GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                      UINT*) override {
    // Once the view is gone, events are acknowledged and ignored.
    if (!view || !params) return S_OK;
    GuardCallback([&] { HandleEvent(id, *params); });
    return S_OK;
  }

  Win32HtmlView* view;  // null once the view is gone
  HWND host;
  IUnknown* browser = nullptr;  // the top-level browser, to tell its events from its frames'
  DWORD cookie = 0;             // of the event connection

 private:
  virtual ~Win32BrowserSite() = default;

  // The arguments come last first: BeforeNavigate2 (browser, address, flags, frame, post data,
  // headers, cancel), DocumentComplete (browser, address).
  void HandleEvent(DISPID id, const DISPPARAMS& params) {
    // DISPPARAMS lists arguments in reverse order, so the first argument, the browser or frame
    // that raised the event, sits at cArgs - 1.
    if (params.cArgs < 2 || params.rgvarg[params.cArgs - 1].vt != VT_DISPATCH) return;
    IDispatch* from = params.rgvarg[params.cArgs - 1].pdispVal;
    // Events from frames inside the page are ignored; only the top-level browser's count.
    if (!SameObject(from, browser)) return;
    if (id == DISPID_BEFORENAVIGATE2 && params.cArgs == 7) {
      // With 7 arguments, the address (second) is at index 5 and cancel (last) is at index 0. The
      // address may arrive as a reference to a VARIANT.
      const VARIANT& address = params.rgvarg[5];
      const VARIANT* target = address.vt == (VT_BYREF | VT_VARIANT) ? address.pvarVal : &address;
      String text = target->vt == VT_BSTR ? FromBstr(target->bstrVal) : String();
      VARIANT& cancel = params.rgvarg[0];
      // Cancelling requires a by-reference boolean to write to. Without one, the navigation goes
      // on whatever AllowNavigation would say.
      if (cancel.vt == (VT_BYREF | VT_BOOL) && !view->AllowNavigation(text)) {
        *cancel.pboolVal = VARIANT_TRUE;
      }
    } else if (id == DISPID_DOCUMENTCOMPLETE) {
      view->PageDone();
    }
  }

  // The view's own reference, handed over by new.
  ULONG refs_ = 1;
};

Win32HtmlView* Win32HtmlView::Create(GkGroup* parent, int32_t style) {
  return HasHtmlEngine() ? Embedded(parent, style) : nullptr;
}

Win32HtmlView* Win32HtmlView::Embedded(GkGroup* parent, int32_t style) {
  // A failed embedding releases the view, and its destructor undoes whatever steps Embed
  // completed.
  auto* view = new Win32HtmlView(parent, style);
  if (view->Embed()) return view;
  view->Release();
  return nullptr;
}

Win32HtmlView::Win32HtmlView(GkGroup* parent, int32_t style)
    : Win32Control<GkHtmlView>(parent, style) {
  // WS_EX_CONTROLPARENT lets dialog tab navigation move into the browser's child windows.
  Make(RegisteredClassName(), "", WS_CHILD | WS_CLIPSIBLINGS | WS_TABSTOP, WS_EX_CONTROLPARENT);
}

bool Win32HtmlView::Embed() {
  if (!holder.window) return false;
  // The site is created before the browser, so the destructor has a site to release even if a
  // later step fails.
  site_ = new Win32BrowserSite(this, holder.window);
  if (FAILED(CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                              reinterpret_cast<void**>(&object_)))) {
    return false;
  }
  // The client site must be set before DoVerb, because in-place activation asks the site for its
  // window and frame.
  if (FAILED(object_->SetClientSite(site_))) return false;
  RECT client{};
  GetClientRect(holder.window, &client);
  if (FAILED(
          object_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site_, 0, holder.window, &client)) ||
      FAILED(object_->QueryInterface(IID_IWebBrowser2, reinterpret_cast<void**>(&browser_)))) {
    return false;
  }
  // The site keeps this pointer without a reference of its own and uses it only while view is set.
  site_->browser = browser_;
  if (IConnectionPoint* point = BrowserEvents(object_)) {
    // If Advise fails, the cookie stays 0 and the destructor skips Unadvise.
    point->Advise(static_cast<IDispatch*>(site_), &site_->cookie);
    point->Release();
  }
  return true;
}

// The site stops passing events on, the browser is disconnected and closed while its host
// still stands, and then the host window goes.
Win32HtmlView::~Win32HtmlView() {
  if (site_) site_->view = nullptr;
  if (object_ && site_ && site_->cookie) {
    if (IConnectionPoint* point = BrowserEvents(object_)) {
      point->Unadvise(site_->cookie);
      point->Release();
    }
  }
  if (browser_) std::exchange(browser_, nullptr)->Release();
  if (IOleObject* object = std::exchange(object_, nullptr)) {
    // Close runs while the host window still exists, so the browser can take down its own window.
    // SetClientSite(nullptr) then makes the browser let go of the site.
    object->Close(OLECLOSE_NOSAVE);
    object->SetClientSite(nullptr);
    object->Release();
  }
  // The host goes only after the browser has closed.
  holder.Destroy();
  // This drops the view's reference from new. The site lives on only if the browser still holds
  // it.
  if (site_) site_->Release();
}

void Win32HtmlView::SetText(const String& text) {
  // The base keeps the text even when there is no browser to navigate.
  GkGadget::SetText(text);
  if (!browser_) return;
  VARIANT address;
  VariantInit(&address);
  address.vt = VT_BSTR;
  address.bstrVal = ToBstr(text);
  // The count rises before Navigate2 because BeforeNavigate2 may fire within the call. A failed
  // call takes the count back.
  ++programNavigations_;
  if (FAILED(browser_->Navigate2(&address, nullptr, nullptr, nullptr, nullptr))) {
    --programNavigations_;
  }
  // VariantClear also frees the BSTR made by ToBstr.
  VariantClear(&address);
}

void Win32HtmlView::Activate(int32_t command) {
  // Without a browser, every command goes to the host window's own Activate.
  if (!browser_) return holder.Activate(command);
  switch (command) {
    case 10: browser_->GoBack(); break;
    case 11: browser_->GoForward(); break;
    case 12: browser_->ExecWB(OLECMDID_PRINT, OLECMDEXECOPT_DODEFAULT, nullptr, nullptr); break;
    default: holder.Activate(command); break;
  }
}

int32_t Win32HtmlView::Status() {
  VARIANT_BOOL busy = VARIANT_FALSE;
  if (browser_) browser_->get_Busy(&busy);
  // Any nonzero busy flag gives 1. Without a browser, or on failure, the flag stays false and the
  // result is 0.
  return busy ? 1 : 0;
}

String Win32HtmlView::RunScript(const String& script) {
  IDispatch* documentDispatch = nullptr;
  // Before a page exists there is no document, and the result is empty.
  if (!browser_ || FAILED(browser_->get_Document(&documentDispatch)) || !documentDispatch) {
    return String();
  }
  String result;
  IHTMLDocument2* document = nullptr;
  IHTMLWindow2* window = nullptr;
  if (SUCCEEDED(documentDispatch->QueryInterface(IID_IHTMLDocument2,
                                                 reinterpret_cast<void**>(&document))) &&
      SUCCEEDED(document->get_parentWindow(&window)) && window) {
    BSTR code = ToBstr(script);
    BSTR language = SysAllocString(L"JavaScript");
    VARIANT value;
    VariantInit(&value);
    if (SUCCEEDED(window->execScript(code, language, &value)) &&
        SUCCEEDED(VariantChangeType(&value, &value, 0, VT_BSTR))) {
      result = FromBstr(value.bstrVal);
    }
    VariantClear(&value);
    SysFreeString(language);
    SysFreeString(code);
    window->Release();
  }
  if (document) document->Release();
  documentDispatch->Release();
  return result;
}

// A navigation the program started goes on; with style bit 2 any other is reported instead.
bool Win32HtmlView::AllowNavigation(const String& address) {
  // Navigations are matched by count, not by address. The first top-level BeforeNavigate2 after a
  // SetText uses up one count, whatever its address.
  if (programNavigations_ > 0) {
    --programNavigations_;
    return true;
  }
  if (!(style & 2)) return true;
  // The address travels as the event's extra object, and returning false cancels the navigation.
  EmitGadgetEvent(this, EVENT_GADGETACTION, 0, 0, 0, 0, address);
  return false;
}

void Win32HtmlView::PageDone() { EmitGadgetEvent(this, EVENT_GADGETDONE, 0, 0, 0, 0, nullptr); }

void Win32HtmlView::FitBrowser() {
  IOleInPlaceObject* inPlace = nullptr;
  if (!object_ ||
      FAILED(object_->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&inPlace)))) {
    return;
  }
  RECT client{};
  GetClientRect(holder.window, &client);
  // Position and clip are both set to the host's whole client area.
  inPlace->SetObjectRects(&client, &client);
  inPlace->Release();
}

LRESULT Win32HtmlView::HandleMessage(HWND window, UINT message, WPARAM w, LPARAM l,
                                     WNDPROC prevProc) {
  // Only the host's own resize refits the browser. Every message, WM_SIZE included, then goes on
  // to the previous procedure.
  if (message == WM_SIZE && window == holder.window) FitBrowser();
  return CallWindowProcA(prevProc, window, message, w, l);
}

}  // namespace tarn
