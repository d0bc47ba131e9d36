// The owner's first start: the organisation identity and the owner account, created together with the
// journal entry that opens the chain.
import { contexteBase } from '../engine/base/base-dorven';
import { enFile } from '../engine/base/file-ecriture';
import { ajouterDansTransaction } from '../engine/base/journal';
import { changerPays, structureParDefaut, type Structure } from '../engine/structure';
import type { BrouillonInitialisation } from './brouillon-initialisation';
import type { Compte } from './comptes';
import { aleatoireCrypto, hacherSecret, nouveauSel, type SourceAleatoire } from './hachage-secret';
import { validerInitialisation } from './regles-secrets';

/** The organisation identity as the initialisation writes it; the settings own its later changes. */
export type StructureInitiale = Structure;

export function construireStructureInitiale(brouillon: BrouillonInitialisation): StructureInitiale {
  const structure = changerPays(structureParDefaut(), brouillon.paysCode);
  return {
    ...structure,
    nomOrganisme: brouillon.nomOrganisme.trim() || structure.nomOrganisme,
    villeSignature: brouillon.villeSignature.trim() || structure.villeSignature,
    signataireNom: brouillon.signataireNom.trim(),
    signataireFonction: brouillon.signataireFonction.trim() || structure.signataireFonction,
  };
}

export function construireCompteProprietaire(champs: {
  id: string;
  identifiant: string;
  signataireNom: string;
  selHex: string;
  pinHashHex: string;
  creeLe: string;
}): Compte {
  const identifiant = champs.identifiant.trim();
  return {
    id: champs.id,
    identifiant,
    nom_affiche: identifiant,
    nom_complet: champs.signataireNom || identifiant,
    role: 'proprietaire',
    sel_hex: champs.selHex,
    pin_hash_hex: champs.pinHashHex,
    actif: true,
    cree_le: champs.creeLe,
  };
}

export const MESSAGE_DEJA_INITIALISE =
  'Cet appareil est déjà initialisé : déverrouillez-le avec votre code PIN.';

export type ResultatInitialisation =
  { ok: true; message: ''; compte: Compte; structure: StructureInitiale } | { ok: false; message: string };

/**
 * Checks the form, derives the PIN hash, then stores the account, the identity and the "INITIALISATION" entry
 * in one transaction. A second submission (a double click during the slow derivation, another window) finds
 * an account already there and creates nothing, so the device never has two owners.
 */
export async function initialiserAppareil(
  brouillon: BrouillonInitialisation,
  pin: string,
  aleatoire: SourceAleatoire = aleatoireCrypto,
): Promise<ResultatInitialisation> {
  const verdict = validerInitialisation({ identifiant: brouillon.identifiant, pin });
  if (!verdict.ok) return verdict;
  const { db, sources } = contexteBase();
  const structure = construireStructureInitiale(brouillon);
  const selHex = nouveauSel(aleatoire);
  const compte = construireCompteProprietaire({
    id: sources.nouvelUuid(),
    identifiant: brouillon.identifiant,
    signataireNom: structure.signataireNom,
    selHex,
    pinHashHex: await hacherSecret(pin, selHex),
    creeLe: sources.maintenant().toISOString(),
  });
  const cree = await enFile(() =>
    db.transaction('rw', [db.comptes, db.parametres, db.journal], async () => {
      if ((await db.comptes.count()) > 0) return false;
      await db.comptes.add({ ...compte });
      await db.parametres.put({ cle: 'structure', valeur: structure });
      await ajouterDansTransaction({
        utilisateur: compte.identifiant,
        action: 'INITIALISATION',
        cible: 'appareil_maitre',
        details: structure.nomOrganisme,
      });
      return true;
    }),
  );
  if (!cree) return { ok: false, message: MESSAGE_DEJA_INITIALISE };
  return { ok: true, message: '', compte, structure };
}
