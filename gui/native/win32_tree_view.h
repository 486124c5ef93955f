// The tree view ("SysTreeView32") and its nodes.
//
// The view owns a root node that stands for the control's root; every other node is made by
// Insert on the node above it and holds one item of the control. An item carries its node's
// id (a small number, unique in its view) as its parameter, and events name nodes by that id
// in their data, which fits the 32-bit data of every build; NodeOfData turns it back. The
// view knows its nodes without holding them: a node leaves the view's table when its item goes
// or when it is deleted, and the view cuts its nodes loose when it is destroyed first.
//
// Events: a node selected (EVENT_GADGETSELECT), expanded or collapsed by the user
// (EVENT_GADGETOPEN, EVENT_GADGETCLOSE), double click or Return (EVENT_GADGETACTION, the
// selected node), right click (EVENT_GADGETMENU, the node under the pointer, x and y in the
// view's client area). GUI thread only.
#pragma once

#include <map>

#include "gui/native/win32_controls.h"

#include <commctrl.h>

namespace tarn {

class Win32TreeView;

class Win32TreeViewNode : public GkTreeViewNode {
 public:
  Win32TreeViewNode(Win32TreeView* view, HTREEITEM item, int32_t id);

  GkTreeViewNode* Insert(int32_t index, const String& text, int32_t icon) override;
  void Modify(const String& text, int32_t icon) override;
  void SetText(const String& text) override;
  void Select() override;
  void Expand() override;
  void Collapse() override;
  int32_t CountKids() override;
  void Free() override;

  // The item is gone: later operations do nothing.
  void Forget();

  Win32TreeView* view;
  HTREEITEM item;  // TVI_ROOT for the root, null once the item is gone
  const int32_t id;

 protected:
  ~Win32TreeViewNode() override;

 private:
  HWND Window() const;
  bool IsRoot() const { return item == TVI_ROOT; }
};

class Win32TreeView : public Win32Control<GkTreeView> {
 public:
  Win32TreeView(GkGroup* parent, int32_t style);

  GkTreeViewNode* Root() override { return root_.Get(); }
  GkTreeViewNode* SelectedNode() override;
  GkTreeViewNode* NodeOfData(int32_t data) override;
  void SetIconStrip(GkIconStrip* strip) override;
  void SetColor(int32_t r, int32_t g, int32_t b) override;
  void SetTextColor(int32_t r, int32_t g, int32_t b) override;
  LRESULT HandleMessage(HWND window, UINT message, WPARAM w, LPARAM l, WNDPROC prevProc) override;

  // A node for a new item; the caller holds its one reference.
  Win32TreeViewNode* MakeNode(const std::string& text, int32_t icon, HTREEITEM parent,
                              HTREEITEM after);
  Win32TreeViewNode* NodeOfItem(HTREEITEM item);
  // The node with id leaves the table.
  void Drop(int32_t id) { nodes_.erase(id); }

 protected:
  ~Win32TreeView() override;

 private:
  LRESULT Notify(const NMHDR& header);
  void Emit(int32_t id, HTREEITEM item, int32_t x = 0, int32_t y = 0);

  GkRef<Win32TreeViewNode> root_;
  std::map<int32_t, Win32TreeViewNode*> nodes_;  // by id; no references
  int32_t lastId_ = 0;
};

}  // namespace tarn
