import type { DefinitionModule } from '../../definition';
import { badgeProgression, estReussi, type ProgressionModule } from '../../formation/progression';
import { Icone } from '../commun/Icone';

interface Props {
  readonly module: DefinitionModule;
  readonly progression: ProgressionModule | undefined;
  readonly fiches: number;
  onEntrainer(): void;
  onEvaluer(): void;
  onCertificat(): void;
}

export function CarteModuleFormation({
  module,
  progression,
  fiches,
  onEntrainer,
  onEvaluer,
  onCertificat,
}: Props) {
  const note = progression?.note;
  const badge = badgeProgression(note);
  return (
    <section className="dorven-card dorven-formation-module" data-testid={`formation-${module.id}`}>
      <div className="dorven-formation-module-tete">
        <div>
          <strong>{module.nom}</strong>
          <p className="dorven-formation-detail">
            Exercice guidé sur « {module.objetCentral} » · Fiches d&apos;entraînement créées : {fiches} · Note
            : {note === undefined ? 'À évaluer' : `${note}/20`}
          </p>
        </div>
        <span className={`dorven-badge ${badge.couleur}`}>{badge.libelle}</span>
      </div>
      <div className="dorven-formation-actions">
        <button type="button" className="dorven-btn primaire" onClick={onEntrainer}>
          <Icone nom="formation" />
          S&apos;entraîner en mode formation
        </button>
        <button type="button" className="dorven-btn" data-testid={`evaluer-${module.id}`} onClick={onEvaluer}>
          <Icone nom="crayon" />
          Passer l&apos;évaluation (/20)
        </button>
        {estReussi(note) && (
          <button
            type="button"
            className="dorven-btn"
            data-testid={`certificat-${module.id}`}
            onClick={onCertificat}
          >
            <Icone nom="certificat" />
            Certificat officiel
          </button>
        )}
      </div>
    </section>
  );
}
