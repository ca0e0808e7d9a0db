#pragma once

namespace ombrel::shell {

// Before the first web context: raster the page on the CPU. The notch is a small, mostly still
// overlay whose repaints touch a few tiles; with software GL (common on these machines) rastering
// those tiles through GL costs more than drawing them directly. A value the user set is kept.
void prefer_cpu_raster();

}  // namespace ombrel::shell
