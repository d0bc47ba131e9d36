// The mention a predicted average leads to, decided on the average rounded to two decimals.
import { arrondiCentieme } from './arrondi';

export type Mention = 'Non admis' | 'Admis' | 'Assez bien' | 'Bien' | 'Très bien';

/** Lowest averages of each mention, highest first. */
const SEUILS: readonly (readonly [number, Mention])[] = [
  [16, 'Très bien'],
  [14, 'Bien'],
  [12, 'Assez bien'],
  [10, 'Admis'],
];

export function mentionPour(moyenne: number): Mention {
  const arrondie = arrondiCentieme(moyenne);
  for (const [seuil, mention] of SEUILS) if (arrondie >= seuil) return mention;
  return 'Non admis';
}

/** Badge colour of a mention: red below the pass mark, orange just above, green from "Bien". */
export function couleurMention(mention: Mention): 'rouge' | 'orange' | 'bleu' | 'vert' {
  switch (mention) {
    case 'Non admis':
      return 'rouge';
    case 'Admis':
      return 'orange';
    case 'Assez bien':
      return 'bleu';
    default:
      return 'vert';
  }
}
