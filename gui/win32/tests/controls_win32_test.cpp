// The controls of the countdown's two windows through the front end: dialog keys on zero-size
// buttons, the text field's events and filter, labels, check boxes, fonts, enabling.
#include "gui/win32/tests/gui_test_support.h"
#include "tests/support/raises.h"

namespace tarn::testing {
namespace {

using ControlsTest = GuiTest;

void PostKey(HWND window, UINT key) {
  // Posted rather than sent, so the key goes through the queue and the dialog key handling as a
  // real press would. 1 is a repeat count of one. 0xC0000001 also sets the previous-state and
  // transition bits that a key-up carries.
  PostMessageA(window, WM_KEYDOWN, key, 1);
  PostMessageA(window, WM_KEYUP, key, 0xC0000001);
}

void PostChars(HWND window, const char* text) {
  // The cast to BYTE keeps characters above 127 from turning into large negative WPARAMs.
  for (const char* c = text; *c; ++c) PostMessageA(window, WM_CHAR, static_cast<BYTE>(*c), 1);
}

TEST_F(ControlsTest, EscapePressesTheZeroSizeCancelButton) {
  Countdown c = MakeCountdownWindow();
  Keep(c.window);
  // The key is only posted once the field holds focus. Earlier events are then cleared so that
  // only the key's own action is counted.
  ASSERT_TRUE(PumpUntil([&] { return GetFocus() == Hwnd(c.field); }));
  SeenEvents().clear();
  PostKey(Hwnd(c.field), VK_ESCAPE);
  ASSERT_TRUE(PumpUntil([] { return !EventsOf(EVENT_GADGETACTION).empty(); }));
  Seen action = EventsOf(EVENT_GADGETACTION)[0];
  // The zero-size button still answers Escape, so the action comes from it and not from the field.
  EXPECT_TRUE(action.source == c.cancel);
  EXPECT_EQ(action.data, 0);
}

TEST_F(ControlsTest, EnterAndEscapeInThePromptPressTheirButtons) {
  Ref<TGadget> prompt = Keep(NewWindow("Eingabe Minuten", 117, 110, 165, 50, nullptr, 17));
  Ref<TGadget> field = NewTextField(5, 5, 150, 20, prompt, 0);
  Ref<TGadget> cancel = NewButton("", 0, 0, 0, 0, prompt, 5);
  Ref<TGadget> ok = NewButton("", 0, 0, 0, 0, prompt, 4);
  // The prompt must be foreground for focus to reach the field.
  SetForegroundWindow(Hwnd(prompt));
  GadgetActivate(field);
  ASSERT_TRUE(PumpUntil([&] { return GetFocus() == Hwnd(field); }));
  SeenEvents().clear();
  PostKey(Hwnd(field), VK_RETURN);
  ASSERT_TRUE(PumpUntil([] { return !EventsOf(EVENT_GADGETACTION).empty(); }));
  EXPECT_TRUE(EventsOf(EVENT_GADGETACTION)[0].source == ok);
  // Focus goes back to the field before the second key.
  GadgetActivate(field);
  SeenEvents().clear();
  PostKey(Hwnd(field), VK_ESCAPE);
  ASSERT_TRUE(PumpUntil([] { return !EventsOf(EVENT_GADGETACTION).empty(); }));
  EXPECT_TRUE(EventsOf(EVENT_GADGETACTION)[0].source == cancel);
}

TEST_F(ControlsTest, TypingRaisesOneActionPerChangeAndSetTextNone) {
  Countdown c = MakeCountdownWindow();
  Keep(c.window);
  // The program clears the field from its handler, as the countdown does.
  OnEvent() = [&](const Ref<TEvent>& event) {
    // Clearing the field from the handler must not raise another action.
    if (event->id == EVENT_GADGETACTION) GadgetSetText(c.field, "");
  };
  PostChars(Hwnd(c.field), "12");
  ASSERT_TRUE(PumpUntil([] { return EventsOf(EVENT_GADGETACTION).size() >= 2; }));
  // The extra pumping gives any unwanted third action time to arrive before the count is checked.
  PumpAWhile();
  // Two characters give two actions. Had the handler's clearing raised actions of its own, the
  // count would be higher.
  EXPECT_EQ(EventsOf(EVENT_GADGETACTION).size(), 2u);
  EXPECT_TRUE(EventsOf(EVENT_GADGETACTION)[0].source == c.field);
  EXPECT_EQ(TextFieldGetText(c.field).ToBytes(), "");

  OnEvent() = nullptr;
  SeenEvents().clear();
  // The program's own SetText changes the text without any event.
  GadgetSetText(c.field, "5");
  PumpAWhile();
  EXPECT_TRUE(EventsOf(EVENT_GADGETACTION).empty());
  EXPECT_EQ(TextFieldGetText(c.field).ToBytes(), "5");
}

int32_t SwallowDigitOne(const Ref<TEvent>& event, const Ref<Object>&) {
  // Returns 0 to swallow the digit 1 and 1 to let anything else through, so typing 121 leaves 2.
  return event->id == EVENT_KEYCHAR && event->data == '1' ? 0 : 1;
}

TEST_F(ControlsTest, AKeyFilterReturningZeroSwallowsTheKey) {
  Countdown c = MakeCountdownWindow();
  Keep(c.window);
  GadgetSetFilter(c.field, SwallowDigitOne, nullptr);
  PostChars(Hwnd(c.field), "121");
  PumpAWhile();
  EXPECT_EQ(TextFieldGetText(c.field).ToBytes(), "2");
}

TEST_F(ControlsTest, ActivateSelectsTheWholeText) {
  Countdown c = MakeCountdownWindow();
  Keep(c.window);
  GadgetSetText(c.field, "hello");
  // The caret is put in the middle first, so that activation has to select all five characters,
  // from 0 to 5.
  SendMessageA(Hwnd(c.field), EM_SETSEL, 2, 2);
  GadgetActivate(c.field);
  DWORD start = 0, end = 0;
  SendMessageA(Hwnd(c.field), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
               reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, 5u);
  EXPECT_EQ(GetFocus(), Hwnd(c.field));
  EXPECT_TRUE(FocusedGadget() == c.field);
}

TEST_F(ControlsTest, LabelTextAlignmentAndEtchedLine) {
  Countdown c = MakeCountdownWindow();
  Keep(c.window);
  GadgetSetText(c.label, "04:59");
  char text[16] = {};
  GetWindowTextA(Hwnd(c.label), text, sizeof text);
  EXPECT_STREQ(text, "04:59");
  EXPECT_EQ(GadgetGetText(c.label).ToBytes(), "04:59");
  // SS_TYPEMASK isolates the alignment kind from the other style bits.
  EXPECT_EQ(GetWindowLongA(Hwnd(c.label), GWL_STYLE) & SS_TYPEMASK, static_cast<LONG>(SS_CENTER));
  EXPECT_TRUE(GetWindowLongA(Hwnd(c.label), GWL_STYLE) & SS_NOPREFIX);

  Ref<TGadget> line = NewLabel("", 0, 0, 100, 20, c.panel, 3);
  // Made with style 3 and no text, the label is given 4 pixels of height instead of the 20 asked
  // for.
  EXPECT_EQ(GadgetSizeH(line), 4);
  RECT rect{};
  GetWindowRect(Hwnd(line), &rect);
  EXPECT_EQ(rect.bottom - rect.top, 4);
}

TEST_F(ControlsTest, CheckBoxReportsItsNewState) {
  Ref<TGadget> window = Keep(NewWindow("check", 100, 100, 200, 100, nullptr, 33));
  Ref<TGadget> box = NewButton("check", 10, 10, 150, 20, window, 2);
  // BM_CLICK toggles the box. Each action carries the state after the click: first 1, then 0.
  SendMessageA(Hwnd(box), BM_CLICK, 0, 0);
  PumpMessages();
  SendMessageA(Hwnd(box), BM_CLICK, 0, 0);
  PumpMessages();
  std::vector<Seen> actions = EventsOf(EVENT_GADGETACTION);
  ASSERT_EQ(actions.size(), 2u);
  EXPECT_EQ(actions[0].data, 1);
  EXPECT_EQ(actions[1].data, 0);
  ButtonSetState(box, 1);
  EXPECT_TRUE(ButtonGetState(box));
}

TEST_F(ControlsTest, FontNameGoesToThePlatformUnchanged) {
  Ref<TGuiFont> font = OpenGuiFont("verdana.ttf", 26, 1, 0, 0);
  ASSERT_TRUE(font);
  EXPECT_EQ(FontPointSize(font), 26);
  EXPECT_TRUE(FontStyleBits(font) & FONT_BOLD);
  EXPECT_FALSE(FontFaceName(font).IsEmpty());
  // The file name is handed on as the face name, and the platform substitutes a face of its own.
  EXPECT_FALSE(FontFaceName(font) == String("verdana.ttf"));      // Windows chose a real face
  Ref<TGuiFont> plain = OpenGuiFont("verdana.ttf", 10, 5, 0, 1);  // flags count as booleans
  EXPECT_EQ(FontStyleBits(plain) & (FONT_BOLD | FONT_UNDERLINE), FONT_BOLD | FONT_UNDERLINE);
  EXPECT_FALSE(FontStyleBits(plain) & FONT_ITALIC);
}

TEST_F(ControlsTest, DisableAndEnable) {
  Countdown c = MakeCountdownWindow();
  Keep(c.window);
  GadgetDisable(c.window);
  EXPECT_FALSE(IsWindowEnabled(Hwnd(c.window)));
  EXPECT_TRUE(GadgetIsDisabled(c.window));
  GadgetEnable(c.window);
  EXPECT_TRUE(IsWindowEnabled(Hwnd(c.window)));
  EXPECT_FALSE(GadgetIsDisabled(c.window));
}

TEST_F(ControlsTest, GroupBoxChildrenLiveInAnInsetInnerWindow) {
  Ref<TGadget> window = Keep(NewWindow("group", 100, 100, 300, 200, nullptr, 33));
  Ref<TGadget> box = NewPanel(10, 10, 200, 100, window, 8, "Group");
  // The client area is 192 by 80 out of 200 by 100. The inner window sits 4 in from the left and
  // 16 down from the top, leaving 4 on the right and 4 below.
  EXPECT_EQ(GadgetClientWidth(box), 192);
  EXPECT_EQ(GadgetClientHeight(box), 80);
  HWND inner = reinterpret_cast<HWND>(GadgetQuery(box, QueryClientHandle));
  EXPECT_NE(inner, Hwnd(box));
  RECT rect{};
  GetWindowRect(inner, &rect);
  MapWindowPoints(nullptr, Hwnd(box), reinterpret_cast<POINT*>(&rect), 2);
  EXPECT_EQ(rect.left, 4);
  EXPECT_EQ(rect.top, 16);
  char caption[16] = {};
  GetWindowTextA(Hwnd(box), caption, sizeof caption);
  EXPECT_STREQ(caption, "Group");
  Ref<TGadget> child = NewButton("in", 0, 0, 50, 20, box, 0);
  EXPECT_EQ(GetParent(Hwnd(child)), inner);
}

TEST_F(ControlsTest, UnknownClassesGiveTheNullObjectAndNodesRaise) {
  Ref<TGadget> window = Keep(NewWindow("later", 100, 100, 200, 100, nullptr, 33));
  // Node gadgets cannot be made directly and raise, while an unknown class number gives the null
  // object.
  EXPECT_RAISES_TEXT(guiDriver->CreateGadget(GADGET_NODE, "", 0, 0, 0, 0, window, 0), "chunks");
  EXPECT_FALSE(guiDriver->CreateGadget(99, "", 0, 0, 0, 0, window, 0));
  EXPECT_TRUE(DesktopGadget() == DesktopGadget());
  Ref<TGadget> button = NewButton("b", 0, 0, 10, 10, window, 0);
  EXPECT_RAISES_TEXT(ItemsAdd(button, "item"), "Invalid Gadget type");
}

TEST_F(ControlsTest, MousePointerShapes) {
  SetMousePointer(POINTER_IBEAM);
  EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_IBEAM));
  // Unknown shapes fall back to the standard arrow.
  SetMousePointer(99);  // unknown shapes show the arrow
  EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_ARROW));
}

}  // namespace
}  // namespace tarn::testing
