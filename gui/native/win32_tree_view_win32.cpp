// Tree view and tree nodes.
#include "gui/native/win32_tree_view.h"

#include "events/event.h"
#include "gui/native/win32_library.h"

namespace tarn {

namespace {

// No icon is shown as "none": the control takes -1 itself as a request to ask for the image.
int NativeIcon(int32_t icon) { return icon < 0 ? I_IMAGENONE : icon; }

// Reads the lParam stored on an item, which MakeNode sets to the node's id. A null item or a
// failed query gives 0, and 0 is also what the event data carries when no item is involved.
int32_t ItemParam(HWND window, HTREEITEM item) {
  TVITEMA data{};
  data.mask = TVIF_PARAM | TVIF_HANDLE;
  data.hItem = item;
  if (!item || !SendMessageA(window, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&data))) return 0;
  return static_cast<int32_t>(data.lParam);
}

// Wraps TVM_GETNEXTITEM; the control answers null when no item stands in the asked relation, and
// every loop below stops on that null.
HTREEITEM NextItem(HWND window, UINT relation, HTREEITEM from) {
  return reinterpret_cast<HTREEITEM>(
      SendMessageA(window, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(from)));
}

// The first kid of item; for the root the first item of the control.
HTREEITEM FirstKid(HWND window, HTREEITEM item) {
  // TVI_ROOT is not a real item, so its kids are reached through TVGN_ROOT, which gives the first
  // top-level item.
  return item == TVI_ROOT ? NextItem(window, TVGN_ROOT, nullptr)
                          : NextItem(window, TVGN_CHILD, item);
}

// The item after which a new kid of parent goes for index: 0 first, negative or past the last
// kid at the end.
HTREEITEM InsertAfter(HWND window, HTREEITEM parent, int32_t index) {
  // Index 0 and negative indexes need no walk because the control has markers for first and last
  // place.
  if (index == 0) return TVI_FIRST;
  if (index < 0) return TVI_LAST;
  HTREEITEM kid = FirstKid(window, parent);
  // Walks to the kid that will precede the new one. For index 2 the walk starts at kid 0, moves
  // once to kid 1, and the new item lands after it, at index 2. With only one kid the walk runs
  // off the end and the item goes last.
  for (int32_t i = 1; kid && i < index; ++i) kid = NextItem(window, TVGN_NEXT, kid);
  return kid ? kid : TVI_LAST;
}

// Whether item is inside the branch that starts at top.
bool IsInBranch(HWND window, HTREEITEM item, HTREEITEM top) {
  // Climbs from item through its parents, so top counts as inside its own branch. A null item (no
  // selection) is in no branch.
  for (; item; item = NextItem(window, TVGN_PARENT, item)) {
    if (item == top) return true;
  }
  return false;
}

// The mask decides which fields the control takes. The icon is always written but only applies
// when the mask has the image bits, which is why SetText can pass 0.
void SetItem(HWND window, HTREEITEM item, UINT mask, const std::string* text, int32_t icon) {
  TVITEMA data{};
  data.mask = mask | TVIF_HANDLE;
  data.hItem = item;
  if (text) data.pszText = const_cast<char*>(text->c_str());
  data.iImage = data.iSelectedImage = NativeIcon(icon);
  SendMessageA(window, TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&data));
}

}  // namespace

// Node

Win32TreeViewNode::Win32TreeViewNode(Win32TreeView* view, HTREEITEM item, int32_t id)
    : view(view), item(item), id(id) {}

Win32TreeViewNode::~Win32TreeViewNode() {
  // The root is never registered with the view, so only other nodes hand their id to Drop. After
  // Forget, view is null and nothing is dropped twice.
  if (view && !IsRoot()) view->Drop(id);
}

// Forget clears view and item, so this returns null for a freed node and turns every operation on
// it into a no-op.
HWND Win32TreeViewNode::Window() const { return view && item ? view->holder.window : nullptr; }

GkTreeViewNode* Win32TreeViewNode::Insert(int32_t index, const String& text, int32_t icon) {
  HWND window = Window();
  if (!window) return nullptr;
  // Also works on the root, whose item is TVI_ROOT, so that top-level items can be added. Gives
  // null when the node is gone or the control refuses the insert.
  return view->MakeNode(WindowTextBytes(text), icon, item, InsertAfter(window, item, index));
}

void Win32TreeViewNode::Modify(const String& text, int32_t icon) {
  // The root has no text or icon of its own to change.
  if (HWND window = Window(); window && !IsRoot()) {
    std::string bytes = WindowTextBytes(text);
    SetItem(window, item, TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, &bytes, icon);
  }
}

void Win32TreeViewNode::SetText(const String& text) {
  if (HWND window = Window(); window && !IsRoot()) {
    std::string bytes = WindowTextBytes(text);
    SetItem(window, item, TVIF_TEXT, &bytes, 0);
  }
}

void Win32TreeViewNode::Select() {
  if (HWND window = Window(); window && !IsRoot()) {
    // TVGN_CARET makes the item the selected one. The control then sends TVN_SELCHANGED, which
    // Notify turns into a select event.
    SendMessageA(window, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
  }
}

void Win32TreeViewNode::Expand() {
  if (HWND window = Window(); window && !IsRoot()) {
    SendMessageA(window, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item));
  }
}

void Win32TreeViewNode::Collapse() {
  if (HWND window = Window(); window && !IsRoot()) {
    SendMessageA(window, TVM_EXPAND, TVE_COLLAPSE, reinterpret_cast<LPARAM>(item));
  }
}

int32_t Win32TreeViewNode::CountKids() {
  HWND window = Window();
  int32_t count = 0;
  if (!window) return 0;
  // For the root this counts the top-level items.
  for (HTREEITEM kid = FirstKid(window, item); kid; kid = NextItem(window, TVGN_NEXT, kid)) ++count;
  return count;
}

// Deselected first: the control would otherwise select another item in its place and report
// that while the node goes.
void Win32TreeViewNode::Free() {
  HWND window = Window();
  if (!window || IsRoot()) return;
  // A selection anywhere under the node, not just on it, is cleared, since deleting the node
  // deletes that descendant too.
  if (IsInBranch(window, NextItem(window, TVGN_CARET, nullptr), item)) {
    SendMessageA(window, TVM_SELECTITEM, TVGN_CARET, 0);
  }
  // The control sends TVN_DELETEITEM for this item and each descendant. Notify answers each with
  // Forget on its registered node, so descendants' wrappers go inert here too.
  SendMessageA(window, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(item));
  // Also needed when this node was already forgotten by the notification: a second Forget finds
  // view null and does nothing.
  Forget();
}

void Win32TreeViewNode::Forget() {
  if (view && !IsRoot()) view->Drop(id);
  view = nullptr;
  item = nullptr;
}

// View

Win32TreeView::Win32TreeView(GkGroup* parent, int32_t style)
    : Win32Control<GkTreeView>(parent, style) {
  // TVS_LINESATROOT draws lines and buttons for top-level items as well. TVS_SHOWSELALWAYS keeps
  // the selection visible while the control lacks focus.
  DWORD windowStyle = WS_CHILD | WS_CLIPSIBLINGS | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                      TVS_SHOWSELALWAYS;
  Make(WC_TREEVIEWA, "", windowStyle, WS_EX_CLIENTEDGE);
  // The root wraps TVI_ROOT with id 0 and is kept out of nodes_, so no item lookup ever returns
  // it.
  root_ = GkRef<Win32TreeViewNode>::Adopt(new Win32TreeViewNode(this, TVI_ROOT, 0));
}

// The window goes first, unheard, so that its last notifications find no half-destroyed view;
// then every node still alive is cut loose.
Win32TreeView::~Win32TreeView() {
  holder.Destroy();
  std::map<int32_t, Win32TreeViewNode*> left;
  // nodes_ is emptied before the walk, so whatever Forget's call to Drop does to nodes_ cannot
  // disturb this loop.
  left.swap(nodes_);
  for (auto& [id, node] : left) node->Forget();
  root_->Forget();
}

Win32TreeViewNode* Win32TreeView::MakeNode(const std::string& text, int32_t icon, HTREEITEM parent,
                                           HTREEITEM after) {
  do {
    // Takes the next id, wrapping from INT32_MAX to 1 so that 0 and negatives are never handed
    // out. Ids still in use are skipped: with lastId_ at INT32_MAX and 1 taken, the result is 2.
    lastId_ = lastId_ == INT32_MAX ? 1 : lastId_ + 1;
  } while (nodes_.count(lastId_));
  TVINSERTSTRUCTA insert{};
  insert.hParent = parent;
  insert.hInsertAfter = after;
  insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  insert.item.pszText = const_cast<char*>(text.c_str());
  insert.item.iImage = insert.item.iSelectedImage = NativeIcon(icon);
  // The id in lParam is how notifications and NodeOfItem find the node again.
  insert.item.lParam = lastId_;
  auto item = reinterpret_cast<HTREEITEM>(
      SendMessageA(holder.window, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
  // A refused insert registers nothing, though lastId_ has already moved on.
  if (!item) return nullptr;
  auto* node = new Win32TreeViewNode(this, item, lastId_);
  nodes_[lastId_] = node;
  return node;
}

Win32TreeViewNode* Win32TreeView::NodeOfItem(HTREEITEM item) {
  // Maps item to id to node. An item whose id is not registered gives null.
  return item ? static_cast<Win32TreeViewNode*>(NodeOfData(ItemParam(holder.window, item)))
              : nullptr;
}

GkTreeViewNode* Win32TreeView::NodeOfData(int32_t data) {
  auto found = nodes_.find(data);
  return found == nodes_.end() ? nullptr : found->second;
}

GkTreeViewNode* Win32TreeView::SelectedNode() {
  // Null when there is no window or nothing is selected.
  return holder.window ? NodeOfItem(NextItem(holder.window, TVGN_CARET, nullptr)) : nullptr;
}

void Win32TreeView::SetIconStrip(GkIconStrip* strip) {
  GkGadget::SetIconStrip(strip);
  if (holder.window) {
    // The strip's image list becomes the normal list, so the icon numbers given to items index
    // into it.
    SendMessageA(holder.window, TVM_SETIMAGELIST, TVSIL_NORMAL,
                 reinterpret_cast<LPARAM>(IconStripImageList(strip)));
  }
}

void Win32TreeView::SetColor(int32_t r, int32_t g, int32_t b) {
  // RGB casts each channel to a byte, so values outside 0 to 255 keep only their low 8 bits.
  if (holder.window) SendMessageA(holder.window, TVM_SETBKCOLOR, 0, RGB(r, g, b));
}

void Win32TreeView::SetTextColor(int32_t r, int32_t g, int32_t b) {
  if (holder.window) SendMessageA(holder.window, TVM_SETTEXTCOLOR, 0, RGB(r, g, b));
}

void Win32TreeView::Emit(int32_t id, HTREEITEM item, int32_t x, int32_t y) {
  // The event's data is the item's id, or 0 when item is null.
  EmitGadgetEvent(this, id, ItemParam(holder.window, item), 0, x, y, nullptr);
}

LRESULT Win32TreeView::Notify(const NMHDR& header) {
  // This view of the header is only read in the TVN_ cases; the NM_ cases never touch change.
  const auto& change = reinterpret_cast<const NMTREEVIEWA&>(header);
  switch (header.code) {
    // Each notification has an ANSI and a Unicode code, depending on the notification format, so
    // both are accepted.
    case TVN_SELCHANGEDA:
    case TVN_SELCHANGEDW:
      // A selection change to no item, as when Free clears the selection, raises nothing.
      if (change.itemNew.hItem) Emit(EVENT_GADGETSELECT, change.itemNew.hItem);
      break;
    case TVN_ITEMEXPANDEDA:
    case TVN_ITEMEXPANDEDW:
      // The expand and collapse bits are tested apart, each raising its own event.
      if (change.action & TVE_EXPAND) Emit(EVENT_GADGETOPEN, change.itemNew.hItem);
      if (change.action & TVE_COLLAPSE) Emit(EVENT_GADGETCLOSE, change.itemNew.hItem);
      break;
    case TVN_DELETEITEMA:
    case TVN_DELETEITEMW:
      if (auto* node = static_cast<Win32TreeViewNode*>(
              NodeOfData(static_cast<int32_t>(change.itemOld.lParam)))) {
        // The wrapper outlives its item and is only cut loose; it is not deleted here.
        node->Forget();
      }
      break;
    // Reports the selected item, which is not necessarily the one under the pointer.
    case NM_DBLCLK: Emit(EVENT_GADGETACTION, NextItem(holder.window, TVGN_CARET, nullptr)); break;
    case NM_RCLICK: {
      TVHITTESTINFO hit{};
      hit.pt = MessagePointIn(holder.window);
      SendMessageA(holder.window, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
      // When the point is not on an item, the event still carries the position but has data 0.
      Emit(EVENT_GADGETMENU, (hit.flags & TVHT_ONITEM) ? hit.hItem : nullptr, hit.pt.x, hit.pt.y);
      break;
    }
    default: break;
  }
  return 0;
}

// Notifications come from the control to its parent and reach this handler through the
// parent's routing. Return is taken from the control's own key messages, so it acts the same
// whether or not the control reports it.
LRESULT Win32TreeView::HandleMessage(HWND window, UINT message, WPARAM w, LPARAM l,
                                     WNDPROC prevProc) {
  // This handler also sees the parent's messages. Only notifications whose sender is this control
  // are taken; all other messages fall through.
  if (message == WM_NOTIFY && window != holder.window) {
    const auto* header = reinterpret_cast<const NMHDR*>(l);
    if (header && header->hwndFrom == holder.window) return Notify(*header);
  }
  if (message == WM_KEYDOWN && window == holder.window && w == VK_RETURN) {
    // Returning 0 keeps the key from the control, so Enter raises exactly this one action.
    Emit(EVENT_GADGETACTION, NextItem(window, TVGN_CARET, nullptr));
    return 0;
  }
  return CallWindowProcA(prevProc, window, message, w, l);
}

}  // namespace tarn
