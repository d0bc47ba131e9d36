// Opens a fresh database per test with a clock the test drives. Used by the `*.db.test.ts` suites only.
import { ouvrirBase } from './base-dorven';

export interface HorlogeDeTest {
  avancer(ms: number): void;
  /** Sets the clock to an ISO 8601 time. */
  fixer(iso: string): void;
}

let numero = 0;

export async function ouvrirBaseDeTest(
  debut = '2026-11-21T08:15:30.123Z',
  nouvelUuid?: () => string,
): Promise<HorlogeDeTest> {
  let instant = Date.parse(debut);
  numero += 1;
  const sources = { maintenant: () => new Date(instant), ...(nouvelUuid ? { nouvelUuid } : {}) };
  await ouvrirBase({ nom: `essai-${numero}`, sources });
  return {
    avancer: (ms) => {
      instant += ms;
    },
    fixer: (iso) => {
      instant = Date.parse(iso);
    },
  };
}
