// Sliders of the three kinds and the progress bar through the front end: their controls and
// styles, positions read back with the controls' own messages, the scroll-bar codes, real
// mouse input through X, and many made and freed leaving nothing behind.
#include "gui/win32/tests/gui_test_support.h"

#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "gui/win32/tests/native_counts.h"
#include "tests/support/child_process.h"

namespace tarn::testing {
namespace {

class RangeControlsTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    window = Keep(NewWindow("range", 100, 100, 300, 200, nullptr, 33));
  }
  Ref<TGadget> window;
};

std::string ClassOf(HWND window) {
  char name[64] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

// The position as the control itself reports it.
int32_t ControlPosition(HWND control) {
  std::string name = ClassOf(control);
  if (name == "ScrollBar") return static_cast<int32_t>(SendMessageA(control, SBM_GETPOS, 0, 0));
  if (name == TRACKBAR_CLASSA) return static_cast<int32_t>(SendMessageA(control, TBM_GETPOS, 0, 0));
  return static_cast<int32_t>(SendMessageA(control, UDM_GETPOS32, 0, 0));
}

void SendScroll(HWND control, int code, bool horizontal = false) {
  SendMessageA(GetParent(control), horizontal ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(code, 0),
               reinterpret_cast<LPARAM>(control));
}

bool RunXdotool(const std::vector<std::string>& args) {
  ChildResult run = RunChild("Z:/usr/bin/xdotool", args);
  return run.exitCode == 0;
}

POINT ScreenPoint(HWND control, int x, int y) {
  POINT point{x, y};
  ClientToScreen(control, &point);
  return point;
}

TEST_F(RangeControlsTest, EachKindMakesItsControlWithRangeAndPosition) {
  struct Case {
    int32_t style;
    const char* windowClass;
    LONG directionBit;  // the control's style bit for horizontal, and whether it is set
    bool horizontal;
  };
  const Case cases[] = {
      {0, "ScrollBar", SBS_VERT | SBS_HORZ, false}, {1, "ScrollBar", SBS_HORZ, true},
      {4, TRACKBAR_CLASSA, TBS_VERT, false},        {5, TRACKBAR_CLASSA, TBS_VERT, true},
      {8, UPDOWN_CLASSA, UDS_HORZ, false},          {9, UPDOWN_CLASSA, UDS_HORZ, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    Ref<TGadget> slider = NewSlider(10, 10, 150, 30, window, c.style);
    ASSERT_TRUE(slider);
    HWND control = Hwnd(slider);
    EXPECT_EQ(ClassOf(control), c.windowClass);
    EXPECT_TRUE(IsWindowVisible(control));
    LONG style = GetWindowLongA(control, GWL_STYLE);
    if (c.style < 4) {
      EXPECT_EQ((style & SBS_VERT) == 0, c.horizontal);
    } else if (c.style < 8) {
      EXPECT_EQ((style & TBS_VERT) == 0, c.horizontal);
      EXPECT_TRUE(style & TBS_AUTOTICKS);
      EXPECT_TRUE(style & WS_TABSTOP);
    } else {
      EXPECT_EQ((style & UDS_HORZ) != 0, c.horizontal);
    }
    // A new slider has the range 1 to 10; the value 0 it is given is held to that range.
    EXPECT_EQ(SliderValue(slider), 1);
    SliderSetRange(slider, 0, 100);
    SliderSetValue(slider, 40);
    EXPECT_EQ(ControlPosition(control), 40);
    EXPECT_EQ(SliderValue(slider), 40);
    SliderSetValue(slider, 500);  // past the end: held to it
    EXPECT_EQ(SliderValue(slider), 100);
    GadgetFree(slider);
  }
}

TEST_F(RangeControlsTest, AnUnknownKindMakesNoControlAndGivesTheNullObject) {
  NativeCounts before = NativeCounts::Take();
  EXPECT_FALSE(NewSlider(10, 10, 150, 30, window, 12));
  EXPECT_FALSE(NewSlider(10, 10, 150, 30, window, -4));
  EXPECT_EQ(NativeCounts::Take(), before);
}

TEST_F(RangeControlsTest, ScrollBarCodesMoveThePositionAndReportIt) {
  struct Case {
    int code;
    int32_t page;      // the scroll bar's page size
    int32_t expected;  // the position afterwards, from 50; -1: ignored without an event
  };
  const Case cases[] = {
      {SB_LINEUP, 0, 49},   {SB_LINEDOWN, 0, 51}, {SB_PAGEUP, 10, 40}, {SB_PAGEDOWN, 10, 60},
      {SB_PAGEDOWN, 0, 51}, {SB_TOP, 0, -1},      {SB_BOTTOM, 0, -1},  {SB_ENDSCROLL, 0, -1},
  };
  Ref<TGadget> slider = NewSlider(10, 10, 20, 150, window, 0);
  HWND control = Hwnd(slider);
  SliderSetRange(slider, 0, 100);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_PAGE;
    info.nPage = c.page;
    SetScrollInfo(control, SB_CTL, &info, FALSE);
    SliderSetValue(slider, 50);
    SeenEvents().clear();
    SendScroll(control, c.code);
    std::vector<Seen> actions = EventsOf(EVENT_GADGETACTION);
    if (c.expected < 0) {
      EXPECT_TRUE(actions.empty());
      EXPECT_EQ(ControlPosition(control), 50);
      continue;
    }
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_TRUE(actions[0].source == slider);
    EXPECT_EQ(actions[0].data, c.expected);
    EXPECT_EQ(ControlPosition(control), c.expected);
  }
  // At the ends the position stays inside the range.
  SliderSetValue(slider, 0);
  SeenEvents().clear();
  SendScroll(control, SB_LINEUP);
  ASSERT_EQ(EventsOf(EVENT_GADGETACTION).size(), 1u);
  EXPECT_EQ(EventsOf(EVENT_GADGETACTION)[0].data, 0);
  SliderSetRange(slider, 0, INT32_MAX);
  SliderSetValue(slider, INT32_MAX);
  SeenEvents().clear();
  SendScroll(control, SB_LINEDOWN);
  ASSERT_EQ(EventsOf(EVENT_GADGETACTION).size(), 1u);
  EXPECT_EQ(EventsOf(EVENT_GADGETACTION)[0].data, INT32_MAX);
}

TEST_F(RangeControlsTest, DraggingTheScrollBarThumbWithTheMouseReportsTheTrackPosition) {
  Ref<TGadget> slider = NewSlider(10, 10, 200, 20, window, 1);
  HWND control = Hwnd(slider);
  SliderSetRange(slider, 0, 100);
  SliderSetValue(slider, 0);
  SetForegroundWindow(Hwnd(window));
  PumpAWhile(300);
  // The thumb sits just after the left arrow, which is as wide as the bar is high.
  RECT client{};
  GetClientRect(control, &client);
  int arrow = GetSystemMetrics(SM_CXHSCROLL);
  POINT from = ScreenPoint(control, arrow + 4, client.bottom / 2);
  POINT to = ScreenPoint(control, client.right - arrow - 4, client.bottom / 2);
  SeenEvents().clear();
  ASSERT_TRUE(RunXdotool({"mousemove", std::to_string(from.x), std::to_string(from.y), "mousedown",
                          "1", "mousemove", std::to_string((from.x + to.x) / 2),
                          std::to_string(from.y), "sleep", "0.2", "mousemove", std::to_string(to.x),
                          std::to_string(to.y), "sleep", "0.2", "mouseup", "1"}));
  ASSERT_TRUE(PumpUntil([&] { return ControlPosition(control) > 80; }, 5000));
  PumpAWhile(300);
  std::vector<Seen> actions = EventsOf(EVENT_GADGETACTION);
  // While tracking the thumb passed the middle, and the last event has where it stopped.
  ASSERT_GE(actions.size(), 2u);
  EXPECT_TRUE(std::any_of(actions.begin(), actions.end(),
                          [](const Seen& seen) { return seen.data > 20 && seen.data < 80; }));
  EXPECT_EQ(actions.back().data, ControlPosition(control));
  EXPECT_EQ(SliderValue(slider), ControlPosition(control));
}

TEST_F(RangeControlsTest, ClicksOnATrackbarAndAnUpDownReportTheirNewValues) {
  Ref<TGadget> track = NewSlider(10, 10, 200, 40, window, 5);
  Ref<TGadget> stepper = NewSlider(10, 80, 40, 40, window, 8);
  SliderSetRange(track, 0, 10);
  SliderSetValue(track, 0);
  SliderSetRange(stepper, 0, 10);
  SliderSetValue(stepper, 5);
  SetForegroundWindow(Hwnd(window));
  PumpAWhile(300);
  // A click on the trackbar's channel right of the thumb pages towards it.
  RECT client{};
  GetClientRect(Hwnd(track), &client);
  POINT channel = ScreenPoint(Hwnd(track), client.right - 15, client.bottom / 2 - 4);
  ASSERT_TRUE(RunXdotool(
      {"mousemove", std::to_string(channel.x), std::to_string(channel.y), "click", "1"}));
  ASSERT_TRUE(PumpUntil([] { return !EventsOf(EVENT_GADGETACTION).empty(); }, 5000));
  Seen moved = EventsOf(EVENT_GADGETACTION).back();
  EXPECT_TRUE(moved.source == track);
  EXPECT_GT(moved.data, 0);
  EXPECT_EQ(moved.data, ControlPosition(Hwnd(track)));

  // The upper half of a vertical up-down raises its value by one.
  SeenEvents().clear();
  GetClientRect(Hwnd(stepper), &client);
  POINT up = ScreenPoint(Hwnd(stepper), client.right / 2, client.bottom / 4);
  ASSERT_TRUE(RunXdotool({"mousemove", std::to_string(up.x), std::to_string(up.y), "click", "1"}));
  ASSERT_TRUE(PumpUntil([] { return !EventsOf(EVENT_GADGETACTION).empty(); }, 5000));
  PumpAWhile(200);
  std::vector<Seen> steps = EventsOf(EVENT_GADGETACTION);
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_TRUE(steps[0].source == stepper);
  EXPECT_EQ(steps[0].data, 6);
  EXPECT_EQ(ControlPosition(Hwnd(stepper)), 6);
}

TEST_F(RangeControlsTest, ProgressBarShowsTheFractionHeldToZeroToOne) {
  Ref<TGadget> bar = NewProgBar(10, 10, 200, 20, window, 0);
  HWND control = Hwnd(bar);
  EXPECT_EQ(ClassOf(control), PROGRESS_CLASSA);
  EXPECT_TRUE(GetWindowLongA(control, GWL_STYLE) & PBS_SMOOTH);
  EXPECT_TRUE(IsWindowVisible(control));
  EXPECT_EQ(SendMessageA(control, PBM_GETRANGE, FALSE, 0), 10000);
  const struct {
    double fraction;
    int position;
  } cases[] = {{0.0, 0},     {0.25, 2500}, {0.33333, 3333}, {1.0, 10000},
               {1.5, 10000}, {-0.5, 0},    {NAN, 0},        {INFINITY, 10000}};
  for (const auto& c : cases) {
    ProgBarUpdate(bar, c.fraction);
    EXPECT_EQ(SendMessageA(control, PBM_GETPOS, 0, 0), c.position) << c.fraction;
  }
}

TEST_F(RangeControlsTest, HundredOfEachMadeAndFreedLeaveNothingBehind) {
  auto makeAll = [&] {
    for (int32_t style : {0, 5, 9}) GadgetFree(NewSlider(10, 10, 100, 20, window, style));
    Ref<TGadget> bar = NewProgBar(10, 40, 100, 20, window, 0);
    ProgBarUpdate(bar, 0.5);
    GadgetFree(bar);
  };
  makeAll();  // helper windows the controls keep for the thread come with the first
  NativeCounts before = NativeCounts::Take();
  for (int i = 0; i < 100; ++i) makeAll();
  EXPECT_EQ(NativeCounts::Take(), before);
  EXPECT_TRUE(window->kids.empty());
}

}  // namespace
}  // namespace tarn::testing
