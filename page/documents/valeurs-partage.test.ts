import { describe, expect, it } from 'vitest';
import { moduleParId } from '../definition';
import { dimensionsReduites, formatParSignature, typeSortie } from './image-importee';
import { adresseWhatsApp, texteRecapitulatif } from './partage';
import { famillePolices } from './moteur-pdf';
import { avecExtensionPdf } from './export-pdf';

const NBSP = '\u00A0';

describe('WhatsApp summary', () => {
  it('lists filled fields with French decimals and amounts, keeps a zero amount, skips blanks', () => {
    const annales = moduleParId('module3');
    const budget = moduleParId('module5');
    if (!annales || !budget) throw new Error('modules');
    expect(
      texteRecapitulatif(
        annales,
        { code_epreuve: 'ANN-1', note_obtenue: 13.5, intitule_sujet: '  ' },
        'Lycée A',
        'FCFA',
      ),
    ).toBe('*Lycée A — Sujet / Bac blanc*\n- Réf. sujet : ANN-1\n- Note obtenue /20 : 13,5');
    expect(texteRecapitulatif(budget, { montant_mvt: 0, designation: 'Livres' }, 'L', 'FCFA')).toBe(
      '*L — Opération budget Bac*\n- Libellé précis : Livres\n- Montant : 0 FCFA',
    );
    expect(texteRecapitulatif(budget, { montant_mvt: 12500 }, 'L', 'CDF')).toContain(`12${NBSP}500 CDF`);
  });

  it.each([
    ['a b&c', undefined, 'https://wa.me/?text=a%20b%26c'],
    ['x', '+242 06 123', 'https://wa.me/24206123?text=x'],
    ['x', 'aucun', 'https://wa.me/?text=x'],
  ])('addresses %j to %j', (texte, numero, adresse) => {
    expect(adresseWhatsApp(texte, numero)).toBe(adresse);
  });
});

describe('imported images', () => {
  it.each([
    [[0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a], 'png', 'image/png'],
    [[0xff, 0xd8, 0xff, 0xe0], 'jpeg', 'image/jpeg'],
    [[0x52, 0x49, 0x46, 0x46, 0, 0, 0, 0, 0x57, 0x45, 0x42, 0x50], 'autre', 'image/png'],
    [[0x3c, 0x3f, 0x78], 'autre', 'image/png'],
  ] as const)('bytes %j are %s, written as %s when redrawn', (octets, format, sortie) => {
    expect(formatParSignature(new Uint8Array(octets))).toBe(format);
    expect(typeSortie(format)).toBe(sortie);
  });

  it.each([
    [4000, 3000, { largeur: 1600, hauteur: 1200, reduite: true }],
    [900, 4000, { largeur: 360, hauteur: 1600, reduite: true }],
    [1600, 200, { largeur: 1600, hauteur: 200, reduite: false }],
  ])('%i × %i becomes %j', (largeur, hauteur, attendu) => {
    expect(dimensionsReduites(largeur, hauteur)).toEqual(attendu);
  });
});

describe('PDF engine fonts and names', () => {
  it.each([
    [
      ['Roboto-Regular.ttf', 'Roboto-Medium.ttf', 'Roboto-Italic.ttf', 'Roboto-MediumItalic.ttf'],
      'Roboto',
      'Roboto-Medium.ttf',
    ],
    [['Roboto-Regular.ttf'], 'Roboto', 'Roboto-Regular.ttf'],
    [['Inter-Regular.ttf', 'Roboto-Medium.ttf'], 'Inter', 'Inter-Regular.ttf'],
  ])('font set %j registers %s with bold %s', (fichiers, nom, gras) => {
    const famille = famillePolices(Object.fromEntries(fichiers.map((f) => [f, ''])));
    expect(famille.nom).toBe(nom);
    expect(famille.fichiers.bold).toBe(gras);
  });

  it.each([
    ['a', 'a.pdf'],
    ['a.PDF', 'a.PDF'],
    ['module1-portrait-1.pdf', 'module1-portrait-1.pdf'],
  ])('%s is saved as %s', (nom, fichier) => {
    expect(avecExtensionPdf(nom)).toBe(fichier);
  });
});
