#!/usr/bin/env bash
# scripts/windows.sh [--test]: the game for 64-bit Windows, cross-built here.
#
#   1. installs Debian's mingw-w64 (posix threads) and zip (--test also wine),
#   2. builds the libraries the engine uses from Debian's own source packages
#      with mingw, once, into build-windows/prefix (a second run rebuilds
#      nothing): zlib, libpng, Ogg/Vorbis, FreeType, HarfBuzz, SDL2, SDL2_image,
#      SDL2_ttf, OpenAL Soft, tinyxml2 (Boost's headers are header-only),
#   3. builds the native asset pack (build/assets) and morvalen.exe,
#   4. packs build-windows/morvalen-<version>-windows-x64.zip: morvalen.exe,
#      its DLLs, the asset pack and the licences.
#   --test then runs tests/windows/run.sh: the build under wine, compared
#   with the Linux build run for run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
win=${MORVALEN_WINDOWS_DIR:-$root/build-windows}
native=${MORVALEN_NATIVE_BUILD:-$root/build}
prefix=$win/prefix
src=$win/src
jobs=$(nproc)
run_test=0
for arg in "$@"; do
  case $arg in
    --test) run_test=1 ;;
    -h | --help)
      sed -n '2,13p' "$0"
      exit 0
      ;;
    *)
      echo "windows.sh: unknown option $arg" >&2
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
  echo "windows.sh: installing ${missing[*]}"
  $sudo apt-get -o DPkg::Lock::Timeout=600 update -qq
  $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

bash "$root/scripts/install-deps.sh"
apt_install g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 \
  mingw-w64-x86-64-dev dpkg-dev zip autoconf automake libtool make
export MORVALEN_WINDOWS_PREFIX=$prefix
toolchain=$root/cmake/MingwToolchain.cmake
host=x86_64-w64-mingw32
mkdir -p "$prefix/include" "$prefix/lib" "$prefix/bin" "$src" "$win/deps"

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
  [ -s "$out" ] && $sudo install -m 644 "$out" /etc/apt/sources.list.d/morvalen-src.list
  : >"$out"
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk 'BEGIN { RS = ""; ORS = "\n\n" } /(^|\n)Types:[^\n]*deb([ \n]|$)/ && !/Enabled: *no/ {
           sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f" >>"$out"
  done
  [ -s "$out" ] && $sudo install -m 644 "$out" /etc/apt/sources.list.d/morvalen-src.sources
  rm -f "$out"
  $sudo apt-get -o DPkg::Lock::Timeout=600 update -qq
}

# fetch NAME: unpacks Debian's source of NAME (patched) under $src and prints
# its folder.
fetch() {
  local name=$1 dir
  dir=$(find "$src" -mindepth 1 -maxdepth 1 -type d -name "$name-[0-9]*" -print -quit 2>/dev/null || true)
  if [ -z "$dir" ]; then
    add_deb_src
    # An index may list a version its archive no longer serves: fall back
    # through the listed versions.
    local v ok=0
    for v in "" $(apt-cache showsrc "$name" 2>/dev/null | sed -n 's/^Version: //p' | sort -u -V -r); do
      if (cd "$src" && apt-get source -qq "$name${v:+=$v}" >/dev/null 2>&1); then
        ok=1
        break
      fi
    done
    if [ $ok -eq 0 ]; then
      echo "windows.sh: cannot fetch the Debian source of $name" >&2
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

# Each library's licence, for the zip.
licence() {
  # licence NAME SOURCE_DIR: Debian's copyright file, which names every licence.
  mkdir -p "$prefix/licences"
  install -m 644 "$2/debian/copyright" "$prefix/licences/$1.txt"
}

winflags="-O2"
cmake_lib() {
  # cmake_lib NAME SOURCE_DIR [cmake args...]
  local name=$1 dir=$2
  shift 2
  local b=$win/deps/$name
  rm -rf "$b"
  cmake -S "$dir" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_C_FLAGS="$winflags" -DCMAKE_CXX_FLAGS="$winflags" -DBUILD_SHARED_LIBS=ON \
    -DCMAKE_POLICY_DEFAULT_CMP0074=NEW "$@" >"$win/deps/$name.log" 2>&1 ||
    {
      tail -30 "$win/deps/$name.log" >&2
      return 1
    }
  cmake --build "$b" --parallel "$jobs" >>"$win/deps/$name.log" 2>&1 &&
    cmake --install "$b" >>"$win/deps/$name.log" 2>&1 || {
    tail -30 "$win/deps/$name.log" >&2
    return 1
  }
  licence "$name" "$dir"
}

build_deps() {
  local d
  d=$(fetch zlib)
  if ! built zlib "$(basename "$d")"; then
    echo "windows.sh: building $(basename "$d")"
    # Debian's tarball drops win32/ (the makefile and resource file for
    # mingw), and zlib's configure refuses mingw: its few sources make the
    # DLL directly, every public function exported.
    (cd "$d" && rm -f ./*.o &&
      for c in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate \
        inftrees trees uncompr zutil; do
        $host-gcc-posix $winflags -D_LARGEFILE64_SOURCE=1 -c "$c.c" -o "$c.o" || exit 1
      done &&
      $host-gcc-posix -shared -o zlib1.dll ./*.o -Wl,--out-implib,libz.dll.a &&
      install -m 644 zlib1.dll "$prefix/bin/" && install -m 644 libz.dll.a "$prefix/lib/" &&
      install -m 644 zlib.h zconf.h "$prefix/include/") >"$win/deps/zlib.log" 2>&1 || {
      tail -30 "$win/deps/zlib.log" >&2
      exit 1
    }
    # A pkg-config entry, as libpng and freetype look for one.
    mkdir -p "$prefix/lib/pkgconfig"
    local zver
    zver=$(sed -n 's/^#define ZLIB_VERSION "\(.*\)"/\1/p' "$d/zlib.h")
    printf 'prefix=%s\nlibdir=${prefix}/lib\nincludedir=${prefix}/include\n\nName: zlib\nDescription: zlib compression library\nVersion: %s\nLibs: -L${libdir} -lz\nCflags: -I${includedir}\n' \
      "$prefix" "$zver" >"$prefix/lib/pkgconfig/zlib.pc"
    licence zlib "$d"
    mark zlib "$(basename "$d")"
  fi
  local zlib_args=(-DZLIB_ROOT="$prefix" -DZLIB_LIBRARY="$prefix/lib/libz.dll.a" -DZLIB_INCLUDE_DIR="$prefix/include")
  d=$(fetch libpng1.6)
  if ! built png "$(basename "$d")"; then
    echo "windows.sh: building $(basename "$d")"
    cmake_lib png "$d" "${zlib_args[@]}" -DPNG_SHARED=ON -DPNG_STATIC=OFF -DPNG_TESTS=OFF \
      -DPNG_EXECUTABLES=OFF -DPNG_FRAMEWORK=OFF
    mark png "$(basename "$d")"
  fi
  d=$(fetch libogg)
  if ! built ogg "$(basename "$d")"; then
    echo "windows.sh: building $(basename "$d")"
    # Static, as Vorbis is: its .def names the DLL ogg.dll, not libogg.dll.
    cmake_lib ogg "$d" -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF -DBUILD_SHARED_LIBS=OFF
    mark ogg "$(basename "$d")"
  fi
  d=$(fetch libvorbis)
  if ! built vorbis "$(basename "$d")"; then
    echo "windows.sh: building $(basename "$d")"
    # Static: its .def files name no library, which GNU ld refuses.
    cmake_lib vorbis "$d" -DOGG_ROOT="$prefix" -DBUILD_TESTING=OFF -DBUILD_SHARED_LIBS=OFF
    mark vorbis "$(basename "$d")"
  fi
  d=$(fetch tinyxml2)
  if ! built tinyxml2 "$(basename "$d")"; then
    echo "windows.sh: building $(basename "$d")"
    cmake_lib tinyxml2 "$d" -Dtinyxml2_BUILD_TESTING=OFF -DBUILD_TESTING=OFF
    mark tinyxml2 "$(basename "$d")"
  fi
  d=$(fetch freetype)
  if ! built freetype "$(basename "$d")"; then
    echo "windows.sh: building $(basename "$d")"
    # Debian drops freetype's bundled zlib: it must use the one built above.
    winflags="-O2 -DFT_CONFIG_OPTION_SYSTEM_ZLIB" cmake_lib freetype "$d" "${zlib_args[@]}" \
      -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
      -DFT_DISABLE_BROTLI=ON
    mark freetype "$(basename "$d")"
  fi
  d=$(fetch harfbuzz)
  if ! built harfbuzz "$(basename "$d")"; then
    echo "windows.sh: building $(basename "$d")"
    # Debian's SDL2_ttf shapes with HarfBuzz (kerning from the font's GPOS
    # table): so does this one, for the same letters on both.
    cmake_lib harfbuzz "$d" -DHB_HAVE_FREETYPE=ON -DHB_HAVE_GLIB=OFF -DHB_HAVE_ICU=OFF -DHB_HAVE_GOBJECT=OFF \
      -DHB_BUILD_SUBSET=OFF -DHB_BUILD_UTILS=OFF -DHB_HAVE_INTROSPECTION=OFF \
      -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.dll.a" -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2"
    mark harfbuzz "$(basename "$d")"
  fi
  d=$(fetch libsdl2)
  if ! built sdl2 "$(basename "$d")"; then
    echo "windows.sh: building $(basename "$d")"
    cmake_lib sdl2 "$d" -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF
    mark sdl2 "$(basename "$d")"
  fi
  d=$(fetch libsdl2-image)
  if ! built sdl2-image "$(basename "$d")"; then
    echo "windows.sh: building $(basename "$d")"
    # PNG through the libpng built above: the pack is PNG only.
    cmake_lib sdl2-image "$d" "${zlib_args[@]}" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
      -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_BACKEND_WIC=OFF -DSDL2IMAGE_PNG=ON \
      -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF \
      -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BMP=ON -DSDL2IMAGE_GIF=OFF \
      -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF \
      -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
    mark sdl2-image "$(basename "$d")"
  fi
  d=$(fetch libsdl2-ttf)
  if ! built sdl2-ttf "$(basename "$d")-hb"; then
    echo "windows.sh: building $(basename "$d")"
    cmake_lib sdl2-ttf "$d" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_HARFBUZZ=ON \
      -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.dll.a" -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2"
    mark sdl2-ttf "$(basename "$d")-hb"
  fi
  d=$(fetch openal-soft)
  if ! built openal "$(basename "$d")"; then
    echo "windows.sh: building $(basename "$d")"
    # The library only: its examples and utilities want more than it needs.
    # -fcommon: this release defines its tables in a header, once per file.
    winflags="-O2 -fcommon" cmake_lib openal "$d" -DALSOFT_EXAMPLES=OFF -DALSOFT_TESTS=OFF -DALSOFT_UTILS=OFF \
      -DALSOFT_NO_CONFIG_UTIL=ON -DALSOFT_EMBED_HRTF_DATA=ON
    mark openal "$(basename "$d")"
  fi
  # Boost.Graph and lexical_cast are header-only: Debian's headers, and only
  # boost/ of the host's /usr/include is seen.
  [ -e "$prefix/include/boost" ] || ln -s /usr/include/boost "$prefix/include/boost"
  [ -f "$prefix/licences/boost.txt" ] || install -m 644 /usr/share/doc/libboost1.74-dev/copyright "$prefix/licences/boost.txt" 2>/dev/null ||
    install -m 644 /usr/share/doc/libboost-dev/copyright "$prefix/licences/boost.txt"
  # stb's rect packer: header-only too.
  [ -e "$prefix/include/stb" ] || ln -s /usr/include/stb "$prefix/include/stb"
}

start=$(date +%s)
build_deps
echo "windows.sh: libraries ready in $prefix ($(($(date +%s) - start)) s)"

# --- the asset pack and morvalen.exe ---------------------------------------
# The pack is drawn by the native asset generator (and the native game is
# what the wine test compares with).
nice bash "$root/scripts/build.sh" "$native" >/dev/null
[ -d "$native/assets/sprites" ] || {
  echo "windows.sh: the native build made no asset pack in $native/assets" >&2
  exit 1
}
game=$win/game
start=$(date +%s)
# A library built anew may have changed its files: find them again.
if [ -f "$game/CMakeCache.txt" ] && [ -n "$(find "$prefix" -maxdepth 1 -name '.built-*' -newer "$game/CMakeCache.txt")" ]; then
  rm -f "$game/CMakeCache.txt"
fi
if [ ! -f "$game/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$game" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DMORVALEN_WINDOWS_PREFIX="$prefix" -DMORVALEN_TESTS=OFF -DMORVALEN_BENCH=OFF \
    -DMORVALEN_WINDOWS_ICON="$native/icons/morvalen.ico" \
    >"$win/game-configure.log" 2>&1 || {
    tail -30 "$win/game-configure.log" >&2
    exit 1
  }
elif ! grep -q "^MORVALEN_WINDOWS_ICON:FILEPATH=$native/icons/morvalen.ico$" "$game/CMakeCache.txt"; then
  cmake "$game" -DMORVALEN_WINDOWS_ICON="$native/icons/morvalen.ico" >/dev/null
fi
nice cmake --build "$game" --parallel "$jobs"
echo "windows.sh: morvalen.exe built ($(($(date +%s) - start)) s)"

# --- the zip ----------------------------------------------------------------
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$game/CMakeCache.txt")
name=morvalen-$version-windows-x64
dist=$win/$name
rm -rf "$dist"
mkdir -p "$dist/licences"
install -m 755 "$game/app/morvalen.exe" "$dist/"
# The DLLs it loads, and theirs: from the prefix or mingw's runtime; the
# system's own (KERNEL32, msvcrt, ...) are Windows'.
runtime_dirs=("$prefix/bin" "$(dirname "$($host-gcc-posix -print-libgcc-file-name)")" "/usr/$host/lib")
queue=("$dist/morvalen.exe")
while [ ${#queue[@]} -gt 0 ]; do
  file=${queue[0]}
  queue=("${queue[@]:1}")
  for dll in $($host-objdump -p "$file" | sed -n 's/^\s*DLL Name: //p'); do
    [ -e "$dist/$dll" ] && continue
    for dir in "${runtime_dirs[@]}"; do
      if [ -f "$dir/$dll" ]; then
        install -m 644 "$dir/$dll" "$dist/$dll"
        $host-strip --strip-unneeded "$dist/$dll"
        queue+=("$dist/$dll")
        break
      fi
    done
  done
done
$host-strip --strip-unneeded "$dist/morvalen.exe"
cp -r "$native/assets" "$dist/assets"
rm -f "$dist/assets/.generated"
install -m 644 "$root/COPYING" "$dist/licences/Morvalen.txt"
install -m 644 "$native/assets/fonts/Lato-LICENSE.txt" "$dist/licences/Lato.txt"
install -m 644 "$prefix"/licences/*.txt "$dist/licences/"
# mingw-w64's runtime (winpthreads, libgcc, libstdc++) and its licences.
for p in mingw-w64-common gcc-mingw-w64-base; do
  [ -f "/usr/share/doc/$p/copyright" ] && install -m 644 "/usr/share/doc/$p/copyright" "$dist/licences/$p.txt"
done
zip=$win/$name.zip
rm -f "$zip"
(cd "$win" && find "$name" -exec touch -d "@${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct)}" {} + &&
  zip -q -r -X -9 "$zip" "$name")
echo "windows.sh: $zip ($(($(stat -c %s "$zip") / 1024)) KiB)"

if [ $run_test -eq 1 ]; then
  bash "$root/tests/windows/run.sh" "$dist" "$native"
fi
