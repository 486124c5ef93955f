// The HTML view through the front end. Where the system has no HTML engine (the test prefix
// disables it) NewHtmlView gives the null object and leaves nothing behind; where it has one,
// the view is a host window of the registered class that keeps the address it was sent to.
#include "gui/win32/tests/gui_test_support.h"

#include "gui/native/win32_html_view.h"
#include "gui/win32/tests/native_counts.h"
#include "runtime/exceptions.h"
#include "tests/support/raises.h"

namespace tarn::testing {
namespace {

using HtmlViewTest = GuiTest;

TEST_F(HtmlViewTest, GivesTheNullObjectWithoutAnEngineAndAViewWithOne) {
  Ref<TGadget> window = Keep(NewWindow("html", 100, 100, 300, 200, nullptr, 33));
  NativeCounts before = NativeCounts::Take();
  Ref<TGadget> view = NewHtmlView(10, 10, 250, 150, window, HTMLVIEW_NONAVIGATE);
  std::printf("HTML engine: %s\n", Win32HtmlView::HasHtmlEngine() ? "present" : "none");
  if (!Win32HtmlView::HasHtmlEngine()) {
    EXPECT_FALSE(view);
    EXPECT_TRUE(window->kids.empty());
    EXPECT_EQ(NativeCounts::Take(), before);
    // The front end on the null object raises its exception instead of crashing.
    EXPECT_RAISES_CLASS(HtmlViewGo(view, "about:blank"), TNullObjectException);
    EXPECT_RAISES_CLASS(HtmlViewRun(view, "1+1"), TNullObjectException);
    return;
  }
  ASSERT_TRUE(view);
  char name[64] = {};
  GetClassNameA(Hwnd(view), name, sizeof name);
  EXPECT_STREQ(name, "TARNWICK_WINDOW_CLASS");
  EXPECT_TRUE(GetWindowLongA(Hwnd(view), GWL_EXSTYLE) & WS_EX_CONTROLPARENT);
  HtmlViewGo(view, "about:blank");
  EXPECT_EQ(HtmlViewCurrentAddress(view).ToBytes(), "about:blank");
  EXPECT_TRUE(PumpUntil([] { return !EventsOf(EVENT_GADGETDONE).empty(); }, 10000));
  HtmlViewBack(view);
  HtmlViewForward(view);
  EXPECT_FALSE(HtmlViewStatus(view) & STATE_HIDDEN);
  GadgetFree(view);
  EXPECT_EQ(NativeCounts::Take(), before);
}

TEST_F(HtmlViewTest, HundredMadeAndFreedLeaveNothingBehind) {
  Ref<TGadget> window = Keep(NewWindow("html", 100, 100, 300, 200, nullptr, 33));
  auto makeOne = [&] {
    if (Ref<TGadget> view = NewHtmlView(10, 10, 250, 150, window, 0)) GadgetFree(view);
  };
  makeOne();  // the system's lasting helpers come with the first
  NativeCounts before = NativeCounts::Take();
  for (int i = 0; i < 100; ++i) makeOne();
  EXPECT_EQ(NativeCounts::Take(), before);
  EXPECT_TRUE(window->kids.empty());
}

// The browser control embeds without an engine too (it then shows no pages): the OLE site,
// the event connection and the teardown run for real, through a gadget made as the driver
// makes one.
class EmbeddedBrowserTest : public HtmlViewTest {
 protected:
  void SetUp() override {
    HtmlViewTest::SetUp();
    window = Keep(NewWindow("html", 100, 100, 300, 200, nullptr, 33));
  }
  Ref<TGadget> Embed(int32_t style) {
    auto* parent = dynamic_cast<GkGroup*>(Cast<TWin32Gadget>(window)->nativeGadget);
    Win32HtmlView* native = Win32HtmlView::Embedded(parent, style);
    if (!native) return nullptr;
    native->SetShape(10, 10, 250, 150);
    native->SetShow(1);
    native->LockLayout();
    return TWin32Gadget::Create(GADGET_HTMLVIEW, native, window);
  }
  static Win32HtmlView* Native(const Ref<TGadget>& view) {
    return dynamic_cast<Win32HtmlView*>(Cast<TWin32Gadget>(view)->nativeGadget);
  }
  Ref<TGadget> window;
};

TEST_F(EmbeddedBrowserTest, TheBrowserFillsItsHostAndNavigationIsInterceptedByStyle) {
  Ref<TGadget> view = Embed(HTMLVIEW_NONAVIGATE);
  if (!view) GTEST_SKIP() << "the system has no web browser control";
  HWND host = Hwnd(view);
  HWND browser = GetWindow(host, GW_CHILD);
  ASSERT_TRUE(browser);  // activated in place inside the host
  GadgetSetShape(view, 10, 10, 200, 120);
  RECT hostRect{}, browserRect{};
  GetClientRect(host, &hostRect);
  GetWindowRect(browser, &browserRect);
  EXPECT_EQ(browserRect.right - browserRect.left, hostRect.right);
  EXPECT_EQ(browserRect.bottom - browserRect.top, hostRect.bottom);

  // The program's own navigation goes on unreported; any other is cancelled and reported.
  HtmlViewGo(view, "about:blank");
  PumpAWhile();
  EXPECT_EQ(HtmlViewCurrentAddress(view).ToBytes(), "about:blank");
  EXPECT_TRUE(EventsOf(EVENT_GADGETACTION).empty());
  EXPECT_FALSE(Native(view)->AllowNavigation("http://example.org/next"));
  ASSERT_EQ(EventsOf(EVENT_GADGETACTION).size(), 1u);
  Seen action = EventsOf(EVENT_GADGETACTION)[0];
  EXPECT_TRUE(action.source == view);
  EXPECT_EQ(String::FromObject(action.extra).ToBytes(), "http://example.org/next");

  // Without the style bit every navigation goes on.
  Ref<TGadget> open = Embed(0);
  ASSERT_TRUE(open);
  SeenEvents().clear();
  EXPECT_TRUE(Native(open)->AllowNavigation("http://example.org/"));
  EXPECT_TRUE(EventsOf(EVENT_GADGETACTION).empty());

  // Without a page the other operations do nothing and report nothing.
  HtmlViewBack(view);
  HtmlViewForward(view);
  GadgetPrint(view);
  EXPECT_EQ(HtmlViewRun(view, "1+1").ToBytes(), "");
  EXPECT_EQ(HtmlViewStatus(view) & ~STATE_HIDDEN, 0);
}

TEST_F(EmbeddedBrowserTest, HundredEmbeddedAndFreedLeaveNothingBehind) {
  Ref<TGadget> first = Embed(0);
  if (!first) GTEST_SKIP() << "the system has no web browser control";
  GadgetFree(first);  // the system's lasting helpers come with the first
  NativeCounts before = NativeCounts::Take();
  for (int i = 0; i < 100; ++i) {
    Ref<TGadget> view = Embed(HTMLVIEW_NONAVIGATE);
    HtmlViewGo(view, "about:blank");
    GadgetFree(view);
  }
  EXPECT_EQ(NativeCounts::Take(), before);
  EXPECT_TRUE(window->kids.empty());
}

}  // namespace
}  // namespace tarn::testing
