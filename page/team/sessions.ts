import { texte } from '../platform/lecture-externe';
// Connected devices as the team screen shows them, read from the server's status.

export interface SessionAffichee {
  readonly token: string;
  readonly identifiant: string;
  readonly nom_complet: string;
  readonly role: string;
  readonly device_label: string;
  readonly derniere_activite_ms: number;
}

export function sessionsAffichees(sessions: readonly unknown[]): SessionAffichee[] {
  const resultat: SessionAffichee[] = [];
  for (const s of sessions) {
    if (typeof s !== 'object' || s === null) continue;
    const l = s as Record<string, unknown>;
    if (!texte(l.token) || l.revoquee === true) continue;
    resultat.push({
      token: texte(l.token),
      identifiant: texte(l.identifiant),
      nom_complet: texte(l.nom_complet),
      role: texte(l.role),
      device_label: texte(l.device_label),
      derniere_activite_ms: typeof l.derniere_activite_ms === 'number' ? l.derniere_activite_ms : 0,
    });
  }
  return resultat;
}

/** "HH:MM:SS" in local time. */
export function heureActivite(ms: number): string {
  const d = new Date(ms);
  const deux = (n: number) => String(n).padStart(2, '0');
  return `${deux(d.getHours())}:${deux(d.getMinutes())}:${deux(d.getSeconds())}`;
}

export function adresseWhatsApp(texteMessage: string, numero: string): string {
  const chiffres = numero.replace(/\D/g, '');
  return `https://wa.me/${chiffres}?text=${encodeURIComponent(texteMessage)}`;
}
