// Sharing: a record's text summary sent to WhatsApp, and a file shared by saving it.
import type { DefinitionModule, ValeursEnregistrement } from '../definition';
import { estAffichageMontant } from '../definition';
import { ouvrirUrlExterne } from '../platform/commandes-hote';
import { enregistrerFichier } from './enregistrer-fichier';
import { texteMontant, textePlain } from './valeurs';

/**
 * No support line is published for the application: without a recipient the chat opens on WhatsApp's own
 * contact picker, so a student's record never goes to a number nobody chose.
 */
export const NUMERO_SUPPORT = '';
export const PREFIXE_WHATSAPP = 'https://wa.me/';

export function adresseWhatsApp(texte: string, numero?: string): string {
  const chiffres = (numero ?? '').replace(/\D/g, '') || NUMERO_SUPPORT.replace(/\D/g, '');
  return `${PREFIXE_WHATSAPP}${chiffres}?text=${encodeURIComponent(texte)}`;
}

export async function ouvrirWhatsApp(texte: string, numero?: string): Promise<void> {
  // A refusal or failure of the host is not shown: the wrapper then opens the address in a new tab.
  await ouvrirUrlExterne(adresseWhatsApp(texte, numero));
}

/** "*{organisation} — {object}*" then one "- {label} : {value}" line per filled field. */
export function texteRecapitulatif(
  module: DefinitionModule,
  enregistrement: ValeursEnregistrement,
  nomOrganisme: string,
  devise: string,
): string {
  const lignes = [`*${nomOrganisme} — ${module.objetCentral}*`];
  for (const champ of module.champs) {
    const valeur = enregistrement[champ.cle];
    if (valeur === undefined || valeur === null || String(valeur).trim() === '') continue;
    const texte = estAffichageMontant(champ)
      ? texteMontant(valeur, devise)
      : textePlain(champ, valeur).trim();
    lignes.push(`- ${champ.libelle} : ${texte}`);
  }
  return lignes.join('\n');
}

export function recapitulatifWhatsApp(
  module: DefinitionModule,
  enregistrement: ValeursEnregistrement,
  nomOrganisme: string,
  devise: string,
): void {
  void ouvrirWhatsApp(texteRecapitulatif(module, enregistrement, nomOrganisme, devise));
}

export async function partagerPdf(
  nomFichier: string,
  typeMime: string,
  contenuBase64: string,
): Promise<{ ok: boolean; message: string }> {
  const resultat = await enregistrerFichier(nomFichier, typeMime, contenuBase64);
  if (!resultat.ok) return { ok: false, message: resultat.message };
  return { ok: true, message: `Fichier prêt à partager : ${resultat.chemin || nomFichier}` };
}
