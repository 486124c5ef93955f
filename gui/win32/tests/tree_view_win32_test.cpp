// Tree views through the front end: nodes inserted, changed and freed as the control shows
// them (read back with its own messages), icons from an icon strip, the events of the user's
// selecting, opening, closing, double clicking, Return and right clicking with the node gadget
// as extra, and freeing that leaves no node, window or native object behind.
#include "gui/win32/tests/gui_test_support.h"

#include <commctrl.h>

#include <cstring>
#include <string>

#include "gui/win32/pixmap.h"
#include "gui/win32/tests/native_counts.h"
#include "tests/support/child_process.h"

namespace tarn::testing {
namespace {

class TreeViewTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    window = Keep(NewWindow("tree", 100, 100, 300, 300, nullptr, 33));
    tree = NewTreeView(10, 10, 250, 250, window, 0);
    ASSERT_TRUE(tree);
    control = Hwnd(tree);
  }

  // The items under parent (null: the top level) as "text/icon" joined by spaces, the kids of
  // an expanded or collapsed item in brackets after it.
  std::string Shown(HTREEITEM parent = nullptr) {
    std::string shown;
    HTREEITEM item = reinterpret_cast<HTREEITEM>(SendMessageA(control, TVM_GETNEXTITEM,
                                                              parent ? TVGN_CHILD : TVGN_ROOT,
                                                              reinterpret_cast<LPARAM>(parent)));
    for (; item; item = Next(TVGN_NEXT, item)) {
      char text[64] = {};
      TVITEMA data{};
      data.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_HANDLE;
      data.hItem = item;
      data.pszText = text;
      data.cchTextMax = sizeof text;
      SendMessageA(control, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&data));
      if (!shown.empty()) shown += " ";
      shown += std::string(text) + "/" + std::to_string(data.iImage);
      if (Next(TVGN_CHILD, item)) shown += " [" + Shown(item) + "]";
    }
    return shown;
  }

  HTREEITEM Next(UINT relation, HTREEITEM from = nullptr) {
    return reinterpret_cast<HTREEITEM>(
        SendMessageA(control, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(from)));
  }

  std::string TextOf(HTREEITEM item) {
    char text[64] = {};
    TVITEMA data{};
    data.mask = TVIF_TEXT | TVIF_HANDLE;
    data.hItem = item;
    data.pszText = text;
    data.cchTextMax = sizeof text;
    SendMessageA(control, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&data));
    return text;
  }

  // The screen point in the middle of the text of the item that shows text.
  POINT ItemPoint(HTREEITEM item) {
    RECT rect{};
    std::memcpy(&rect, &item, sizeof item);  // the item goes in where the rectangle comes out
    SendMessageA(control, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rect));
    POINT point{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    ClientToScreen(control, &point);
    return point;
  }

  void PostKey(UINT key) {
    PostMessageA(control, WM_KEYDOWN, key, 1);
    PostMessageA(control, WM_KEYUP, key, 0xC0000001);
  }

  Ref<TGadget> window, tree;
  HWND control = nullptr;
};

TWin32GUIDriver& Driver() { return static_cast<TWin32GUIDriver&>(*guiDriver); }

GkResource* NativeOf(const Ref<TGadget>& gadget) {
  return Cast<TWin32Gadget>(gadget)->nativeGadget;
}

bool RunXdotool(const std::vector<std::string>& args) {
  return RunChild("Z:/usr/bin/xdotool", args).exitCode == 0;
}

// A strip of count square icons of 16 pixels, each its own colour.
Ref<TIconStrip> MakeStrip(int32_t count) {
  Ref<TPixmap> pixmap = New<TPixmap>(16 * count, 16, PIXMAP_ARGB8888);
  for (int32_t x = 0; x < 16 * count; ++x) {
    for (int32_t y = 0; y < 16; ++y)
      pixmap->SetPixel(x, y, 0xFF000000u | (0x402010u * (x / 16 + 1)));
  }
  return LoadIconStrip(pixmap);
}

TEST_F(TreeViewTest, NodesInsertedChangedAndFreedShowInTheControl) {
  EXPECT_TRUE(TreeViewRoot(tree) == tree);
  Ref<TIconStrip> strip = MakeStrip(3);
  ASSERT_TRUE(strip);
  GadgetSetIconStrip(tree, strip);
  auto images =
      reinterpret_cast<HIMAGELIST>(SendMessageA(control, TVM_GETIMAGELIST, TVSIL_NORMAL, 0));
  ASSERT_TRUE(images);
  EXPECT_EQ(ImageList_GetImageCount(images), 3);

  Ref<TGadget> a = TreeViewAddNode("a", tree, 0);
  Ref<TGadget> b = TreeViewAddNode("b", tree, 1);
  Ref<TGadget> first = TreeViewInsertNode(0, "first", tree, 2);
  Ref<TGadget> middle = TreeViewInsertNode(2, "middle", tree);  // between a and b, no icon
  Ref<TGadget> last = TreeViewInsertNode(99, "last", tree, 0);  // past the end appends
  Ref<TGadget> a1 = TreeViewAddNode("a1", a, 1);
  // No icon shows as none (-2), not as the -1 that would make the control ask for one.
  EXPECT_EQ(Shown(), "first/2 a/0 [a1/1] middle/-2 b/1 last/0");
  EXPECT_EQ(TreeViewCountKids(tree), 5);
  EXPECT_EQ(TreeViewCountKids(a), 1);
  EXPECT_EQ(TreeViewCountKids(a1), 0);
  EXPECT_EQ(GadgetGetText(a1).ToBytes(), "a1");
  EXPECT_TRUE(a1->parent == a);
  EXPECT_TRUE(Driver().GadgetFromNative(NativeOf(a1)) == a1);
  EXPECT_TRUE(GadgetIsHidden(a1));  // a node has no window of its own

  // Colours and fonts belong to the view; on a node they change nothing.
  GadgetSetColor(tree, 10, 20, 30, 1);
  GadgetSetColor(tree, 200, 0, 0, 0);
  GadgetSetColor(a, 0, 0, 255, 1);
  GadgetSetFont(a, OpenGuiFont("Arial", 20, 1, 0, 0));
  EXPECT_EQ(SendMessageA(control, TVM_GETBKCOLOR, 0, 0), static_cast<LRESULT>(RGB(10, 20, 30)));
  EXPECT_EQ(SendMessageA(control, TVM_GETTEXTCOLOR, 0, 0), static_cast<LRESULT>(RGB(200, 0, 0)));
  EXPECT_EQ(SendMessageA(control, WM_GETFONT, 0, 0),
            reinterpret_cast<LRESULT>(GetStockObject(DEFAULT_GUI_FONT)));

  TreeViewModifyNode(a, "A", 2);
  GadgetSetText(b, "B");
  EXPECT_EQ(Shown(), "first/2 A/2 [a1/1] middle/-2 B/1 last/0");
  EXPECT_EQ(GadgetGetText(a).ToBytes(), "A");
  EXPECT_EQ(GadgetGetText(b).ToBytes(), "B");

  GkResource* middleNative = NativeOf(middle);
  TreeViewFreeNode(middle);
  TreeViewFreeNode(last);
  EXPECT_EQ(Shown(), "first/2 A/2 [a1/1] B/1");
  EXPECT_FALSE(Driver().GadgetFromNative(middleNative));
  EXPECT_FALSE(TreeViewAddNode("under a freed node", middle));
  TreeViewFreeNode(middle);  // a second Free does nothing

  // Freeing a node frees the nodes under it, gadgets and items.
  GkResource* a1Native = NativeOf(a1);
  TreeViewFreeNode(a);
  EXPECT_EQ(Shown(), "first/2 B/1");
  EXPECT_FALSE(Driver().GadgetFromNative(a1Native));
  EXPECT_EQ(NativeOf(a1), nullptr);
  EXPECT_EQ(TreeViewCountKids(tree), 2);
}

TEST_F(TreeViewTest, SelectingAndOpeningReportTheNodeGadget) {
  Ref<TGadget> a = TreeViewAddNode("a", tree);
  Ref<TGadget> a1 = TreeViewAddNode("a1", a);
  Ref<TGadget> b = TreeViewAddNode("b", tree);
  EXPECT_FALSE(TreeViewSelectedNode(tree));
  TreeViewSelectNode(b);
  EXPECT_TRUE(TreeViewSelectedNode(tree) == b);
  EXPECT_TRUE(TreeViewSelectedNode(a1) == b);  // asked through a node of the same view
  EXPECT_EQ(TextOf(Next(TVGN_CARET)), "b");
  ASSERT_EQ(EventsOf(EVENT_GADGETSELECT).size(), 1u);
  EXPECT_TRUE(EventsOf(EVENT_GADGETSELECT)[0].source == tree);
  EXPECT_TRUE(EventsOf(EVENT_GADGETSELECT)[0].extra == b);

  // The user's keys: up selects a, right opens it, left closes it, Return acts on it.
  SetFocus(control);
  SeenEvents().clear();
  for (UINT key : {VK_UP, VK_RIGHT, VK_LEFT, VK_RETURN}) PostKey(key);
  ASSERT_TRUE(PumpUntil([] { return !EventsOf(EVENT_GADGETACTION).empty(); }));
  std::vector<int32_t> ids;
  for (const Seen& seen : SeenEvents()) {
    if (seen.source != tree) continue;
    ids.push_back(seen.id);
    EXPECT_TRUE(seen.extra == a) << std::hex << seen.id;
  }
  EXPECT_EQ(ids, (std::vector<int32_t>{EVENT_GADGETSELECT, EVENT_GADGETOPEN, EVENT_GADGETCLOSE,
                                       EVENT_GADGETACTION}));

  // The program's expand and collapse show in the control.
  TreeViewExpandNode(a);
  EXPECT_TRUE(SendMessageA(control, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(Next(TVGN_ROOT)),
                           TVIS_EXPANDED) &
              TVIS_EXPANDED);
  TreeViewCollapseNode(a);
  EXPECT_FALSE(SendMessageA(control, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(Next(TVGN_ROOT)),
                            TVIS_EXPANDED) &
               TVIS_EXPANDED);
}

TEST_F(TreeViewTest, DoubleAndRightClicksWithTheMouse) {
  Ref<TGadget> a = TreeViewAddNode("alpha", tree);
  Ref<TGadget> b = TreeViewAddNode("beta", tree);
  SetForegroundWindow(Hwnd(window));
  PumpAWhile(300);
  POINT onB = ItemPoint(Next(TVGN_NEXT, Next(TVGN_ROOT)));
  ASSERT_TRUE(RunXdotool({"mousemove", std::to_string(onB.x), std::to_string(onB.y), "click",
                          "--repeat", "2", "--delay", "80", "1"}));
  ASSERT_TRUE(PumpUntil([] { return !EventsOf(EVENT_GADGETACTION).empty(); }, 5000));
  EXPECT_TRUE(EventsOf(EVENT_GADGETSELECT).at(0).extra == b);
  EXPECT_TRUE(EventsOf(EVENT_GADGETACTION)[0].extra == b);
  EXPECT_EQ(EventsOf(EVENT_GADGETACTION)[0].data, EventsOf(EVENT_GADGETSELECT)[0].data);

  SeenEvents().clear();
  POINT onA = ItemPoint(Next(TVGN_ROOT));
  ASSERT_TRUE(
      RunXdotool({"mousemove", std::to_string(onA.x), std::to_string(onA.y), "click", "3"}));
  ASSERT_TRUE(PumpUntil([] { return !EventsOf(EVENT_GADGETMENU).empty(); }, 5000));
  Seen menu = EventsOf(EVENT_GADGETMENU)[0];
  EXPECT_TRUE(menu.source == tree);
  EXPECT_TRUE(menu.extra == a);
  POINT client = onA;
  ScreenToClient(control, &client);
  EXPECT_EQ(menu.x, client.x);
  EXPECT_EQ(menu.y, client.y);
}

TEST_F(TreeViewTest, FreeingTheSelectedNodeSelectsNoOther) {
  Ref<TGadget> a = TreeViewAddNode("a", tree);
  Ref<TGadget> b = TreeViewAddNode("b", tree);
  TreeViewSelectNode(b);
  SeenEvents().clear();
  TreeViewFreeNode(b);
  PumpAWhile();
  EXPECT_TRUE(EventsOf(EVENT_GADGETSELECT).empty());
  EXPECT_FALSE(TreeViewSelectedNode(tree));
  EXPECT_EQ(Next(TVGN_CARET), nullptr);
}

TEST_F(TreeViewTest, FreeingTheViewFreesItsNodes) {
  Ref<TGadget> a = TreeViewAddNode("a", tree);
  Ref<TGadget> a1 = TreeViewAddNode("a1", a);
  GkResource* natives[] = {NativeOf(a), NativeOf(a1)};
  GadgetFree(tree);
  EXPECT_FALSE(IsWindow(control));
  for (GkResource* native : natives) EXPECT_FALSE(Driver().GadgetFromNative(native));
  EXPECT_EQ(NativeOf(a), nullptr);
  EXPECT_EQ(NativeOf(a1), nullptr);
  EXPECT_FALSE(TreeViewAddNode("late", a));
  EXPECT_FALSE(TreeViewAddNode("not a tree", window));
  EXPECT_EQ(TreeViewCountKids(tree), 0);
  EXPECT_FALSE(TreeViewSelectedNode(tree));
}

TEST_F(TreeViewTest, HundredViewsWithNodesLeaveNothingBehind) {
  Ref<TIconStrip> strip = MakeStrip(2);
  auto makeOne = [&] {
    Ref<TGadget> view = NewTreeView(10, 10, 200, 200, window, 0);
    GadgetSetIconStrip(view, strip);
    Ref<TGadget> top = TreeViewAddNode("top", view, 0);
    for (int i = 0; i < 5; ++i) TreeViewAddNode("kid", top, 1);
    TreeViewSelectNode(top);
    TreeViewExpandNode(top);
    GadgetFree(view);
  };
  GadgetFree(tree);
  makeOne();  // helper windows the control keeps for the thread come with the first
  NativeCounts before = NativeCounts::Take();
  for (int i = 0; i < 100; ++i) makeOne();
  EXPECT_EQ(NativeCounts::Take(), before);
  EXPECT_TRUE(window->kids.empty());
}

}  // namespace
}  // namespace tarn::testing
