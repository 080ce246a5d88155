# Sourced by run.sh and test.sh: installs the Debian packages that are missing
# and configures + builds the project in build/.

SCALIMO_PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools libxcb1-dev libxcb-shape0-dev libgl-dev libbenchmark-dev
  fonts-wine fonts-dejavu-core fonts-wqy-microhei
  xvfb openbox trayer xdotool x11-utils x11-xserver-utils imagemagick
  xfwm4 metacity mutter kwin-x11 i3-wm
  python3 libglib2.0-bin desktop-file-utils appstream dbus-x11
  dpkg-dev librsvg2-bin lintian
  clang libclang-rt-14-dev clang-format
  sway xwayland grim foot
  libpipewire-0.3-dev pipewire pipewire-bin wireplumber python3-gi gir1.2-glib-2.0
  gstreamer1.0-pipewire gstreamer1.0-plugins-base gstreamer1.0-tools
)

scalimo_install_missing() {
  local missing=()
  for p in "${SCALIMO_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing packages: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update -qq || return 1
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" || return 1
}

scalimo_build() {
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null || return 1
  cmake --build build --parallel "$(nproc)" || return 1
}

# Only the program and the files beside it (languages, help): what run.sh
# needs. The tests and benchmarks are built by test.sh.
scalimo_build_program() {
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null || return 1
  cmake --build build --parallel "$(nproc)" --target scalimo || return 1
}

scalimo_build_fuzzers() {
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DSCALIMO_BUILD_FUZZERS=ON -DSCALIMO_BUILD_TESTS=OFF -DSCALIMO_BUILD_BENCH=OFF >/dev/null || return 1
  cmake --build build-fuzz --parallel "$(nproc)" --target fuzz_ini fuzz_languages || return 1
}
