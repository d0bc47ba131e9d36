#!/usr/bin/env bash
# Builds the Debian package from a finished build: `packaging/construire-paquet.sh [build folder] [output folder]`.
# dpkg-deb rather than CPack: the package needs Debian's own pieces (stripped binary, compressed changelog and
# manual page, md5sums, dependencies from dpkg-shlibdeps) that CPack leaves out or gets wrong for lintian.
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$racine/build}")
sortie=$(realpath -m "${2:-$build/paquet}")
nom=dorven-preparation-bac

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || { echo "construire-paquet: version introuvable dans $build/CMakeCache.txt" >&2; exit 1; }
arch=$(dpkg --print-architecture)

travail=$(mktemp -d)
trap 'rm -rf "$travail"' EXIT
arbre=$travail/arbre
DESTDIR=$arbre cmake --install "$build" --prefix /usr >/dev/null

# As dh_strip does for an executable: debugging data and build notes stay out of the package.
strip --remove-section=.comment --remove-section=.note "$arbre/usr/bin/$nom"

doc=$arbre/usr/share/doc/$nom
install -d "$doc/licences" "$arbre/usr/share/man/man1"
gzip -9n <"$racine/packaging/changelog" >"$doc/changelog.gz"
gzip -9n <"$racine/packaging/$nom.1" >"$arbre/usr/share/man/man1/$nom.1.gz"
node "$racine/scripts/copyright-paquet.mjs" "$racine/dist/licences/tierces.json" "$version" >"$doc/copyright"
find "$racine/dist/licences" -name '*.txt' -exec cp {} "$doc/licences/" \;

find "$arbre" -type d -exec chmod 0755 {} +
find "$arbre" -type f -exec chmod 0644 {} +
chmod 0755 "$arbre/usr/bin/$nom"

# dpkg-shlibdeps reads the package's name from debian/control; an empty one in a scratch folder is enough.
mkdir -p "$travail/debian"
: >"$travail/debian/control"
depends=$(cd "$travail" && dpkg-shlibdeps -O "arbre/usr/bin/$nom" 2>/dev/null | sed -n 's/^shlibs:Depends=//p')
[ -n "$depends" ] || { echo "construire-paquet: dépendances introuvables (dpkg-shlibdeps)" >&2; exit 1; }

install -d "$arbre/DEBIAN"
(cd "$arbre" && find usr -type f -print0 | LC_ALL=C sort -z | xargs -0 md5sum) >"$arbre/DEBIAN/md5sums"
chmod 0644 "$arbre/DEBIAN/md5sums"
cat >"$arbre/DEBIAN/control" <<CONTROLE
Package: $nom
Version: $version
Architecture: $arch
Maintainer: DORVEN <assistance@dorven-editions.cg>
Installed-Size: $(du -sk --exclude=DEBIAN "$arbre" | cut -f1)
Depends: $depends
Section: education
Priority: optional
Homepage: https://www.dorven-editions.cg
Description: préparer le baccalauréat hors ligne
 DORVEN Préparation Bac Pro est une application de bureau avec laquelle un
 élève de terminale prépare son baccalauréat : matières et chapitres par
 coefficient, plan de révision, annales et bacs blancs notés sur 20,
 épreuves officielles et convocations, budget de préparation.
 .
 Elle produit des documents A4 et des fichiers CSV, protège les données par
 un PIN, un journal d'audit chaîné et des sauvegardes chiffrées, et permet à
 la famille ou à un tuteur de travailler depuis un navigateur du réseau local.
CONTROLE

mkdir -p "$sortie"
fichier=$sortie/${nom}_${version}_${arch}.deb
dpkg-deb --root-owner-group -Zxz --build "$arbre" "$fichier" >/dev/null
echo "$fichier"
