#pragma once

namespace ombrel::platform {

// What the window manager keeps of an overlay's states. "On every workspace" is the desktop 0xFFFFFFFF:
// _NET_WM_STATE_STICKY is not it (openbox never sets it, KWin keeps it on a window moved to one desktop).
struct OverlayState {
  bool above = false;
  bool on_all_desktops = false;
};

}  // namespace ombrel::platform
