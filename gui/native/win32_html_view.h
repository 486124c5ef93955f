// The HTML view: a host window of the registered class that embeds the system's web browser
// control through OLE.
//
// Create gives null when the system has no HTML engine or the browser cannot be embedded, so
// the front end then gives the null object. SetText goes to an address; Activate 10 and 11 go
// back and forward, 12 prints. With style bit 2 a navigation the program did not start (a link
// the user followed) is cancelled and reported as EVENT_GADGETACTION with the address as extra;
// a finished page raises EVENT_GADGETDONE. GUI thread only.
#pragma once

#include "gui/native/win32_controls.h"

struct IOleObject;
struct IWebBrowser2;

namespace tarn {

class Win32BrowserSite;

class Win32HtmlView : public Win32Control<GkHtmlView> {
 public:
  // A view with its browser embedded, or null; null too when the system has no HTML engine.
  static Win32HtmlView* Create(GkGroup* parent, int32_t style);
  // Whether the system has an HTML engine the browser control can show pages with.
  static bool HasHtmlEngine();
  // A view with its browser embedded whether or not it can show pages, or null.
  static Win32HtmlView* Embedded(GkGroup* parent, int32_t style);

  void SetText(const String& text) override;
  void Activate(int32_t command) override;
  int32_t Status() override;
  String RunScript(const String& script) override;
  LRESULT HandleMessage(HWND window, UINT message, WPARAM w, LPARAM l, WNDPROC prevProc) override;

  // From the browser's events: whether a top-level navigation to address may go on.
  bool AllowNavigation(const String& address);
  void PageDone();

 protected:
  Win32HtmlView(GkGroup* parent, int32_t style);
  ~Win32HtmlView() override;

 private:
  bool Embed();
  void FitBrowser();

  Win32BrowserSite* site_ = nullptr;
  IOleObject* object_ = nullptr;
  IWebBrowser2* browser_ = nullptr;
  int32_t programNavigations_ = 0;  // navigations asked for by SetText and not yet begun
};

}  // namespace tarn
