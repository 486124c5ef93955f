// TWin32Gadget's value operations: progress bars, sliders and scripts of HTML views. Gadgets
// of other classes ignore them (and read 0 or "").
#include "gui/native/win32_api.h"

#include "gui/native/gk_gadget.h"
#include "gui/win32/win32_gui.h"

namespace tarn {

void TWin32Gadget::SetValue(double value) {
  if (auto* bar = dynamic_cast<GkProgBar*>(nativeGadget)) bar->SetValue(value);
}

void TWin32Gadget::SetRange(int32_t min, int32_t max) {
  if (auto* slider = dynamic_cast<GkSlider*>(nativeGadget)) slider->SetRange(min, max);
}

void TWin32Gadget::SetProp(int32_t value) {
  if (auto* slider = dynamic_cast<GkSlider*>(nativeGadget)) slider->SetProp(value);
}

int32_t TWin32Gadget::GetProp() {
  auto* slider = dynamic_cast<GkSlider*>(nativeGadget);
  return slider ? slider->GetProp() : 0;
}

String TWin32Gadget::RunScript(const String& script) {
  auto* view = dynamic_cast<GkHtmlView*>(nativeGadget);
  return view ? view->RunScript(script) : String();
}

}  // namespace tarn
