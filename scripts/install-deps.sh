#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the window need, when any is missing.
# Usage: scripts/install-deps.sh [clang] [package] [e2e] [web] [web-tests]: also the compiler of
# the sanitizer build, the tools that build and check the Debian package, what the end-to-end run
# needs besides, what the web build needs, or what the web page's browser tests need.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libbullet-dev libglm-dev libsqlite3-dev nlohmann-json3-dev
  libspdlog-dev libfmt-dev libcli11-dev libcurl4-openssl-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libepoxy-dev libstb-dev
  libfontconfig-dev libunibreak-dev
  fonts-dejavu-core fonts-droid-fallback
  xvfb xauth libgl1-mesa-dri
  parallel sqlite3 libnlopt-cxx-dev
)
for group in "$@"; do
  case "$group" in
    clang) PACKAGES+=(clang) ;;
    package) PACKAGES+=(dpkg-dev lintian desktop-file-utils appstream) ;;
    # The EGL side of the software GL driver, and the browser that renders the balance report page.
    e2e) PACKAGES+=(libegl-mesa0 chromium) ;;
    # The web build: the compiler, node to run it, and what fetching and unpacking Debian's source
    # packages of the web libraries takes (SQLite's one-file source is made with tclsh).
    # (A node from elsewhere may carry its own npm.)
    web) PACKAGES+=(emscripten nodejs binaryen dpkg-dev debian-archive-keyring xz-utils tcl)
         command -v npm >/dev/null 2>&1 || PACKAGES+=(npm) ;;
    # The browser that plays the web page in its tests (npm fetches their driver).
    web-tests) PACKAGES+=(chromium nodejs)
         command -v npm >/dev/null 2>&1 || PACKAGES+=(npm) ;;
    *) echo "install-deps: unknown group $group (clang, package, e2e, web or web-tests)" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
