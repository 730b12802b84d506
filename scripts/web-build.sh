#!/usr/bin/env bash
# The browser build: installs the tool chain, builds SDL2, Bullet and Dear
# ImGui from Debian's source packages once (kept in $out/prefix between
# builds), then configures and builds the game with emcmake.
#   scripts/web-build.sh [BUILD_DIR] [JOBS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
out=$(realpath -m "${1:-$root/build-web}")
jobs=${2:-$(nproc)}
prefix="$out/prefix"
sources="$out/sources"
libs="$out/libs"

bash "$here/install-deps.sh" "$here/packages-web.txt"
# emcc at -O2 needs Debian's acorn module, which this node only finds here.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# apt-get source needs a deb-src entry: a copy of the machine's own entries
# with the type changed, written at run time so no address lives in the repo.
have_deb_src() {
  grep -rqs -e '^Types:.*deb-src' -e '^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/
}
fetch_sources() {
  if ! have_deb_src; then
    [[ $(id -u) -eq 0 ]] || { echo "No deb-src entry for apt-get source; run this as root once." >&2; exit 1; }
    local src
    for src in /etc/apt/sources.list.d/*.sources; do
      [[ -f "$src" ]] || continue
      sed 's/^Types:.*/Types: deb-src/' "$src" > "/etc/apt/sources.list.d/ostrevine-src-$(basename "$src")"
    done
    have_deb_src || { echo "No /etc/apt/sources.list.d/*.sources entry to copy for deb-src." >&2; exit 1; }
    apt-get update -qq
  fi
  mkdir -p "$sources"
  (cd "$sources" && apt-get source --download-only -qq libsdl2 bullet imgui)
  local dsc
  for dsc in "$sources"/*.dsc; do
    (cd "$sources" && dpkg-source -x --no-check "$dsc" >/dev/null)
  done
}
source_dir() { find "$sources" -maxdepth 1 -mindepth 1 -type d -name "$1*" | head -n 1; }

[[ -f "$sources/.unpacked" ]] || { fetch_sources; touch "$sources/.unpacked"; }
mkdir -p "$prefix/include" "$prefix/lib" "$libs"

if [[ ! -f "$libs/.sdl2" ]]; then
  emcmake cmake -S "$(source_dir libsdl2-)" -B "$libs/sdl2" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF \
    -DCMAKE_INSTALL_PREFIX="$prefix"
  ninja -C "$libs/sdl2" -j "$jobs" install
  touch "$libs/.sdl2"
fi
if [[ ! -f "$libs/.bullet" ]]; then
  emcmake cmake -S "$(source_dir bullet-)" -B "$libs/bullet" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_SHARED_LIBS=OFF -DUSE_DOUBLE_PRECISION=OFF -DBUILD_BULLET3=OFF -DBUILD_EXTRAS=OFF \
    -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_UNIT_TESTS=OFF \
    -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DUSE_GLUT=OFF \
    -DUSE_GRAPHICAL_BENCHMARK=OFF -DINSTALL_LIBS=ON -DCMAKE_INSTALL_PREFIX="$prefix"
  ninja -C "$libs/bullet" -j "$jobs" BulletDynamics BulletCollision LinearMath
  cp "$libs"/bullet/src/BulletDynamics/libBulletDynamics.a "$libs"/bullet/src/BulletCollision/libBulletCollision.a \
    "$libs"/bullet/src/LinearMath/libLinearMath.a "$prefix/lib/"
  mkdir -p "$prefix/include/bullet"
  (cd "$(source_dir bullet-)/src" && find . -name '*.h' -exec cp --parents {} "$prefix/include/bullet/" \;)
  touch "$libs/.bullet"
fi
# Header-only libraries: Debian's own headers, seen through links so no other
# system header reaches em++.
for h in nlohmann tweeny stb; do ln -sfn "/usr/include/$h" "$prefix/include/$h"; done
if [[ ! -f "$libs/.imgui" ]]; then
  # Debian's Makefile, with the core and the SDL and OpenGL 3 back ends only.
  rm -rf "$libs/imgui" && cp -r "$(source_dir imgui-)" "$libs/imgui"
  CXXFLAGS=-O2 emmake make -C "$libs/imgui" CC=emcc CXX=em++ AR=emar MULTIARCH=wasm32-emscripten \
    PREFIX="$prefix" LIBS= LIBS_CPPFLAGS="-I$prefix/include -I$prefix/include/SDL2" LIBS_LDFLAGS= \
    SRCS="imgui.cpp imgui_draw.cpp imgui_tables.cpp imgui_widgets.cpp imgui_demo.cpp backends/imgui_impl_sdl.cpp backends/imgui_impl_opengl3.cpp" \
    -j "$jobs" all install-static install-header
  touch "$libs/.imgui"
fi

emcmake cmake -S "$root" -B "$out/game" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DOV_WEB_PREFIX="$prefix" -DOV_WEB_OUT="$out"
cmake --build "$out/game" -j "$jobs"
