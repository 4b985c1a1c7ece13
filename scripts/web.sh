#!/usr/bin/env bash
# scripts/web.sh [--test] [--board ORIGIN]: the game as a web page.
#
#   1. installs Debian's emscripten and chromium (and what the native build needs),
#   2. builds the libraries the engine uses from Debian's own source packages
#      with emcc, once, into build-web/prefix (a second run rebuilds nothing),
#   3. builds the native asset pack (build/assets) and the page:
#      build-web/morvalen.html + .js + .wasm + .data, its icons, manifest,
#      service worker and precompressed (.gz) copies.
#   --test then runs the browser test (tests/web) against the page.
#   --board ORIGIN (http[s]://host[:port]) lets the page reach that shared
#   board, and no other (its Content-Security-Policy names it).
#
# Serve it with:  scripts/serve-web.py   (the precompressed files, on 127.0.0.1:8000)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
web=${MORVALEN_WEB_DIR:-$root/build-web}
native=${MORVALEN_NATIVE_BUILD:-$root/build}
prefix=$web/prefix
src=$web/src
jobs=$(nproc)
run_test=0
board=${MORVALEN_WEB_BOARD:-}
while [ $# -gt 0 ]; do
  arg=$1
  shift
  case $arg in
    --test) run_test=1 ;;
    --board)
      board=${1:?--board needs an origin}
      shift
      ;;
    --board=*) board=${arg#--board=} ;;
    -h | --help)
      sed -n '2,14p' "$0"
      exit 0
      ;;
    *)
      echo "web.sh: unknown option $arg" >&2
      exit 2
      ;;
  esac
done

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
apt_install() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -qE "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "web.sh: installing ${missing[*]}"
  $sudo apt-get -o DPkg::Lock::Timeout=600 update -qq
  $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

bash "$root/scripts/install-deps.sh"
apt_install emscripten chromium dpkg-dev python3 gzip
# The browser test's node and npm: Debian's, unless the machine has its own.
if ! command -v node >/dev/null; then apt_install nodejs; fi
if ! command -v npm >/dev/null; then apt_install npm; fi

# Debian's emscripten finds its JavaScript tools (acorn, terser, ...) here.
export NODE_PATH=/usr/share/nodejs
# Its cache (the prebuilt system libraries) must be writable: copy Debian's
# beside the build when it is not.
if [ ! -w /usr/share/emscripten/cache ]; then
  export EM_CACHE=$web/emcache
  [ -d "$EM_CACHE/sysroot" ] || cp -a /usr/share/emscripten/cache "$EM_CACHE"
fi
mkdir -p "$prefix/include" "$prefix/lib" "$src"

# --- Debian source packages ------------------------------------------------
# deb-src entries mirror the machine's own deb entries, so the sources come
# from wherever its binaries come from.
add_deb_src() {
  if grep -rqsE '^(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/ 2>/dev/null; then
    return 0
  fi
  local out
  out=$(mktemp)
  if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb \(.*\)$/deb-src \1/p' /etc/apt/sources.list >>"$out"
  fi
  for f in /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] && sed -n 's/^deb \(.*\)$/deb-src \1/p' "$f" >>"$out"
  done
  [ -s "$out" ] && $sudo install -m 644 "$out" /etc/apt/sources.list.d/morvalen-web-src.list
  : >"$out"
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    # deb822 stanzas: keep the binary ones, typed as sources.
    awk 'BEGIN { RS = ""; ORS = "\n\n" } /(^|\n)Types:[^\n]*deb([ \n]|$)/ && !/Enabled: *no/ {
           sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f" >>"$out"
  done
  [ -s "$out" ] && $sudo install -m 644 "$out" /etc/apt/sources.list.d/morvalen-web-src.sources
  rm -f "$out"
  $sudo apt-get -o DPkg::Lock::Timeout=600 update -qq
}

# fetch NAME: unpacks Debian's source of NAME (patched) under $src and prints
# its folder. The served version is whatever the deb-src entries list now.
fetch() {
  local name=$1 dir
  dir=$(find "$src" -mindepth 1 -maxdepth 1 -type d -name "$name-[0-9]*" -print -quit 2>/dev/null || true)
  if [ -z "$dir" ]; then
    add_deb_src
    # An index may list a version its archive no longer serves (zlib's
    # security update, for one): fall back through the listed versions.
    local v ok=0
    for v in "" $(apt-cache showsrc "$name" 2>/dev/null | sed -n 's/^Version: //p' | sort -u -V -r); do
      if (cd "$src" && apt-get source -qq "$name${v:+=$v}" >/dev/null 2>&1); then
        ok=1
        break
      fi
    done
    if [ $ok -eq 0 ]; then
      echo "web.sh: cannot fetch the Debian source of $name" >&2
      return 1
    fi
    dir=$(find "$src" -mindepth 1 -maxdepth 1 -type d -name "$name-[0-9]*" -print -quit)
  fi
  echo "$dir"
}

# A stamp per library: its source folder's name, so a new Debian version
# rebuilds it and nothing else does.
built() { [ -f "$prefix/.built-$1" ] && [ "$(cat "$prefix/.built-$1")" = "$2" ]; }
mark() { echo "$2" >"$prefix/.built-$1"; }

emflags="-O2"
cmake_lib() {
  # cmake_lib NAME SOURCE_DIR [cmake args...]
  local name=$1 dir=$2
  shift 2
  local b=$web/deps/$name
  rm -rf "$b"
  emcmake cmake -S "$dir" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DCMAKE_C_FLAGS="$emflags" -DCMAKE_CXX_FLAGS="$emflags" -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_POLICY_DEFAULT_CMP0074=NEW "$@" >"$web/deps/$name.log" 2>&1 ||
    {
      tail -30 "$web/deps/$name.log" >&2
      return 1
    }
  cmake --build "$b" --parallel "$jobs" >>"$web/deps/$name.log" 2>&1 &&
    cmake --install "$b" >>"$web/deps/$name.log" 2>&1 || {
    tail -30 "$web/deps/$name.log" >&2
    return 1
  }
}

build_deps() {
  mkdir -p "$web/deps"
  local d
  d=$(fetch zlib)
  if ! built zlib "$(basename "$d")"; then
    echo "web.sh: building $(basename "$d")"
    # Its own configure: Debian's tarball lacks the Windows files its CMake
    # list names.
    (cd "$d" && emconfigure ./configure --static --prefix="$prefix" >"$web/deps/zlib.log" 2>&1 &&
      emmake make -j"$jobs" libz.a >>"$web/deps/zlib.log" 2>&1 &&
      emmake make install >>"$web/deps/zlib.log" 2>&1) || {
      tail -30 "$web/deps/zlib.log" >&2
      exit 1
    }
    mark zlib "$(basename "$d")"
  fi
  d=$(fetch libogg)
  if ! built ogg "$(basename "$d")"; then
    echo "web.sh: building $(basename "$d")"
    # check_type_size cannot read sizes out of a wasm link; they are known.
    local sizes=() t
    for t in INT16:2 UINT16:2 U_INT16:2 INT32:4 UINT32:4 U_INT32:4 INT64:8 SHORT:2 INT:4 LONG:4 LONG_LONG:8; do
      sizes+=("-DHAVE_${t%%:*}_SIZE=TRUE" "-D${t%%:*}_SIZE=${t#*:}")
    done
    cmake_lib ogg "$d" -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF "${sizes[@]}"
    mark ogg "$(basename "$d")"
  fi
  d=$(fetch libvorbis)
  if ! built vorbis "$(basename "$d")"; then
    echo "web.sh: building $(basename "$d")"
    cmake_lib vorbis "$d" -DOGG_ROOT="$prefix" -DBUILD_TESTING=OFF
    mark vorbis "$(basename "$d")"
  fi
  d=$(fetch tinyxml2)
  if ! built tinyxml2 "$(basename "$d")"; then
    echo "web.sh: building $(basename "$d")"
    cmake_lib tinyxml2 "$d" -Dtinyxml2_BUILD_TESTING=OFF -DBUILD_TESTING=OFF
    mark tinyxml2 "$(basename "$d")"
  fi
  d=$(fetch freetype)
  if ! built freetype "$(basename "$d")"; then
    echo "web.sh: building $(basename "$d")"
    # Debian drops freetype's bundled zlib: it must use the one built above.
    emflags="-O2 -DFT_CONFIG_OPTION_SYSTEM_ZLIB" cmake_lib freetype "$d" \
      -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
      -DFT_DISABLE_BROTLI=ON -DZLIB_ROOT="$prefix"
    mark freetype "$(basename "$d")"
  fi
  d=$(fetch libsdl2)
  if ! built sdl2 "$(basename "$d")"; then
    echo "web.sh: building $(basename "$d")"
    cmake_lib sdl2 "$d" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF \
      -DSDL_THREADS=OFF
    mark sdl2 "$(basename "$d")"
  fi
  d=$(fetch libsdl2-image)
  if ! built sdl2-image "$(basename "$d")"; then
    echo "web.sh: building $(basename "$d")"
    # PNG through the bundled stb_image (and miniz for screenshots): the
    # pack is PNG only.
    cmake_lib sdl2-image "$d" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF \
      -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_AVIF=OFF \
      -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
      -DSDL2IMAGE_BMP=ON -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF \
      -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF \
      -DSDL2IMAGE_XV=OFF
    mark sdl2-image "$(basename "$d")"
  fi
  d=$(fetch libsdl2-ttf)
  if ! built sdl2-ttf "$(basename "$d")"; then
    echo "web.sh: building $(basename "$d")"
    cmake_lib sdl2-ttf "$d" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_HARFBUZZ=OFF \
      -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a" -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2"
    mark sdl2-ttf "$(basename "$d")"
  fi
  # Boost.Graph and lexical_cast are header-only; the host's headers are
  # plain C++, but only boost/ may be seen, never the rest of /usr/include.
  [ -e "$prefix/include/boost" ] || ln -s /usr/include/boost "$prefix/include/boost"
  # So is nlohmann/json (the shared board's client).
  [ -e "$prefix/include/nlohmann" ] || ln -s /usr/include/nlohmann "$prefix/include/nlohmann"
  # OpenAL is emscripten's own, whose headers lack the extension
  # declarations (loopback, spatialize): OpenAL Soft's headers declare the
  # same API and those too. Extensions the browser lacks are refused at run
  # time.
  mkdir -p "$prefix/include/AL"
  for h in al.h alc.h alext.h efx.h; do install -C -m 644 "/usr/include/AL/$h" "$prefix/include/AL/$h"; done
}

build_deps
echo "web.sh: libraries ready in $prefix"

# --- the asset pack and the page ---------------------------------------
# The pack is drawn by the native asset generator; the native game also
# gives the browser test its reference screenshot.
nice bash "$root/scripts/build.sh" "$native" >/dev/null
[ -d "$native/assets/sprites" ] || {
  echo "web.sh: the native build made no asset pack in $native/assets" >&2
  exit 1
}
# A font for the labels: the pack's own when it ships one, else Debian's.
fonts=""
if ! find "$native/assets/fonts" -name '*.ttf' -o -name '*.otf' 2>/dev/null | grep -q .; then
  fonts=$web/fonts
  mkdir -p "$fonts"
  cp -u /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf "$fonts/"
fi
page=$web/game
if [ ! -f "$page/CMakeCache.txt" ]; then
  emcmake cmake -S "$root" -B "$page" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DMORVALEN_TESTS=OFF -DMORVALEN_BENCH=OFF -DMORVALEN_WEB_PREFIX="$prefix" \
    -DMORVALEN_WEB_ASSETS="$native/assets" -DMORVALEN_WEB_FONTS="$fonts" >"$web/game-configure.log" 2>&1 || {
    tail -30 "$web/game-configure.log" >&2
    exit 1
  }
else
  cmake "$page" -DMORVALEN_WEB_FONTS="$fonts" >/dev/null
fi
nice cmake --build "$page" --parallel "$jobs"
for ext in html js wasm data; do
  cp "$page/app/morvalen.$ext" "$web/morvalen.$ext"
done
# The pack changes without the program being relinked: the .data is
# written by the link, so relink when the pack is newer.
if [ "$native/assets/.generated" -nt "$page/app/morvalen.data" ]; then
  rm -f "$page/app/morvalen.html"
  nice cmake --build "$page" --parallel "$jobs"
  for ext in html js wasm data; do cp "$page/app/morvalen.$ext" "$web/morvalen.$ext"; done
fi
[ -f "$web/index.html" ] || ln -sf morvalen.html "$web/index.html"
# The icons are her face on the HUD, from a run of the native game.
shot=$web/icon-shot.png
if [ ! -f "$shot" ] || [ "$native/assets/.generated" -nt "$shot" ]; then
  shots=$(mktemp -d)
  printf '60 down 0 120 88\n62 up 0 120 88\n150 down 0 175 88\n152 up 0 175 88\n' >"$shots/start.txt"
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$native/app/morvalen" --headless --frames 330 \
    --data-dir "$shots/data" --input "$shots/start.txt" --screenshot "$shot" >/dev/null 2>&1 || {
    rm -rf "$shots"
    echo "web.sh: the native game made no screenshot for the icons" >&2
    exit 1
  }
  rm -rf "$shots"
fi
# The download sizes, the service worker, the manifest, the icons and the
# precompressed copies.
python3 "$root/app/web/finish_page.py" "$web" --icon-shot "$shot" ${board:+--board "$board"}
echo "web.sh: page ready: $web/morvalen.html"
echo "web.sh: serve it with: scripts/serve-web.py (http://127.0.0.1:8000/morvalen.html)"

if [ $run_test -eq 1 ]; then
  bash "$root/tests/web/run.sh" "$web" "$native"
fi
