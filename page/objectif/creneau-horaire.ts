// Reading the free-text time slot of a revision session: "14h", "14h30", "14:30", "14h-16h", "18h30 - 20h00".
// Any other text gives no time, and the session becomes an all-day event.

export interface Heure {
  readonly heure: number;
  readonly minute: number;
}

export interface Creneau {
  readonly debut: Heure;
  readonly fin: Heure | undefined;
}

// An hour with "h" may omit its minutes; with ":" they are required ("14:" is not a time).
const HEURE = String.raw`(\d{1,2})\s*(?:[hH]\s*(\d{2})?|:\s*(\d{2}))`;
const CRENEAU = new RegExp(String.raw`^${HEURE}(?:\s*(?:-|–|—|à)\s*${HEURE})?$`);

function heure(h: string | undefined, m1: string | undefined, m2: string | undefined): Heure | undefined {
  const valeur = { heure: Number(h), minute: Number(m1 ?? m2 ?? '0') };
  return valeur.heure <= 23 && valeur.minute <= 59 ? valeur : undefined;
}

export function lireCreneau(texte: string): Creneau | undefined {
  const m = CRENEAU.exec(texte.trim());
  if (!m) return undefined;
  const debut = heure(m[1], m[2], m[3]);
  if (!debut) return undefined;
  if (m[4] === undefined) return { debut, fin: undefined };
  const fin = heure(m[4], m[5], m[6]);
  return fin ? { debut, fin } : undefined;
}

export function minutesDuJour(h: Heure): number {
  return h.heure * 60 + h.minute;
}

export interface Depart {
  /** Minutes after midnight. */
  readonly debut: number;
  /** The session's own length first, else the slot's end; undefined when neither is known. */
  readonly duree: number | undefined;
}

/** When a session starts and how long it lasts, or undefined when its slot is not a time. */
export function departSeance(creneau: string, dureeMinutes: number | undefined): Depart | undefined {
  const lu = lireCreneau(creneau);
  if (!lu) return undefined;
  const debut = minutesDuJour(lu.debut);
  if (dureeMinutes !== undefined) return { debut, duree: dureeMinutes };
  const fin = lu.fin ? minutesDuJour(lu.fin) : undefined;
  return { debut, duree: fin !== undefined && fin > debut ? fin - debut : undefined };
}
