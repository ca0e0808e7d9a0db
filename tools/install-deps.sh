#!/usr/bin/env bash
# Installs the Debian packages the project needs, only when some are missing.
set -euo pipefail

packages=(
  # build
  ca-certificates git make cmake g++ pkg-config
  libgtk-3-dev libwebkit2gtk-4.1-dev nlohmann-json3-dev libsqlite3-dev
  libx11-dev libxext-dev libxi-dev libxrandr-dev libxtst-dev libwayland-dev libnotify-dev libayatana-appindicator3-dev libpango1.0-dev libfontconfig-dev
  libgtest-dev libgmock-dev googletest
  # the ambient loop, mixed and played by the host
  libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev gstreamer1.0-plugins-base
  # updates: HTTPS fetch, signature checks, and the release signing tool
  libcurl4-openssl-dev libsodium-dev minisign
  # lint
  clang-format clang-tidy
  # interface build and tests
  nodejs npm
  # running without a display, and the end-to-end tests
  xvfb openbox xcompmgr xdotool x11-utils x11-xserver-utils imagemagick dbus webkit2gtk-driver
  # the storage fault tests: chattr makes the database's files immutable, python3 reads them from outside
  e2fsprogs python3
  # the other desktops' window managers the notch must work under
  mutter kwin-x11 xfwm4
  # Wayland sessions for the end-to-end stages: compositors, their Xwayland, typing, screenshots, and
  # xhost to let the tests' user into an Xwayland of another user
  kwin-wayland sway xwayland wtype grim
  python3-gi gir1.2-gtk-3.0
  # the Debian package and its checks
  dpkg-dev file desktop-file-utils appstream lintian
  # a real desktop panel for the status item (its notification area, its settings daemon)
  xfce4-panel xfconf
  # desktops whose top panels hold the top of the screen: GNOME Shell on X11, and Plasma's shell (its desktop
  # layout, the activity daemon it refuses to start without, kded for the tray's watcher) on kwin_x11
  gnome-shell plasma-workspace plasma-desktop-data kactivitymanagerd kded5
  # media the web view and the host decode, and the sound servers the host plays into (tests, benchmarks)
  gstreamer1.0-libav gstreamer1.0-plugins-good gstreamer1.0-tools gstreamer1.0-pulseaudio
  pulseaudio pulseaudio-utils pipewire pipewire-pulse wireplumber
  # the tests' look at the session bus, and another desktop's theme for the secondary windows
  libglib2.0-bin breeze-gtk-theme
  # the wall clock set forward and back under the running program
  faketime
  # the accessibility bus and a client that reads and works the accessible tree as a screen reader does
  at-spi2-core python3-pyatspi
)

missing=()
for package in "${packages[@]}"; do
  # A newer Node.js installed outside Debian's packages serves as well as Debian's.
  if [[ $package == nodejs || $package == npm ]] && command -v "${package/nodejs/node}" >/dev/null 2>&1; then
    continue
  fi
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

echo "Installing Debian packages: ${missing[*]}"
sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then
  command -v sudo >/dev/null 2>&1 || { echo "need root (or sudo) to install: ${missing[*]}" >&2; exit 1; }
  sudo_cmd=(sudo)
fi
"${sudo_cmd[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
