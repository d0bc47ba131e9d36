import { describe, expect, it } from 'vitest';
import { MODULES } from '../definition';
import type { DefinitionChamp, TypeChamp } from '../definition';
import { estimerLargeurEm, presenterChamp } from './presentation-champ';

function champDe(moduleId: string, cle: string): DefinitionChamp {
  const champ = MODULES.find((m) => m.id === moduleId)?.champs.find((c) => c.cle === cle);
  if (!champ) throw new Error(`champ inconnu ${moduleId}.${cle}`);
  return champ;
}

function champ(
  libelle: string,
  type: TypeChamp = 'texte',
  autres: Partial<DefinitionChamp> = {},
): DefinitionChamp {
  return { cle: 'essai', libelle, type, obligatoire: false, court: false, ...autres };
}

describe('presenterChamp sur les champs de la définition', () => {
  it.each([
    [
      'module1',
      'montant_attendu',
      'Coût annales / livres (FCFA)',
      'Ex. 25 000',
      'Chiffres uniquement (espaces auto)',
      14.58,
      false,
    ],
    [
      'module1',
      'reste_a_payer',
      'Reste supports (FCFA)',
      'Saisir reste supports',
      'Calcul automatique en temps réel',
      10.98,
      false,
    ],
    [
      'module1',
      'observations',
      'Formules clés &',
      'Précisions ou notes (facultatif)',
      'Notes facultatives',
      7.64,
      false,
    ],
    ['module2', 'code_seance', 'Réf. séance', 'Saisir réf. séance', 'Renseigner : réf. séance', 6.54, true],
    ['module2', 'duree_minutes', 'Durée', 'Ex. 1', 'Min', 3.66, true],
    ['module3', 'note_obtenue', 'Note obtenue /20', 'Ex. 10,5', 'Renseigner : note obtenue /20', 9.06, false],
    [
      'module3',
      'observations',
      'Erreurs à ne plus',
      'Précisions ou notes (facultatif)',
      'Notes facultatives',
      8.26,
      false,
    ],
    [
      'module5',
      'code_matiere',
      'Matière liée',
      'Saisir matière liée',
      'Renseigner : matière liée',
      6.72,
      false,
    ],
    ['module5', 'mode_paiement', 'Mode règlement', 'Saisir mode règlement', 'Choisir une option', 8.54, true],
  ])('%s.%s : %j', (moduleId, cle, label, placeholder, hint, largeur, demi) => {
    const p = presenterChamp(champDe(moduleId, cle), 'FCFA');
    expect(p).toMatchObject({
      label,
      placeholder,
      hint,
      largeurEmEstimee: largeur,
      compatibleDemiColonne: demi,
    });
    expect(p.tooltip).toBe(`${p.labelComplet} — ${hint}`);
  });

  it('garde le libellé complet tel quel', () => {
    expect(presenterChamp(champDe('module2', 'duree_minutes')).labelComplet).toBe('Durée (min)');
  });

  it.each([
    ['FCFA', 'Montant (FCFA)', 8.56],
    ['CDF', 'Montant (CDF)', 7.88],
    ['', 'Montant (FCFA)', 8.56],
  ])(
    'avec la devise %j, montant_mvt se présente comme %j et reste compatible demi-ligne',
    (devise, label, largeur) => {
      const p = presenterChamp(champDe('module5', 'montant_mvt'), devise);
      expect(p).toMatchObject({ label, largeurEmEstimee: largeur, compatibleDemiColonne: true });
    },
  );
});

describe('règles de raccourcissement', () => {
  it.each([
    ['Numéro d’ordre', 'N° ordre'],
    ['Numéro de la pièce', 'N° pièce'],
    ['NUMÉRO du contrat', 'N° contrat'],
    ['Numero de dossier', 'N° dossier'],
    ['Numéro client', 'N° client'],
    ["Date d'expiration de l'assurance", 'Fin assurance'],
    ['Date d’expiration du permis', 'Fin permis'],
    ['Date de mise en service', 'Date service'],
    ['Date prévue de livraison', 'Date livraison'],
    ['Montant total des frais', 'Total des frais'],
    ['Montant restant à payer', 'Reste à payer'],
    ['Montant du loyer', 'Loyer'],
    ['Montant de la prime', 'Prime'],
    ['Montant des frais', 'Frais'],
    ['Quantité totale reçue', 'Qté reçue'],
    ['Nombre total de places', 'Nb places'],
    ['Nombre de pièces', 'Nb pièces'],
    ['Référence du dossier', 'Réf. dossier'],
    ['Référence de la pièce', 'Réf. pièce'],
    ["Référence d'achat", 'Réf. achat'],
    ['Référence client', 'Réf. client'],
    ['Liste récapitulative des dépenses', 'Liste des dépenses'],
    ['Charges déductibles admises', 'Charges déductibles'],
    ['Valeur réelle du bien', 'Valeur bien'],
    ['Total calculé', 'Total'],
    ['Moyenne calculée générale', 'Moyenne générale'],
    ['Solde actuellement dû', 'Solde dû'],
    ['Personnes concernées', 'Personnes'],
    ['Session officielle', 'Session'],
    ['Écarts constatés', 'Écarts'],
    ['Pièces enregistrées', 'Pièces'],
    // A word that merely begins like a rule's word is left alone, accented letters counting as letters.
    ['Précalculée', 'Précalculée'],
    ['Officielles', 'Officielles'],
    ['Frais (hors taxes)', 'Frais'],
    ['Prix (F CFA)', 'Prix'],
    ['Prix (Eur)', 'Prix'],
    ['Avance (payée en XOF)', 'Avance'],
  ])('%j devient %j', (libelle, label) => {
    expect(presenterChamp(champ(libelle)).label).toBe(label);
  });

  it.each([
    // Cut at the punctuation only when the label is longer than 24 characters.
    ['Motif : précisions complémentaires', 'Motif'],
    ['Motif : précisions', 'Motif : précisions'],
    // Rebuilt word by word to at most 22 characters, then one weak final word is dropped.
    ['Observations générales sur le déroulement', 'Observations générales'],
    ['Appréciation globale de la séance', 'Appréciation globale'],
    ['Lieu précis pour la remise des copies', 'Lieu précis pour'],
    // The first word is always kept, and words are added while the text is shorter than 6 characters.
    ['Anticonstitutionnellement parlant', 'Anticonstitutionnellement'],
    ['Le superintendant régional', 'Le superintendant'],
    ['minuscule au départ', 'Minuscule au départ'],
  ])('%j devient %j', (libelle, label) => {
    expect(presenterChamp(champ(libelle)).label).toBe(label);
  });
});

describe('aides de saisie', () => {
  it.each([
    ['Durée (auto)', 'Renseigner : durée'],
    ['Montant (cfa)', 'Cfa'],
    ['Frais (FCFA)', 'Renseigner : frais'],
    ['Distance (en km)', 'En km'],
    ['Ville', 'Renseigner : ville'],
  ])('le libellé %j donne l’aide %j', (libelle, hint) => {
    expect(presenterChamp(champ(libelle)).hint).toBe(hint);
  });

  it.each([
    ['select', 'Choisir une option', 'Saisir état'],
    ['statut', 'Choisir une option', 'Saisir état'],
    ['date', 'Renseigner : état', 'Saisir état'],
  ] as const)('un champ %s donne l’aide %j', (type, hint, placeholder) => {
    expect(presenterChamp(champ('État', type))).toMatchObject({ hint, placeholder });
  });

  it('propose un exemple de numéro pour un champ de téléphone', () => {
    expect(presenterChamp({ ...champ('Téléphone'), cle: 'telephone' }).placeholder).toMatch(/^Ex\. \+?\d/);
  });

  it('prend la clé quand il n’y a pas de libellé', () => {
    expect(presenterChamp(champ('  ', 'texte', { cle: 'quartier' })).labelComplet).toBe('quartier');
  });
});

describe('suffixe de devise', () => {
  it.each([
    ['Solde', 'calcule', 'solde_net', 'Solde (CDF)'],
    ['Moyenne des montants', 'calcule', 'moyenne_montant', 'Moyenne des montants'],
    ['Écart (XAF)', 'calcule', 'ecart', 'Écart (CDF)'],
    ['Frais prévus (FCFA)', 'montant', 'frais', 'Frais prévus (CDF)'],
    ['Nombre de jours', 'calcule', 'jours', 'Nb jours'],
  ] as const)('%j (%s, %s) avec CDF donne %j', (libelle, type, cle, label) => {
    expect(presenterChamp({ ...champ(libelle, type), cle }, 'CDF').label).toBe(label);
  });
});

describe('compatibilité demi-ligne', () => {
  it.each([
    [champ('Ville', 'texte', { court: true }), true],
    [champ('Ville', 'texte'), false],
    [champ('Choix', 'select', { options: ['Oui', 'Non'] }), true],
    [champ('Choix', 'select', { options: ['Une option de plus de 20 c.'] }), false],
    [champ('Lien', 'reference', { court: true }), false],
    [champ('Notes', 'textarea', { court: true }), false],
    [champ('Date', 'date'), true],
    [champ('Date objectif fin', 'date', { obligatoire: true }), false],
  ])('%#', (c, attendu) => {
    expect(presenterChamp(c).compatibleDemiColonne).toBe(attendu);
  });
});

describe('estimerLargeurEm', () => {
  it.each([
    ['MW@#%', 4.6],
    ['AÉÜ', 2.04],
    ['mw', 1.56],
    ["il1!.,;:'’|()[] ", 5.12],
    ['frtj-/', 2.52],
    ['aé*ç', 2.24],
    ['', 0],
  ])('%j mesure %f em', (texte, largeur) => {
    expect(estimerLargeurEm(texte)).toBe(largeur);
  });
});
