import { useCallback, useEffect, useRef, useState, type ChangeEvent, type FormEvent } from 'react';
import { APPLICATION } from '../../definition';
import { paysParCode } from '../../engine/pays';
import type { Structure } from '../../engine/structure';
import { ouvrirUrlExterne } from '../../platform/commandes-hote';
import type { Compte } from '../../security/comptes';
import {
  chiffresPin,
  formulaireApresCreation,
  type FormulaireCollaborateur as Valeurs,
} from '../../team/collaborateurs';
import { messageInvitation } from '../../team/invitations';
import {
  basculerActivationCompte,
  creerCollaborateur,
  lireComptes,
  nouvelleInvitation,
  revoquerAppareil,
  verifierCodeInvitation,
} from '../../team/operations-equipe';
import { exporterPaquetSync, importerPaquetSync } from '../../team/paquets';
import { adresseWhatsApp } from '../../team/sessions';
import { basculerPartageWifi, ouvrirConflits } from '../../team/synchronisation';
import { Icone } from '../commun/Icone';
import { useEtatSynchro } from '../conflits/use-etat-synchro';
import type { SessionProprietaire } from '../securite';
import { BlocInvitation } from './BlocInvitation';
import { CartePartage } from './CartePartage';
import { FormulaireCollaborateur } from './FormulaireCollaborateur';
import { TableComptes } from './TableComptes';
import { texteErreur } from '../../platform/lecture-externe';

interface Props {
  readonly session: SessionProprietaire;
  readonly structure: Structure;
  recompter(): void;
}

function formulaireVide(telephone: string): Valeurs {
  return { nom: '', identifiant: '', motDePasse: '', pin: '', role: 'operateur', telephone };
}

/** The owner's team screen: sharing, collaborators, invitations, accounts and packages. */
export function EcranEquipe({ session, structure, recompter }: Props) {
  const { compte, droits } = session;
  const synchro = useEtatSynchro();
  const [message, setMessage] = useState('');
  const [comptes, setComptes] = useState<Compte[]>([]);
  const [valeurs, setValeurs] = useState(() =>
    formulaireVide(`${paysParCode(structure.paysCode).indicatif} `),
  );
  const [nomWifi, setNomWifi] = useState('Wi-Fi Équipe');
  const [code, setCode] = useState('');
  const [occupe, setOccupe] = useState(false);
  const [creation, setCreation] = useState(false);
  const fichier = useRef<HTMLInputElement>(null);

  const recharger = useCallback(async () => setComptes(await lireComptes()), []);
  // Accounts change on the server too (first-access secrets): each pull's new revision reloads them.
  useEffect(() => {
    let actuel = true;
    lireComptes()
      .then((lus) => {
        if (actuel) setComptes(lus);
      })
      .catch(() => undefined);
    return () => {
      actuel = false;
    };
  }, [synchro.statut.revision]);

  if (!droits.peutGererEquipe) {
    return <p className="dorven-info">Votre rôle ne permet pas de gérer l'équipe.</p>;
  }

  /** Runs one operation at a time; a failure of the database or the host is shown rather than lost. */
  async function executer(operation: () => Promise<string | null>) {
    setOccupe(true);
    try {
      const texte = await operation();
      if (texte !== null) setMessage(texte);
    } catch (erreur) {
      setMessage(`Opération impossible : ${texteErreur(erreur)}`);
    } finally {
      setOccupe(false);
      await recharger().catch(() => undefined);
    }
  }

  const courante = synchro.invitationCourante;
  const texteInvitation = courante
    ? messageInvitation(APPLICATION.nom, courante, nomWifi, compte.nom_complet)
    : '';

  async function copier(texte: string, reussite: string) {
    try {
      await navigator.clipboard.writeText(texte);
      setMessage(reussite);
    } catch {
      setMessage('Copie impossible : le presse-papiers est indisponible sur cet appareil.');
    }
  }

  async function fichierChoisi(e: ChangeEvent<HTMLInputElement>) {
    const choisi = e.target.files?.[0];
    e.target.value = '';
    if (!choisi) return;
    await executer(async () => {
      let texte: string;
      try {
        texte = await choisi.text();
      } catch {
        return 'Fichier de synchronisation invalide.';
      }
      const resultat = await importerPaquetSync(texte, compte.identifiant);
      recompter();
      return resultat;
    });
  }

  function verifier(e: FormEvent) {
    e.preventDefault();
    void executer(async () => {
      const resultat = await verifierCodeInvitation(code);
      if (resultat.ok) setCode('');
      return resultat.message;
    });
  }

  return (
    <div className="dorven-equipe" data-testid="ecran-equipe">
      <CartePartage
        statut={synchro.statut}
        message={message}
        occupe={occupe}
        onBasculer={() => void executer(() => basculerPartageWifi(compte.identifiant))}
        onRevoquerAppareil={(token, libelle) =>
          void executer(async () => (await revoquerAppareil(token, libelle, compte.identifiant)).message)
        }
      />
      {synchro.conflits.length > 0 && (
        <button
          type="button"
          className="dorven-btn"
          data-testid="btn-conflits-equipe"
          onClick={ouvrirConflits}
        >
          Conflits à arbitrer ({synchro.conflits.length})
        </button>
      )}
      {synchro.ecartes.length > 0 && (
        <section className="dorven-card dorven-equipe-carte" data-testid="changements-ecartes">
          <h2>Changements reçus non appliqués ({synchro.ecartes.length})</h2>
          <ul>
            {synchro.ecartes.map((e) => (
              <li key={e.cle}>{e.raison}</li>
            ))}
          </ul>
        </section>
      )}
      <FormulaireCollaborateur
        valeurs={valeurs}
        nomWifi={nomWifi}
        occupe={occupe}
        creation={creation}
        onChange={setValeurs}
        onNomWifi={setNomWifi}
        onCreer={() => {
          const soumis = valeurs;
          setCreation(true);
          void executer(async () => {
            try {
              const resultat = await creerCollaborateur(soumis, compte.identifiant);
              // The fields stay editable while the secrets are hashed and the snapshot published.
              if (resultat.ok) setValeurs((v) => formulaireApresCreation(soumis, v));
              return resultat.message;
            } finally {
              setCreation(false);
            }
          });
        }}
      />
      {courante && (
        <BlocInvitation
          invitation={courante}
          message={texteInvitation}
          onCopierLien={() =>
            void copier(courante.lien_local, "Lien d'invitation exact copié dans le presse-papiers.")
          }
          onCopierMessage={() =>
            void copier(texteInvitation, "Message d'invitation copié dans le presse-papiers.")
          }
          onWhatsApp={() =>
            void ouvrirUrlExterne(adresseWhatsApp(texteInvitation, courante.telephone_whatsapp))
          }
        />
      )}
      <section className="dorven-card dorven-equipe-carte">
        <h2>Vérifier un code d'invitation (15 minutes)</h2>
        <form className="dorven-equipe-ligne" onSubmit={verifier}>
          <input
            data-testid="input-rejoindre-code"
            inputMode="numeric"
            placeholder="Code à 6 chiffres"
            aria-label="Code d'invitation à 6 chiffres"
            value={code}
            onChange={(e) => setCode(chiffresPin(e.target.value))}
          />
          <button type="submit" className="dorven-btn" data-testid="btn-valider-code" disabled={occupe}>
            Valider l'invitation
          </button>
        </form>
      </section>
      <TableComptes
        comptes={comptes}
        occupe={occupe}
        onInviter={(c) => void executer(async () => (await nouvelleInvitation(c)).message)}
        onBasculer={(c) =>
          void executer(async () => (await basculerActivationCompte(c, compte.identifiant)).message)
        }
      />
      <div className="dorven-equipe-ligne dorven-equipe-paquets">
        <button
          type="button"
          className="dorven-btn"
          data-testid="btn-exporter-paquet-sync"
          disabled={occupe}
          onClick={() => void executer(exporterPaquetSync)}
        >
          <Icone nom="exporter" /> Exporter paquet sync (.json)
        </button>
        <label className="dorven-btn" data-testid="label-importer-paquet-sync">
          <Icone nom="importer" /> Importer paquet sync (.json)
          <input
            ref={fichier}
            type="file"
            accept="application/json"
            hidden
            data-testid="input-importer-paquet-sync"
            onChange={(e) => void fichierChoisi(e)}
          />
        </label>
      </div>
    </div>
  );
}
