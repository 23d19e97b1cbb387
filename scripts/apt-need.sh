# shellcheck shell=bash
# Sourced by the setup scripts: apt_need [--arch ARCH] PACKAGE... installs those of the Debian
# packages that are not installed yet, and nothing when all are, as root or through sudo. With
# --arch, ARCH is added to dpkg's foreign architectures first (for packages named PACKAGE:ARCH).
apt_need() {
  local arch=""
  if [ "${1:-}" = "--arch" ]; then
    arch=$2
    shift 2
  fi
  local missing=() package
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0

  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  if [ -n "$arch" ] && ! dpkg --print-foreign-architectures | grep -qx "$arch"; then
    "${sudo[@]}" dpkg --add-architecture "$arch"
  fi
  # Through env, so that sudo's clean environment still keeps apt from asking questions.
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
