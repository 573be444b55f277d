#!/usr/bin/env bash
# Puts the sources of the Windows build's third-party libraries in
# .cache/win32-deps, where the Windows presets point CMake; configure then
# only reads them. Debian ships no Windows builds of these libraries, so:
#
#   brotli, uriparser   Debian source packages, fetched with apt-get source
#                       through a private apt folder (the machine's apt state
#                       is never touched), each file checked against the size
#                       and SHA-256 the signed Sources index gives, unpacked,
#                       and Debian's patches applied;
#   googletest, json    copies of the installed libgtest-dev/googletest
#                       sources and nlohmann-json3-dev headers.
#
# Each part is done once: its source.stamp names what it holds, and a part
# whose stamp matches is left alone, so a second run returns at once.
set -euo pipefail
cd "$(dirname "$0")/.."

cache=$PWD/.cache/win32-deps
apt_dir=$cache/apt

# The pinned source packages and the suites that carry them.
brotli_version=1.0.9-2         # bookworm's release; its security update is not the one built
uriparser_version=0.9.8+dfsg-2 # trixie's
suites="bookworm trixie"

say() { echo "win32 sources: $*"; }
fail() {
  echo "win32 sources: $*" >&2
  echo "win32 sources: the Windows build cannot be configured without it; nothing else stands in for it." >&2
  exit 1
}

stamp_is() { [ -f "$cache/$1/source.stamp" ] && [ "$(head -n 1 "$cache/$1/source.stamp")" = "$2" ]; }

apt_options=()
apt_ready=0
# The private apt folder: deb-src entries for $suites on the mirror the
# machine's own apt sources name, and their Sources indexes.
apt_prepare() {
  [ $apt_ready -eq 1 ] && return
  local sources_file=${QUORVANE_APT_SOURCES_FILE:-/etc/apt/sources.list.d/debian.sources}
  local uri="" signed_by=""
  if [ -f "$sources_file" ]; then
    uri=$(awk '/^URIs:/ {print $2; exit}' "$sources_file")
    signed_by=$(awk '/^Signed-By:/ {print $2; exit}' "$sources_file")
  elif [ -f /etc/apt/sources.list ]; then
    uri=$(awk '$1 == "deb" { for (i = 2; i <= NF; i++) if ($i !~ /^\[/ && $i !~ /\]$/) { print $i; exit } }' /etc/apt/sources.list)
  fi
  [ -n "$uri" ] || fail "no Debian mirror found in $sources_file or /etc/apt/sources.list (set QUORVANE_APT_SOURCES_FILE)"
  mkdir -p "$apt_dir/sources.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
  {
    echo "Types: deb-src"
    echo "URIs: $uri"
    echo "Suites: $suites"
    echo "Components: main"
    [ -z "$signed_by" ] || echo "Signed-By: $signed_by"
  } > "$apt_dir/sources.sources"
  apt_options=(
    -o "Dir::Etc::SourceList=$apt_dir/sources.sources"
    -o "Dir::Etc::SourceParts=$apt_dir/sources.d"
    -o "Dir::State::Lists=$apt_dir/lists"
    -o "Dir::Cache=$apt_dir/cache"
    # The downloads land in this user's cache folder.
    -o "APT::Sandbox::User=$(id -un)"
  )
  say "reading the Sources indexes of $suites"
  apt-get "${apt_options[@]}" -qq update || fail "apt-get update of the deb-src entries ($uri, $suites) failed"
  apt_ready=1
}

# Fetches source package $1 at version $2 into $cache/$1/src, checked and
# patched; $cache/$1/source.stamp records it.
debian_source() {
  local name=$1 version=$2
  local want="$name $version"
  if stamp_is "$name" "$want"; then
    say "$want already in place"
    return
  fi
  apt_prepare

  # The package's stanza in the Sources index, and the files it lists.
  local stanza
  stanza=$(apt-cache "${apt_options[@]}" showsrc "$name" |
    awk -v v="$version" '/^Package:/ {keep = 0} /^Version:/ {keep = ($2 == v)} keep')
  [ -n "$stanza" ] || fail "the Sources indexes of $suites list no $want"
  local files
  files=$(printf '%s\n' "$stanza" | awk '/^Checksums-Sha256:/ {on = 1; next} /^[^ ]/ {on = 0} on {print $1, $2, $3}')
  [ -n "$files" ] || fail "the Sources entry of $want lists no SHA-256 checksums"

  local downloads=$cache/downloads/$name
  rm -rf "$downloads"
  mkdir -p "$downloads"
  say "apt-get source --download-only $name=$version"
  local log=$downloads/apt-get.log
  # A file the mirror does not serve makes apt-get fail; which of them
  # matter is decided below, file by file.
  (cd "$downloads" && apt-get "${apt_options[@]}" -q source --download-only "$name=$version") > "$log" 2>&1 || true

  local orig="" debian="" sha size file got
  while read -r sha size file; do
    if [ ! -f "$downloads/$file" ]; then
      case $file in
        *.dsc) say "$file is not served; the tarballs are checked against the Sources index instead"; continue ;;
        *) cat "$log" >&2; fail "the mirror did not serve $file of $want" ;;
      esac
    fi
    got=$(stat -c %s "$downloads/$file")
    [ "$got" = "$size" ] || fail "$file is $got bytes, the Sources index says $size"
    got=$(sha256sum "$downloads/$file" | cut -d ' ' -f 1)
    [ "$got" = "$sha" ] || fail "$file has SHA-256 $got, the Sources index says $sha"
    say "$file: $size bytes, SHA-256 $sha, as the Sources index says"
    case $file in
      *.orig.tar.*) orig=$file ;;
      *.debian.tar.*) debian=$file ;;
      *.dsc) ;;
      *) fail "$want has a source file of a kind this script does not unpack: $file" ;;
    esac
  done <<< "$files"
  [ -n "$orig" ] && [ -n "$debian" ] || fail "$want is not an upstream tarball with a debian tarball"

  # Unpacked beside the old copy, which is replaced only once all is well.
  local work=$cache/$name.new
  rm -rf "$work"
  mkdir -p "$work/src"
  tar -xf "$downloads/$orig" -C "$work/src" --strip-components=1
  tar -xf "$downloads/$debian" -C "$work/src"
  local series=$work/src/debian/patches/series applied="" patch_name level
  if [ -f "$series" ]; then
    while read -r patch_name level; do
      case $patch_name in '' | '#'*) continue ;; esac
      level=${level:--p1}
      patch -d "$work/src" "$level" --forward --batch --silent -i "debian/patches/$patch_name" ||
        fail "Debian's patch $patch_name does not apply to $want"
      applied+=" $patch_name"
    done < "$series"
  fi
  say "$want unpacked; Debian patches applied:${applied:- none}"
  {
    echo "$want"
    echo "files:"
    printf '%s\n' "$files"
    echo "patches:${applied}"
  } > "$work/source.stamp"
  rm -rf "${cache:?}/$name"
  mv "$work" "$cache/$name"
}

# Copies an installed package's folder $3 to $cache/$1/$4.
installed_copy() {
  local name=$1 package=$2 from=$3 to=$4
  local version
  version=$(dpkg-query -W -f='${Version}' "$package" 2>/dev/null) || fail "$package is not installed (scripts/install-deps.sh installs it)"
  local want="$name $package $version"
  if stamp_is "$name" "$want"; then
    say "$want already in place"
    return
  fi
  [ -d "$from" ] || fail "$from, from $package, is missing"
  local work=$cache/$name.new
  rm -rf "$work"
  mkdir -p "$work/$(dirname "$to")"
  cp -a "$from" "$work/$to"
  echo "$want" > "$work/source.stamp"
  rm -rf "${cache:?}/$name"
  mv "$work" "$cache/$name"
  say "$want copied from $from"
}

mkdir -p "$cache"
debian_source brotli "$brotli_version"
debian_source uriparser "$uriparser_version"
installed_copy googletest googletest /usr/src/googletest src
installed_copy json nlohmann-json3-dev /usr/include/nlohmann include/nlohmann
