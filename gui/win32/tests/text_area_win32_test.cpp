// The text area through the front end: the user's typing, clicks and keys (posted to the
// control or typed through X) against its events, the text operations in characters and
// lines read back from the rich edit control, its styles and colours, and its lifecycle.
#include "gui/native/win32_api.h"

#include <richedit.h>

#include "gui/native/gk_resource.h"
#include "gui/native/win32_core.h"
#include "gui/win32/tests/gui_test_support.h"
#include "gui/win32/tests/native_counts.h"
#include "tests/support/child_process.h"

namespace tarn::testing {
namespace {

// Each test builds its own window through MakeArea, so the fixture's SetUp makes nothing, and
// events raised while the area is set up are cleared before the test sees them.
class TextAreaTest : public GuiTest {
 protected:
  // A shown window with a text area holding the keyboard focus.
  Ref<TGadget> MakeArea(int32_t style = 0) {
    // Every call makes a new window and replaces this field, so a test that calls MakeArea in a
    // loop gets a fresh parent each time.
    window = Keep(NewWindow("area", 150, 120, 300, 200, nullptr, 33));
    Ref<TGadget> area = NewTextArea(10, 10, 280, 150, window, style);
    // The window must be in the foreground before activation, or the area may not get the keyboard
    // focus that the posted and X input below rely on.
    SetForegroundWindow(Hwnd(window));
    GadgetActivate(area);
    EXPECT_TRUE(PumpUntil([&] { return GetFocus() == Hwnd(area); }));
    // The focus change raises events of its own; pumping here lets them arrive before the clear
    // below, so none of them count in the tests.
    PumpMessages();
    SeenEvents().clear();
    return area;
  }
  Ref<TGadget> window;
};

// Each byte is posted as one WM_CHAR with a repeat count of 1; the BYTE cast keeps bytes above 127
// from going negative. Posted messages arrive only when the test pumps.
void PostChars(HWND window, const char* text) {
  for (const char* c = text; *c; ++c) PostMessageA(window, WM_CHAR, static_cast<BYTE>(*c), 1);
}

// The Z: path is how a program under Wine reaches the host's xdotool, which sends real X input to
// the focused window.
ChildResult Xdotool(const std::vector<std::string>& args) {
  return RunChild("Z:/usr/bin/xdotool", args);
}

std::string ClassOf(HWND window) {
  char name[64] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

std::string Text(const Ref<TGadget>& area) {
  return TextAreaGetText(area, 0, TEXTAREA_ALL, TEXTAREA_CHARS).ToBytes();
}

TEST_F(TextAreaTest, TypingRaisesActionsAndTheProgramsChangesNone) {
  Ref<TGadget> area = MakeArea();
  EXPECT_EQ(ClassOf(Hwnd(area)), "RichEdit20W");  // Wine reports the NT family
  PostChars(Hwnd(area), "ab");
  ASSERT_TRUE(PumpUntil([] { return EventsOf(EVENT_GADGETACTION).size() >= 2; }));
  PumpAWhile();
  EXPECT_EQ(EventsOf(EVENT_GADGETACTION).size(), 2u);
  EXPECT_TRUE(EventsOf(EVENT_GADGETACTION)[0].source == area);
  EXPECT_EQ(GadgetGetText(area).ToBytes(), "ab");  // the current text, not the creation text
  EXPECT_FALSE(SendMessageA(Hwnd(area), EM_CANUNDO, 0, 0));  // undo is off

  SeenEvents().clear();
  GadgetSetText(area, "one\ntwo");
  TextAreaAddText(area, "\nthree");
  TextAreaSetText(area, "TWO", 1, 1, TEXTAREA_LINES);
  TextAreaFormat(area, 255, 0, 0, FONT_BOLD, 0, 3, TEXTAREA_CHARS);
  TextAreaSetTabs(area, 40);
  PumpAWhile();
  EXPECT_TRUE(EventsOf(EVENT_GADGETACTION).empty());
  EXPECT_TRUE(EventsOf(EVENT_GADGETSELECT).empty());
  EXPECT_EQ(Text(area), "one\nTWOthree");
}

TEST_F(TextAreaTest, PositionsInCharactersAndLines) {
  Ref<TGadget> area = MakeArea();
  // Counted: one(3) + line end(1) + two(3) + line end(1) + three(5) = 13.
  GadgetSetText(area, "one\r\ntwo\nthree");  // either line end counts as one character
  EXPECT_EQ(TextAreaLength(area, TEXTAREA_CHARS), 13);
  EXPECT_EQ(TextAreaLength(area, TEXTAREA_LINES), 3);
  struct Case {
    int32_t pos, length, units;
    const char* text;
  } cases[] = {
      {0, 3, TEXTAREA_CHARS, "one"},   {4, TEXTAREA_ALL, TEXTAREA_CHARS, "two\nthree"},
      {1, 1, TEXTAREA_LINES, "two\n"}, {2, TEXTAREA_ALL, TEXTAREA_LINES, "three"},
      {-5, 2, TEXTAREA_CHARS, "on"},   {10, 1000, TEXTAREA_CHARS, "ree"},
      {99, 1, TEXTAREA_LINES, ""},     {0, 0x7fffffff, TEXTAREA_LINES, "one\ntwo\nthree"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TextAreaGetText(area, c.pos, c.length, c.units).ToBytes(), c.text)
        << c.pos << " " << c.length << " " << c.units;
  }
  EXPECT_EQ(TextAreaCharOfLine(area, 2), 8);
  EXPECT_EQ(TextAreaCharOfLine(area, 3), -1);
  EXPECT_EQ(TextAreaCharOfLine(area, -1), -1);
  EXPECT_EQ(TextAreaLineOfChar(area, 9), 2);
  EXPECT_EQ(TextAreaLineOfChar(area, 500), 2);

  TextAreaSelect(area, 5, 5, TEXTAREA_CHARS);
  CHARRANGE range{};
  SendMessageA(Hwnd(area), EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
  EXPECT_EQ(range.cpMin, 5);
  EXPECT_EQ(range.cpMax, 10);
  EXPECT_EQ(TextAreaSelectionLength(area, TEXTAREA_CHARS), 5);
  EXPECT_EQ(TextAreaSelectionLength(area, TEXTAREA_LINES), 2);
  EXPECT_EQ(TextAreaCursor(area, TEXTAREA_CHARS), 5);
  EXPECT_EQ(TextAreaCursor(area, TEXTAREA_LINES), 1);

  // The program's replacement keeps the user's selection.
  TextAreaSetText(area, "ONE", 0, 1, TEXTAREA_LINES);
  EXPECT_EQ(Text(area), "ONEtwo\nthree");
  EXPECT_EQ(TextAreaCursor(area, TEXTAREA_CHARS), 5);
}

TEST_F(TextAreaTest, SelectionChangesAndTheRightButtonRaiseTheirEvents) {
  Ref<TGadget> area = MakeArea();
  GadgetSetText(area, "hello");
  TextAreaSelect(area, 0, 0, TEXTAREA_CHARS);
  PumpAWhile();
  SeenEvents().clear();
  // The key-up lParam sets the previous-state and transition bits as a real key release does.
  // Moving the caret raises a select but no action.
  PostMessageA(Hwnd(area), WM_KEYDOWN, VK_RIGHT, 1);
  PostMessageA(Hwnd(area), WM_KEYUP, VK_RIGHT, 0xC0000001);
  ASSERT_TRUE(PumpUntil([] { return !EventsOf(EVENT_GADGETSELECT).empty(); }));
  EXPECT_TRUE(EventsOf(EVENT_GADGETSELECT)[0].source == area);
  EXPECT_TRUE(EventsOf(EVENT_GADGETACTION).empty());

  // The click is at client point (15, 7), and the menu event reports those same coordinates.
  PostMessageA(Hwnd(area), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(15, 7));
  PostMessageA(Hwnd(area), WM_RBUTTONUP, 0, MAKELPARAM(15, 7));
  ASSERT_TRUE(PumpUntil([] { return !EventsOf(EVENT_GADGETMENU).empty(); }));
  Seen menu = EventsOf(EVENT_GADGETMENU)[0];
  EXPECT_TRUE(menu.source == area);
  EXPECT_EQ(menu.x, 15);
  EXPECT_EQ(menu.y, 7);

  // Activating the new button takes the focus away, so the area reports that it lost focus.
  Ref<TGadget> other = NewButton("other", 10, 165, 80, 20, window, 0);
  GadgetActivate(other);
  ASSERT_TRUE(PumpUntil([] { return !EventsOf(EVENT_GADGETLOSTFOCUS).empty(); }));
  EXPECT_TRUE(EventsOf(EVENT_GADGETLOSTFOCUS)[0].source == area);
}

// Returning 0 for the 'x' key character drops it before the control sees it; every other event
// passes with 1.
int32_t DropX(const Ref<TEvent>& event, const Ref<Object>&) {
  return event->id == EVENT_KEYCHAR && event->data == 'x' ? 0 : 1;
}

TEST_F(TextAreaTest, RealTypingAndClicksThroughX) {
  Ref<TGadget> area = MakeArea();
  GadgetSetFilter(area, DropX, nullptr);
  // Gives the foreground and focus change time to settle before xdotool sends keys to whichever
  // window is focused.
  PumpAWhile(300);
  ChildResult typed = Xdotool({"type", "--delay", "50", "axb"});
  ASSERT_EQ(typed.exitCode, 0) << typed.err;
  // X input travels through another process and the X server, hence the longer timeout. "axb" must
  // arrive as "ab".
  ASSERT_TRUE(PumpUntil([&] { return Text(area) == "ab"; }, 5000)) << Text(area);
  PumpAWhile();
  EXPECT_EQ(EventsOf(EVENT_GADGETACTION).size(), 2u);  // the dropped key changed nothing

  // Client point (40, 30) is converted to screen coordinates for xdotool. Button 3 is the right
  // button, and the reported position may be off by one pixel.
  POINT inside{40, 30};
  ClientToScreen(Hwnd(area), &inside);
  SeenEvents().clear();
  ChildResult clicked =
      Xdotool({"mousemove", std::to_string(inside.x), std::to_string(inside.y), "click", "3"});
  ASSERT_EQ(clicked.exitCode, 0) << clicked.err;
  ASSERT_TRUE(PumpUntil([] { return !EventsOf(EVENT_GADGETMENU).empty(); }, 5000));
  EXPECT_NEAR(EventsOf(EVENT_GADGETMENU)[0].x, 40, 1);
  EXPECT_NEAR(EventsOf(EVENT_GADGETMENU)[0].y, 30, 1);
}

TEST_F(TextAreaTest, StyleBitsLimitColoursAndFont) {
  struct Case {
    int32_t style;
    bool wraps, readOnly;
  } cases[] = {
      {0, false, false}, {TEXTAREA_WORDWRAP, true, false}, {TEXTAREA_READONLY, false, true}};
  for (const Case& c : cases) {
    Ref<TGadget> area = MakeArea(c.style);
    LONG style = GetWindowLongA(Hwnd(area), GWL_STYLE);
    // Word wrap shows as ES_AUTOHSCROLL being cleared. 200 'w' characters in a 280-pixel area then
    // span several lines only when wrapping is on.
    EXPECT_EQ((style & ES_AUTOHSCROLL) == 0, c.wraps) << c.style;
    EXPECT_EQ((style & ES_READONLY) != 0, c.readOnly) << c.style;
    GadgetSetText(area, String(std::string(200, 'w').c_str()));
    EXPECT_EQ(TextAreaLength(area, TEXTAREA_LINES) > 1, c.wraps) << c.style;
    EXPECT_TRUE(style & ES_MULTILINE);
    EXPECT_TRUE(GetWindowLongA(Hwnd(area), GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
    EXPECT_EQ(SendMessageA(Hwnd(area), EM_GETLIMITTEXT, 0, 0), 0x400000);
  }

  Ref<TGadget> area = MakeArea();
  GadgetSetText(area, "red and plain");
  TextAreaFormat(area, 255, 0, 0, FONT_BOLD | FONT_ITALIC, 0, 3, TEXTAREA_CHARS);
  // Selects the range and reads back the format of the selection.
  auto formatOf = [&](LONG start, LONG end) {
    CHARRANGE range{start, end};
    SendMessageA(Hwnd(area), EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
    CHARFORMAT2A format{};
    format.cbSize = sizeof format;
    SendMessageA(Hwnd(area), EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    return format;
  };
  CHARFORMAT2A red = formatOf(0, 3);
  EXPECT_EQ(red.crTextColor, RGB(255, 0, 0));
  EXPECT_TRUE(red.dwEffects & CFE_BOLD);
  EXPECT_TRUE(red.dwEffects & CFE_ITALIC);
  // Characters 8 to 13, "plain", lie outside the 0 to 3 range that was formatted.
  EXPECT_FALSE(formatOf(8, 13).dwEffects & CFE_BOLD);

  GadgetSetTextColor(area, 0, 0, 200);
  TextAreaSetFont(area, OpenGuiFont("verdana.ttf", 26, 0, 0, 0));
  CHARFORMAT2A all = formatOf(0, 13);
  EXPECT_EQ(all.crTextColor, RGB(0, 0, 200));  // the colour outlives the new font
  // The height is in twips, 20 per point: 26 × 20 = 520, with one point of tolerance.
  EXPECT_NEAR(all.yHeight, 26 * 20, 20);       // twips
  TextAreaSetColor(area, 10, 20, 30);
  // EM_SETBKGNDCOLOR returns the previous colour, so this reads back the 10, 20, 30 set just
  // before.
  EXPECT_EQ(SendMessageA(Hwnd(area), EM_SETBKGNDCOLOR, 0, RGB(1, 2, 3)), RGB(10, 20, 30));
}

TEST_F(TextAreaTest, HundredTextAreasLeaveNothingBehind) {
  Ref<TGadget> host = Keep(NewWindow("host", 100, 100, 300, 200, nullptr, 33));
  auto makeAndFree = [&] {
    Ref<TGadget> area = NewTextArea(0, 0, 200, 100, host, 0);
    // A failed ASSERT here returns only from the lambda, so the loop goes on.
    ASSERT_TRUE(area);
    GadgetSetText(area, "some text");
    GadgetActivate(area);
    PumpMessages();
    GadgetFree(area);
  };
  // One round runs before the counts are taken, so anything made once on first use is not counted
  // as a leak.
  makeAndFree();
  PumpMessages();
  int windows = ThreadWindows();
  int32_t resources = GkResource::LiveCount();
  int32_t registered = RegisteredWindowCount();
  int32_t gadgets = RegisteredGadgetCount();
  for (int i = 0; i < 100; ++i) makeAndFree();
  PumpMessages();
  EXPECT_EQ(ThreadWindows(), windows);
  EXPECT_EQ(GkResource::LiveCount(), resources);
  EXPECT_EQ(RegisteredWindowCount(), registered);
  EXPECT_EQ(RegisteredGadgetCount(), gadgets);
  EXPECT_TRUE(host->kids.empty());
}

TEST_F(TextAreaTest, AParentWithoutAWindowGivesTheNullObject) {
  Ref<TGadget> host = Keep(NewWindow("gone", 100, 100, 300, 200, nullptr, 33));
  // The gadget stays referenced but its native window is gone. Creation under it must fail without
  // leaving a live resource or adding a kid.
  DestroyWindow(Hwnd(host));
  int32_t resources = GkResource::LiveCount();
  EXPECT_FALSE(NewTextArea(0, 0, 100, 100, host, 0));
  EXPECT_EQ(GkResource::LiveCount(), resources);
  EXPECT_TRUE(host->kids.empty());
  // Text-area operations on another gadget read nothing.
  Ref<TGadget> other = Keep(NewWindow("other", 100, 100, 100, 50, nullptr, 33));
  // A window is not a text area, so the length reads 0 and the text reads as empty.
  EXPECT_EQ(TextAreaLength(other, TEXTAREA_CHARS), 0);
  EXPECT_EQ(TextAreaGetText(other, 0, TEXTAREA_ALL, TEXTAREA_CHARS).ToBytes(), "");
}

}  // namespace
}  // namespace tarn::testing
