import { describe, expect, it } from 'vitest';
import { MODULES } from '../definition';
import { apercuSauvegarde, validerPhrasesExport } from './sauvegarde';

describe('validerPhrasesExport', () => {
  it.each([
    ['court', 'court', 'La phrase secrète doit contenir au moins 6 caractères.'],
    ['phrase sûre', 'phrase sure', 'Les deux phrases secrètes ne correspondent pas.'],
    ['phrase sûre', '', 'Les deux phrases secrètes ne correspondent pas.'],
    ['phrase sûre', 'phrase sûre', ''],
  ])('%j / %j → %j', (phrase, confirmation, message) => {
    expect(validerPhrasesExport(phrase, confirmation)).toEqual({ ok: message === '', message });
  });
});

describe('apercuSauvegarde', () => {
  const [premier, second] = MODULES;
  it('compares each module of the file with the device and keeps modules the file leaves out', () => {
    const exporteLe = new Date(2026, 10, 29, 18, 5).toISOString();
    const apercu = apercuSauvegarde(
      { exporte_le: exporteLe, structure: { nomOrganisme: 'Lycée' }, [premier!.table]: [{}, {}] },
      { [premier!.table]: 5, [second!.table]: 3 },
    );
    expect(apercu.exporteLe).toBe('29/11/2026 à 18:05');
    expect(apercu.remplaceIdentite).toBe(true);
    expect(apercu.modules[0]).toEqual({ nom: premier!.nom, dansFichier: 2, actuellement: 5 });
    expect(apercu.modules[1]).toEqual({ nom: second!.nom, dansFichier: null, actuellement: 3 });
  });

  it('says when the date is unreadable', () => {
    expect(apercuSauvegarde({ exporte_le: 'hier' }, {}).exporteLe).toBe('date inconnue');
    expect(apercuSauvegarde({}, {}).remplaceIdentite).toBe(false);
  });
});
