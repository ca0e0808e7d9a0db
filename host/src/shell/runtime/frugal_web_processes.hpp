#pragma once

namespace ombrel::shell {

// Settings the web processes inherit, made before the first web context. A value the user set is kept.

// Raster the page on the CPU. The notch is a small, mostly still overlay whose repaints touch a few tiles;
// with software GL (common on these machines) rastering those tiles through GL costs more than drawing
// them directly.
void prefer_cpu_raster();

// Stop the pages' scripts at JavaScriptCore's middle optimising tier. The top one pays off only for
// long-running computation, which these pages never do, and the first function it compiles (a getter the
// bundle's calls into React go through, within seconds of start) pages in over a megabyte of that
// compiler for the life of the process.
void skip_top_script_tier();

}  // namespace ombrel::shell
