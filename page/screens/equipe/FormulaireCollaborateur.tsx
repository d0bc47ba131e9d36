import type { FormEvent } from 'react';
import { CHOIX_ROLES, chiffresPin, type FormulaireCollaborateur as Valeurs } from '../../team/collaborateurs';
import { ListeLisible } from '../commun/ListeLisible';

interface Props {
  readonly valeurs: Valeurs;
  readonly nomWifi: string;
  readonly occupe: boolean;
  /** A creation is running: the button says so. */
  readonly creation: boolean;
  onChange(valeurs: Valeurs): void;
  onNomWifi(nom: string): void;
  onCreer(): void;
}

export function FormulaireCollaborateur({
  valeurs,
  nomWifi,
  occupe,
  creation,
  onChange,
  onNomWifi,
  onCreer,
}: Props) {
  const changer = (partiel: Partial<Valeurs>) => onChange({ ...valeurs, ...partiel });
  function soumettre(e: FormEvent) {
    e.preventDefault();
    onCreer();
  }
  return (
    <section className="dorven-card dorven-equipe-carte">
      <h2>Créer un collaborateur &amp; générer son invitation (15 min)</h2>
      <form className="dorven-equipe-formulaire" onSubmit={soumettre} noValidate>
        <label>
          Nom complet *
          <input
            data-testid="collab-nom"
            value={valeurs.nom}
            onChange={(e) => changer({ nom: e.target.value })}
          />
        </label>
        <label>
          Identifiant *
          <input
            data-testid="collab-id"
            autoCapitalize="none"
            value={valeurs.identifiant}
            onChange={(e) => changer({ identifiant: e.target.value })}
          />
        </label>
        <label>
          Mot de passe *
          <input
            data-testid="collab-mdp"
            type="password"
            autoComplete="new-password"
            placeholder="6 caractères min."
            value={valeurs.motDePasse}
            onChange={(e) => changer({ motDePasse: e.target.value })}
          />
        </label>
        <label>
          PIN (6 chiffres) *
          <input
            data-testid="collab-pin"
            type="password"
            inputMode="numeric"
            autoComplete="new-password"
            value={valeurs.pin}
            onChange={(e) => changer({ pin: chiffresPin(e.target.value) })}
          />
        </label>
        <label className="dorven-equipe-role">
          Rôle
          {/* The roles' names are long: on a phone the chosen one wraps instead of being cut. */}
          <ListeLisible
            data-testid="collab-role"
            value={valeurs.role}
            texteChoisi={CHOIX_ROLES.find(([role]) => role === valeurs.role)?.[1] ?? ''}
            onChange={(e) => changer({ role: e.target.value as Valeurs['role'] })}
          >
            {CHOIX_ROLES.map(([role, libelle]) => (
              <option key={role} value={role}>
                {libelle}
              </option>
            ))}
          </ListeLisible>
        </label>
        <label>
          N° WhatsApp
          <input
            type="tel"
            value={valeurs.telephone}
            onChange={(e) => changer({ telephone: e.target.value })}
          />
        </label>
        <label>
          Nom Wi-Fi
          <input value={nomWifi} onChange={(e) => onNomWifi(e.target.value)} />
        </label>
        <button
          type="submit"
          className="dorven-btn primaire"
          data-testid="btn-creer-collab"
          disabled={occupe}
          aria-busy={creation}
        >
          {creation ? 'Création…' : 'Créer collaborateur & invitation 15 min'}
        </button>
      </form>
    </section>
  );
}
