#pragma once

namespace ombrel::shell {

// Before the first web context: raster the page on the CPU. The notch is a small, mostly still
// overlay whose repaints touch a few tiles; with software GL (common on these machines) rastering
// those tiles through GL costs more than drawing them directly. A value the user set is kept.
void prefer_cpu_raster();

// While one lives, GTK starts with its windows drawn by Cairo rather than GL (GDK reads the choice once,
// as it starts). The page's frames are rastered on the CPU anyway, so GL only adds an upload; and GTK 3
// leaves rows of a GL-drawn window unpainted once the window has an X shape, which the notch takes when
// nothing composites. Programs started later do not inherit the choice; a value the user set is kept.
class CairoDrawnWindows {
 public:
  CairoDrawnWindows();
  ~CairoDrawnWindows();
  CairoDrawnWindows(const CairoDrawnWindows&) = delete;
  CairoDrawnWindows& operator=(const CairoDrawnWindows&) = delete;

 private:
  bool set_here_;
};

}  // namespace ombrel::shell
