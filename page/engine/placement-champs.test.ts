import { describe, expect, it } from 'vitest';
import { MODULES } from '../definition';
import type { DefinitionChamp, TypeChamp } from '../definition';
import { colonnesMobiles, placerChamps, pourcentagesLigne, profilLargeur } from './placement-champs';

function champ(
  cle: string,
  type: TypeChamp = 'texte',
  autres: Partial<DefinitionChamp> = {},
): DefinitionChamp {
  return { cle, libelle: cle, type, obligatoire: false, court: false, ...autres };
}

/** Each row as "cle profil pourcentage [phone width]", the way the layout is read on screen. */
function lignesDe(moduleId: string, devise = 'FCFA'): string[][] {
  const module = MODULES.find((m) => m.id === moduleId);
  if (!module) throw new Error(moduleId);
  const placements = placerChamps(module.champs);
  const mobiles = colonnesMobiles(module.champs, devise);
  const lignes: string[][] = [];
  for (const c of module.champs) {
    const p = placements[c.cle];
    if (!p) throw new Error(c.cle);
    (lignes[p.ligneIndex] ??= []).push(`${c.cle} ${p.profil} ${p.pourcentage} [${mobiles[c.cle]}]`);
  }
  return lignes;
}

describe('agencement des cinq formulaires', () => {
  it.each([
    [
      'module1',
      [
        [
          'code_matiere modere 20 [full]',
          'matiere_serie etendu 40 [full]',
          'serie_bac genereux 30 [full]',
          'coefficient compact 10 [full]',
        ],
        [
          'chapitre_cle genereux 38 [full]',
          'date_cible modere 25 [full]',
          'nb_chapitres compact 12 [full]',
          'montant_attendu modere 25 [full]',
        ],
        ['montant_verse modere 34 [full]', 'reste_a_payer modere 33 [full]', 'statut modere 33 [full]'],
        ['observations pleine_largeur 100 [full]'],
      ],
    ],
    [
      'module2',
      [
        [
          'code_seance modere 22 [half]',
          'date_seance modere 22 [half]',
          'code_matiere modere 22 [full]',
          'type_revision genereux 34 [full]',
        ],
        [
          'theme_revise etendu 45 [full]',
          'creneau_horaire modere 22 [half]',
          'duree_minutes compact 11 [half]',
          'statut modere 22 [full]',
        ],
        ['observations pleine_largeur 100 [full]'],
      ],
    ],
    [
      'module3',
      [
        [
          'code_epreuve modere 25 [half]',
          'date_composition modere 25 [half]',
          'code_matiere modere 25 [full]',
          'type_epreuve modere 25 [full]',
        ],
        ['intitule_sujet etendu 66 [full]', 'note_obtenue compact 17 [full]', 'note_visee compact 17 [half]'],
        ['temps_compose compact 33 [half]', 'statut modere 67 [full]'],
        ['observations pleine_largeur 100 [full]'],
      ],
    ],
    [
      'module4',
      [
        [
          'code_convocation modere 22 [full]',
          'date_epreuve modere 22 [full]',
          'code_matiere modere 22 [full]',
          'nature_obligation genereux 34 [full]',
        ],
        [
          'intitule_obligation etendu 45 [full]',
          'centre_examen genereux 33 [full]',
          'montant_attendu modere 22 [full]',
        ],
        ['montant_verse modere 34 [full]', 'reste_a_payer modere 33 [full]', 'statut modere 33 [full]'],
        ['observations pleine_largeur 100 [full]'],
      ],
    ],
    [
      'module5',
      [
        [
          'reference_mvt modere 25 [half]',
          'date_mvt modere 25 [half]',
          'code_matiere modere 25 [full]',
          'type_mouvement modere 25 [full]',
        ],
        ['poste_bac genereux 33 [full]', 'designation etendu 45 [full]', 'mode_paiement modere 22 [half]'],
        ['montant_mvt modere 50 [half]', 'statut modere 50 [full]'],
        ['observations pleine_largeur 100 [full]'],
      ],
    ],
  ])('%s', (moduleId, attendu) => {
    expect(lignesDe(moduleId)).toEqual(attendu);
  });

  it('garde les demi-lignes du module5 avec la devise CDF', () => {
    expect(lignesDe('module5', 'CDF')).toEqual(lignesDe('module5', 'FCFA'));
  });
});

describe('placerChamps', () => {
  /** "ligne:pourcentage" of each field, in field order. */
  function agencement(champs: DefinitionChamp[]): string {
    const placements = placerChamps(champs);
    return champs.map((c) => `${placements[c.cle]?.ligneIndex}:${placements[c.cle]?.pourcentage}`).join(' ');
  }
  const modere = (i: number) => champ(`date_${i}`, 'date');
  const compact = (i: number) => champ(`coef_${i}`, 'entier');
  const genereux = (i: number) => champ(`lieu_${i}`);
  const etendu = (i: number) => champ(`designation_${i}`);
  const notes = champ('observations', 'textarea');

  it.each([
    ['un seul champ', [modere(1)], '0:100'],
    ['six champs de poids 20', [1, 2, 3, 4, 5, 6].map(modere), '0:25 0:25 0:25 0:25 1:50 1:50'],
    ['un champ de poids 100 entre deux champs courts', [modere(1), notes, modere(2)], '0:100 1:100 2:100'],
    ['quatre champs de poids 10', [1, 2, 3, 4].map(compact), '0:25 0:25 0:25 0:25'],
    [
      'un champ de poids 30 seul après une ligne pleine prend le dernier champ de cette ligne',
      [etendu(1), genereux(2), compact(3), modere(4), genereux(5)],
      '0:50 0:38 0:12 1:40 1:60',
    ],
    [
      'un champ isolé rejoint la ligne précédente tant que le total reste sous 115',
      [etendu(1), etendu(2), genereux(3)],
      '0:37 0:36 0:27',
    ],
    ['un champ de poids 40 isolé reste seul', [etendu(1), etendu(2), etendu(3)], '0:50 0:50 1:100'],
    ['rien ne remonte derrière un champ pleine largeur', [notes, modere(1)], '0:100 1:100'],
  ])('%s', (_, champs, attendu) => {
    expect(agencement(champs)).toBe(attendu);
  });

  it('laisse un formulaire vide sans placement', () => {
    expect(placerChamps([])).toEqual({});
  });
});

describe('pourcentagesLigne', () => {
  it.each([
    ['', ''],
    ['40', '100'],
    ['10 10 10 10', '25 25 25 25'],
    ['40 40 40', '34 33 33'],
    ['30 20 10 20', '38 25 12 25'],
    // 40 ÷ 60 × 100 leaves a slightly smaller fraction than 10 ÷ 60 × 100 in double precision.
    ['40 10 10', '66 17 17'],
    ['10 20', '33 67'],
    ['20 40 30 10', '20 40 30 10'],
    ['0 0 0', '34 33 33'],
    ['40 40 30', '37 36 27'],
    // The minimum of 10 makes the largest shares give points back, at most four per field.
    ['5 5 80', '10 10 80'],
    ['5 5 90', '5 5 90'],
    ['1 100', '10 91'],
  ])('les poids %j donnent %j', (poids, attendu) => {
    const liste = poids === '' ? [] : poids.split(' ').map(Number);
    expect(pourcentagesLigne(liste).join(' ')).toBe(attendu);
  });
});

describe('profilLargeur', () => {
  it.each([
    [champ('observations_internes'), 'pleine_largeur'],
    [champ('notes', 'textarea'), 'pleine_largeur'],
    [champ('age'), 'compact'],
    [champ('nb_enfants_a_charge', 'texte'), 'compact'],
    [champ('poids', 'texte', { libelle: 'Âge du patient' }), 'compact'],
    [champ('quantite', 'montant'), 'compact'],
    [champ('kilometrage', 'entier'), 'modere'],
    [champ('annee_scolaire', 'entier'), 'genereux'],
    [champ('montant_total', 'decimal'), 'genereux'],
    [champ('actif', 'booleen' as TypeChamp), 'modere'],
    [champ('ref'), 'modere'],
    [champ('numero_dossier'), 'modere'],
    [champ('reference_client'), 'modere'],
    [champ('codeur'), 'modere'],
    [champ('chose'), 'genereux'],
    [champ('categorie', 'select', { options: ['A', 'B'] }), 'genereux'],
    [champ('choix', 'select', { options: ['Une option nettement plus longue'] }), 'genereux'],
    [champ('choix', 'select', { options: ['Court'] }), 'modere'],
    [champ('client_nom'), 'etendu'],
    [champ('personne', 'texte', { libelle: 'Nom complet du tuteur' }), 'etendu'],
    [champ('residence', 'texte', { libelle: 'Adresse' }), 'genereux'],
    [champ('hotel'), 'genereux'],
    [champ('portable', 'texte', { libelle: 'Telephone' }), 'modere'],
    [champ('lieu_dit', 'texte', { libelle: 'Localité' }), 'genereux'],
    [champ('domicile', 'texte', { libelle: 'Localité' }), 'modere'],
    [champ('quartier'), 'modere'],
    [champ('divers', 'texte', { court: true }), 'modere'],
    [champ('divers'), 'genereux'],
    [{ ...champ('x'), type: undefined as unknown as TypeChamp }, 'genereux'],
  ])('%o est %s', (c, profil) => {
    expect(profilLargeur(c)).toBe(profil);
  });
});

describe('colonnesMobiles', () => {
  it.each([
    ['deux champs compatibles forment une paire', ['date', 'date'], ['half', 'half']],
    ['trois champs compatibles : le dernier reste seul', ['date', 'date', 'date'], ['half', 'half', 'full']],
    [
      'un champ incompatible sépare deux champs compatibles',
      ['date', 'textarea', 'date'],
      ['full', 'full', 'full'],
    ],
    [
      'quatre champs compatibles font deux paires',
      ['date', 'entier', 'statut', 'montant'],
      ['half', 'half', 'half', 'half'],
    ],
  ] as const)('%s', (_, types, attendu) => {
    const champs = types.map((t, i) => champ(`c${i}`, t, { libelle: 'Court' }));
    const colonnes = colonnesMobiles(champs);
    expect(champs.map((c) => colonnes[c.cle])).toEqual(attendu);
  });
});
