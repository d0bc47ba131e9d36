import { describe, expect, it } from 'vitest';
import { departSeance, lireCreneau } from './creneau-horaire';

describe('revision time slots', () => {
  it.each([
    ['14h', { debut: { heure: 14, minute: 0 }, fin: undefined }],
    ['14h30', { debut: { heure: 14, minute: 30 }, fin: undefined }],
    ['14:30', { debut: { heure: 14, minute: 30 }, fin: undefined }],
    ['9H', { debut: { heure: 9, minute: 0 }, fin: undefined }],
    ['14h-16h', { debut: { heure: 14, minute: 0 }, fin: { heure: 16, minute: 0 } }],
    ['18h30 - 20h00', { debut: { heure: 18, minute: 30 }, fin: { heure: 20, minute: 0 } }],
    ['14:30–16:15', { debut: { heure: 14, minute: 30 }, fin: { heure: 16, minute: 15 } }],
    ['  14 h 30 à 16 h ', { debut: { heure: 14, minute: 30 }, fin: { heure: 16, minute: 0 } }],
    ['Matin', undefined],
    ['', undefined],
    ['14:', undefined],
    ['24h', undefined],
    ['14h75', undefined],
    ['14h-25h', undefined],
    ['2h de maths', undefined],
  ])('"%s" reads as %j', (texte, attendu) => {
    expect(lireCreneau(texte)).toEqual(attendu);
  });

  it.each([
    ['the session length wins over the slot end', '18h30 - 20h00', 45, { debut: 1110, duree: 45 }],
    ['the slot end when no length is given', '14h-16h30', undefined, { debut: 840, duree: 150 }],
    ['no end and no length', '14h', undefined, { debut: 840, duree: undefined }],
    ['an end before the start is no length', '22h-1h', undefined, { debut: 1320, duree: undefined }],
    ['not a time', 'Après-midi', 90, undefined],
  ])('%s', (_nom, creneau, duree, attendu) => {
    expect(departSeance(creneau, duree)).toEqual(attendu);
  });
});
