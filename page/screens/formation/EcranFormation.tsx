import { useState } from 'react';
import { APPLICATION, MODULES, dateDuJour, moduleParId, type DefinitionModule } from '../../definition';
import {
  nombreModulesReussis,
  referenceDiplome,
  SEUIL_REUSSITE,
  type ProgressionModule,
} from '../../formation/progression';
import type { StockageFormation } from '../../engine/stockage-formation';
import type { DemandeTitre } from '../../formation/titre';
import { Icone } from '../commun/Icone';
import { BarreInformation } from '../module/formulaire/BarreInformation';
import { CarteModuleFormation } from './CarteModuleFormation';
import { exporterTitrePdf } from './exporter-titre';
import { FenetreTitre } from './FenetreTitre';
import { QuizFormation } from './QuizFormation';
import { useProgressionFormation } from './use-progression-formation';
import { texteErreur } from '../../platform/lecture-externe';

interface Props {
  /** The signed-in account's full name. */
  readonly apprenant: string;
  /** The local database on the owner's device, memory on a collaborator's browser. */
  readonly stockage: StockageFormation;
  /** Turns training mode on and opens the module's list. */
  onEntrainer(moduleId: string): void;
}

const MESSAGE_ECRITURE = "La note n'a pas pu être enregistrée : réessayez l'évaluation.";

function demandeCertificat(apprenant: string, module: DefinitionModule, p: ProgressionModule): DemandeTitre {
  return {
    typeTitre: 'certificat',
    apprenant,
    moduleNom: module.nom,
    note: p.note ?? 0,
    dateReussite: p.dateReussite ?? '',
    dateDelivrance: p.dateDelivrance ?? '',
    reference: p.reference ?? '',
  };
}

/** The training screen: progress per module, evaluations, certificates and the diploma. */
export function EcranFormation({ apprenant, stockage, onEntrainer }: Props) {
  const { progressions, fiches, erreur, evaluer } = useProgressionFormation(apprenant, stockage);
  const [message, setMessage] = useState('');
  const [quiz, setQuiz] = useState<string | null>(null);
  const [reponses, setReponses] = useState<Readonly<Record<string, number>>>({});
  const [titre, setTitre] = useState<DemandeTitre | null>(null);
  const [erreurTitre, setErreurTitre] = useState('');
  const [occupe, setOccupe] = useState(false);

  const reussis = nombreModulesReussis(MODULES, progressions);
  const moduleQuiz = quiz ? moduleParId(quiz) : undefined;

  const ouvrirQuiz = (id: string) => {
    setQuiz(id);
    setReponses({});
    setMessage('');
  };

  const fermerQuiz = () => {
    setQuiz(null);
    setReponses({});
  };

  const soumettre = async () => {
    if (!moduleQuiz) return;
    setOccupe(true);
    try {
      const resultat = await evaluer(moduleQuiz, reponses);
      setMessage(resultat.message);
      if (resultat.ok) fermerQuiz();
    } catch {
      setMessage(MESSAGE_ECRITURE);
    } finally {
      setOccupe(false);
    }
  };

  const ouvrirTitre = (demande: DemandeTitre) => {
    setErreurTitre('');
    setTitre(demande);
  };

  const ouvrirDiplome = () => {
    const maintenant = new Date();
    const jour = dateDuJour(maintenant);
    ouvrirTitre({
      typeTitre: 'diplome',
      apprenant,
      dateReussite: jour,
      dateDelivrance: jour,
      reference: referenceDiplome(maintenant.getTime()),
    });
  };

  const telecharger = async () => {
    if (!titre) return;
    setOccupe(true);
    setErreurTitre('');
    try {
      const resultat = await exporterTitrePdf(titre);
      setMessage(resultat.message || 'Titre PDF généré.');
    } catch (e) {
      // Nothing was saved: the screen's message stays, the window says why.
      setErreurTitre(`Le titre PDF n'a pas pu être produit : ${texteErreur(e)}`);
    } finally {
      setOccupe(false);
    }
  };

  return (
    <div className="dorven-formation" data-testid="ecran-formation">
      <h2 className="dorven-formation-titre">Formation officielle — {APPLICATION.nom}</h2>
      <p className="dorven-formation-resume">
        Apprenant : <strong>{apprenant}</strong> · Progression :{' '}
        <strong>
          {reussis} module(s) réussi(s) sur {MODULES.length}
        </strong>{' '}
        (seuil de réussite : {SEUIL_REUSSITE}/20).
      </p>
      {erreur && (
        <p className="dorven-info dorven-erreur" role="alert">
          {erreur}
        </p>
      )}
      <BarreInformation message={message} onFermer={() => setMessage('')} />
      {moduleQuiz && (
        <QuizFormation
          module={moduleQuiz}
          reponses={reponses}
          occupe={occupe}
          onRepondre={(q, n) => setReponses((r) => ({ ...r, [q]: n }))}
          onSoumettre={() => void soumettre()}
          onAnnuler={fermerQuiz}
        />
      )}
      <div className="dorven-formation-modules">
        {MODULES.map((m) => (
          <CarteModuleFormation
            key={m.id}
            module={m}
            progression={progressions.get(m.id)}
            fiches={fiches[m.id] ?? 0}
            onEntrainer={() => onEntrainer(m.id)}
            onEvaluer={() => ouvrirQuiz(m.id)}
            onCertificat={() => ouvrirTitre(demandeCertificat(apprenant, m, progressions.get(m.id) ?? {}))}
          />
        ))}
      </div>
      {reussis === MODULES.length && (
        <section className="dorven-card dorven-formation-diplome">
          <strong>Diplôme officiel DORVEN de fin de formation acquis</strong>
          <p>Tous les 5 modules ont atteint le seuil de {SEUIL_REUSSITE}/20.</p>
          <button type="button" className="dorven-btn primaire" onClick={ouvrirDiplome}>
            <Icone nom="diplome" />
            Ouvrir le diplôme officiel DORVEN
          </button>
        </section>
      )}
      {titre && (
        <FenetreTitre
          demande={titre}
          occupe={occupe}
          erreur={erreurTitre}
          onTelecharger={() => void telecharger()}
          onFermer={() => setTitre(null)}
        />
      )}
    </div>
  );
}
