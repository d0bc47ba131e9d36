import { useEffect, useState } from 'react';
import type { DroitsRole } from '../../engine/droits';
import type { EntreeJournal } from '../../engine/types';
import { useTelephone } from '../commun/appareil';
import {
  empreinteCourte,
  horodatageAffiche,
  lireDernieresEntrees,
  messageVerification,
  verifierJournal,
} from '../../security/journal-audit';
import { texteErreur } from '../../platform/lecture-externe';

/**
 * The audit journal: the 80 latest entries, newest first, read once per visit, and the chain check. Only a
 * role allowed to read the audit sees it; the shell hides the way in, and this screen refuses on its own too.
 */
export function EcranJournal({ droits }: { droits: DroitsRole }) {
  const autorise = droits.peutVoirAudit;
  const [entrees, setEntrees] = useState<EntreeJournal[] | null>(null);
  const [resultat, setResultat] = useState('');
  const [erreurLecture, setErreurLecture] = useState('');
  const [verification, setVerification] = useState(false);
  const telephone = useTelephone();

  useEffect(() => {
    if (!autorise) return;
    let actif = true;
    lireDernieresEntrees().then(
      (lues) => actif && setEntrees(lues),
      (echec: unknown) => {
        if (!actif) return;
        setEntrees([]);
        setErreurLecture(`Lecture du journal impossible : ${texteErreur(echec)}`);
      },
    );
    return () => {
      actif = false;
    };
  }, [autorise]);

  if (!autorise) {
    return (
      <section className="dorven-card" data-testid="ecran-journal">
        <p className="dorven-info dorven-erreur" role="alert">
          Rôle {droits.libelle} : le journal d'audit n'est pas accessible.
        </p>
      </section>
    );
  }

  async function verifier() {
    setVerification(true);
    try {
      setResultat(messageVerification(await verifierJournal()));
    } catch (echec) {
      setResultat(`Vérification impossible : ${texteErreur(echec)}`);
    }
    setVerification(false);
  }

  return (
    <section className="dorven-card dorven-journal" data-testid="ecran-journal">
      <div className="dorven-journal-entete">
        <h2 className="dorven-journal-titre">Journal d'audit chaîné (SHA-256)</h2>
        <button
          type="button"
          className="dorven-btn primaire"
          data-testid="btn-verifier-journal"
          disabled={verification}
          onClick={verifier}
        >
          Vérifier l'intégrité SHA-256
        </button>
      </div>
      {resultat !== '' && (
        <p className="dorven-info" data-testid="resultat-journal" role="status">
          {resultat}
        </p>
      )}
      {erreurLecture !== '' && (
        <p className="dorven-info dorven-erreur" role="alert">
          {erreurLecture}
        </p>
      )}
      {/* On phones each entry reads as a labelled card, as on the team screen. */}
      <div className="dorven-table-wrap dorven-cartes-wrap">
        <table className="dorven-table dorven-journal-table dorven-table-cartes">
          <thead>
            <tr>
              <th scope="col">Horodatage UTC</th>
              <th scope="col">Utilisateur</th>
              <th scope="col">Action</th>
              <th scope="col">Cible</th>
              {!telephone && <th scope="col">Empreinte</th>}
            </tr>
          </thead>
          <tbody>
            {entrees === null ? (
              <tr>
                <td colSpan={telephone ? 4 : 5}>Chargement du journal...</td>
              </tr>
            ) : (
              entrees.map((entree) => (
                <tr key={entree.id}>
                  <td data-libelle="Horodatage UTC">{horodatageAffiche(entree.horodatage)}</td>
                  <td data-libelle="Utilisateur">{entree.utilisateur}</td>
                  <td data-libelle="Action" className="dorven-journal-action">
                    {entree.action}
                  </td>
                  <td data-libelle="Cible">
                    {entree.cible}
                    {/* Phones keep the four readable columns; the digest opens on demand. */}
                    {telephone && (
                      <details className="dorven-journal-empreinte">
                        <summary>Empreinte</summary>
                        <code>{empreinteCourte(entree.hash_courant)}</code>
                      </details>
                    )}
                  </td>
                  {!telephone && (
                    <td>
                      <code>{empreinteCourte(entree.hash_courant)}</code>
                    </td>
                  )}
                </tr>
              ))
            )}
          </tbody>
        </table>
      </div>
    </section>
  );
}
