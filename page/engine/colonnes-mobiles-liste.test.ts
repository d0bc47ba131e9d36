import { describe, expect, it } from 'vitest';
import { MODULES, type DefinitionChamp, type DefinitionModule } from '../definition';
import {
  alignementMobile,
  colonnesMobiles,
  estMontantMobile,
  libelleCourtColonne,
  totalColonne,
} from './colonnes-mobiles-liste';
import type { Enregistrement } from './types';

function champ(cle: string, type: DefinitionChamp['type'], libelle = cle): DefinitionChamp {
  return { cle, libelle, type, obligatoire: false, court: false };
}

function moduleAvec(champs: DefinitionChamp[]): DefinitionModule {
  const base = MODULES[0] as DefinitionModule;
  return { ...base, champs, colonnes: champs.map((c) => c.cle) };
}

describe('phone columns', () => {
  it.each([
    [
      'module1',
      [
        ['Code matière', 'left'],
        ['Matière', 'left'],
        ['Coût', 'right'],
      ],
    ],
    [
      'module2',
      [
        ['Réf. séance', 'left'],
        ['Date', 'center'],
        ['Code matière', 'left'],
      ],
    ],
    [
      'module3',
      [
        ['Réf. sujet', 'left'],
        ['Date', 'center'],
        ['Code matière', 'left'],
      ],
    ],
    [
      'module4',
      [
        ['Réf. épreuve', 'left'],
        ['Date', 'center'],
        ['Frais prévus', 'right'],
      ],
    ],
    [
      'module5',
      [
        ['Réf. pièce', 'left'],
        ['Date', 'center'],
        ['Sens flux', 'left'],
      ],
    ],
  ])('%s shows its three columns', (id, attendu) => {
    const m = MODULES.find((x) => x.id === id) as DefinitionModule;
    const colonnes = colonnesMobiles(m).map((c) => [libelleCourtColonne(c.libelle), alignementMobile(c)]);
    expect(colonnes).toEqual(attendu);
  });

  it.each([
    ['status last, two other places', ['a:texte', 'b:statut', 'c:texte', 'd:texte'], ['a', 'c', 'b']],
    ['an amount replaces the last pick', ['a:texte', 'b:texte', 'c:texte', 'd:montant'], ['a', 'b', 'd']],
    ['an amount takes a free place', ['a:texte', 'm:montant'], ['a', 'm']],
    ['amount and status', ['a:texte', 'b:texte', 's:statut', 'm:montant'], ['a', 'm', 's']],
    [
      'an amount in first place is just the first column',
      ['m:montant', 'a:texte', 'b:texte', 'c:texte'],
      ['m', 'a', 'b'],
    ],
    [
      'a money-like computed column counts',
      ['a:texte', 'b:texte', 'c:texte', 'solde_net:calcule'],
      ['a', 'b', 'solde_net'],
    ],
    [
      'a computed average does not',
      ['a:texte', 'b:texte', 'c:texte', 'total_moyenne:calcule'],
      ['a', 'b', 'c'],
    ],
    ['one column', ['a:texte'], ['a']],
  ])('%s', (_cas, definitions, attendu) => {
    const champs = definitions.map((d) => {
      const [cle, type] = d.split(':') as [string, DefinitionChamp['type']];
      return champ(cle, type);
    });
    expect(colonnesMobiles(moduleAvec(champs)).map((c) => c.cle)).toEqual(attendu);
  });

  it.each([
    ['montant_x', 'montant', true],
    ['reste_a_payer', 'calcule', false],
    ['montant_verse_total', 'calcule', true],
    ['part_famille', 'calcule', true],
    ['solde_pct', 'calcule', false],
    ['montant_texte', 'texte', false],
  ] as const)('%s (%s) money-like on phones: %s', (cle, type, attendu) => {
    expect(estMontantMobile({ cle, type })).toBe(attendu);
  });
});

describe('short column labels', () => {
  it.each([
    ['Immatriculation du véhicule', 'Véhicule'],
    ['Numéro de pièce', 'Réf.'],
    ['Pièce N° 4', 'Réf.'],
    ['Catégorie étape', 'Cat.'],
    ['Conducteur principal', 'Conducteur'],
    ['Statut dossier', 'Statut'],
    ['DATE   épreuve', 'Date'],
    ['Montant   réellement versé', 'Versé'],
    ['Montant attendu (FCFA)', 'Attendu'],
    ['Reste à verser', 'Arriéré'],
    ['Total des arriérés', 'Arriéré'],
    ['Solde du compte', 'Solde'],
    ['Coût total du séjour', 'Coût'],
    ['Coût annales / livres', 'Coût'],
    ['Montant', 'Montant'],
    ['Prix unitaire', 'Prix'],
    ['Durée (min)', 'Durée'],
    ['Code matière', 'Code matière'],
    ['Matière Terminale', 'Matière'],
    ['Type entraînement', 'Type'],
    ['Or consolidé en barres', 'Or consolidé'],
    ['Intitulé   complet', 'Intitulé'],
  ])('%j → %j', (libelle, attendu) => {
    expect(libelleCourtColonne(libelle)).toBe(attendu);
  });
});

describe('phone totals', () => {
  it('sums numbers, skips the rest and rounds to hundredths', () => {
    const lignes = [{ m: 9500 }, { m: '8000' }, { m: '' }, { m: 'abc' }, {}, { m: 0.105 }, { m: 0.2 }];
    expect(totalColonne(lignes as unknown as Enregistrement[], 'm')).toBe(17500.31);
  });
});
