// The list-like controls through the front end: items and icons read back from the platform
// controls, the user's clicks and keys (real X input) against the events, toggle items of a
// tool bar, the tab control as a group, and the lifecycle of each class.
#include "gui/native/win32_api.h"

#include <commctrl.h>

#include "gui/native/gk_resource.h"
#include "gui/native/win32_core.h"
#include "gui/native/win32_list_controls.h"
#include "gui/win32/tests/gui_test_support.h"
#include "gui/win32/tests/native_counts.h"
#include "tests/support/child_process.h"
#include "tests/support/raises.h"

namespace tarn::testing {
namespace {

ChildResult Xdotool(const std::vector<std::string>& args) {
  // Under Wine the Z: drive maps the host's root, so the host's xdotool produces real X input.
  return RunChild("Z:/usr/bin/xdotool", args);
}

// A real click (button 1 left, 3 right) at a point of window's client area.
void ClickAt(HWND window, POINT point, int button = 1, int repeat = 1) {
  // xdotool wants screen coordinates. With an 80 ms delay, a repeat of 2 lands as a double click.
  ClientToScreen(window, &point);
  ChildResult result =
      Xdotool({"mousemove", std::to_string(point.x), std::to_string(point.y), "click", "--repeat",
               std::to_string(repeat), "--delay", "80", std::to_string(button)});
  // A failed click fails the test, with xdotool's error output attached.
  ASSERT_EQ(result.exitCode, 0) << result.err;
}

POINT Centre(const RECT& rect) {
  return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// n square icons of 16 pixels, each its own colour.
Ref<TIconStrip> Strip(int32_t n) {
  Ref<TPixmap> pixmap = New<TPixmap>(16 * n, 16, PIXMAP_RGB888);
  for (int32_t y = 0; y < 16; ++y) {
    // Icon i is filled with 0xFF000000 plus i times 0x402010. Icon 0 is opaque black, icon 1 is
    // 0xFF402010 and icon 2 is 0xFF804020.
    for (int32_t x = 0; x < 16 * n; ++x) pixmap->SetPixel(x, y, 0xFF000000u | (x / 16) * 0x402010u);
  }
  return LoadIconStrip(pixmap);
}

// The tips a tool-tip window holds, in the order of its tools.
std::vector<std::string> ToolTexts(HWND tipWindow) {
  std::vector<std::string> texts;
  // Tools are read by index; any the control will not enumerate are left out.
  auto count = static_cast<int>(SendMessageA(tipWindow, TTM_GETTOOLCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    char text[128] = {};
    TOOLINFOA tool{};
    tool.cbSize = sizeof tool;
    tool.lpszText = text;
    if (SendMessageA(tipWindow, TTM_ENUMTOOLSA, i, reinterpret_cast<LPARAM>(&tool))) {
      texts.push_back(text);
    }
  }
  return texts;
}

template <class Native>
Native* NativeOf(const Ref<TGadget>& gadget) {
  // Null when the gadget's native object is of another class.
  return dynamic_cast<Native*>(Cast<TWin32Gadget>(gadget)->nativeGadget);
}

class ListControlsTest : public GuiTest {
 protected:
  Ref<TGadget> MakeWindow() {
    window = Keep(NewWindow("lists", 150, 120, 400, 300, nullptr, 33));
    // The window is brought to the front, and pumped, so that real clicks land on it.
    SetForegroundWindow(Hwnd(window));
    PumpAWhile(100);
    return window;
  }
  // Lets the window settle, then forgets what it raised so far.
  void Settle() {
    PumpAWhile(300);
    SeenEvents().clear();
  }
  Ref<TGadget> window;
};

std::vector<Seen> Selections() { return EventsOf(EVENT_GADGETSELECT); }

// List box

std::string ListText(HWND list, int index) {
  char text[64] = {};
  LVITEMA item{};
  item.pszText = text;
  item.cchTextMax = sizeof text;
  // wParam gives the item, and the zeroed iSubItem reads the first column.
  SendMessageA(list, LVM_GETITEMTEXTA, index, reinterpret_cast<LPARAM>(&item));
  return text;
}

int ListIcon(HWND list, int index) {
  LVITEMA item{};
  item.mask = LVIF_IMAGE;
  item.iItem = index;
  SendMessageA(list, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
  // Items without an icon report I_IMAGENONE.
  return item.iImage;
}

TEST_F(ListControlsTest, ListBoxItemsShowInTheControl) {
  MakeWindow();
  Ref<TGadget> list = NewListBox(10, 10, 200, 150, window, 0);
  HWND control = Hwnd(list);
  GadgetSetIconStrip(list, Strip(3));
  EXPECT_TRUE(SendMessageA(control, LVM_GETIMAGELIST, LVSIL_SMALL, 0));
  // Adding a, b and c, then inserting x at 1, gives a x b c. The modify then changes b to B with
  // icon 2, and removing 0 leaves x B c. So item 1 has icon 2 and c has none.
  ItemsAdd(list, "a", 0, 0);
  ItemsAdd(list, "b", 0, 1);
  ItemsAdd(list, "c");
  ItemsInsert(list, 1, "x", 0, 2);
  ItemsModify(list, 2, "B", 0, 2);
  ItemsRemove(list, 0);
  ASSERT_EQ(SendMessageA(control, LVM_GETITEMCOUNT, 0, 0), 3);
  EXPECT_EQ(ListText(control, 0), "x");
  EXPECT_EQ(ListText(control, 1), "B");
  EXPECT_EQ(ListText(control, 2), "c");
  EXPECT_EQ(ListIcon(control, 1), 2);
  EXPECT_EQ(ListIcon(control, 2), I_IMAGENONE);

  // The list view asks its parent for an item's tip.
  ItemsModify(list, 2, "c", 0, -1, "the third");
  char tip[32] = {};
  NMLVGETINFOTIPA request{};
  request.hdr = {control, 0, static_cast<UINT>(LVN_GETINFOTIPA)};
  request.pszText = tip;
  request.cchTextMax = sizeof tip;
  request.iItem = 2;
  // Sent to the parent as the control itself would, so the binding's tip lookup is run directly.
  SendMessageA(GetParent(control), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&request));
  EXPECT_STREQ(tip, "the third");

  // One full-width column, also after a resize.
  RECT client{};
  GetClientRect(control, &client);
  // The single column spans the client width.
  EXPECT_EQ(SendMessageA(control, LVM_GETCOLUMNWIDTH, 0, 0), client.right);
  GadgetSetShape(list, 10, 10, 300, 150);
  GetClientRect(control, &client);
  EXPECT_EQ(SendMessageA(control, LVM_GETCOLUMNWIDTH, 0, 0), client.right);

  // The program's selection shows and raises nothing.
  Settle();
  ItemsSelect(list, 1);
  // Searching from -1 finds the first selected item.
  EXPECT_EQ(SendMessageA(control, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 1);
  EXPECT_EQ(ItemsSelected(list), 1);
  // Item 2 is disabled, but the program can still select it. Single selection then leaves only
  // item 2 selected.
  ItemsDisable(list, 2);
  EXPECT_EQ(list->ItemState(2), ITEMSTATE_DISABLED);
  ItemsSelect(list, 2);
  EXPECT_EQ(ItemsSelectedAll(list), std::vector<int32_t>{2});  // single selection
  PumpAWhile();
  // Selections made by the program raise no event.
  EXPECT_TRUE(Selections().empty());
  ItemsClear(list);
  EXPECT_EQ(SendMessageA(control, LVM_GETITEMCOUNT, 0, 0), 0);
}

TEST_F(ListControlsTest, ListBoxReportsTheUsersClicks) {
  MakeWindow();
  Ref<TGadget> list = NewListBox(10, 10, 200, 150, window, 0);
  HWND control = Hwnd(list);
  Ref<Object> extra = String("second");
  for (const char* text : {"a", "b", "c"}) ItemsAdd(list, text);
  ItemsModify(list, 1, "b", 0, -1, "", extra);
  auto itemCentre = [&](int index) {
    RECT rect{};
    rect.left = LVIR_BOUNDS;
    SendMessageA(control, LVM_GETITEMRECT, index, reinterpret_cast<LPARAM>(&rect));
    return Centre(rect);
  };
  Settle();

  ClickAt(control, itemCentre(1));
  ASSERT_TRUE(PumpUntil([] { return !Selections().empty(); }, 5000));
  // Clicking an already selected item changes nothing, so only one selection event is seen.
  ClickAt(control, itemCentre(1));  // the same item again: no change to report
  PumpAWhile(400);
  ASSERT_EQ(Selections().size(), 1u);
  EXPECT_EQ(Selections()[0].data, 1);
  EXPECT_TRUE(Selections()[0].source == list);
  EXPECT_TRUE(Selections()[0].extra == extra);  // the binding reports the item's extra

  SeenEvents().clear();
  // A click below the three items selects nothing and reports -1.
  ClickAt(control, {100, 140});  // below the last item
  ASSERT_TRUE(PumpUntil([] { return !Selections().empty(); }, 5000));
  EXPECT_EQ(Selections().back().data, -1);

  SeenEvents().clear();
  // A double click on item 2 selects it once and raises one action with data 2.
  ClickAt(control, itemCentre(2), 1, 2);
  ASSERT_TRUE(PumpUntil([] { return !EventsOf(EVENT_GADGETACTION).empty(); }, 5000));
  EXPECT_EQ(EventsOf(EVENT_GADGETACTION)[0].data, 2);
  EXPECT_EQ(Selections().size(), 1u);

  SeenEvents().clear();
  // Button 3 is a right click, which raises a menu event for the item under the pointer.
  ClickAt(control, itemCentre(0), 3);
  ASSERT_TRUE(PumpUntil([] { return !EventsOf(EVENT_GADGETMENU).empty(); }, 5000));
  EXPECT_EQ(EventsOf(EVENT_GADGETMENU)[0].data, 0);
}

// Combo box

std::string ComboText(HWND combo, int index, int* image = nullptr) {
  char text[64] = {};
  COMBOBOXEXITEMA item{};
  item.mask = CBEIF_TEXT | CBEIF_IMAGE;
  item.iItem = index;
  item.pszText = text;
  item.cchTextMax = sizeof text;
  SendMessageA(combo, CBEM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
  if (image) *image = item.iImage;
  return text;
}

TEST_F(ListControlsTest, ComboBoxItemsAndTheUsersChoice) {
  MakeWindow();
  Ref<TGadget> combo = NewComboBox(10, 10, 150, 24, window, 0);
  HWND control = Hwnd(combo);
  GadgetSetIconStrip(combo, Strip(2));
  ItemsAdd(combo, "red", 0, 0);
  ItemsAdd(combo, "blue", 0, 1);
  // Adding red and blue, then inserting none at 0, gives none red blue. The modify then changes
  // blue at index 2 to navy with icon 0.
  ItemsInsert(combo, 0, "none");
  ItemsModify(combo, 2, "navy", 0, 0);
  ASSERT_EQ(SendMessageA(control, CB_GETCOUNT, 0, 0), 3);
  int image = 0;
  EXPECT_EQ(ComboText(control, 0), "none");
  EXPECT_EQ(ComboText(control, 2, &image), "navy");
  EXPECT_EQ(image, 0);
  EXPECT_TRUE(GetWindowLongA(control, GWL_STYLE) & WS_TABSTOP);
  // The low two style bits hold the combo type.
  EXPECT_EQ(GetWindowLongA(control, GWL_STYLE) & 3, CBS_DROPDOWNLIST);

  ItemsSelect(combo, 0);
  EXPECT_EQ(SendMessageA(control, CB_GETCURSEL, 0, 0), 0);
  GadgetActivate(combo);
  Settle();
  // Through the message queue: under Wine, when the process's first real key lands in a combo
  // box, the process's standard output handle is left invalid and the test's report is lost.
  HWND focus = GetFocus();
  // Focus lies on the inner combo box, a child of the extended control, so the keys are posted
  // there.
  ASSERT_TRUE(IsChild(control, focus));
  // Down moves the choice from item 0 to item 1, raising an action with data 1 and the text red.
  PostMessageA(focus, WM_KEYDOWN, VK_DOWN, 1);
  PostMessageA(focus, WM_KEYUP, VK_DOWN, 0xC0000001);
  ASSERT_TRUE(PumpUntil([] { return !EventsOf(EVENT_GADGETACTION).empty(); }, 5000));
  EXPECT_EQ(EventsOf(EVENT_GADGETACTION)[0].data, 1);
  EXPECT_EQ(ItemsSelected(combo), 1);
  EXPECT_EQ(GadgetGetText(combo).ToBytes(), "red");
  // Removing item 1 leaves two items.
  ItemsRemove(combo, 1);
  EXPECT_EQ(SendMessageA(control, CB_GETCOUNT, 0, 0), 2);
}

TEST_F(ListControlsTest, EditableComboBoxReportsTypedText) {
  MakeWindow();
  Ref<TGadget> combo = NewComboBox(10, 10, 150, 24, window, COMBOBOX_EDITABLE);
  HWND control = Hwnd(combo);
  // The editable style gives a drop-down with an edit field.
  EXPECT_EQ(GetWindowLongA(control, GWL_STYLE) & 3, CBS_DROPDOWN);
  auto edit = reinterpret_cast<HWND>(SendMessageA(control, CBEM_GETEDITCONTROL, 0, 0));
  ASSERT_TRUE(edit);
  EXPECT_TRUE(GetWindowLongA(edit, GWL_STYLE) & WS_TABSTOP);
  ItemsAdd(combo, "one");
  SetFocus(edit);
  Settle();
  // Through the message queue, as for the choice above.
  for (char c : {'z', 'z'}) PostMessageA(edit, WM_CHAR, c, 1);
  ASSERT_TRUE(PumpUntil([] { return EventsOf(EVENT_GADGETACTION).size() >= 2; }, 5000));
  // Typed text matches no list item, so each character's action carries -1.
  for (const Seen& action : EventsOf(EVENT_GADGETACTION)) EXPECT_EQ(action.data, -1);
  EXPECT_EQ(GadgetGetText(combo).ToBytes(), "zz");
}

// Tab control

std::string TabText(HWND tab, int index, int* image = nullptr) {
  char text[64] = {};
  TCITEMA item{};
  item.mask = TCIF_TEXT | TCIF_IMAGE;
  item.pszText = text;
  item.cchTextMax = sizeof text;
  SendMessageA(tab, TCM_GETITEMA, index, reinterpret_cast<LPARAM>(&item));
  if (image) *image = item.iImage;
  return text;
}

TEST_F(ListControlsTest, TabControlHoldsItsChildrenAndReportsTheChosenTab) {
  MakeWindow();
  Ref<TGadget> tabs = NewTabControl(10, 10, 300, 200, window, 0);
  HWND control = Hwnd(tabs);
  // Adding one and three, inserting two at 1, and removing 2 leaves one two. Only one has a tip
  // and, after the modify, icon 1; two stays at -1.
  ItemsAdd(tabs, "one", 0, -1, "first tab");
  ItemsAdd(tabs, "three");
  ItemsInsert(tabs, 1, "two");
  ItemsRemove(tabs, 2);
  GadgetSetIconStrip(tabs, Strip(2));
  ItemsModify(tabs, 0, "One", 0, 1, "first tab");
  ASSERT_EQ(SendMessageA(control, TCM_GETITEMCOUNT, 0, 0), 2);
  int image = -1;
  EXPECT_EQ(TabText(control, 0, &image), "One");
  EXPECT_EQ(image, 1);
  EXPECT_EQ(TabText(control, 1, &image), "two");
  EXPECT_EQ(image, -1);
  EXPECT_EQ(ToolTexts(NativeOf<Win32Tabber>(tabs)->tips.window),
            std::vector<std::string>{"first tab"});

  // The children live in the inner window over the display area.
  HWND inner = reinterpret_cast<HWND>(GadgetQuery(tabs, QueryClientHandle));
  EXPECT_NE(inner, control);
  EXPECT_EQ(GetParent(inner), control);
  RECT display{};
  GetClientRect(control, &display);
  // FALSE turns the client rectangle into the display area below the tabs. The inner window's size
  // must match it.
  SendMessageA(control, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
  EXPECT_EQ(GadgetClientWidth(tabs), display.right - display.left);
  EXPECT_EQ(GadgetClientHeight(tabs), display.bottom - display.top);
  EXPECT_LT(GadgetClientHeight(tabs), 200);
  Ref<TGadget> child = NewButton("in", 0, 0, GadgetClientWidth(tabs), 20, tabs, 0);
  EXPECT_EQ(GetParent(Hwnd(child)), inner);
  // With this layout the child's width follows the client width when the tab control is resized.
  GadgetSetLayout(child, LayoutFixed, LayoutFixed, LayoutFixed, LayoutFloat);
  GadgetSetShape(tabs, 10, 10, 350, 200);
  EXPECT_EQ(GadgetSizeW(child), GadgetClientWidth(tabs));

  RECT second{};
  SendMessageA(control, TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second));
  Settle();
  ClickAt(control, Centre(second));
  ASSERT_TRUE(PumpUntil([] { return !EventsOf(EVENT_GADGETACTION).empty(); }, 5000));
  EXPECT_EQ(EventsOf(EVENT_GADGETACTION)[0].data, 1);
  EXPECT_TRUE(EventsOf(EVENT_GADGETACTION)[0].source == tabs);
  EXPECT_EQ(ItemsSelected(tabs), 1);

  // A change reported while there are no tabs carries -1.
  ItemsClear(tabs);
  SeenEvents().clear();
  // A hand-sent change while no tabs exist must report -1.
  NMHDR change{control, 0, static_cast<UINT>(TCN_SELCHANGE)};
  SendMessageA(GetParent(control), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&change));
  ASSERT_EQ(EventsOf(EVENT_GADGETACTION).size(), 1u);
  EXPECT_EQ(EventsOf(EVENT_GADGETACTION)[0].data, -1);
}

// Tool bar

int ButtonImage(HWND bar, int index) {
  TBBUTTON button{};
  // TB_GETBUTTON takes the button's index.
  SendMessageA(bar, TB_GETBUTTON, index, reinterpret_cast<LPARAM>(&button));
  return button.iBitmap;
}

TEST_F(ListControlsTest, ToolBarButtonsAndAToggleItem) {
  MakeWindow();
  Ref<TGadget> bar = NewToolBar(Strip(4), 0, 0, 0, 0, window, 0);
  ASSERT_TRUE(bar);
  HWND control = Hwnd(bar);
  // A tool bar made from a four-icon strip has four buttons, button i showing icon i.
  ASSERT_EQ(SendMessageA(control, TB_BUTTONCOUNT, 0, 0), 4);
  EXPECT_EQ(ItemsCount(bar), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(ButtonImage(control, i), i) << i;
  // Pinned along the top of the window, as high as its buttons.
  EXPECT_EQ(GadgetPosY(bar), 0);
  // The bar spans the client width and sits at the top, whatever shape was asked for.
  EXPECT_EQ(GadgetSizeW(bar), GadgetClientWidth(window));
  EXPECT_GE(GadgetSizeH(bar), 16);
  RECT frame{};
  GetWindowRect(control, &frame);
  EXPECT_EQ(GadgetSizeH(bar), frame.bottom - frame.top);

  ItemsRemove(bar, 3);
  // Removing the last button leaves three; button 1 becomes a toggle.
  ItemsModify(bar, 1, "", ITEMFLAG_TOGGLE, 1, "toggles");
  ItemsSetTips(bar, {String("first"), String("second")});
  EXPECT_EQ(SendMessageA(control, TB_BUTTONCOUNT, 0, 0), 3);
  std::vector<std::string> barTips = {"first", "second"};  // the third button has no tip
  EXPECT_EQ(ToolTexts(NativeOf<Win32ToolBar>(bar)->tips.window), barTips);
  auto buttonCentre = [&](int index) {
    RECT rect{};
    SendMessageA(control, TB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&rect));
    return Centre(rect);
  };
  Settle();

  ClickAt(control, buttonCentre(2));
  ASSERT_TRUE(PumpUntil([] { return !EventsOf(EVENT_GADGETACTION).empty(); }, 5000));
  EXPECT_EQ(EventsOf(EVENT_GADGETACTION)[0].data, 2);
  EXPECT_TRUE(EventsOf(EVENT_GADGETACTION)[0].source == bar);

  // Two clicks on the toggle check it and then uncheck it. Each click raises an action with data
  // 1.
  for (bool checked : {true, false}) {
    SeenEvents().clear();
    ClickAt(control, buttonCentre(1));
    ASSERT_TRUE(PumpUntil([] { return !EventsOf(EVENT_GADGETACTION).empty(); }, 5000));
    EXPECT_EQ(EventsOf(EVENT_GADGETACTION)[0].data, 1);
    // TB_ISBUTTONCHECKED takes a command identifier, not an index; the button at index 1 is asked
    // about with 2.
    EXPECT_EQ(SendMessageA(control, TB_ISBUTTONCHECKED, 2, 0) != 0, checked);
    EXPECT_EQ(ButtonImage(control, 1), checked ? 2 : 1);  // the strip's next icon while selected
    // While unchecked, the bar reports no selected item, which is -1.
    EXPECT_EQ(ItemsSelected(bar), checked ? 1 : -1);
  }

  ItemsDisable(bar, 0);
  // Likewise, the button at index 0 is asked about with 1.
  EXPECT_FALSE(SendMessageA(control, TB_ISBUTTONENABLED, 1, 0));
  EXPECT_EQ(bar->ItemState(0), ITEMSTATE_DISABLED);
}

// Lifecycle

Ref<TGadget> MakeWithItems(int32_t gadgetClass, const Ref<TGadget>& group,
                           const Ref<TIconStrip>& strip) {
  // A tool bar takes its strip when it is made; the other classes get it afterwards.
  Ref<TGadget> gadget = gadgetClass == GADGET_TOOLBAR
                            ? NewToolBar(strip, 0, 0, 0, 0, group, 0)
                            : guiDriver->CreateGadget(gadgetClass, "", 0, 0, 200, 100, group, 0);
  if (!gadget) return gadget;
  if (gadgetClass != GADGET_TOOLBAR) GadgetSetIconStrip(gadget, strip);
  ItemsAdd(gadget, "one", ITEMFLAG_SELECTED, 0, "tip");
  ItemsAdd(gadget, "two", 0, 1);
  // A tab control also gets a child, so that freeing it has to free its inner window's children.
  if (gadgetClass == GADGET_TABBER) NewButton("in", 0, 0, 50, 20, gadget, 0);
  return gadget;
}

TEST_F(ListControlsTest, HundredOfEachClassLeaveNothingBehind) {
  Ref<TGadget> host = Keep(NewWindow("host", 100, 100, 300, 200, nullptr, 33));
  Ref<TIconStrip> strip = Strip(2);
  for (int32_t gadgetClass : {GADGET_COMBOBOX, GADGET_LISTBOX, GADGET_TOOLBAR, GADGET_TABBER}) {
    // The first gadget of each class is made and freed before counting, so helpers the system
    // keeps after the first one are left out of the counts.
    GadgetFree(MakeWithItems(gadgetClass, host, strip));
    PumpMessages();
    int windows = ThreadWindows();
    int32_t resources = GkResource::LiveCount();
    int32_t registered = RegisteredWindowCount();
    int32_t gadgets = RegisteredGadgetCount();
    DWORD start = GetTickCount();
    for (int i = 0; i < 100; ++i) {
      Ref<TGadget> gadget = MakeWithItems(gadgetClass, host, strip);
      ASSERT_TRUE(gadget) << gadgetClass;
      PumpMessages();
      GadgetFree(gadget);
    }
    PumpMessages();
    std::printf("class %d: 100 made and freed in %lu ms; windows %d, native resources %d\n",
                gadgetClass, static_cast<unsigned long>(GetTickCount() - start), windows,
                resources);
    EXPECT_EQ(ThreadWindows(), windows) << gadgetClass;
    EXPECT_EQ(GkResource::LiveCount(), resources) << gadgetClass;
    EXPECT_EQ(RegisteredWindowCount(), registered) << gadgetClass;
    EXPECT_EQ(RegisteredGadgetCount(), gadgets) << gadgetClass;
    EXPECT_TRUE(host->kids.empty()) << gadgetClass;
  }
}

TEST_F(ListControlsTest, ControlsWithoutAParentWindowGiveTheNullObject) {
  Ref<TGadget> host = Keep(NewWindow("gone", 100, 100, 300, 200, nullptr, 33));
  // The native window is destroyed while the gadget remains. Controls made under it must fail
  // without leaving any resources or kids behind.
  DestroyWindow(Hwnd(host));
  int32_t resources = GkResource::LiveCount();
  for (int32_t gadgetClass : {GADGET_COMBOBOX, GADGET_LISTBOX, GADGET_TOOLBAR, GADGET_TABBER}) {
    EXPECT_FALSE(guiDriver->CreateGadget(gadgetClass, "", 0, 0, 100, 100, host, 0)) << gadgetClass;
  }
  EXPECT_EQ(GkResource::LiveCount(), resources);
  EXPECT_TRUE(host->kids.empty());

  // Item operations stay with the list-like classes.
  Ref<TGadget> other = Keep(NewWindow("other", 100, 100, 100, 50, nullptr, 33));
  EXPECT_RAISES_TEXT(ItemsAdd(other, "item"), "Invalid Gadget type");
  // A text area is not list-like either, so item operations on it raise.
  EXPECT_RAISES_TEXT(ItemsClear(NewTextArea(0, 0, 50, 20, other, 0)), "Invalid Gadget type");
}

}  // namespace
}  // namespace tarn::testing
