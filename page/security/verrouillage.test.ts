import { describe, expect, it } from 'vitest';
import type { Compte } from './comptes';
import {
  identifiantDansListe,
  identifiantEnListe,
  identifiantPreselectionne,
  sousTitreVerrouillage,
  texteEtatPin,
} from './deverrouillage';
import {
  RAISON_ARRIERE_PLAN,
  RAISON_DEMARRAGE,
  RAISON_INACTIVITE,
  RAISON_MANUELLE,
  deciderDemarrage,
  etatInitialSession,
  marqueurPourEtat,
  transitionSession,
  type EtatSession,
  type EvenementSession,
} from './verrouillage';

const compte = (id: string, actif = true): Compte => ({
  id,
  identifiant: id,
  nom_affiche: id,
  nom_complet: `Nom ${id}`,
  role: 'proprietaire',
  sel_hex: '',
  pin_hash_hex: '',
  actif,
  cree_le: '',
});
const awa = compte('awa');
const revoque = compte('revoque', false);
const MIN15 = 900_000;

describe('start decision', () => {
  it.each([
    ['no account', [], null, { ecran: 'initialisation' }],
    ['a marker naming an active account', [revoque, awa], 'awa', { ecran: 'application', compte: awa }],
    [
      'a marker naming a revoked account',
      [revoque, awa],
      'revoque',
      { ecran: 'verrouillage', compte: revoque, raison: RAISON_DEMARRAGE },
    ],
    [
      'a marker naming no account',
      [awa],
      'disparu',
      { ecran: 'verrouillage', compte: awa, raison: RAISON_DEMARRAGE },
    ],
    ['no marker', [awa], null, { ecran: 'verrouillage', compte: awa, raison: RAISON_DEMARRAGE }],
  ] as const)('with %s', (_cas, comptes, marqueur, attendu) => {
    expect(deciderDemarrage(comptes, marqueur)).toEqual(attendu);
  });
});

describe('automatic lock', () => {
  const ouvert = (): EtatSession => etatInitialSession({ ecran: 'application', compte: awa }, 0);
  const suite = (evenements: EvenementSession[], depart = ouvert()) =>
    evenements.reduce((etat, e) => transitionSession(etat, e), depart);

  it.each([
    ['inactive 15 min - 1 ms', [{ type: 'controle', maintenant: MIN15 - 1 }], ''],
    ['inactive exactly 15 min', [{ type: 'controle', maintenant: MIN15 }], RAISON_INACTIVITE],
    ['inactive 15 min + 1 ms', [{ type: 'controle', maintenant: MIN15 + 1 }], RAISON_INACTIVITE],
    [
      'active 1 s before the check',
      [
        { type: 'activite', maintenant: MIN15 - 1000 },
        { type: 'controle', maintenant: MIN15 + 14_000 },
      ],
      '',
    ],
    [
      'hidden 15 min - 1 ms',
      [
        { type: 'activite', maintenant: 10 },
        { type: 'masquee', maintenant: 10 },
        { type: 'visible', maintenant: 10 + MIN15 - 1 },
      ],
      '',
    ],
    [
      'hidden exactly 15 min',
      [
        { type: 'activite', maintenant: 10 },
        { type: 'masquee', maintenant: 10 },
        { type: 'visible', maintenant: 10 + MIN15 },
      ],
      RAISON_ARRIERE_PLAN,
    ],
    [
      'hidden 16 min',
      [
        { type: 'masquee', maintenant: 0 },
        { type: 'activite', maintenant: 1 },
        { type: 'visible', maintenant: 16 * 60_000 },
      ],
      RAISON_ARRIERE_PLAN,
    ],
    [
      'hidden long but already locked by the check',
      [
        { type: 'masquee', maintenant: 0 },
        { type: 'controle', maintenant: MIN15 + 5000 },
        { type: 'visible', maintenant: 2 * MIN15 },
      ],
      RAISON_INACTIVITE,
    ],
    ['locked by hand', [{ type: 'verrouiller' }], RAISON_MANUELLE],
  ] as [string, EvenementSession[], string][])('%s', (_cas, evenements, raison) => {
    const etat = suite(evenements);
    expect({ verrouille: etat.verrouille, raison: etat.raison }).toEqual({
      verrouille: raison !== '',
      raison,
    });
    expect(marqueurPourEtat(etat)).toBe(raison ? null : 'awa');
  });

  it('forgets a short absence, so a later one is measured afresh', () => {
    const etat = suite([
      { type: 'masquee', maintenant: 0 },
      { type: 'visible', maintenant: 1000 },
      { type: 'visible', maintenant: MIN15 + 1000 },
    ]);
    expect(etat.verrouille).toBe(false);
  });

  it('ignores activity while locked, and unlocking restarts the inactivity delay', () => {
    const verrouille = suite([{ type: 'controle', maintenant: MIN15 }]);
    expect(transitionSession(verrouille, { type: 'activite', maintenant: MIN15 + 5 })).toBe(verrouille);
    const autre = compte('tuteur');
    const rouvert = transitionSession(verrouille, {
      type: 'deverrouiller',
      compte: autre,
      maintenant: 2 * MIN15,
    });
    expect(rouvert).toEqual({
      compte: autre,
      verrouille: false,
      raison: '',
      derniereActivite: 2 * MIN15,
      masqueeDepuis: null,
    });
    expect(transitionSession(rouvert, { type: 'controle', maintenant: 3 * MIN15 - 1 }).verrouille).toBe(
      false,
    );
  });
});

describe('lock screen', () => {
  it.each([
    [0, false, 'Saisissez vos 6 chiffres'],
    [4, false, '4 / 6 chiffres saisis'],
    [6, false, 'PIN complet — prêt à déverrouiller'],
    [6, true, 'Vérification sécurisée…'],
  ])('%i digits, checking %s -> %j', (n, verification, texte) => {
    expect(texteEtatPin(n, verification)).toBe(texte);
  });

  it.each([
    [[awa], false, 'awa'],
    [[revoque, awa, compte('bob')], true, 'awa'],
    [[revoque], false, 'revoque'],
  ])(
    'offers a list only for two active accounts and pre-selects the first active one',
    (comptes, liste, id) => {
      expect(identifiantEnListe(comptes)).toBe(liste);
      expect(identifiantPreselectionne(comptes)).toBe(id);
    },
  );

  it.each([
    ['the account that last unlocked the device', 'bob', 'bob'],
    ['the owner when the last one is revoked', 'revoque', 'awa'],
    ['the owner on a fresh device', null, 'awa'],
  ])('pre-selects %s', (_cas, dernier, attendu) => {
    const tuteur = { ...compte('bob'), role: 'operateur' as const };
    const lecteur = { ...compte('zoe'), role: 'lecteur' as const };
    expect(identifiantPreselectionne([tuteur, revoque, lecteur, awa], dernier)).toBe(attendu);
  });

  it.each([
    ['nothing entered', null, 'awa'],
    ['the field entered, nothing typed', '', 'awa'],
    ['an account chosen in the list', 'bob', 'bob'],
    ['an account typed before the list came, in capitals', '  BOB ', 'bob'],
    ['a revoked account typed', 'revoque', 'awa'],
    ['an unknown identifier typed', 'inconnu', 'awa'],
  ])('a list holds one of its accounts: %s', (_cas, saisi, attendu) => {
    expect(identifiantDansListe([compte('bob'), revoque, awa], saisi, 'awa')).toBe(attendu);
  });

  it('uses the default subtitle when there is no reason', () => {
    expect(sousTitreVerrouillage('')).toBe('Session verrouillée — Déverrouillage local par PIN');
    expect(sousTitreVerrouillage(RAISON_MANUELLE)).toBe(RAISON_MANUELLE);
  });
});
