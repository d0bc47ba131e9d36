// A certificate or the diploma: the request both the title window and the PDF are made from, and their texts.
import { APPLICATION } from '../definition';
import { MOT_EDITEUR } from './identite-editeur';

export type TypeTitre = 'certificat' | 'diplome';

export interface DemandeTitre {
  readonly typeTitre: TypeTitre;
  readonly apprenant: string;
  /** Certificate only. */
  readonly moduleNom?: string;
  /** Certificate only. */
  readonly note?: number;
  readonly dateReussite: string;
  readonly dateDelivrance: string;
  readonly reference: string;
}

export function intituleFenetreTitre(type: TypeTitre): string {
  return type === 'diplome' ? 'Diplôme officiel DORVEN' : 'Certificat de réussite DORVEN';
}

export function intituleTitre(type: TypeTitre): string {
  return type === 'diplome'
    ? 'DIPLÔME OFFICIEL DORVEN DE FIN DE FORMATION'
    : 'CERTIFICAT OFFICIEL DE RÉUSSITE DE MODULE';
}

export function applicationVersionnee(): string {
  return `${APPLICATION.nom} (v${APPLICATION.version})`;
}

/** The shorter sentence of the on-screen preview. */
export function phraseFenetreTitre(d: DemandeTitre): string {
  return d.typeTitre === 'diplome'
    ? `${MOT_EDITEUR} certifie que ${d.apprenant} a réussi l'intégralité des 5 modules de formation à l'utilisation de ${APPLICATION.nom}.`
    : `${MOT_EDITEUR} certifie que ${d.apprenant} a réussi le module « ${d.moduleNom ?? ''} » de ${APPLICATION.nom} avec la note vérifiée de ${d.note ?? 0}/20.`;
}

/** The sentence of the PDF; its threshold is printed as fixed text. */
export function phrasePdfTitre(d: DemandeTitre): string {
  return d.typeTitre === 'diplome'
    ? `${MOT_EDITEUR} certifie que ${d.apprenant} a complété et réussi avec succès l'ensemble des 5 modules de la formation officielle à l'utilisation de l'application métier ${applicationVersionnee()}.`
    : `${MOT_EDITEUR} certifie que ${d.apprenant} a réussi avec succès le module « ${d.moduleNom ?? ''} » de la formation officielle à l'utilisation de ${APPLICATION.nom}, avec la note vérifiée de ${d.note ?? 0}/20 (seuil requis : 14/20).`;
}

/** The rows of the PDF's summary table, label then value. */
export function lignesTableauTitre(d: DemandeTitre): readonly (readonly [string, string])[] {
  return [
    ['Application métier', applicationVersionnee()],
    d.typeTitre === 'diplome'
      ? ['Parcours validé', 'Intégralité des 5 modules métier']
      : ['Module validé', `${d.moduleNom ?? ''} — Note ${d.note ?? 0}/20`],
    ['Date de réussite / Date de délivrance', `${d.dateReussite} / ${d.dateDelivrance}`],
  ];
}

export function nomFichierTitre(d: DemandeTitre): string {
  return d.typeTitre === 'diplome'
    ? `Diplome-DORVEN-${d.reference}.pdf`
    : `Certificat-DORVEN-${d.reference}.pdf`;
}
