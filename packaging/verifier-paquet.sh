#!/usr/bin/env bash
# Builds the Debian package from a finished build and checks it without installing it: its file list, the
# desktop entry's Exec and Icon inside the unpacked tree, desktop-file-validate, appstreamcli and lintian.
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$racine/build}
nom=dorven-preparation-bac
id=com.dorven.preparation-bac

echec() {
  echo "verifier-paquet: $*" >&2
  exit 1
}

travail=$(mktemp -d)
trap 'rm -rf "$travail"' EXIT
deb=$("$racine/packaging/construire-paquet.sh" "$build" "$travail/sortie")
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ "$(basename "$deb")" = "${nom}_${version}_$(dpkg --print-architecture).deb" ] || echec "nom de fichier inattendu : $deb"

racine_test=$travail/racine
dpkg -x "$deb" "$racine_test"

# Every file lies where the package's own paths allow, and every expected file is there.
attendus=(
  "usr/bin/$nom"
  "usr/share/applications/$id.desktop"
  "usr/share/metainfo/$id.metainfo.xml"
  "usr/share/icons/hicolor/256x256/apps/$id.png"
  "usr/share/icons/hicolor/512x512/apps/$id.png"
  "usr/share/icons/hicolor/1024x1024/apps/$id.png"
  "usr/share/icons/hicolor/scalable/apps/$id.svg"
  "usr/share/man/man1/$nom.1.gz"
  "usr/share/doc/$nom/copyright"
  "usr/share/doc/$nom/changelog.gz"
  "usr/share/doc/$nom/licences/inter-OFL-1.1.txt"
)
for f in "${attendus[@]}"; do [ -f "$racine_test/$f" ] || echec "fichier absent du paquet : $f"; done
while IFS= read -r f; do
  case "$f" in
    "usr/share/doc/$nom/licences/"*.txt) ;;
    *) printf '%s\n' "${attendus[@]}" | grep -qxF "$f" || echec "fichier inattendu dans le paquet : $f" ;;
  esac
done < <(cd "$racine_test" && find . -type f -printf '%P\n')
dpkg-deb -c "$deb" | awk '{ print $2 }' | grep -qvx 'root/root' && echec "un fichier n'appartient pas à root"

# The menu entry starts the packaged executable and names an installed icon.
entree=$racine_test/usr/share/applications/$id.desktop
exec_ligne=$(sed -n 's/^Exec=//p' "$entree")
[ -x "$racine_test/usr/bin/${exec_ligne%% *}" ] || echec "Exec=$exec_ligne ne désigne pas usr/bin/$nom"
icone=$(sed -n 's/^Icon=//p' "$entree")
ls "$racine_test"/usr/share/icons/hicolor/*/apps/"$icone".* >/dev/null 2>&1 || echec "Icon=$icone introuvable"
desktop-file-validate "$entree"
appstreamcli validate --no-net --pedantic "$racine_test/usr/share/metainfo/$id.metainfo.xml" >/dev/null ||
  appstreamcli validate --no-net "$racine_test/usr/share/metainfo/$id.metainfo.xml"

# The dependencies come from the binary: at least the toolkit and the web view.
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libgtk-3-0 libwebkit2gtk-4.1-0 libc6; do
  grep -q "$lib" <<<"$depends" || echec "dépendance $lib absente : $depends"
done

# No lintian error; a warning passes only when packaging/lintian-autorises.txt gives its reason.
rapport=$(lintian --tag-display-limit 0 "$deb" 2>&1 || true)
autorises=$(awk '!/^#/ && NF { print $1 }' "$racine/packaging/lintian-autorises.txt")
refus=$(grep -E '^[EW]: ' <<<"$rapport" | awk '{ print $3 }' | sort -u | grep -vxF -f <(printf '%s\n' "$autorises") || true)
if [ -n "$refus" ]; then
  echo "$rapport" >&2
  echec "lintian : $(tr '\n' ' ' <<<"$refus")"
fi
echo "verifier-paquet: $(basename "$deb") vérifié"
