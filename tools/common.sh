# shellcheck shell=bash
# What ./run, ./test and .ci/run share. They source it from the repository's root. It is a shell
# script because a bare Debian has no Python yet.

# Debian's Python packages belong to Debian's own interpreter, which need not be the first on PATH.
readonly PYTHON=/usr/bin/python3

step() {
  echo "==> $*" >&2
}

fail() {
  echo "error: $*" >&2
  exit 1
}

missing_packages() {
  local installed package
  installed=$(dpkg-query --show --showformat '${db:Status-Status} ${Package}\n')
  sed -E '/^\s*(#|$)/d' packages.txt | while read -r package; do
    # Any npm will do, and Debian's cannot be installed beside another.
    [[ $package == npm ]] && command -v npm >/dev/null && continue
    grep -qxF "installed $package" <<<"$installed" || echo "$package"
  done
}

install_packages() {
  command -v dpkg-query >/dev/null || fail "this is not Debian; packages.txt lists what is needed"
  local missing apt=(env DEBIAN_FRONTEND=noninteractive apt-get -q -o DPkg::Lock::Timeout=300)
  mapfile -t missing < <(missing_packages)
  ((${#missing[@]} > 0)) || return 0

  step "Installing ${missing[*]}"
  if ((EUID != 0)); then
    command -v sudo >/dev/null || fail "there is no sudo; as root: apt-get install ${missing[*]}"
    apt=(sudo "${apt[@]}")
  fi
  # One unreachable repository fails the update, but need not hold up the installation.
  "${apt[@]}" update || true
  "${apt[@]}" install --yes --no-install-recommends "${missing[@]}" ||
    fail "cannot install ${missing[*]}"
}

set_up() {
  install_packages
  # CMake does this too, but would bury the line that explains a failure.
  "$PYTHON" -m tools.libraries || exit 1
}

# build <preset>
build() {
  step "Building: $1"
  if [[ ! -f build/$1/build.ninja ]]; then
    cmake --preset "$1" --log-level=WARNING >/dev/null || fail "cannot configure the $1 build"
  fi
  cmake --build --preset "$1" || fail "the $1 build failed"
}
