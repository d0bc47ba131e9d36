import { useEffect, useState } from 'react';

interface LogicielTiers {
  readonly nom: string;
  readonly version: string;
  readonly licence: string;
  readonly role: string;
  readonly fichier: string;
}

type Etat = { readonly liste: readonly LogicielTiers[] } | { readonly erreur: string } | null;

const ERREUR_LISTE = 'Liste des licences indisponible dans cette version.';

function estLogiciel(v: unknown): v is LogicielTiers {
  if (typeof v !== 'object' || v === null) return false;
  const o = v as Record<string, unknown>;
  return ['nom', 'version', 'licence', 'role', 'fichier'].every((k) => typeof o[k] === 'string');
}

/** The third-party software the page carries, listed by the build with each licence text beside it. */
export function LicencesTierces() {
  const [etat, setEtat] = useState<Etat>(null);
  const [textes, setTextes] = useState<Readonly<Record<string, string>>>({});

  useEffect(() => {
    let actif = true;
    fetch('./licences/tierces.json')
      .then((r) => (r.ok ? r.json() : Promise.reject(new Error(String(r.status)))))
      .then(
        (v: unknown) => {
          if (!actif) return;
          const liste = Array.isArray(v) ? v.filter(estLogiciel) : [];
          setEtat(liste.length > 0 ? { liste } : { erreur: ERREUR_LISTE });
        },
        () => actif && setEtat({ erreur: ERREUR_LISTE }),
      );
    return () => {
      actif = false;
    };
  }, []);

  const lireTexte = (fichier: string) => {
    if (textes[fichier] !== undefined) return;
    fetch(`./${fichier}`)
      .then((r) => (r.ok ? r.text() : Promise.reject(new Error(String(r.status)))))
      .then(
        (texte) => setTextes((t) => ({ ...t, [fichier]: texte })),
        () => setTextes((t) => ({ ...t, [fichier]: 'Texte de licence indisponible.' })),
      );
  };

  return (
    <section
      className="dorven-apropos-licences"
      aria-labelledby="titre-licences"
      data-testid="licences-tierces"
    >
      <h3 id="titre-licences">Logiciels tiers et licences</h3>
      {etat === null && <p>Chargement de la liste…</p>}
      {etat && 'erreur' in etat && <p className="dorven-erreur">{etat.erreur}</p>}
      {etat && 'liste' in etat && (
        <ul>
          {etat.liste.map((l) => (
            <li key={l.fichier}>
              <details onToggle={(e) => e.currentTarget.open && lireTexte(l.fichier)}>
                <summary>
                  <strong>{l.nom}</strong> {l.version} — {l.licence}
                  {l.role && <span className="dorven-apropos-role"> ({l.role})</span>}
                </summary>
                <pre>{textes[l.fichier] ?? 'Chargement…'}</pre>
              </details>
            </li>
          ))}
        </ul>
      )}
    </section>
  );
}
