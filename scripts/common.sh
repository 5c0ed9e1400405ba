# Shared by the start and test scripts: install the Debian packages the build needs, then build.
set -euo pipefail

VANTREL_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
VANTREL_BUILD="${VANTREL_BUILD:-$VANTREL_ROOT/build}"

PACKAGES=(g++ cmake ninja-build pkg-config qt6-base-dev qt6-image-formats-plugins qt6-gtk-platformtheme libqt6sql6-sqlite
  libx11-dev liblz4-dev libgl-dev libxkbcommon-dev libgumbo-dev libgtest-dev libgmock-dev libcpp-httplib-dev libcurl4-openssl-dev libsqlite3-dev xvfb xauth fonts-dejavu-core
  xdg-utils curl wget nginx openssl python3 clang libclang-rt-14-dev chromium firefox-esr
  desktop-file-utils appstream man-db dpkg-dev file x11-utils qt6-translations-l10n)

install_packages() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
}

# build_vantrel [TARGET...]: configures the build tree and builds the given targets, or everything
# (the programs, the tests and the benchmarks) when none is given.
build_vantrel() {
  cmake -S "$VANTREL_ROOT" -B "$VANTREL_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  local targets=()
  [ $# -gt 0 ] && targets=(--target "$@")
  cmake --build "$VANTREL_BUILD" --parallel "$(nproc)" "${targets[@]}"
}

# The fuzz targets (clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer) in a build
# directory of their own; only the engine libraries and the targets are built.
VANTREL_FUZZ_BUILD="${VANTREL_FUZZ_BUILD:-$VANTREL_ROOT/build-fuzz}"
build_fuzzers() {
  cmake -S "$VANTREL_ROOT" -B "$VANTREL_FUZZ_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Fuzz \
    -DCMAKE_CXX_COMPILER=clang++ -DVANTREL_FUZZ=ON -DVANTREL_BUILD_TESTS=OFF -DVANTREL_BUILD_BENCH=OFF "$@"
  cmake --build "$VANTREL_FUZZ_BUILD" --parallel "$(nproc)" --target vantrel_fuzzers
}
