import 'fake-indexeddb/auto';
import { beforeEach, describe, expect, it } from 'vitest';
import { base, fermerBase } from '../engine/base/base-dorven';
import { ouvrirBaseDeTest } from '../engine/base/base-de-test';
import { lireJournal, verifierJournal } from '../engine/base/journal';
import {
  BROUILLON_DEFAUT,
  CLE_BROUILLON,
  ecrireBrouillonInitialisation,
  lireBrouillonInitialisation,
} from './brouillon-initialisation';
import { deverrouillerAvecPin, lireDepartLocal } from './demarrage';
import { initialiserAppareil, MESSAGE_DEJA_INITIALISE } from './initialisation';

beforeEach(async () => {
  fermerBase();
  await ouvrirBaseDeTest();
});

describe('initialisation', () => {
  it('creates the owner " Awa ", who then unlocks as awa or AWA but not with another PIN', async () => {
    expect((await lireDepartLocal()).decision).toEqual({ ecran: 'initialisation' });
    const resultat = await initialiserAppareil({ ...BROUILLON_DEFAUT, identifiant: ' Awa ' }, '246810');
    expect(resultat.ok).toBe(true);

    const [stocke] = await base().comptes.toArray();
    expect(stocke).toMatchObject({
      identifiant: 'Awa',
      nom_affiche: 'Awa',
      nom_complet: 'Awa',
      role: 'proprietaire',
      actif: true,
      cree_le: '2026-11-21T08:15:30.123Z',
    });
    expect(stocke?.sel_hex).toMatch(/^[0-9a-f]{32}$/);
    expect(stocke?.pin_hash_hex).toMatch(/^[0-9a-f]{64}$/);
    // Submitting from step 1 keeps the structure defaults of the form.
    expect((await base().parametres.get('structure'))?.valeur).toEqual({
      nomOrganisme: 'Mon Entreprise',
      niveaux: [],
      paysCode: 'CG',
      devise: 'FCFA',
      mentionsDroite: 'République du Congo\nDevise : FCFA (XAF)',
      villeSignature: 'Brazzaville',
      signataireTitre: '',
      signataireNom: '',
      signataireFonction: 'Le Directeur',
      afficherLogo: false,
      apposerSignature: false,
      apposerCachet: false,
    });
    expect(await lireJournal()).toMatchObject([
      { utilisateur: 'Awa', action: 'INITIALISATION', cible: 'appareil_maitre', details: 'Mon Entreprise' },
    ]);
    expect(await verifierJournal()).toEqual({ intact: true, total: 1 });
    expect(await lireDepartLocal()).toMatchObject({
      comptes: [{ identifiant: 'Awa' }],
      structure: { nomOrganisme: 'Mon Entreprise' },
      decision: { ecran: 'verrouillage', compte: { identifiant: 'Awa' } },
    });

    for (const saisie of ['awa', 'AWA', ' Awa ']) {
      expect(await deverrouillerAvecPin(saisie, '246810')).toMatchObject({
        ok: true,
        compte: { identifiant: 'Awa' },
      });
    }
    expect(await deverrouillerAvecPin('awa', '246811')).toEqual({
      ok: false,
      message: 'Code PIN incorrect. Veuillez réessayer.',
      viderPin: true,
    });
  });

  it('builds the structure from step 2 and the chosen country', async () => {
    const brouillon = {
      ...BROUILLON_DEFAUT,
      etape: 2 as const,
      nomOrganisme: '  Lycée Awa ',
      paysCode: 'SN',
      villeSignature: ' ',
      signataireNom: ' Awa Diop ',
      signataireFonction: '',
    };
    const resultat = await initialiserAppareil(brouillon, '135790');
    expect(resultat).toMatchObject({
      ok: true,
      compte: { identifiant: 'proprietaire', nom_complet: 'Awa Diop' },
      structure: {
        nomOrganisme: 'Lycée Awa',
        paysCode: 'SN',
        devise: 'FCFA',
        mentionsDroite: 'Sénégal\nDevise : FCFA (XOF)',
        villeSignature: 'Brazzaville',
        signataireNom: 'Awa Diop',
        signataireFonction: 'Le Responsable',
      },
    });
  });

  it.each([
    [{ identifiant: '  ' }, '123456', "L'identifiant Propriétaire est obligatoire."],
    [{}, '12345', 'Le code PIN doit comporter exactement 6 chiffres.'],
  ])('refuses %j with PIN %j and stores nothing', async (changement, pin, message) => {
    expect(await initialiserAppareil({ ...BROUILLON_DEFAUT, ...changement }, pin)).toEqual({
      ok: false,
      message,
    });
    expect(await base().comptes.count()).toBe(0);
  });

  it('never creates a second owner when submitted twice', async () => {
    const resultats = await Promise.all([
      initialiserAppareil(BROUILLON_DEFAUT, '111111'),
      initialiserAppareil(BROUILLON_DEFAUT, '222222'),
    ]);
    expect(resultats.map((r) => r.message).sort()).toEqual(['', MESSAGE_DEJA_INITIALISE]);
    expect(await base().comptes.count()).toBe(1);
    expect(await lireJournal()).toHaveLength(1);
  });
});

describe('unlock refusals', () => {
  it.each([
    ['', '123456', 'Sélectionnez ou saisissez votre identifiant.'],
    ['awa', '12345', 'Saisissez votre code PIN personnel à 6 chiffres.'],
    ['inconnu', '123456', 'Identifiant introuvable sur cet appareil.'],
    ['tuteur', '123456', 'Ce compte a été révoqué par le Propriétaire.'],
  ])('%j with PIN %j -> %j', async (identifiant, pin, message) => {
    await base().comptes.add({ id: 'c1', identifiant: 'tuteur', role: 'lecteur', actif: false });
    expect(await deverrouillerAvecPin(identifiant, pin)).toEqual({ ok: false, message, viderPin: false });
  });
});

describe('initialisation draft', () => {
  it('resumes a stored draft, keeps defaults for anything unreadable and never stores the PIN', () => {
    const valeurs = new Map<string, string>();
    const stockage = {
      getItem: (cle: string) => valeurs.get(cle) ?? null,
      setItem: (cle: string, valeur: string) => valeurs.set(cle, valeur),
      removeItem: (cle: string) => valeurs.delete(cle),
    } as unknown as Storage;
    const avecPin = { ...BROUILLON_DEFAUT, etape: 2 as const, paysCode: 'TG', pin: '123456' };
    ecrireBrouillonInitialisation(avecPin, stockage);
    expect(valeurs.get(CLE_BROUILLON)).not.toContain('123456');
    expect(lireBrouillonInitialisation(stockage)).toEqual({ ...BROUILLON_DEFAUT, etape: 2, paysCode: 'TG' });
    valeurs.set(CLE_BROUILLON, '{"identifiant": 5, "villeSignature": "Pointe-Noire"');
    expect(lireBrouillonInitialisation(stockage)).toEqual(BROUILLON_DEFAUT);
    valeurs.set(CLE_BROUILLON, '{"identifiant": 5, "villeSignature": "Pointe-Noire"}');
    expect(lireBrouillonInitialisation(stockage)).toEqual({
      ...BROUILLON_DEFAUT,
      villeSignature: 'Pointe-Noire',
    });
  });
});
