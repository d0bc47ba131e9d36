import { describe, expect, it } from 'vitest';
import { moduleParId } from '../definition';
import { elementsFiche, titreFiche } from './fiche-enregistrement';

const M4 = moduleParId('module4');
if (!M4) throw new Error('module4');

describe('record sheet', () => {
  it.each([
    [{ id: 'ex-module4-1', code_convocation: 'CNV-BAC-301' }, 'Fiche Épreuve / Pièce Bac — CNV-BAC-301'],
    [{ id: '0123456789abcdef', code_convocation: '' }, 'Fiche Épreuve / Pièce Bac — 01234567'],
  ])('heading of %o', (enregistrement, titre) => {
    expect(titreFiche(M4, enregistrement)).toBe(titre);
  });

  it('shows amounts with the currency, missing values as a dash, long values and notes full width', () => {
    const elements = elementsFiche(
      M4,
      {
        code_convocation: 'CNV-BAC-303',
        intitule_obligation: 'Épreuve écrite Mathématiques & Sciences Physiques (Jours 1 & 2)',
        montant_attendu: 5000,
        montant_verse: 0,
        reste_a_payer: 5000,
        statut: 'En cours',
        observations: 'Court.',
      },
      'FCFA',
    );
    const parCle = Object.fromEntries(elements.map((e) => [e.cle, e]));
    expect(elements.map((e) => e.cle)).toEqual(M4.champs.map((c) => c.cle));
    expect(parCle['montant_attendu']).toMatchObject({
      terme: 'Frais prévus (FCFA)',
      valeur: '5\u00A0000 FCFA',
      pleineLargeur: false,
    });
    expect(parCle['montant_verse']?.valeur).toBe('0 FCFA');
    expect(parCle['reste_a_payer']?.valeur).toBe('5\u00A0000 FCFA');
    expect(parCle['centre_examen']).toMatchObject({ valeur: '—', pleineLargeur: false, estStatut: false });
    expect(parCle['intitule_obligation']?.pleineLargeur).toBe(true);
    expect(parCle['observations']?.pleineLargeur).toBe(true);
    expect(parCle['statut']).toMatchObject({ valeur: 'En cours', estStatut: true });
  });

  it('keeps the unit its short term leaves out', () => {
    const M3 = moduleParId('module3');
    if (!M3) throw new Error('module3');
    const elements = elementsFiche(M3, { temps_compose: 170, note_obtenue: 13.5 }, 'FCFA');
    const parCle = Object.fromEntries(elements.map((e) => [e.cle, e]));
    expect(parCle['temps_compose']).toMatchObject({ terme: 'Durée réelle', valeur: '170\u00a0min' });
    expect(parCle['note_obtenue']?.valeur).toBe(
      parCle['note_obtenue']?.terme.includes('/20') ? '13,5' : '13,5/20',
    );
  });
});
