import { describe, expect, it } from 'vitest';
import {
  controlerCreation,
  formulaireApresCreation,
  libelleRole,
  type FormulaireCollaborateur,
} from './collaborateurs';
import { adresseWhatsApp, sessionsAffichees } from './sessions';

const VALIDE: FormulaireCollaborateur = {
  nom: 'Awa Tuteur',
  identifiant: ' Tuteur2 ',
  motDePasse: 'secret',
  pin: '123456',
  role: 'operateur',
  telephone: '+242 06',
};
const INCOMPLET =
  "Saisissez le nom complet, l'identifiant, un mot de passe initial (6 caractères min.) et un PIN initial à 6 chiffres.";

describe('controlerCreation', () => {
  it.each([
    ['a PIN of 5 digits', { pin: '12345' }, INCOMPLET],
    ['a password of 5 characters', { motDePasse: 'abcde' }, INCOMPLET],
    ['a blank name', { nom: '   ' }, INCOMPLET],
    ['a blank identifier', { identifiant: ' ' }, INCOMPLET],
    [
      'an identifier that exists in another case',
      { identifiant: ' Tuteur1 ' },
      'Cet identifiant existe déjà sur cet appareil.',
    ],
  ])('refuses %s', (_cas, changement, message) => {
    expect(controlerCreation({ ...VALIDE, ...changement }, ['tuteur1'])).toEqual({ ok: false, message });
  });

  it('stores the identifier trimmed and lower-cased', () => {
    expect(controlerCreation(VALIDE, ['tuteur1'])).toEqual({ ok: true, identifiant: 'tuteur2' });
  });

  it.each([
    ['proprietaire', 'Propriétaire'],
    ['gestionnaire', 'Gestionnaire'],
    ['operateur', 'Opérateur'],
    ['autre', 'Lecteur'],
  ])('labels the role %s as %s', (role, libelle) => {
    expect(libelleRole(role)).toBe(libelle);
  });
});

describe('connected devices and WhatsApp', () => {
  it('shows active sessions only', () => {
    const sessions = sessionsAffichees([
      { token: 't1', identifiant: 'a', device_label: 'Chrome', derniere_activite_ms: 5 },
      { token: 't2', identifiant: 'b', revoquee: true },
      { identifiant: 'sans jeton' },
      null,
    ]);
    expect(sessions.map((s) => s.token)).toEqual(['t1']);
  });

  it('opens a chat with the digits of the number and the encoded text', () => {
    expect(adresseWhatsApp('Code : *004217*', '+242 06 123')).toBe(
      'https://wa.me/24206123?text=Code%20%3A%20*004217*',
    );
  });
});

describe('formulaireApresCreation', () => {
  it.each([
    [
      'nothing typed meanwhile: the typed fields are emptied',
      {},
      { nom: '', identifiant: '', motDePasse: '', pin: '' },
    ],
    [
      'a new name and identifier typed meanwhile are kept',
      { nom: 'Binta', identifiant: 'par' },
      { nom: 'Binta', identifiant: 'par', motDePasse: '', pin: '' },
    ],
    ['a PIN typed meanwhile is kept', { pin: '99' }, { nom: '', identifiant: '', motDePasse: '', pin: '99' }],
  ])('%s', (_cas, saisi, attendu) => {
    expect(formulaireApresCreation(VALIDE, { ...VALIDE, role: 'lecteur', ...saisi })).toEqual({
      ...VALIDE,
      role: 'lecteur',
      ...attendu,
    });
  });
});
