// TWin32Gadget's tree operations. A tree view acts through its root node; its nodes are
// gadgets of class 16 that wrap the native nodes, each a kid of the gadget it was inserted
// under, so freeing a tree view or a node frees the nodes under it first.
#include "gui/native/win32_api.h"

#include "gui/model/gui_constants.h"
#include "gui/native/gk_gadget.h"
#include "gui/win32/win32_gui.h"
#include "gui/win32/win32_gui_private.h"

namespace tarn {

namespace {

// The native node a tree view (its root) or a node gadget stands for, or null.
GkTreeViewNode* NativeNode(const TWin32Gadget& gadget) {
  if (gadget.gadgetClass == GADGET_TREEVIEW) {
    auto* view = dynamic_cast<GkTreeView*>(gadget.nativeGadget);
    return view ? view->Root() : nullptr;
  }
  if (gadget.gadgetClass == GADGET_NODE) return dynamic_cast<GkTreeViewNode*>(gadget.nativeGadget);
  return nullptr;
}

// The native tree view a tree view gadget or one of its node gadgets belongs to, or null.
GkTreeView* NativeTreeView(Ref<TWin32Gadget> gadget) {
  while (gadget && gadget->gadgetClass == GADGET_NODE) gadget = Cast<TWin32Gadget>(gadget->parent);
  if (!gadget || gadget->gadgetClass != GADGET_TREEVIEW) return nullptr;
  return dynamic_cast<GkTreeView*>(gadget->nativeGadget);
}

}  // namespace

Ref<TGadget> TWin32Gadget::InsertNode(int32_t index, const String& newText, int32_t icon) {
  GkTreeViewNode* under = NativeNode(*this);
  GkTreeViewNode* node = under ? under->Insert(index, newText, icon) : nullptr;
  if (!node) return nullptr;
  Ref<TWin32Gadget> gadget = Create(GADGET_NODE, node, Ref<TGadget>(this));
  gadget->text = newText;
  return gadget;
}

void TWin32Gadget::ModifyNode(const String& newText, int32_t icon) {
  if (gadgetClass != GADGET_NODE || !nativeGadget) return;
  if (GkTreeViewNode* node = NativeNode(*this)) node->Modify(newText, icon);
  text = newText;  // GetText of a node reads this field
}

Ref<TGadget> TWin32Gadget::SelectedNode() {
  GkTreeView* view = NativeTreeView(Ref<TWin32Gadget>(this));
  GkTreeViewNode* node = view ? view->SelectedNode() : nullptr;
  return node ? GadgetFromNativeResource(node) : nullptr;
}

int32_t TWin32Gadget::CountKids() {
  GkTreeViewNode* node = NativeNode(*this);
  return node ? node->CountKids() : 0;
}

}  // namespace tarn
