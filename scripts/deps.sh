# Sourced by run.sh and test.sh: installs the Debian packages that are missing
# and configures + builds the project in build/.

# What building and running the program needs (run.sh): the compiler and
# libraries, the fonts it draws with, and for a machine without a display a
# private X server with a window manager and a screenshot tool.
SCALIMO_RUN_PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools libxcb1-dev libxcb-shape0-dev libxcb-xinput-dev libxcb-damage0-dev libfontconfig-dev libgl-dev libpipewire-0.3-dev
  fonts-wine fonts-dejavu-core fonts-wqy-microhei fonts-ipafont-gothic
  xvfb openbox x11-utils imagemagick
)
# What the tests, benchmarks and the package's checks need besides
# (test.sh).
SCALIMO_TEST_PACKAGES=(
  libbenchmark-dev
  trayer xfwm4 xfce4-panel xfconf xdotool x11-xserver-utils xclip
  metacity mutter kwin-x11 i3-wm
  python3 libglib2.0-bin desktop-file-utils appstream dbus-x11
  dpkg-dev librsvg2-bin lintian
  clang libclang-rt-14-dev clang-format
  sway xwayland grim foot
  pipewire pipewire-bin wireplumber python3-gi gir1.2-glib-2.0
  gstreamer1.0-pipewire gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-tools
  mutter gnome-shell xdg-desktop-portal xdg-desktop-portal-gnome gir1.2-gtk-3.0 python3-gi-cairo
)
SCALIMO_PACKAGES=("${SCALIMO_RUN_PACKAGES[@]}" "${SCALIMO_TEST_PACKAGES[@]}")

# apt-get that waits for another apt-get or dpkg (unattended upgrades on a
# desktop) instead of failing at once on its lock.
scalimo_apt_get() {
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 "$@"
}

# Installs the missing packages of the list given (default: all of them).
scalimo_install_missing() {
  local wanted=("$@") missing=() p
  [ ${#wanted[@]} -eq 0 ] && wanted=("${SCALIMO_PACKAGES[@]}")
  for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing packages: ${missing[*]}"
  scalimo_apt_get update -qq || return 1
  scalimo_apt_get install -y -qq --no-install-recommends "${missing[@]}" || return 1
}

scalimo_build() {
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DSCALIMO_BUILD_TESTS=ON -DSCALIMO_BUILD_BENCH=ON >/dev/null || return 1
  cmake --build build --parallel "$(nproc)" || return 1
}

# Only the program and the files beside it (languages, help): what run.sh
# needs. The tests and benchmarks are built by test.sh.
scalimo_build_program() {
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DSCALIMO_BUILD_TESTS=OFF -DSCALIMO_BUILD_BENCH=OFF >/dev/null || return 1
  cmake --build build --parallel "$(nproc)" --target scalimo || return 1
}

scalimo_build_fuzzers() {
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DSCALIMO_BUILD_FUZZERS=ON -DSCALIMO_BUILD_TESTS=OFF -DSCALIMO_BUILD_BENCH=OFF >/dev/null || return 1
  cmake --build build-fuzz --parallel "$(nproc)" --target fuzz_ini fuzz_languages || return 1
}
