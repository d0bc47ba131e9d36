import { describe, expect, it } from 'vitest';
import { STOCKAGE_REFUSE, stockageMemoire } from '../../platform/stockage-memoire';
import { enregistrerTheme, lireTheme } from './theme';

describe('theme', () => {
  it.each<[Record<string, string>, string | null, string]>([
    [{}, null, 'clair'],
    [{ 'dorven-theme': 'sombre' }, null, 'sombre'],
    [{ 'dorven-theme': 'bleu' }, null, 'clair'],
    [{ 'dorven-theme': 'sombre', 'dorven-theme-a1': 'clair' }, 'a1', 'clair'],
    [{ 'dorven-theme': 'sombre', 'dorven-theme-a1': 'violet' }, 'a1', 'sombre'],
    [{ 'dorven-theme-a1': 'sombre' }, 'a2', 'clair'],
  ])('stored %o read for account %s gives %s', (stocke, compte, attendu) => {
    expect(lireTheme(compte, stockageMemoire(stocke))).toBe(attendu);
  });

  it('stores the choice under the plain key and the account key', () => {
    const stockage = stockageMemoire();
    enregistrerTheme('sombre', 'a1', stockage);
    expect([stockage.getItem('dorven-theme'), stockage.getItem('dorven-theme-a1')]).toEqual([
      'sombre',
      'sombre',
    ]);
    enregistrerTheme('clair', null, stockage);
    expect([stockage.getItem('dorven-theme'), stockage.getItem('dorven-theme-a1')]).toEqual([
      'clair',
      'sombre',
    ]);
  });

  it('falls back to the light theme when storage refuses', () => {
    expect(lireTheme('a1', STOCKAGE_REFUSE)).toBe('clair');
    expect(() => enregistrerTheme('sombre', 'a1', STOCKAGE_REFUSE)).not.toThrow();
  });
});
