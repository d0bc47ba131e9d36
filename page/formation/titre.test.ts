import { describe, expect, it } from 'vitest';
import { nomFichierTitre, phraseFenetreTitre, type DemandeTitre } from './titre';
import { definitionTitrePdf } from './titre-pdf';

const certificat: DemandeTitre = {
  typeTitre: 'certificat',
  apprenant: 'Awa Mabiala',
  moduleNom: 'Planning de révisions et fiches',
  note: 16,
  dateReussite: '14/12/2026',
  dateDelivrance: '14/12/2026',
  reference: 'CERT-BAC-MODULE2-4821',
};
const diplome: DemandeTitre = {
  typeTitre: 'diplome',
  apprenant: 'Awa Mabiala',
  dateReussite: '15/12/2026',
  dateDelivrance: '15/12/2026',
  reference: 'DIPL-BAC-0917',
};

/** Every text of a pdfmake definition, in document order. */
function textes(noeud: unknown): string[] {
  if (typeof noeud === 'string') return [noeud];
  if (Array.isArray(noeud)) return noeud.flatMap(textes);
  if (typeof noeud !== 'object' || noeud === null) return [];
  return Object.entries(noeud).flatMap(([cle, valeur]) =>
    ['text', 'stack', 'columns', 'table', 'body'].includes(cle) ? textes(valeur) : [],
  );
}

describe('titles', () => {
  it.each([
    [certificat, 'Certificat-DORVEN-CERT-BAC-MODULE2-4821.pdf'],
    [diplome, 'Diplome-DORVEN-DIPL-BAC-0917.pdf'],
  ])('are saved under their reference', (demande, nom) => {
    expect(nomFichierTitre(demande)).toBe(nom);
  });

  it.each([
    [
      certificat,
      [
        'CERTIFICAT OFFICIEL DE RÉUSSITE DE MODULE',
        'Awa Mabiala',
        "DORVEN certifie que Awa Mabiala a réussi avec succès le module « Planning de révisions et fiches » de la formation officielle à l'utilisation de DORVEN Préparation Bac Pro, avec la note vérifiée de 16/20 (seuil requis : 14/20).",
        'Module validé',
        'Planning de révisions et fiches — Note 16/20',
        '14/12/2026 / 14/12/2026',
        'Fait à Brazzaville, le 14/12/2026',
      ],
    ],
    [
      diplome,
      [
        'DIPLÔME OFFICIEL DORVEN DE FIN DE FORMATION',
        "DORVEN certifie que Awa Mabiala a complété et réussi avec succès l'ensemble des 5 modules de la formation officielle à l'utilisation de l'application métier DORVEN Préparation Bac Pro (v1.0.1).",
        'DORVEN Préparation Bac Pro (v1.0.1)',
        'Parcours validé',
        'Intégralité des 5 modules métier',
      ],
    ],
  ])('the PDF of a %s carries its texts in order', (demande, attendus) => {
    const definition = definitionTitrePdf(demande, {}, 'Roboto');
    // Quotation marks are bound to their words by no-break spaces, which read back as spaces.
    const tous = textes(definition.content).map((t) => t.replaceAll('\u00a0', ' '));
    const positions = attendus.map((t) => tous.indexOf(t));
    expect(positions.every((p) => p >= 0)).toBe(true);
    expect([...positions].sort((a, b) => a - b)).toEqual(positions);
    expect(textes(definition.footer(1, 1)).at(-1)).toBe(`Réf. ${demande.reference} · Page 1 / 1`);
  });

  it('the preview sentence of a certificate without module name or note reads empty and 0', () => {
    expect(phraseFenetreTitre({ ...certificat, moduleNom: undefined, note: undefined })).toBe(
      'DORVEN certifie que Awa Mabiala a réussi le module «  » de DORVEN Préparation Bac Pro avec la note vérifiée de 0/20.',
    );
  });
});
