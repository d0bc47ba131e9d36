// The device label a collaborator's browser sends at join and login, shown to the owner beside each session.

const REGLES: readonly (readonly [RegExp, string])[] = [
  [/android/i, 'Téléphone / Tablette Android'],
  [/iphone|ipad|ios/i, 'iPhone / iPad'],
  [/windows/i, 'Ordinateur Windows'],
  [/mac/i, 'Ordinateur Mac'],
];

export function libelleAppareil(agent: string): string {
  return REGLES.find(([motif]) => motif.test(agent))?.[1] ?? 'Navigateur collaborateur';
}
