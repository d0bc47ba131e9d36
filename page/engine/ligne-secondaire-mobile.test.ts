import { describe, expect, it } from 'vitest';
import { moduleParId, type DefinitionModule } from '../definition';
import { colonnesMobiles } from './colonnes-mobiles-liste';
import { ligneSecondaireMobile } from './ligne-secondaire-mobile';
import type { Enregistrement } from './types';

function module(id: string): DefinitionModule {
  const m = moduleParId(id);
  if (!m) throw new Error(id);
  return m;
}

function exemple(id: string, n: number): Enregistrement {
  return { id: `${id}-${n}`, ...module(id).exemples[n] } as Enregistrement;
}

const matieres = module('module1').exemples.map((e, n) => ({ id: `m${n}`, ...e }) as Enregistrement);
const references = { matieres_programme: matieres };

describe('ligneSecondaireMobile', () => {
  it.each([
    ['module1', 'Fonctions logarithmes, exponentielles et intégrales'],
    ['module2', `${String(matieres[0]?.['matiere_serie'])}`],
    ['module3', `13,5/20 · ${String(matieres[0]?.['matiere_serie'])}`],
  ])('%s names the row in words, with its mark when no column shows it', (id, attendu) => {
    const m = module(id);
    expect(ligneSecondaireMobile(m, exemple(id, 0), colonnesMobiles(m), references, 'FCFA')).toBe(attendu);
  });

  it('adds the amount of a budget line, which none of its phone columns shows', () => {
    const m = module('module5');
    const ligne = ligneSecondaireMobile(m, exemple('module5', 0), colonnesMobiles(m), references, 'FCFA');
    expect(ligne).toMatch(/^55\u00a0000 FCFA · /);
  });

  it('falls back to the row’s own wording when the referenced subject is unknown', () => {
    const m = module('module2');
    const e = { ...exemple('module2', 0), code_matiere: 'MAT-INCONNUE' };
    expect(ligneSecondaireMobile(m, e, colonnesMobiles(m), references, 'FCFA')).toBe(
      "Étude complète de fonction exponentielle + calcul d'aire",
    );
  });

  it('is empty for a record without words or figures', () => {
    const m = module('module4');
    expect(ligneSecondaireMobile(m, { id: 'x' } as Enregistrement, colonnesMobiles(m), {}, 'FCFA')).toBe('');
  });
});
