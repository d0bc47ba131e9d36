#!/usr/bin/env bash
# Idempotent set-up for a fresh Debian 12 machine: installs the missing apt packages, then the pinned npm
# packages. Safe to run before every build; it does nothing when everything is already there.
set -euo pipefail
cd "$(dirname "$0")/.."

APT_PACKAGES=(
  build-essential cmake ninja-build pkg-config g++ clang clang-format clang-tidy
  libgtk-3-dev libwebkit2gtk-4.1-dev webkit2gtk-driver libegl-dev
  nlohmann-json3-dev libbrotli-dev brotli zlib1g-dev libgtest-dev libgmock-dev libssl-dev
  xvfb xauth chromium fonts-dejavu-core poppler-utils zbar-tools dbus-daemon dbus-bin
  dpkg-dev lintian desktop-file-utils appstream
  nodejs npm
)

# Benchmarks only (`make bench`): load generator and the reference static server.
if [ "${1:-}" = "--bench" ]; then
  APT_PACKAGES+=(wrk nginx curl)
fi

missing=()
for pkg in "${APT_PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    # A package may be satisfied by a newer toolchain already on the machine (node, npm).
    case "$pkg" in
      nodejs) command -v node >/dev/null 2>&1 && continue ;;
      npm) command -v npm >/dev/null 2>&1 && continue ;;
    esac
    missing+=("$pkg")
  fi
done

if [ "${#missing[@]}" -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# npm ci only when the lock file changed since the last install.
stamp=node_modules/.dorven-lock-stamp
if [ ! -f "$stamp" ] || ! cmp -s package-lock.json "$stamp"; then
  echo "setup: npm ci"
  npm ci --no-audit --no-fund --loglevel=error
  cp package-lock.json "$stamp"
fi
