// Colour of a status badge, read from the words of the status text.

export type CouleurBadge = 'vert' | 'orange' | 'rouge' | 'gris' | 'bleu';

const REGLES: readonly (readonly [CouleurBadge, readonly string[]])[] = [
  ['vert', ['pay', 'valid', 'term', 'actif', 'service', 'confirm']],
  ['orange', ['attent', 'cours', 'bas', 'planif', 'garage', 'suivi']],
  ['rouge', ['annul', 'rejet', 'retard', 'suspend']],
  ['gris', ['archiv']],
];

export function couleurBadge(statut: unknown): CouleurBadge {
  const texte = statut === undefined || statut === null ? '' : String(statut).toLowerCase();
  for (const [couleur, morceaux] of REGLES) {
    if (morceaux.some((m) => texte.includes(m))) return couleur;
  }
  return 'bleu';
}
