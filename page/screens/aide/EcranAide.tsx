import { useState } from 'react';
import { APPLICATION, MODULES, moduleParId, type DefinitionModule } from '../../definition';
import { champsAGuider, documentAssocie, ONGLET_DEMARRAGE, ongletsAide } from '../../formation/guide-aide';
import { NUMERO_ASSISTANCE } from '../../formation/identite-editeur';
import { Icone } from '../commun/Icone';

interface Props {
  onOuvrirModule(id: string): void;
  onOuvrirFormation(): void;
}

function PriseEnMain() {
  return (
    <>
      <section className="dorven-card dorven-aide-carte">
        <h3>1. Travail 100 % hors ligne et données locales</h3>
        <p>
          Toutes vos données sont enregistrées directement sur votre appareil. Aucune connexion Internet
          n&apos;est requise pour saisir, rechercher, filtrer, imprimer ou exporter vos documents PDF et CSV.
        </p>
      </section>
      <section className="dorven-card dorven-aide-carte">
        <h3>2. Sauvegardes chiffrées et sécurité</h3>
        <p>
          Dans <strong>Paramètres</strong>, exportez régulièrement une sauvegarde chiffrée AES-256-GCM
          protégée par votre phrase secrète. Verrouillez votre session en un clic avec le bouton cadenas dans
          la barre supérieure.
        </p>
      </section>
    </>
  );
}

function GuideModule({ module, onOuvrir }: { module: DefinitionModule; onOuvrir(): void }) {
  const champs = champsAGuider(module);
  return (
    <section className="dorven-card dorven-aide-carte" data-testid={`aide-${module.id}`}>
      <h3>Module : {module.nom}</h3>
      <p>
        Objet géré : <strong>{module.objetCentral}</strong> · Document associé :{' '}
        <strong>{documentAssocie(module)}</strong>.
      </p>
      <ol className="dorven-aide-etapes">
        <li>
          Touchez le bouton carré <strong>« + »</strong> en haut à droite de la liste pour ouvrir le
          formulaire de création.
        </li>
        <li data-testid="aide-etape-champs">
          Renseignez les champs obligatoires : <strong>{champs.join(', ')}</strong>.
        </li>
        <li>
          Cliquez sur <strong>Ouvrir</strong> sur n&apos;importe quelle ligne pour consulter la fiche
          complète, modifier, partager sur WhatsApp, afficher l&apos;<strong>Aperçu A4</strong>,{' '}
          <strong>Imprimer</strong> ou <strong>Exporter en PDF</strong>.
        </li>
        <li>
          Utilisez <strong>Fiche vierge</strong> pour imprimer un relevé papier à remplir sur le terrain puis
          reporter sans doublon, ou <strong>CSV</strong> pour exporter / importer vos tableaux.
        </li>
      </ol>
      <button type="button" className="dorven-btn primaire" onClick={onOuvrir}>
        <Icone nom={module.icone} />
        Ouvrir {module.nom}
      </button>
    </section>
  );
}

/** Offline help: a start guide and one guide per module generated from its definition. */
export function EcranAide({ onOuvrirModule, onOuvrirFormation }: Props) {
  const [onglet, setOnglet] = useState(ONGLET_DEMARRAGE);
  const module = moduleParId(onglet);
  return (
    <div className="dorven-card dorven-aide" data-testid="ecran-aide">
      <div className="dorven-aide-entete">
        <div>
          <h2>Aide interactive hors ligne — {APPLICATION.nom}</h2>
          <p className="dorven-aide-sous-titre">
            Guide pas-à-pas disponible sans Internet · Assistance WhatsApp :{' '}
            <strong className="dorven-insecable">{NUMERO_ASSISTANCE}</strong>
          </p>
        </div>
        <button type="button" className="dorven-btn primaire" onClick={onOuvrirFormation}>
          <Icone nom="formation" />
          Ouvrir la Formation
        </button>
      </div>
      <div className="dorven-aide-onglets" role="tablist" aria-label="Guides">
        {ongletsAide(MODULES).map((o) => (
          <button
            key={o.id}
            type="button"
            role="tab"
            aria-selected={onglet === o.id}
            className={`dorven-btn${onglet === o.id ? ' primaire' : ''}`}
            onClick={() => setOnglet(o.id)}
          >
            {o.icone && <Icone nom={o.icone} taille={15} />}
            {o.libelle}
          </button>
        ))}
      </div>
      {module ? <GuideModule module={module} onOuvrir={() => onOuvrirModule(module.id)} /> : <PriseEnMain />}
    </div>
  );
}
