// Writes the Debian copyright file (machine-readable format 1.0) of the package from the list of third-party
// software the page build made: the executable embeds the page, so their licences travel with it.
import { readFileSync } from 'node:fs';

const [liste, version] = process.argv.slice(2);
const tiers = JSON.parse(readFileSync(liste, 'utf8'));
const lignes = tiers.map(
  (l) =>
    ` ${l.nom} ${l.version} : ${l.licence}${l.role ? ` (${l.role})` : ''} — licences/${l.fichier.slice('licences/'.length)}`,
);
process.stdout.write(`Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: DORVEN Préparation Bac Pro
Upstream-Contact: DORVEN <assistance@dorven-editions.cg>
Source: https://www.dorven-editions.cg

Files: *
Copyright: 2026 DORVEN
License: LicenseRef-DORVEN
Comment: L'exécutable embarque la page de l'application (version ${version}), construite avec les
 logiciels tiers suivants. Le texte complet de chaque licence est dans
 /usr/share/doc/dorven-preparation-bac/licences/ et sur l'écran « À propos ».
${lignes.join('\n')}

License: LicenseRef-DORVEN
 DORVEN Préparation Bac Pro, tous droits réservés. Utilisation et installation libres pour la
 préparation du baccalauréat ; aucune redistribution modifiée sans l'accord de DORVEN.
`);
