// The collaborator's inactivity watch: the last key or pointer press, and when the page was hidden. The
// session asks it whether its 5 minutes are up.
import { DELAI_INACTIVITE_MS } from './etat-collaborateur';

export class VeilleInactivite {
  private masqueeDepuis: number | null = null;

  constructor(private derniereActivite: number) {}

  activite(maintenant: number): void {
    this.derniereActivite = maintenant;
  }

  /** 5 minutes or more without a key or pointer press. */
  expiree(maintenant: number): boolean {
    return maintenant - this.derniereActivite >= DELAI_INACTIVITE_MS;
  }

  masquee(maintenant: number): void {
    this.masqueeDepuis = maintenant;
  }

  /** Visible again: whether the page stayed hidden 5 minutes or more. */
  revenueApresDelai(maintenant: number): boolean {
    const depuis = this.masqueeDepuis;
    this.masqueeDepuis = null;
    return depuis !== null && maintenant - depuis >= DELAI_INACTIVITE_MS;
  }
}
