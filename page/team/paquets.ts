// Package export and import, and the resolution of a conflict on the master device.
import { APPLICATION, MODULES } from '../definition';
import { texteVersBase64 } from '../documents/base64';
import { enregistrerFichier } from '../documents/enregistrer-fichier';
import { contexteBase } from '../engine/base/base-dorven';
import { stockerEnregistrementsTels } from '../engine/base/equipe-stockee';
import { lireEnregistrements } from '../engine/base/enregistrements';
import { ajouterJournal } from '../engine/base/journal';
import { appliquerTombstones, lireTombstones } from '../engine/base/tombstones';
import {
  comparerPaquet,
  construirePaquetSync,
  lirePaquetSync,
  MESSAGE_PAQUET_INVALIDE,
  messageImport,
  nomFichierPaquet,
  versionResolue,
  type Conflit,
} from './paquet-sync';
import { ajouterConflits, lireTablesPubliables, retirerPremierConflit } from './synchronisation';

export async function exporterPaquetSync(): Promise<string> {
  const { sources } = contexteBase();
  const [tables, tombstones] = await Promise.all([lireTablesPubliables(), lireTombstones()]);
  const maintenant = sources.maintenant();
  const texte = construirePaquetSync(tables, tombstones, maintenant);
  const resultat = await enregistrerFichier(
    nomFichierPaquet(APPLICATION.prefixeCourt, maintenant),
    'application/json',
    texteVersBase64(texte),
    false,
  );
  if (!resultat.ok) return resultat.message;
  return `Paquet de synchronisation exporté (incluant ${tombstones.length} suppression(s)). ${resultat.message}`;
}

/** Imports a package text; the steps done before a failure stay done. */
export async function importerPaquetSync(texte: string, utilisateur: string): Promise<string> {
  const lu = lirePaquetSync(texte);
  if (!lu.ok) return lu.message;
  try {
    const supprimes =
      lu.paquet.tombstones.length > 0 ? await appliquerTombstones(lu.paquet.tombstones, utilisateur) : 0;
    let ajoutes = 0;
    let remplaces = 0;
    const conflits: Conflit[] = [];
    for (const m of MODULES) {
      const recus = lu.paquet.tables[m.table];
      if (!recus) continue;
      const comparaison = comparerPaquet(await lireEnregistrements(m.table), recus, m.table);
      await stockerEnregistrementsTels(m.table, comparaison.ajoutes);
      await stockerEnregistrementsTels(m.table, comparaison.remplaces);
      ajoutes += comparaison.ajoutes.length;
      remplaces += comparaison.remplaces.length;
      conflits.push(...comparaison.conflits);
    }
    await ajouterConflits(conflits);
    return messageImport(ajoutes, remplaces, supprimes, conflits.length);
  } catch {
    return MESSAGE_PAQUET_INVALIDE;
  }
}

export async function resoudreConflitSurMaitre(
  conflit: Conflit,
  choix: 'local' | 'distant',
  utilisateur: string,
): Promise<string> {
  const { sources } = contexteBase();
  const ecrit = versionResolue(conflit, choix, sources.maintenant(), sources.nouvelUuid);
  await stockerEnregistrementsTels(conflit.table, [ecrit]);
  await ajouterJournal(
    utilisateur,
    choix === 'local' ? 'CONFLIT_RESOLU_LOCAL' : 'CONFLIT_RESOLU_DISTANT',
    `${conflit.table}:${conflit.id}`,
    `version=${ecrit.version_enregistrement}`,
  );
  await retirerPremierConflit();
  const id = conflit.id.slice(0, 10);
  return choix === 'local'
    ? `Conflit résolu sur ${id} (version locale conservée).`
    : `Conflit résolu sur ${id} (version distante appliquée).`;
}
